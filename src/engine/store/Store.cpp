#include "engine/store/Store.h"

#include "engine/log/Log.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>
#include <variant>
#include <vector>

namespace engine {
namespace {

// Marks our files ("LnFr") so that a foreign SQLite database is never taken for a store.
constexpr int kApplicationId = 0x4C6E4672;
constexpr int kSchemaVersion = 1;

enum Kind { kKindInt = 0, kKindFloat = 1, kKindString = 2 };

using Value = std::variant<int, float, std::string>;

struct Entry {
    Value value;
    bool present = true;
    // Listed in the pending writes.
    bool dirty = false;
};

using Map = std::map<std::string, Entry, std::less<>>;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseDeleter {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

// An open store file and the statements a flush runs (declared after the database, so finalized before it).
struct Connection {
    Database db;
    Statement begin, commit, rollback, clear, upsert, remove;
};

struct Attempt {
    enum class Result { Opened, InUse, Broken, CannotCreate };
    Result result = Result::Opened;
    std::string reason;
    std::unique_ptr<Connection> connection;
    Map values;
    // Broken only in that SQLite will not write it: `values` holds all of it.
    bool readOnly = false;
};

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Statement(raw);
}

// Runs a statement that returns nothing. The error, if any, stays readable with sqlite3_errmsg.
bool Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

bool QueryInt(sqlite3* db, const char* sql, sqlite3_int64& out) {
    const Statement statement = Prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return false;
    out = sqlite3_column_int64(statement.get(), 0);
    return true;
}

// Reads the rows of the kv table; false (with the reason) when one is not a value this store wrote.
bool LoadValues(sqlite3* db, Map& values, std::string& reason) {
    const Statement select = Prepare(db, "SELECT key, kind, value FROM kv");
    if (!select) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        const int type = sqlite3_column_type(row, 2);
        Value value;
        bool valid = false;
        switch (sqlite3_column_int64(row, 1)) {
        case kKindInt: {
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            valid = type == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() &&
                    v <= std::numeric_limits<int>::max();
            value = static_cast<int>(v);
            break;
        }
        case kKindFloat: {
            // SQLite stores a NaN as NULL.
            const double v = type == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                 : sqlite3_column_double(row, 2);
            valid = (type == SQLITE_FLOAT || type == SQLITE_NULL) &&
                    !(std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max());
            if (valid) value = static_cast<float>(v);
            break;
        }
        case kKindString: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            valid = type == SQLITE_TEXT;
            if (valid)
                value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)));
            break;
        }
        default:
            break;
        }
        if (!valid) {
            reason = "bad value under the key \"" + key + "\"";
            return false;
        }
        values.emplace(std::move(key), Entry{std::move(value)});
    }
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

