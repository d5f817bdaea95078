#pragma once
// Keys that play macros: a key of kind "macro" holds the index of its macro in the macro list, so
// the macros a key table plays, and what a deleted macro does to the keys, are read here once for
// the pages, the page host and the store.

#include "common/records.h"

#include <QList>

#include <cstddef>

namespace corvane {

// Whether the key plays a macro (once, while held, until pressed again, or a number of times).
bool isMacroKey(const KEY_INFO& key);

// The distinct macro indices the keys play, in order of first use.
QList<int> macrosPlayed(const DEVICE_KEY_DATA& keys);

// What deleting macro `deleted` does to the keys: those that played it get their default function
// back, those playing a later macro follow it down one index. True when a key changed.
bool renumberAfterMacroDeletion(DEVICE_KEY_DATA& keys, int deleted);

// The bytes a keyboard's macro memory needs for macros with this many actions in all: a head of
// 8 bytes, 6 bytes per macro (its place in the offset table and its own head) and 4 per action.
constexpr std::size_t macroMemoryBytes(std::size_t macros, std::size_t actions)
{
    return 8 + 6 * macros + 4 * actions;
}
// The same for these macros, by index.
std::size_t macroMemoryBytes(const VN_MACRO_DEVICE_DATA_INFO& macros);

} // namespace corvane
