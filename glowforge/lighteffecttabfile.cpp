/*
 * Stores a keyboard's effect tables as JSON, with LED positions written as names, and turns them
 * back into positions. loadLightEffectTabFile reads the file, readLightEffectTabText parses it
 * into LIGHT_EFFECT_TAB_FILE, and toLightEffectTab maps the names to positions. If the read or the
 * parse fails, the default tables are used instead. An empty or missing file is replaced by the
 * default tables, written out through writeLightEffectTabText.
 */
#include "lighteffecttabfile.h"

#include "glowforge/ledpositions.h"

#include "common/json/settingsjsonreader.h"
#include "common/json/settingsjsonwriter.h"

#include "cfileaccessinterface.h"

#include <QDebug>

#include <stdexcept>

// Names the five members that the JSON record reader and writer use for LIGHT_EFFECT_TAB_FILE.
CORVANE_JSON_FIELDS(LIGHT_EFFECT_TAB_FILE,
    CORVANE_JSON_FIELD(speedTab),
    CORVANE_JSON_FIELD(rotateIndexTab),
    CORVANE_JSON_FIELD(ringIndexTab),
    CORVANE_JSON_FIELD(matrixIndexTab),
    CORVANE_JSON_FIELD(TempIndexTab))

namespace glowforge {

namespace {

// Positions without a name are dropped, not kept as placeholders; gaps survive because 255 has a
// name, so {73, 255} becomes {"KB_J_INDEX", "DEFAULT_INDEX"}.
std::vector<std::string> namesOf(const std::vector<int32_t>& positions)
{
    std::vector<std::string> names;
    names.reserve(positions.size());
    for (int32_t position : positions) {
        std::string name;
        if (ledNameOf(position, name))
            names.push_back(std::move(name));
    }
    return names;
}

// Unknown names are dropped and later entries move up: {"KB_J_INDEX", "X", "KB_K_INDEX"} gives
// {73, 74}, so a misspelt name shortens the list instead of failing the load.
std::vector<int32_t> positionsOf(const std::vector<std::string>& names)
{
    std::vector<int32_t> positions;
    positions.reserve(names.size());
    for (const std::string& name : names) {
        int position = 0;
        if (ledPositionOf(name, position))
            positions.push_back(position);
    }
    return positions;
}

// Maps every list of a list of lists; each list stays, even when all its entries were dropped.
template <typename To, typename From, typename Fn>
std::vector<To> eachList(const std::vector<From>& lists, Fn fn)
{
    std::vector<To> result;
    result.reserve(lists.size());
    for (const From& list : lists)
        result.push_back(fn(list));
    return result;
}

} // namespace

// speedTab holds plain numbers and is copied as is; TempIndexTab is empty in the defaults, so its
// name list stays empty too.
LIGHT_EFFECT_TAB_FILE defaultLightEffectTabFile()
{
    const auto namesOfList = [](const std::vector<int32_t>& list) { return namesOf(list); };
    const LIGHT_EFFECT_TAB positions = defaultLightEffectTab();
    LIGHT_EFFECT_TAB_FILE tables;
    tables.speedTab = positions.speedTab;
    tables.rotateIndexTab = namesOf(positions.rotateIndexTab);
    tables.ringIndexTab = eachList<std::vector<std::string>>(positions.ringIndexTab, namesOfList);
    tables.matrixIndexTab = eachList<std::vector<std::string>>(positions.matrixIndexTab, namesOfList);
    tables.TempIndexTab = eachList<std::vector<std::string>>(positions.TempIndexTab, namesOfList);
    return tables;
}

std::string writeLightEffectTabText(const LIGHT_EFFECT_TAB_FILE& tables)
{
    SettingsJsonWriter writer(4, ' ');
    writer.writeRecord("", tables);
    return writer.getString();
}

// loadLightEffectTabFile catches any std::runtime_error thrown while this parses or while the
// result is converted.
LIGHT_EFFECT_TAB_FILE readLightEffectTabText(const std::string& text)
{
    LIGHT_EFFECT_TAB_FILE tables;
    const SettingsJsonReader root(text);
    corvane::json::readRecord(root, tables);
    return tables;
}

LIGHT_EFFECT_TAB toLightEffectTab(const LIGHT_EFFECT_TAB_FILE& tables)
{
    const auto positionsOfList = [](const std::vector<std::string>& list) { return positionsOf(list); };
    LIGHT_EFFECT_TAB tab;
    tab.speedTab = tables.speedTab;
    tab.rotateIndexTab = positionsOf(tables.rotateIndexTab);
    tab.ringIndexTab = eachList<std::vector<int32_t>>(tables.ringIndexTab, positionsOfList);
    tab.matrixIndexTab = eachList<std::vector<int32_t>>(tables.matrixIndexTab, positionsOfList);
    tab.TempIndexTab = eachList<std::vector<int32_t>>(tables.TempIndexTab, positionsOfList);
    return tab;
}

LIGHT_EFFECT_TAB loadLightEffectTabFile(const std::string& path)
{
    CFileAccessInterface files;
    RegularFile::Status status = RegularFile::Status::Ok;
    const std::string text = files.readFile(path, RegularFile::LightEffectTableBytes, &status);
    if (text.empty()) {
        const LIGHT_EFFECT_TAB_FILE tables = defaultLightEffectTabFile();
        if (status == RegularFile::Status::Ok || status == RegularFile::Status::Missing) {
            // A missing folder means nothing is saved; the defaults are built again at the next link.
            files.wirteFile(path, writeLightEffectTabText(tables));
        } else {
            // Whatever stands in the file's place (a FIFO, a device, a file far too large) is left
            // as it is.
            qDebug().noquote() << QStringLiteral("Light effect tables %1 cannot be read (%2); the default tables are used")
                                      .arg(QString::fromStdString(path), QLatin1String(RegularFile::describe(status)));
        }
        // Every position in the default tables, 255 included, has a name, so this round trip
        // through names gives back exactly defaultLightEffectTab().
        return toLightEffectTab(tables);
    }
    try {
        // A file that parses but names unknown positions still loads, with shorter lists; only a
        // thrown std::runtime_error reaches the fallback.
        return toLightEffectTab(readLightEffectTabText(text));
    } catch (const std::runtime_error& error) {
        qDebug().noquote() << "Light effect tables" << QString::fromStdString(path)
                           << "do not read, the default tables are used:" << error.what();
        // The unreadable file is not overwritten, so its contents stay as they are.
        return defaultLightEffectTab();
    }
}

} // namespace glowforge
