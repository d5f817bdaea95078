#pragma once
// Record fillers for the settings JSON tests: every scalar gets a different value (so swapped or
// unread members show), or every scalar gets one sentinel value, walking the same field tables as
// the writer and reader.

#include "common/json/settingsjsonfields.h"
#include "common/json/settingsjsonwriter.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace jsontest {

// Fills a record: scalars from the generator, lists with `listSize` entries.
template <class Gen>
struct Filler
{
    Gen& next;
    std::size_t listSize;

    template <class T>
    void fill(T& value)
    {
        if constexpr (std::is_integral_v<T>) {
            value = static_cast<T>(next());
        } else {
            corvane::json::forEachField<T>([&](const auto& field) { fill(value.*(field.member)); });
        }
    }

    template <class T>
    void fill(std::vector<T>& list)
    {
        list.resize(listSize);
        for (T& entry : list)
            fill(entry);
    }
};

constexpr int64_t kSentinel = 0x5AA5A55A;

// Every scalar a different value: 32-bit fields spread over the whole range, negative ones included;
// byte fields run through 0..255; 16-bit fields through their range. No value matches the sentinel
// in its low 8 bits, so an unread field of any width shows.
template <class Record>
Record distinctRecord(std::size_t listSize = 2)
{
    uint32_t counter = 0;
    auto next = [&counter]() -> int64_t {
        uint32_t value = 0;
        do {
            ++counter;
            value = counter * 2654435761u;
        } while ((value & 0xFF) == (kSentinel & 0xFF));
        return static_cast<int32_t>(value);
    };
    Filler<decltype(next)> filler{next, listSize};
    Record record;
    filler.fill(record);
    return record;
}

// Every scalar the sentinel (its low bits for narrow fields); lists with `listSize` entries.
template <class Record>
Record sentinelRecord(std::size_t listSize = 3)
{
    auto next = []() -> int64_t { return kSentinel; };
    Filler<decltype(next)> filler{next, listSize};
    Record record;
    filler.fill(record);
    return record;
}

// The record as compact text, to compare whole records in one assertion.
template <class Record>
QByteArray compact(const Record& record)
{
    SettingsJsonWriter writer(-1, ' ');
    writer.writeRecord("", record);
    return QByteArray::fromStdString(writer.getString());
}

template <class T>
struct Tag
{
    using type = T;
};

// Calls fn(Tag<Record>()) for the record type named by its type name.
template <class Fn>
auto withRecordType(const QString& name, Fn&& fn)
{
    if (name == "SYSTEM_DATA_INFO")
        return fn(Tag<SYSTEM_DATA_INFO>());
    if (name == "CUSTOM_MODE_COLOR_DATA")
        return fn(Tag<CUSTOM_MODE_COLOR_DATA>());
    if (name == "DEVICE_KEY_DATA")
        return fn(Tag<DEVICE_KEY_DATA>());
    if (name == "VN_MACRO_DEVICE_DATA_INFO")
        return fn(Tag<VN_MACRO_DEVICE_DATA_INFO>());
    if (name == "DEVICE_DPI_SET_INFO")
        return fn(Tag<DEVICE_DPI_SET_INFO>());
    if (name == "DEVICE_DATA_INFO")
        return fn(Tag<DEVICE_DATA_INFO>());
    Q_ASSERT(name == "LIGHT_INFO");
    return fn(Tag<LIGHT_INFO>());
}

} // namespace jsontest
