#pragma once

#include "core/EnumNames.h"
#include "refdata/TableRow.h"

#include <string>
#include <string_view>

// Base of every table record: the typed cell getters a record uses while it loads one row.
class RefBase {
public:
    explicit RefBase(std::string_view typeName) : m_typeName(typeName) {}
    virtual ~RefBase() = default;

    // The field that holds the record key.
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Records call the base first, then read their fields with the getters.
    virtual void LoadByLine(const TableRow& row, int _line);
    static void ClearData() { lineValue.clear(); }

    // The record type's name, as the cell errors quote it ("RefBuild").
    std::string_view TypeName() const { return m_typeName; }

    // The row being loaded right now.
    static inline TableRow lineValue;
    // The row counter this record was loaded with.
    int line = 0;

protected:
    int GetInt(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    bool GetBool(const std::string& key) const;
    std::string GetString(const std::string& key) const;
    // The cell's text parsed as a double; 0 when it is not a number.
    double GetDouble(const std::string& key) const;

    template <class E>
    E GetEnum(const std::string& key) const {
        const std::string* cell = RequireCell(key);
        if (!cell) {
            LogEnumError(key, EnumNames<E>::typeName, "");
            return E{};
        }
        if (cell->empty()) return E{};
        if (const auto value = ParseEnumName<E>(*cell)) return *value;
        LogEnumError(key, EnumNames<E>::typeName, *cell);
        return E{};
    }

private:
    // The row's cell for `key`; null, with the cell error logged, when the row has no such column.
    const std::string* RequireCell(const std::string& key) const;
    void LogCellError(const std::string& key, std::string_view text) const;
    static void LogEnumError(const std::string& key, std::string_view enumName, std::string_view text);

    std::string_view m_typeName;
};
