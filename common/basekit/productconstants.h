#pragma once
// The product name in every form the program needs it, and the id of the activation message.

#include "basekit_export.h"

#include <cstdint>

// Names the settings of the program ("LANGUAGE", "WINDOWSCOLOR").
extern BASEKIT_EXPORT const char PRODUCT_NAME[];
// Name of the single-instance lock.
extern BASEKIT_EXPORT const wchar_t T_CreateMutex_TEXT[];
// Name under which the activation message is registered.
extern BASEKIT_EXPORT const wchar_t T_WM_APPACTIVE_TEXT[];
extern BASEKIT_EXPORT const wchar_t APP_EXE_TITLE_NAME[];
extern BASEKIT_EXPORT const wchar_t TRAY_ICO_NAME[];
extern BASEKIT_EXPORT const wchar_t PROFILE_FOLDER_NAME[];
extern BASEKIT_EXPORT const wchar_t T_Uninstall_AP_NAME[];
// The registered activation message id; written once by the program at start-up.
extern BASEKIT_EXPORT uint32_t WM_APPACTIVE;
