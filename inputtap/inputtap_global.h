#pragma once

#include <QtGlobal>

#if defined(INPUTTAP_LIBRARY)
#define INPUTTAP_EXPORT Q_DECL_EXPORT
#else
#define INPUTTAP_EXPORT Q_DECL_IMPORT
#endif
