/*
 * Exports library symbols when building the library, imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(SOUNDPROBE_LIBRARY)
#define SOUNDPROBE_EXPORT Q_DECL_EXPORT
#else
#define SOUNDPROBE_EXPORT Q_DECL_IMPORT
#endif
