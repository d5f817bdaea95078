#pragma once
// Export of HidLink's classes: every class is exported whole.

#include <QtGlobal>

#if defined(HIDLINK_LIBRARY)
#define HIDLINK_EXPORT Q_DECL_EXPORT
#else
#define HIDLINK_EXPORT Q_DECL_IMPORT
#endif