Attempt OpenFile(const std::string& path, bool existed) {
    Attempt attempt;
    sqlite3* raw = nullptr;
    const int openRc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    const auto fail = [&](std::string reason) {
        const int rc = db ? sqlite3_errcode(db.get()) & 0xff : openRc & 0xff;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            attempt.result = Attempt::Result::InUse;
        else
            attempt.result = existed ? Attempt::Result::Broken : Attempt::Result::CannotCreate;
        attempt.reason = std::move(reason);
        return std::move(attempt);
    };
    if (openRc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(openRc));
    // A file found broken must be kept as it is: no checkpoint of its journal into it on close.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), 100);

    {
        // Not quick_check: it misses keys out of order, which later writes would corrupt further.
        const Statement check = Prepare(db.get(), "PRAGMA integrity_check");
        if (!check) return fail(sqlite3_errmsg(db.get()));
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(sqlite3_errmsg(db.get()));
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string text = verdict ? verdict : "";
        if (text != "ok") return fail("integrity check: " + text);
    }
    sqlite3_int64 applicationId = 0, version = 0, objects = 0;
    if (!QueryInt(db.get(), "PRAGMA application_id", applicationId) ||
        !QueryInt(db.get(), "PRAGMA user_version", version) ||
        !QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema", objects))
        return fail(sqlite3_errmsg(db.get()));
    const bool fresh = objects == 0 && applicationId == 0;
    if (!fresh && applicationId != kApplicationId) return fail("a database of another program");
    if (!fresh && version != kSchemaVersion) return fail("unknown store version " + std::to_string(version));

    // WAL: a commit is one append to the log, so a kill at any point leaves the last commit readable.
    // synchronous=NORMAL keeps every commit across a killed process; a power cut may lose the latest
    // ones but never breaks the file.
    if (sqlite3_exec(db.get(), "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db.get()));
    if (fresh) {
        // The value column keeps each value exactly as bound (ANY in a STRICT table); the kind says how
        // to read it.
        const std::string create = "BEGIN IMMEDIATE;"
                                   "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                                   "value ANY) STRICT, WITHOUT ROWID;"
                                   "PRAGMA application_id = " +
                                   std::to_string(kApplicationId) +
                                   "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
        if (sqlite3_exec(db.get(), create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(sqlite3_errmsg(db.get()));
    }
    std::string reason;
    if (!LoadValues(db.get(), attempt.values, reason)) return fail(reason);
    // SQLite silently opens read-only a file whose header asks for a newer writer: every flush would fail.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        attempt.readOnly = true;
        return fail("it cannot be written");
    }

    auto connection = std::make_unique<Connection>();
    connection->begin = Prepare(db.get(), "BEGIN IMMEDIATE");
    connection->commit = Prepare(db.get(), "COMMIT");
    connection->rollback = Prepare(db.get(), "ROLLBACK");
    connection->clear = Prepare(db.get(), "DELETE FROM kv");
    connection->upsert = Prepare(db.get(), "INSERT INTO kv (key, kind, value) VALUES (?1, ?2, ?3) "
                                           "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = "
                                           "excluded.value");
    connection->remove = Prepare(db.get(), "DELETE FROM kv WHERE key = ?1");
    if (!connection->begin || !connection->commit || !connection->rollback || !connection->clear ||
        !connection->upsert || !connection->remove)
        return fail(sqlite3_errmsg(db.get()));
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    connection->db = std::move(db);
    attempt.connection = std::move(connection);
    return attempt;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// "<path>.broken-<local time>", with a counter when that name is taken.
std::string AsideName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".broken-" + stamp;
    std::string name = base;
    const auto taken = [](const std::string& candidate) {
        if (Exists(candidate)) return true;
        for (const char* suffix : kSidecars)
            if (Exists(candidate + suffix)) return true;
        return false;
    };
    for (int n = 2; taken(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Moves the file and the journals it had together, so that the aside copy still opens as it was and no
// stale journal is replayed into the fresh store. Journals SQLite made while looking at it are not data.
bool MoveAside(const std::string& path, const std::string& aside, const std::vector<bool>& hadSidecar,
               std::string& error) {
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    for (size_t i = 0; !ec && i < std::size(kSidecars); ++i) {
        const std::string from = path + kSidecars[i];
        if (hadSidecar[i])
            std::filesystem::rename(from, aside + kSidecars[i], ec);
        else
            std::filesystem::remove(from, ec);
        if (ec) error = "cannot move " + from + ": " + ec.message();
    }
    if (ec && error.empty()) error = "cannot rename it: " + ec.message();
    return !ec;
}

} // namespace

struct Store::Impl {
    std::string path;
    std::unique_ptr<Connection> file;
    Map values;
    std::vector<Map::iterator> pending;
    bool clearAll = false;
    bool flushFailing = false;

    const Entry* Find(std::string_view key) const {
        const auto it = values.find(key);
        return it != values.end() && it->second.present ? &it->second : nullptr;
    }

    // The entry for a write, listed as pending.
    Entry& Touch(std::string_view key) {
        auto it = values.find(key);
        if (it == values.end()) it = values.emplace(std::string(key), Entry{}).first;
        Entry& entry = it->second;
        entry.present = true;
        if (!entry.dirty) {
            entry.dirty = true;
            pending.push_back(it);
        }
        return entry;
    }

    template <typename T, typename V>
    bool Holds(std::string_view key, const V& value) const {
        const Entry* entry = Find(key);
        if (!entry) return false;
        const T* held = std::get_if<T>(&entry->value);
        return held && Same(*held, value);
    }

    template <typename T, typename V>
    static bool Same(const T& held, const V& value) {
        return held == value;
    }
    // Bitwise, so that -0 replaces 0 and a NaN is not written again every frame.
    static bool Same(float held, float value) {
        return std::bit_cast<std::uint32_t>(held) == std::bit_cast<std::uint32_t>(value);
    }

    bool Write(const Map::value_type& item) {
        sqlite3_stmt* upsert = file->upsert.get();
        const std::string& key = item.first;
        const Value& value = item.second.value;
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 2, kKindInt);
            sqlite3_bind_int(upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(upsert, 2, kKindFloat);
            if (std::isnan(*f))
                sqlite3_bind_null(upsert, 3);
            else
                sqlite3_bind_double(upsert, 3, *f);
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_int(upsert, 2, kKindString);
            sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        return Run(upsert);
    }

    bool Remove(const std::string& key) {
        sqlite3_stmt* remove = file->remove.get();
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Run(remove);
    }

    // One transaction for every pending write: all of them land or none.
    bool WritePending() {
        if (!Run(file->begin.get())) return false;
        bool ok = !clearAll || Run(file->clear.get());
        for (size_t i = 0; ok && i < pending.size(); ++i)
            ok = pending[i]->second.present ? Write(*pending[i]) : Remove(pending[i]->first);
        if (ok) ok = Run(file->commit.get());
        return ok;
    }

    void ForgetPending() {
        for (const Map::iterator it : pending) {
            if (it->second.present)
                it->second.dirty = false;
            else
                values.erase(it);
        }
        pending.clear();
        clearAll = false;
    }

    void Flush() {
        if (!clearAll && pending.empty()) return;
        if (file && !WritePending()) {
            // Keep the writes pending for the next flush; say so once, not every frame.
            if (!flushFailing)
                Log::Error("store file " + path + ": cannot save (" + sqlite3_errmsg(file->db.get()) +
                           "), will retry");
            flushFailing = true;
            if (!sqlite3_get_autocommit(file->db.get())) Run(file->rollback.get());
            return;
        }
        flushFailing = false;
        ForgetPending();
    }

    void Clear() {
        values.clear();
        pending.clear();
        clearAll = false;
        flushFailing = false;
    }
};

Store& Store::Instance() {
    static Store instance;
    return instance;
}

Store::Store() : m_impl(std::make_unique<Impl>()) {}

Store::~Store() {
    Close();
}

bool Store::Open(const std::string& path) {
    Close();
    if (path.empty()) {
        Log::Error("store: no file path given, keeping values in memory only");
        return false;
    }
    std::vector<bool> hadSidecar;
    for (const char* suffix : kSidecars) hadSidecar.push_back(Exists(path + suffix));
    Attempt attempt = OpenFile(path, Exists(path));
    // The values of a file that reads well but cannot be written go into the fresh store.
    Map carried;
    if (attempt.result == Attempt::Result::Broken) {
        const std::string aside = AsideName(path);
        std::string error;
        if (!MoveAside(path, aside, hadSidecar, error)) {
            Log::Error("store file " + path + " is not a valid store (" + attempt.reason +
                       ") and could not be moved aside (" + error + "); keeping values in memory only");
            if (attempt.readOnly) m_impl->values = std::move(attempt.values);
            return false;
        }
        if (attempt.readOnly) {
            carried = std::move(attempt.values);
            Log::Error("store file " + path + " is not a valid store (" + attempt.reason + "); moved it to " +
                       aside + " and carried its values into a fresh store");
        } else {
            Log::Error("store file " + path + " is not a valid store (" + attempt.reason + "); moved it to " +
                       aside + " and started a fresh store");
        }
        attempt = OpenFile(path, false);
    }
    if (attempt.result != Attempt::Result::Opened) m_impl->values = std::move(carried);
    switch (attempt.result) {
    case Attempt::Result::Opened:
        break;
    case Attempt::Result::InUse:
        Log::Error("store file " + path + " is in use by another process (" + attempt.reason +
                   "); keeping values in memory only");
        return false;
    case Attempt::Result::Broken:
    case Attempt::Result::CannotCreate:
        Log::Error("cannot create the store file " + path + " (" + attempt.reason +
                   "); keeping values in memory only");
        return false;
    }
    m_impl->path = path;
    m_impl->file = std::move(attempt.connection);
    m_impl->values = std::move(attempt.values);
    for (auto& [key, entry] : carried) m_impl->Touch(key).value = std::move(entry.value);
    m_impl->Flush();
    return true;
}

void Store::Close() {
    Impl& s = *m_impl;
    s.Flush();
    if (s.file && Dirty()) Log::Error("store file " + s.path + " closed with unsaved writes");
    s.file.reset();
    s.path.clear();
    s.Clear();
}

bool Store::IsOpen() const {
    return m_impl->file != nullptr;
}

bool Store::HasKey(std::string_view key) const {
    return m_impl->Find(key) != nullptr;
}

int Store::GetInt(std::string_view key, int defaultValue) const {
    const Entry* entry = m_impl->Find(key);
    const int* value = entry ? std::get_if<int>(&entry->value) : nullptr;
    return value ? *value : defaultValue;
}

float Store::GetFloat(std::string_view key, float defaultValue) const {
    const Entry* entry = m_impl->Find(key);
    const float* value = entry ? std::get_if<float>(&entry->value) : nullptr;
    return value ? *value : defaultValue;
}

std::string Store::GetString(std::string_view key, const std::string& defaultValue) const {
    const Entry* entry = m_impl->Find(key);
    const std::string* value = entry ? std::get_if<std::string>(&entry->value) : nullptr;
    return value ? *value : defaultValue;
}

void Store::SetInt(std::string_view key, int value) {
    if (!m_impl->Holds<int>(key, value)) m_impl->Touch(key).value = value;
}

void Store::SetFloat(std::string_view key, float value) {
    if (!m_impl->Holds<float>(key, value)) m_impl->Touch(key).value = value;
}

void Store::SetString(std::string_view key, std::string_view value) {
    if (m_impl->Holds<std::string>(key, value)) return;
    Entry& entry = m_impl->Touch(key);
    // Reuses the string's buffer when the key already held text.
    if (std::string* text = std::get_if<std::string>(&entry.value))
        text->assign(value);
    else
        entry.value.emplace<std::string>(value);
}

void Store::DeleteKey(std::string_view key) {
    if (!HasKey(key)) return;
    m_impl->Touch(key).present = false;
}

void Store::DeleteAll() {
    m_impl->values.clear();
    m_impl->pending.clear();
    m_impl->clearAll = true;
}

bool Store::Dirty() const {
    return m_impl->clearAll || !m_impl->pending.empty();
}

void Store::Flush() {
    m_impl->Flush();
}

} // namespace engine
