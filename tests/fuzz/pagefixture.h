#pragma once
// The surroundings of the page fuzz targets: the offscreen widget application, the style service
// and product settings, and the work folder as the program's data folder: its "./images/" and
// style folders lead to the repository's, its "./xml/" and "./language/" files start as the
// shipped ones and a target writes its input over one of them.

#include "fuzzsupport.h"

namespace fuzz {

// Sets everything up once; afterwards the current folder is the work folder.
void startPages();

// Writes the input as the data file at `relative` (e.g. "xml/LedInfo.xml"); returns its path.
QString writeDataFile(const QString& relative, const uint8_t* data, size_t size);

} // namespace fuzz
