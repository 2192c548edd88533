/*
 * Cuts a table text into lines, and lines into named cells. ScanTable collects the field names and
 * the accepted content lines in one pass, logging bad lines as it goes; MakeRow turns one accepted
 * line into a row, and LoadTableByText does so for all of them. A scan holds views, so the table
 * text must outlive it.
 */
#include "refdata/D2TableMgr.h"

#include "refdata/TableText.h"

#include <unordered_set>

TableRows D2TableMgr::LoadTable(const TextAsset* tableText, int fieldLine, int contentLine) {
    if (!tableText) return {};
    return LoadTableByText(tableText->name, tableText->text, fieldLine, contentLine);
}

TableRows D2TableMgr::LoadTableByText(const std::string& tableName, std::string_view tableText, int fieldLine,
                                      int contentLine) {
    const Scan scan = ScanTable(tableName, tableText, fieldLine, contentLine);
    TableRows rows;
    rows.reserve(scan.rows.size());
    for (const std::string_view line : scan.rows)
        rows.emplace_back(std::string(line.substr(0, line.find('\t'))), MakeRow(scan.fields, line));
    return rows;
}

D2TableMgr::Scan D2TableMgr::ScanTable(const std::string& tableName, std::string_view tableText,
                                       int fieldLine, int contentLine) {
    Scan scan;
    bool haveFields = false;
    // Keys point into the text, which outlives the scan.
    std::unordered_set<std::string_view> keys;
    int number = 0;
    // For "a\nb" the passes start at 0 and 2, then start becomes 4, past the size of 3. A closing
    // newline adds one empty line, which is skipped.
    for (std::size_t start = 0; start <= tableText.size();) {
        std::size_t end = tableText.find('\n', start);
        if (end == std::string_view::npos) end = tableText.size();
        const std::string_view line = tableText.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        ++number;
        if (TableText::IsBlank(line)) continue;
        if (number == fieldLine) {
            haveFields = true;
            scan.fields.clear();
            for (std::string_view name : TableText::Split(line, '\t'))
                scan.fields.emplace_back(TableText::Trim(name));
            continue;
        }
        if (number < contentLine) continue;
        // Reached when the field line was blank or contentLine comes before it. No row has been
        // stored yet, so the table comes out empty after a single error.
        if (!haveFields) {
            engine::Log::Error(
                fmt::format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine, tableName));
            return scan;
        }
        const std::size_t tab = line.find('\t');
        // A table with one field has no tabs, so there the whole line is the key.
        if (tab == std::string_view::npos && scan.fields.size() > 1) {
            engine::Log::Error(fmt::format("这是一个空行,表:{0} , 行:{1}", tableName, number));
            continue;
        }
        const std::string_view key = line.substr(0, tab);
        // The first line with a key is kept; later ones are logged and dropped.
        if (!keys.insert(key).second) {
            const std::string quoted = TableText::Quote(key);
            engine::Log::Error(fmt::format(
                "An item with the same key has already been added. Key: {0} {1} : 键:{0} , 行:{2}", quoted,
                tableName, number));
            continue;
        }
        scan.rows.push_back(line);
    }
    return scan;
}

// The field list sets the width: fields Id, Name, Cost with cells 4, Axe give an empty Cost, and a
// fourth cell would be ignored.
TableRow D2TableMgr::MakeRow(const std::vector<std::string>& fields, std::string_view line) {
    const std::vector<std::string_view> cells = TableText::Split(line, '\t');
    TableRow row;
    for (std::size_t f = 0; f < fields.size(); ++f)
        row[fields[f]] = f < cells.size() ? std::string(TableText::Trim(cells[f])) : std::string();
    return row;
}

std::string D2TableMgr::TableName(std::string_view typeName) {
    // substr throws for a start past the end, so a name shorter than three characters gives an
    // empty result instead.
    std::string name(typeName.substr(typeName.size() < 3 ? typeName.size() : 3));
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}
