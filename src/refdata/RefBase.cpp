/*
 * Turns the text cells of one table row into typed values for the records derived from RefBase.
 * LoadByLine copies the row into the static lineValue, and the getters look their column up there
 * through RequireCell. One row is therefore current for all records at a time, and a record must
 * read its fields before the next one loads. A missing column is logged and yields zero, false or
 * an empty string.
 */
#include "refdata/RefBase.h"

#include "core/AsciiText.h"
#include "core/NumberFormat.h"
#include "engine/log/Log.h"
#include "refdata/TableText.h"

#include <fmt/format.h>

void RefBase::LoadByLine(const TableRow& row, int _line) {
    lineValue = row;
    line = _line;
}

const std::string* RefBase::RequireCell(const std::string& key) const {
    const auto it = lineValue.find(key);
    if (it != lineValue.end()) return &it->second;
    LogCellError(key, "");
    return nullptr;
}

void RefBase::LogCellError(const std::string& key, std::string_view text) const {
    engine::Log::Error(fmt::format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", m_typeName, line, key,
                                   TableText::Quote(text)));
}

void RefBase::LogEnumError(const std::string& key, std::string_view enumName, std::string_view text) {
    engine::Log::Error(fmt::format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值", key,
                                   enumName, TableText::Quote(text)));
}

int RefBase::GetInt(const std::string& key) const {
    const std::string* cell = RequireCell(key);
    int value = 0;
    std::string error;
    // The parser's message stays in this local string; the one error logged here is that of a
    // missing column.
    if (cell) NumberFormat::TryParseInt(*cell, value, error);
    return value;
}

float RefBase::GetFloat(const std::string& key) const {
    const std::string* cell = RequireCell(key);
    float value = 0.0f;
    std::string error;
    if (cell) NumberFormat::TryParseFloat(*cell, value, error, NumberFormat::NonFiniteText::Refuse);
    return value;
}

bool RefBase::GetBool(const std::string& key) const {
    const std::string* cell = RequireCell(key);
    // An empty cell counts as false without an error. "TRUE" passes the next test, while "1" is
    // logged and gives false.
    if (!cell || cell->empty() || AsciiText::EqualsIgnoreCase(*cell, "false")) return false;
    if (AsciiText::EqualsIgnoreCase(*cell, "true")) return true;
    LogCellError(key, *cell);
    return false;
}

std::string RefBase::GetString(const std::string& key) const {
    const std::string* cell = RequireCell(key);
    return cell ? *cell : std::string();
}

double RefBase::GetDouble(const std::string& key) const {
    double value = 0.0;
    std::string error;
    NumberFormat::TryParseDouble(GetString(key), value, error, NumberFormat::NonFiniteText::Refuse);
    return value;
}
