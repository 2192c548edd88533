#pragma once

#include "core/EnumNames.h"
#include "core/NumberFormat.h"
#include "core/TextAsset.h"
#include "engine/log/Log.h"
#include "refdata/RefBase.h"
#include "refdata/RefCache.h"
#include "refdata/TableRow.h"
#include "refdata/TableText.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Turns a tab-separated table text into rows of named cells, and rows into cached records.
class D2TableMgr {
public:
    // An empty result for a missing resource.
    static TableRows LoadTable(const TextAsset* tableText, int fieldLine, int contentLine);
    static TableRows LoadTableByText(const std::string& tableName, std::string_view tableText, int fieldLine,
                                     int contentLine);

    // The table of a record type: its name without "Ref", in lower case (RefBuild -> build).
    static std::string TableName(std::string_view typeName);

    template <class TKey, class TValue>
    static bool LoadByTable(RefCache<TKey, TValue>& cache, const TableRows& rows) {
        const std::string name = TableName(TValue::kTypeName);
        // Counts rows, so it is the file line only while the table has no skipped lines.
        int counter = 3;
        for (const auto& entry : rows) LoadRow(cache, entry.second, counter++, name);
        engine::Log::Info(fmt::format("LoadTable:<{0}> end !!! cnt:{1}", name, cache.Count()));
        return true;
    }

    // LoadTable then LoadByTable, with the same logs in the same order, holding one row at a time
    // instead of all of them: memory stays near the size of the text.
    template <class TKey, class TValue>
    static bool LoadByText(RefCache<TKey, TValue>& cache, const TextAsset* tableText, int fieldLine,
                           int contentLine) {
        const std::string name = TableName(TValue::kTypeName);
        int counter = 3;
        if (tableText) {
            const Scan scan = ScanTable(tableText->name, tableText->text, fieldLine, contentLine);
            for (const std::string_view line : scan.rows)
                LoadRow(cache, MakeRow(scan.fields, line), counter++, name);
        }
        engine::Log::Info(fmt::format("LoadTable:<{0}> end !!! cnt:{1}", name, cache.Count()));
        return true;
    }

    // Throws when the key cell cannot be converted (an enum key that names no member).
    template <class TKey, class TValue>
    static void LoadGenericLineBySelf(RefCache<TKey, TValue>& cache, const TableRow& row, int _line) {
        auto record = std::make_unique<TValue>();
        const auto cell = row.find(record->GetFirstKeyName());
        const TKey key = ConvertKey<TKey>(cell == row.end() ? std::string() : cell->second);
        record->LoadByLine(row, _line);
        RefBase::ClearData();
        cache.Set(key, std::move(record));
    }

private:
    // A table text's field names and the content lines that become rows (views into the text), after
    // every line error was logged.
    struct Scan {
        std::vector<std::string> fields;
        std::vector<std::string_view> rows;
    };
    static Scan ScanTable(const std::string& tableName, std::string_view tableText, int fieldLine,
                          int contentLine);
    static TableRow MakeRow(const std::vector<std::string>& fields, std::string_view line);

    template <class TKey, class TValue>
    static void LoadRow(RefCache<TKey, TValue>& cache, const TableRow& row, int counter,
                        const std::string& name) {
        try {
            LoadGenericLineBySelf(cache, row, counter);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            engine::Log::Error(
                fmt::format("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", name, counter));
        }
    }

    template <class TKey>
    static TKey ConvertKey(const std::string& text) {
        if constexpr (std::is_same_v<TKey, int>) {
            int value = 0;
            std::string error;
            NumberFormat::TryParseInt(text, value, error);
            return value;
        } else if constexpr (std::is_same_v<TKey, std::string>) {
            return text;
        } else {
            static_assert(std::is_enum_v<TKey>, "record keys are int, string or a table enum");
            if (const auto value = ParseEnumName<TKey>(text)) return *value;
            throw std::invalid_argument(fmt::format("Requested value '{0}' was not found in {1}.",
                                                    TableText::Quote(text), EnumNames<TKey>::typeName));
        }
    }
};
