#pragma once
// Pictures of the program's data folder (icons, the battery and device-kind pictures) read by path
// as regular files of a bounded size, at a bounded picture size.

#include "basekit_export.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

class BASEKIT_EXPORT VnPictureFile
{
public:
    // No picture of the program is larger on either side.
    static constexpr int MaxSide = 4096;

    // The picture; a null pixmap when the file is missing, no regular file, too large or no
    // picture.
    static QPixmap pixmap(const QString& path);
    // Every picture the file holds (an icon file holds one per size) as one icon; a null icon
    // when there is none.
    static QIcon icon(const QString& path);
};
