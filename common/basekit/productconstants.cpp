/*
 * Definitions of the product-name constants, all set to one name, and of the activation message
 * id, which stays zero until the program stores it.
 */
#include "productconstants.h"

const char PRODUCT_NAME[] = "VORTANE ZUR Zidodive";
const wchar_t T_CreateMutex_TEXT[] = L"VORTANE ZUR Zidodive";
const wchar_t T_WM_APPACTIVE_TEXT[] = L"VORTANE ZUR Zidodive";
const wchar_t APP_EXE_TITLE_NAME[] = L"VORTANE ZUR Zidodive";
const wchar_t TRAY_ICO_NAME[] = L"VORTANE ZUR Zidodive";
const wchar_t PROFILE_FOLDER_NAME[] = L"VORTANE ZUR Zidodive";
const wchar_t T_Uninstall_AP_NAME[] = L"VORTANE ZUR Zidodive";
uint32_t WM_APPACTIVE = 0;
