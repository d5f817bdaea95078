#pragma once
// The shared header every deliverable includes: record types, enums and key-name tables.

#include "common/hidtypes.h"
#include "common/keytables.h"
#include "common/records.h"
#include "common/wintypes.h"
#include "common/pagetypes.h"
