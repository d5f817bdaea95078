#pragma once
// What the system controller's parts read of a settings text: the record it holds, and the digest
// by which the ledger knows the macro data a keyboard last received.

#include "common/json/settingsjsonreader.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <exception>
#include <string>

namespace settingstexts {

// The record a settings text holds; false when it does not read.
template <class Record>
bool recordOfText(const std::string& text, Record& record)
{
    try {
        return ParseSettingsJson(text, record, false);
    } catch (const std::exception&) {
        return false;
    }
}

inline std::string digestOf(const std::string& text)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha1).toHex().toStdString();
}

} // namespace settingstexts
