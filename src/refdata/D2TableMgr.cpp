#include "refdata/D2TableMgr.h"

#include "refdata/TableText.h"

#include <optional>
#include <set>
#include <vector>

TableRows D2TableMgr::LoadTable(const TextAsset* tableText, int fieldLine, int contentLine) {
    if (!tableText) return {};
    return LoadTableByText(tableText->name, tableText->text, fieldLine, contentLine);
}

TableRows D2TableMgr::LoadTableByText(const std::string& tableName, std::string_view tableText, int fieldLine,
                                      int contentLine) {
    std::vector<std::string_view> lines;
    for (std::string_view piece : TableText::Split(tableText, '\n'))
        if (!piece.empty()) lines.push_back(piece);

    TableRows rows;
    std::set<std::string, std::less<>> keys;
    std::optional<std::vector<std::string>> fields;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string_view line = lines[i];
        if (TableText::IsBlank(line)) continue;
        if (number == fieldLine) {
            fields.emplace();
            for (std::string_view name : TableText::Split(line, '\t'))
                fields->emplace_back(TableText::Trim(name));
            continue;
        }
        if (number < contentLine) continue;
        if (!fields) {
            engine::Log::Error(
                fmt::format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine, tableName));
            return rows;
        }
        const std::vector<std::string_view> cells = TableText::Split(line, '\t');
        if (cells.size() <= 1 && fields->size() > 1) {
            engine::Log::Error(fmt::format("这是一个空行,表:{0} , 行:{1}", tableName, number));
            continue;
        }
        const std::string key(cells[0]);
        if (keys.count(key) != 0) {
            engine::Log::Error(fmt::format(
                "An item with the same key has already been added. Key: {0} {1} : 键:{0} , 行:{2}", key,
                tableName, number));
            continue;
        }
        TableRow row;
        for (std::size_t f = 0; f < fields->size(); ++f)
            row[(*fields)[f]] = f < cells.size() ? std::string(TableText::Trim(cells[f])) : std::string();
        keys.insert(key);
        rows.emplace_back(key, std::move(row));
    }
    return rows;
}

std::string D2TableMgr::TableName(std::string_view typeName) {
    std::string name(typeName.substr(typeName.size() < 3 ? typeName.size() : 3));
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}
