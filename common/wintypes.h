#pragma once
// Windows type names that appear in signal and slot signatures. Connections are made by signature
// text, so these names stay as they are; on Linux they are plain aliases.

typedef int BOOL;
