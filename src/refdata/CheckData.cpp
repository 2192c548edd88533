/*
 * Validates the game's five data tables in a given folder and turns the outcome into an exit code.
 * The loader first fills the record caches, then one pass checks the cached records for ids and
 * values, and a second reads each table's raw text again to find cells the loader accepts
 * silently. Neither pass returns a result: problems go to the engine log, where a listener counts
 * the errors. That listener must therefore be in place before loading starts and stay until the
 * last check ends.
 */
#include "refdata/CheckData.h"

#include "core/NumberFormat.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "refdata/RefBuild.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefShop.h"
#include "refdata/RefSoldier.h"
#include "refdata/RefUnits.h"
#include "refdata/RefZombie.h"
#include "refdata/TableText.h"

#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// What the game needs beyond well-formed rows: every id it asks for, and no value that a
// formula divides by.
void CheckContents() {
    for (int id = 1; id <= 10; ++id)
        if (!RefZombie::cacheMap.Find(id))
            engine::Log::Error(
                fmt::format("check-data: zombie has no ZombieID {0} (waves spawn types 1 to 10)", id));
    if (RefSoldier::cacheMap.Empty()) engine::Log::Error("check-data: soldier has no rows");
    if (RefBuild::cacheMap.Empty()) engine::Log::Error("check-data: build has no rows");
    // Compares each id with the row's position, which counts on regardless of the ids found: 0, 1,
    // 3, 4 logs row 2 and row 3, so one gap also reports the rows after it.
    int index = 0;
    for (const auto& entry : RefBuild::cacheMap) {
        const RefBuild& b = *entry.record;
        if (b.BuildId != index)
            engine::Log::Error(
                fmt::format("check-data: build row {0} has BuildId {1}; ids must be 0, 1, 2 ... "
                            "in table order",
                            index, b.BuildId));
        if (b.UnlockCost <= 0)
            engine::Log::Error(fmt::format("check-data: build {0} needs an UnlockCost above 0", b.BuildId));
        if (b.RewardTime <= 0)
            engine::Log::Error(fmt::format("check-data: build {0} needs a RewardTime above 0", b.BuildId));
        ++index;
    }
    index = 0;
    for (const auto& entry : RefUnits::cacheMap) {
        if (entry.record->UnitsID != index)
            engine::Log::Error(
                fmt::format("check-data: units row {0} has UnitsID {1}; ids must be 0, 1, 2 ... "
                            "in table order",
                            index, entry.record->UnitsID));
        ++index;
    }
}

// Only the verdict matters, so the parsed value and the error text are dropped. Non-finite text is
// refused and counts as a word.
bool IsNumber(std::string_view cell) {
    double value = 0.0;
    std::string error;
    return NumberFormat::TryParseDouble(cell, value, error, NumberFormat::NonFiniteText::Refuse);
}

// The rows as the loader reads them. What it reads as zeros without a word is named here: a row of
// another width than the field line, a key that is no whole number, and text in a column that holds
// numbers in most rows.
void CheckRows(const char* table) {
    const std::optional<std::string> text = engine::Assets::ReadText(std::string("refdata/") + table);
    if (!text) return; // reported by the loader
    struct Row {
        int line;
        // Views into `text`, as are the field names, so rows must not outlive it.
        std::vector<std::string_view> cells;
    };
    std::vector<std::string_view> fields;
    std::vector<Row> rows;
    int fileLine = 0, counted = 0;
    // With `<=`, text ending in a newline yields one last empty line, skipped below. Without that
    // newline, `end` becomes the size and `start` passes it, which ends the loop.
    for (std::size_t start = 0; start <= text->size();) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        const std::string_view line(text->data() + start, end - start);
        start = end + 1;
        ++fileLine;
        if (line.empty()) continue;
        ++counted;
        if (TableText::IsBlank(line)) continue;
        std::vector<std::string_view> cells = TableText::Split(line, '\t');
        for (std::string_view& cell : cells) cell = TableText::Trim(cell);
        if (counted == 2) fields = std::move(cells);
        // A row without a tab is the loader's own error.
        else if (counted > 2 && line.find('\t') != std::string_view::npos)
            rows.push_back({fileLine, std::move(cells)});
    }
    if (fields.empty()) return;
    for (const Row& row : rows) {
        if (row.cells.size() != fields.size())
            engine::Log::Error(fmt::format("check-data: {0} line {1} has {2} cells for {3} fields", table,
                                           row.line, row.cells.size(), fields.size()));
        // For int keys, D2TableMgr::ConvertKey ignores whether this same parse succeeded, so a bad
        // key is reported only here.
        int key = 0;
        std::string error;
        if (!NumberFormat::TryParseInt(row.cells[0], key, error))
            engine::Log::Error(fmt::format("check-data: {0} line {1}: the key '{2}' is not a whole number",
                                           table, row.line, TableText::Quote(row.cells[0])));
    }
    // Column 0 was checked as the key above.
    for (std::size_t f = 1; f < fields.size(); ++f) {
        std::vector<const Row*> wordRows;
        for (const Row& row : rows)
            if (f < row.cells.size() && !IsNumber(row.cells[f])) wordRows.push_back(&row);
        // A column of numbers: most of its rows hold one.
        if (wordRows.size() * 2 >= rows.size()) continue;
        // Reached only when fewer than half the rows hold words: 4 of 10 are reported, 5 of 10
        // make it a text column.
        for (const Row* row : wordRows)
            engine::Log::Error(
                fmt::format("check-data: {0} line {1}: {2} holds '{3}', where the other rows hold numbers",
                            table, row->line, fields[f], TableText::Quote(row->cells[f])));
    }
}

template <class TCache>
void PrintCount(const char* table, const TCache& cache) {
    std::cout << "refdata/" << table << ": " << cache.Count() << " records\n";
}

} // namespace

int RunCheckData(const std::string& assetsDir) {
    // Otherwise a mistyped path reads as every table missing.
    std::error_code error;
    if (!std::filesystem::is_directory(assetsDir, error)) {
        engine::Log::Error(fmt::format("check-data: {0} is not a folder", assetsDir));
        return 1;
    }
    engine::Assets::SetRoot(assetsDir);
    // Records left from an earlier load could hide a missing row and raise the counts.
    RefShop::cacheMap.Clear();
    RefUnits::cacheMap.Clear();
    RefBuild::cacheMap.Clear();
    RefSoldier::cacheMap.Clear();
    RefZombie::cacheMap.Clear();

    int errors = 0;
    // Captures the local `errors` by reference, so it must be removed before this function
    // returns. Warnings do not affect the exit code.
    const int listener = engine::Log::AddListener([&errors](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    RefDataMgr::Instance().InitBasic();
    CheckContents();
    for (const char* table : {"shop", "units", "build", "soldier", "zombie"}) CheckRows(table);
    engine::Log::RemoveListener(listener);

    // Printed even after errors, so the counts show how much was loaded.
    PrintCount("shop", RefShop::cacheMap);
    PrintCount("units", RefUnits::cacheMap);
    PrintCount("build", RefBuild::cacheMap);
    PrintCount("soldier", RefSoldier::cacheMap);
    PrintCount("zombie", RefZombie::cacheMap);
    std::cout.flush();
    return errors == 0 ? 0 : 1;
}
