#pragma once
// Export marker of the ModeStore library: every class is exported whole.

#include <QtGlobal>

#if defined(MODESTORE_LIBRARY)
#define MODESTORE_EXPORT Q_DECL_EXPORT
#else
#define MODESTORE_EXPORT Q_DECL_IMPORT
#endif
