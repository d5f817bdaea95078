/*
 * Exports the library's symbols while building it and imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(GLOWFORGE_LIBRARY)
#define GLOWFORGE_EXPORT Q_DECL_EXPORT
#else
#define GLOWFORGE_EXPORT Q_DECL_IMPORT
#endif
