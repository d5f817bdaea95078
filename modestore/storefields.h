/*
 * Lists, for thirteen record types of modestore::json, the members each one's table names through
 * CORVANE_JSON_FIELD. Eight of them are whole-file records: profile list, profile, device
 * defaults, macro list, macro, settings, change record and ledger. Each of those eight lists kind
 * and version first. The other five, ListEntry, TakenInFile, ChangeEntry, LedgerBlock and
 * LedgerMacroImage, carry no kind or version of their own. A table names members of the record it
 * follows, so a member added to a record in storejson.h is in none of these tables until it is
 * named here too.
 */
#pragma once
// The member tables of the store's file records, for the settings JSON layer's writer, reader and
// the import checks. Internal to the store.

#include "modestore/storejson.h"

// The tables differ where the files do. The profile list carries modeSelect and the macro list
// does not. A profile carries DeviceData and MacroData, while the device defaults carry DeviceData
// with macroMemorySize. The ledger has ten members, from blocks to macroWriteBroken.
CORVANE_JSON_FIELDS(modestore::json::ListEntry,
    CORVANE_JSON_FIELD(modeName),
    CORVANE_JSON_FIELD(modeKey))

CORVANE_JSON_FIELDS(modestore::json::TakenInFile,
    CORVANE_JSON_FIELD(name),
    CORVANE_JSON_FIELD(text))

CORVANE_JSON_FIELDS(modestore::json::ProfileListFile,
    CORVANE_JSON_FIELD(kind),
    CORVANE_JSON_FIELD(version),
    CORVANE_JSON_FIELD(modeSelect),
    CORVANE_JSON_FIELD(modeInfoList),
    CORVANE_JSON_FIELD(takenIn))

CORVANE_JSON_FIELDS(modestore::json::ProfileFile,
    CORVANE_JSON_FIELD(kind),
    CORVANE_JSON_FIELD(version),
    CORVANE_JSON_FIELD(modeName),
    CORVANE_JSON_FIELD(order),
    CORVANE_JSON_FIELD(DeviceData),
    CORVANE_JSON_FIELD(MacroData))

CORVANE_JSON_FIELDS(modestore::json::DeviceDefaultFile,
    CORVANE_JSON_FIELD(kind),
    CORVANE_JSON_FIELD(version),
    CORVANE_JSON_FIELD(DeviceData),
    CORVANE_JSON_FIELD(macroMemorySize))

CORVANE_JSON_FIELDS(modestore::json::MacroListFile,
    CORVANE_JSON_FIELD(kind),
    CORVANE_JSON_FIELD(version),
    CORVANE_JSON_FIELD(modeInfoList),
    CORVANE_JSON_FIELD(takenIn))

CORVANE_JSON_FIELDS(modestore::json::MacroFile,
    CORVANE_JSON_FIELD(kind),
    CORVANE_JSON_FIELD(version),
    CORVANE_JSON_FIELD(macroName),
    CORVANE_JSON_FIELD(order),
    CORVANE_JSON_FIELD(macroActions))

CORVANE_JSON_FIELDS(modestore::json::SettingFile,
    CORVANE_JSON_FIELD(kind),
    CORVANE_JSON_FIELD(version),
    CORVANE_JSON_FIELD(theme),
    CORVANE_JSON_FIELD(autoStart),
    CORVANE_JSON_FIELD(closeWay),
    CORVANE_JSON_FIELD(language))

CORVANE_JSON_FIELDS(modestore::json::ChangeEntry,
    CORVANE_JSON_FIELD(temporary),
    CORVANE_JSON_FIELD(file),
    CORVANE_JSON_FIELD(before),
    CORVANE_JSON_FIELD(after),
    CORVANE_JSON_FIELD(mayStay))

CORVANE_JSON_FIELDS(modestore::json::ChangeFile,
    CORVANE_JSON_FIELD(kind),
    CORVANE_JSON_FIELD(version),
    CORVANE_JSON_FIELD(files))

CORVANE_JSON_FIELDS(modestore::json::LedgerBlock,
    CORVANE_JSON_FIELD(block),
    CORVANE_JSON_FIELD(held),
    CORVANE_JSON_FIELD(owed))

CORVANE_JSON_FIELDS(modestore::json::LedgerMacroImage,
    CORVANE_JSON_FIELD(usedSize),
    CORVANE_JSON_FIELD(count),
    CORVANE_JSON_FIELD(digest))

CORVANE_JSON_FIELDS(modestore::json::LedgerFile,
    CORVANE_JSON_FIELD(kind),
    CORVANE_JSON_FIELD(version),
    CORVANE_JSON_FIELD(blocks),
    CORVANE_JSON_FIELD(macrosDelivered),
    CORVANE_JSON_FIELD(macrosDeliveredCount),
    CORVANE_JSON_FIELD(macrosOwed),
    CORVANE_JSON_FIELD(macroImage),
    CORVANE_JSON_FIELD(keptMacroImages),
    CORVANE_JSON_FIELD(macroImageToReplace),
    CORVANE_JSON_FIELD(macroWriteBroken))
