#include "engine/store/Store.h"

#include "engine/log/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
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
// A commit is a page or two: the journal is folded back after a few of them and kept below this size.
constexpr int kCheckpointPages = 8;
constexpr int kJournalLimitBytes = 64 * 1024;

enum Kind { kKindInt = 0, kKindFloat = 1, kKindString = 2 };

using Value = StoreValue;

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

// How a file is opened. Each later way works where the one before could not write beside the file.
enum class Access {
    // Read-write, the journal index in a shared file beside it, so other readers can look on.
    Write,
    // Read-write, the journal index in memory (for a full disk, where the index file cannot grow).
    Exclusive,
    // Read-only beside a process that writes it.
    Read,
    // Read-only, the file taken as it is, without locks or journal (read-only media).
    Snapshot,
};

struct Attempt {
    enum class Result {
        // Open for writing.
        Opened,
        // Open for writing, but writing already failed once.
        Failing,
        // Values read; nothing can be written.
        ReadOnly,
        // Not a store: another program's database, not SQLite, corrupt.
        Broken,
        // A store of a newer version.
        Newer,
        // Locked by another process.
        InUse,
        // Exists but could not be read (I/O error, permission).
        Unreadable,
        CannotCreate,
    };
    Result result = Result::Opened;
    std::string reason;
    std::unique_ptr<Connection> connection;
    Map values;
    // Rows skipped as not a value this store wrote, each with the reason.
    std::vector<std::string> skipped;
    // Broken only in that SQLite will not write it (its header asks for a newer writer): `values` holds
    // all of it.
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

const char* TypeName(int type) {
    switch (type) {
    case SQLITE_INTEGER:
        return "an integer";
    case SQLITE_FLOAT:
        return "a real number";
    case SQLITE_TEXT:
        return "text";
    case SQLITE_BLOB:
        return "a blob";
    default:
        return "null";
    }
}

// The value of one kv row, or (in `reason`) why it is not a value this store wrote.
bool ReadRow(sqlite3_stmt* row, Value& value, std::string& reason) {
    const int type = sqlite3_column_type(row, 2);
    const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
    switch (kind) {
    case kKindInt: {
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (type != SQLITE_INTEGER) {
            reason = std::string("an int holding ") + TypeName(type);
            return false;
        }
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            reason = "the int " + std::to_string(v) + " is out of range";
            return false;
        }
        value = static_cast<int>(v);
        return true;
    }
    case kKindFloat: {
        // SQLite stores a NaN as NULL.
        if (type != SQLITE_FLOAT && type != SQLITE_NULL) {
            reason = std::string("a float holding ") + TypeName(type);
            return false;
        }
        const double v =
            type == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : sqlite3_column_double(row, 2);
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", v);
            reason = "the float " + std::string(text) + " is out of range";
            return false;
        }
        value = static_cast<float>(v);
        return true;
    }
    case kKindString: {
        if (type != SQLITE_TEXT) {
            reason = std::string("a string holding ") + TypeName(type);
            return false;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)));
        return true;
    }
    default:
        reason = "unknown kind " + std::to_string(kind);
        return false;
    }
}

// Reads the rows of the kv table; a row that is not a value this store wrote is skipped. False when
// the table cannot be read (the error stays readable with sqlite3_errmsg).
bool LoadValues(sqlite3* db, Map& values, std::vector<std::string>& skipped) {
    const Statement select = Prepare(db, "SELECT key, kind, value FROM kv");
    if (!select) return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        Value value;
        std::string reason;
        if (ReadRow(row, value, reason))
            values.emplace(std::move(key), Entry{std::move(value)});
        else
            skipped.push_back("the value under the key \"" + key + "\" (" + reason + ")");
    }
    return rc == SQLITE_DONE;
}

// Why a file cannot be written: the system's words where it refuses to open it for writing.
std::string WriteProblem(const std::string& path, const std::string& otherwise) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return otherwise;
}

// Whether this process may write the file and create the journal beside it.
bool Writable(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return ::access(path.c_str(), W_OK) == 0 && ::access(dir.c_str(), W_OK) == 0;
}

// A path as the file part of an SQLite URI.
std::string UriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[(c >> 4) & 0xf];
            out += kHex[c & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

Attempt OpenFile(const std::string& path, bool existed, Access access) {
    Attempt attempt;
    const bool writing = access == Access::Write || access == Access::Exclusive;
    // A link is never written through: its target may be anywhere, and the lock goes by the path.
    int flags = (writing ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOFOLLOW;
    if (access == Access::Write) flags |= SQLITE_OPEN_CREATE;
    std::string name = path;
    if (access == Access::Snapshot) {
        flags |= SQLITE_OPEN_URI;
        name = "file:" + UriPath(path) + "?immutable=1";
    }
    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Database db(raw);
    const auto verdict = [&](Attempt::Result result, std::string reason) {
        attempt.result = result;
        attempt.reason = std::move(reason);
        return std::move(attempt);
    };
    // Only SQLite's own verdict on the content says a file is not a store; every other error (full,
    // read-only, permission, I/O) leaves it a store that cannot be used now.
    const auto fail = [&](std::string reason) {
        const int rc = db ? sqlite3_errcode(db.get()) & 0xff : openRc & 0xff;
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
            return verdict(existed ? Attempt::Result::Broken : Attempt::Result::CannotCreate, reason);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return verdict(Attempt::Result::InUse, reason);
        if (const int error = db ? sqlite3_system_errno(db.get()) : 0; error != 0)
            reason += ": " + std::string(std::strerror(error));
        return verdict(existed ? Attempt::Result::Unreadable : Attempt::Result::CannotCreate, reason);
    };
    if (openRc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(openRc));
    // A file found broken or of a newer version must be kept as it is: no checkpoint of its journal
    // into it on close.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), 100);
    // Set before the first read, so the journal index is never made in a file.
    if (access == Access::Exclusive &&
        sqlite3_exec(db.get(), "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db.get()));

    {
        // Not quick_check: it misses keys out of order, which later writes would corrupt further.
        const Statement check = Prepare(db.get(), "PRAGMA integrity_check");
        if (!check) return fail(sqlite3_errmsg(db.get()));
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(sqlite3_errmsg(db.get()));
        const auto* verdictText = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string text = verdictText ? verdictText : "";
        if (text != "ok") return verdict(Attempt::Result::Broken, "integrity check: " + text);
    }
    sqlite3_int64 applicationId = 0, version = 0, objects = 0;
    if (!QueryInt(db.get(), "PRAGMA application_id", applicationId) ||
        !QueryInt(db.get(), "PRAGMA user_version", version) ||
        !QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema", objects))
        return fail(sqlite3_errmsg(db.get()));
    const bool fresh = objects == 0 && applicationId == 0;
    if (!fresh && applicationId != kApplicationId)
        return verdict(Attempt::Result::Broken, "a database of another program");
    if (!fresh && version > kSchemaVersion)
        return verdict(Attempt::Result::Newer, "store version " + std::to_string(version));
    if (!fresh && version != kSchemaVersion)
        return verdict(Attempt::Result::Broken, "unknown store version " + std::to_string(version));
    if (!writing) {
        if (!fresh && !LoadValues(db.get(), attempt.values, attempt.skipped)) {
            if ((sqlite3_errcode(db.get()) & 0xff) == SQLITE_ERROR)
                return verdict(Attempt::Result::Broken, sqlite3_errmsg(db.get()));
            return fail(sqlite3_errmsg(db.get()));
        }
        attempt.result = Attempt::Result::ReadOnly;
        return attempt;
    }

    // WAL: a commit is one append to the log, so a kill at any point leaves the last commit readable.
    // synchronous=NORMAL keeps every commit across a killed process; a power cut may lose the latest
    // ones but never breaks the file.
    // The journal is folded back into the file every few pages and cut back after, so that a save needs
    // room for a few pages only, not for a journal of megabytes.
    const std::string journal = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                                "PRAGMA journal_size_limit = " +
                                std::to_string(kJournalLimitBytes) +
                                "; PRAGMA wal_autocheckpoint = " + std::to_string(kCheckpointPages);
    if (sqlite3_exec(db.get(), journal.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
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
    if (!LoadValues(db.get(), attempt.values, attempt.skipped)) {
        if ((sqlite3_errcode(db.get()) & 0xff) == SQLITE_ERROR)
            return verdict(Attempt::Result::Broken, sqlite3_errmsg(db.get()));
        return fail(sqlite3_errmsg(db.get()));
    }
    // A file without write permission opens read-only without an error; so does one whose header asks for
    // a newer writer, on which every flush would fail: that one is not a store this game can keep.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        if (Writable(path)) {
            attempt.readOnly = true;
            return verdict(Attempt::Result::Broken, "it cannot be written");
        }
        attempt.result = Attempt::Result::ReadOnly;
        attempt.reason = WriteProblem(path, sqlite3_errstr(SQLITE_READONLY));
        return attempt;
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

// Removes the files SQLite made beside a file it must leave as it was: the journal index, and a journal
// that holds nothing.
void RemoveNewSidecars(const std::string& path, const std::vector<bool>& hadSidecar) {
    std::error_code ec;
    for (size_t i = 0; i < std::size(kSidecars); ++i) {
        const std::string file = path + kSidecars[i];
        if (hadSidecar[i]) continue;
        const bool index = std::string_view(kSidecars[i]) == "-shm";
        if (index || (std::filesystem::file_size(file, ec) == 0 && !ec)) std::filesystem::remove(file, ec);
    }
}

// SQLite reads the commits still in a journal only through an index file beside it. Where none can be
// made (read-only media), a copy of the file and its journal in the temp folder is read instead.
Attempt ReadCopy(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder of a name nobody could have made ahead, only this user may enter.
    std::string pattern = (fs::temp_directory_path(ec) / "lanefire-store-XXXXXX").string();
    const bool made = !ec && ::mkdtemp(pattern.data()) != nullptr;
    if (!made && !ec) ec = std::error_code(errno, std::generic_category());
    const fs::path dir = pattern;
    const std::string copy = (dir / "save.db").string();
    if (!ec) fs::copy_file(path, copy, ec);
    if (!ec) fs::copy_file(path + "-wal", copy + "-wal", ec);
    Attempt attempt;
    if (ec) {
        attempt.result = Attempt::Result::Unreadable;
        attempt.reason = "cannot copy it to read its journal: " + ec.message();
    } else {
        attempt = OpenFile(copy, true, Access::Write);
        attempt.connection.reset();
        if (attempt.result == Attempt::Result::Opened) attempt.result = Attempt::Result::ReadOnly;
    }
    if (made) fs::remove_all(dir, ec);
    return attempt;
}

// Opens the file the first way that works. A way stops at the first error that says the file is not
// a store, is locked or is newer; an error of writing or reading beside it tries the next way.
Attempt Attach(const std::string& path, bool existed) {
    Attempt attempt = OpenFile(path, existed, Access::Write);
    if (attempt.result != Attempt::Result::Unreadable) return attempt;
    const std::string firstReason = attempt.reason;
    attempt = OpenFile(path, existed, Access::Exclusive);
    if (attempt.result == Attempt::Result::Opened) {
        attempt.result = Attempt::Result::Failing;
        attempt.reason = firstReason;
        return attempt;
    }
    if (attempt.result != Attempt::Result::Unreadable) return attempt;
    std::error_code ec;
    if (std::filesystem::file_size(path + "-wal", ec) > 0 && !ec) attempt = ReadCopy(path);
    if (attempt.result == Attempt::Result::Unreadable) attempt = OpenFile(path, existed, Access::Snapshot);
    if (attempt.result == Attempt::Result::ReadOnly) attempt.reason = WriteProblem(path, firstReason);
    if (attempt.result == Attempt::Result::Unreadable) attempt.reason = firstReason;
    return attempt;
}

} // namespace

struct Store::Impl {
    // Where the values come from and whether they go back.
    enum class Mode { Memory, NoFile, Writing, ReadOnly, Unreadable, Newer, InUse, Link };

    std::string path;
    std::unique_ptr<Connection> file;
    Map values;
    std::vector<Map::iterator> pending;
    bool clearAll = false;
    bool flushFailing = false;
    // The file went away during play (its folder removed, or another file put in its place), or could
    // not be made at the opening, and has not been made yet.
    bool lost = false;
    // The file as it was opened: writing on through the connection to a file no longer at the path
    // would be lost at the next boot.
    dev_t fileDevice = 0;
    ino_t fileInode = 0;
    Mode mode = Mode::Memory;
    // Holds the flock on "<path>.lock" while the file is ours.
    int lockFd = -1;
    std::function<void(const std::string&)> onTrouble;

    // False when another process holds the lock. A lock file that cannot be made (a read-only folder)
    // locks nothing: nothing is written there.
    bool Lock() {
        if (lockFd >= 0) return true;
        const std::string name = path + ".lock";
        int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return true;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return !held;
        }
        lockFd = fd;
        return true;
    }

    void Unlock() {
        if (lockFd >= 0) ::close(lockFd);
        lockFd = -1;
    }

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

    void RememberFile() {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return;
        fileDevice = st.st_dev;
        fileInode = st.st_ino;
    }

    bool FileGone() const {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
        return st.st_dev != fileDevice || st.st_ino != fileInode;
    }

    // Makes the file again, folder and all, and lists every value for the next write: the values in
    // memory are the progress. False (said once) while that cannot be done; retried at every flush.
    bool Remake() {
        if (file) {
            Log::Error("store file " + path + " was removed during play; making it again with every value");
            // The old journal's name may already belong to a new file: leave it alone on close.
            sqlite3_db_config(file->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            file.reset();
            Unlock();
            lost = true;
        }
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        std::string reason = ec ? "cannot make the folder " + folder.string() + ": " + ec.message() : "";
        Attempt attempt;
        if (reason.empty() && !Lock()) reason = "another process holds its lock " + path + ".lock";
        if (reason.empty()) {
            attempt = Attach(path, Exists(path));
            if (attempt.result != Attempt::Result::Opened && attempt.result != Attempt::Result::Failing)
                reason = attempt.reason.empty() ? "it cannot be opened" : attempt.reason;
        }
        if (!reason.empty()) {
            Unlock();
            if (!flushFailing)
                Log::Error("store file " + path + " cannot be made again (" + reason +
                           "); progress cannot be saved until it can (retried at each save)");
            flushFailing = true;
            return false;
        }
        file = std::move(attempt.connection);
        mode = Mode::Writing;
        lost = false;
        RememberFile();
        clearAll = true;
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it->second.dirty) continue;
            it->second.dirty = true;
            pending.push_back(it);
        }
        return true;
    }

    // A flush with nothing to write still makes a removed file again: the values in memory are the
    // progress, and this may be the last flush before the exit.
    void Flush() {
        const bool gone = lost || (file && FileGone());
        if (!gone && !clearAll && pending.empty()) return;
        if (gone && !Remake()) return;
        // A write that failed may have failed for the room a long journal takes: fold it back first.
        if (file && flushFailing)
            sqlite3_wal_checkpoint_v2(file->db.get(), nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        if (file && !WritePending()) {
            // Keep the writes pending for the next flush; say so once, not every frame.
            if (!flushFailing)
                Log::Error("store file " + path + ": cannot save (" + sqlite3_errmsg(file->db.get()) +
                           "), will retry");
            flushFailing = true;
            if (!sqlite3_get_autocommit(file->db.get())) Run(file->rollback.get());
            return;
        }
        if (flushFailing) Log::Info("store file " + path + ": saving again");
        flushFailing = false;
        ForgetPending();
    }

    void Clear() {
        values.clear();
        pending.clear();
        clearAll = false;
        flushFailing = false;
        lost = false;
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
    Impl& s = *m_impl;
    if (path.empty()) {
        Log::Error("store: no file path given, keeping values in memory only");
        s.mode = Impl::Mode::NoFile;
        return false;
    }
    s.path = path;
    const std::string head = "store file " + path;
    if (struct stat st{}; ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(path, ec).string();
        Log::Error(head + " is a symbolic link (to " + target +
                   "); the store is never written through a link: left it as it is, playing from defaults "
                   "in memory, nothing will be saved");
        s.mode = Impl::Mode::Link;
        return false;
    }
    std::vector<bool> hadSidecar;
    for (const char* suffix : kSidecars) hadSidecar.push_back(Exists(path + suffix));

    if (!s.Lock()) {
        Attempt attempt = OpenFile(path, true, Access::Read);
        const bool read = attempt.result == Attempt::Result::ReadOnly;
        for (const std::string& row : attempt.skipped) Log::Error(head + ": skipped " + row);
        Log::Error(head + " is in use by another process (its lock " + path +
                   ".lock is held); playing from " + (read ? "its values" : "defaults") +
                   " in memory, nothing will be saved");
        if (read) s.values = std::move(attempt.values);
        s.mode = Impl::Mode::InUse;
        return false;
    }
    Attempt attempt = Attach(path, Exists(path));
    // The values of a file that reads well but cannot be written go into the fresh store.
    Map carried;
    if (attempt.result == Attempt::Result::Broken) {
        const std::string aside = AsideName(path);
        std::string error;
        if (!MoveAside(path, aside, hadSidecar, error)) {
            Log::Error(head + " is not a valid store (" + attempt.reason +
                       ") and could not be moved aside (" + error + "); keeping values in memory only");
            if (attempt.readOnly) s.values = std::move(attempt.values);
            s.mode = Impl::Mode::Unreadable;
            return false;
        }
        if (attempt.readOnly) {
            carried = std::move(attempt.values);
            Log::Error(head + " is not a valid store (" + attempt.reason + "); moved it to " + aside +
                       " and carried its values into a fresh store");
        } else {
            Log::Error(head + " is not a valid store (" + attempt.reason + "); moved it to " + aside +
                       " and started a fresh store");
        }
        attempt = Attach(path, false);
    }
    for (const std::string& row : attempt.skipped)
        Log::Error(head + ": skipped " + row + "; the key reads as its default");
    switch (attempt.result) {
    case Attempt::Result::Opened:
        break;
    case Attempt::Result::Failing:
        Log::Error(head + " cannot be written (" + attempt.reason +
                   "); playing from its values, progress cannot be saved until writing works again "
                   "(retried at each save)");
        s.flushFailing = true;
        break;
    case Attempt::Result::ReadOnly:
        Log::Error(head + " cannot be written (" + attempt.reason +
                   "); playing from its values, nothing will be saved");
        s.values = std::move(attempt.values);
        s.mode = Impl::Mode::ReadOnly;
        return false;
    case Attempt::Result::Newer:
        Log::Error(head + " belongs to a newer version of the game (" + attempt.reason +
                   "); left it untouched, playing from defaults in memory, nothing will be saved");
        RemoveNewSidecars(path, hadSidecar);
        s.mode = Impl::Mode::Newer;
        return false;
    case Attempt::Result::InUse:
        Log::Error(head + " is in use by another process (" + attempt.reason +
                   "); keeping values in memory only");
        s.mode = Impl::Mode::InUse;
        return false;
    case Attempt::Result::Unreadable:
        Log::Error(head + " cannot be read (" + attempt.reason +
                   "); left it as it is, playing from defaults in memory, nothing will be saved");
        s.mode = Impl::Mode::Unreadable;
        return false;
    case Attempt::Result::Broken:
    case Attempt::Result::CannotCreate:
        // A full disk may have room again later: every flush tries to make the file, as after a removal.
        Log::Error("cannot create the store file " + path + " (" + attempt.reason +
                   "); progress cannot be saved until it can (retried at each save)");
        s.mode = Impl::Mode::NoFile;
        s.lost = true;
        s.flushFailing = true;
        return false;
    }
    s.file = std::move(attempt.connection);
    s.values = std::move(attempt.values);
    s.mode = Impl::Mode::Writing;
    s.RememberFile();
    for (auto& [key, entry] : carried) s.Touch(key).value = std::move(entry.value);
    if (!carried.empty()) s.Flush();
    return true;
}

void Store::Close() {
    Impl& s = *m_impl;
    s.Flush();
    if (s.file && Dirty()) Log::Error("store file " + s.path + " closed with unsaved writes");
    s.file.reset();
    s.Unlock();
    s.path.clear();
    s.mode = Impl::Mode::Memory;
    s.Clear();
}

bool Store::IsOpen() const {
    return m_impl->file != nullptr;
}

const std::string& Store::Path() const {
    return m_impl->path;
}

bool Store::CanSave() const {
    return m_impl->file && !m_impl->flushFailing;
}

void Store::SetTroubleHandler(std::function<void(const std::string& problem)> handler) {
    m_impl->onTrouble = std::move(handler);
}

SaveState Store::State() const {
    const Impl& s = *m_impl;
    switch (s.mode) {
    case Impl::Mode::Writing:
        return !s.flushFailing ? SaveState::Saving : s.lost ? SaveState::FolderGone : SaveState::Failing;
    case Impl::Mode::Memory:
        return SaveState::Memory;
    case Impl::Mode::NoFile:
        return s.lost ? SaveState::NoFileYet : SaveState::NoFile;
    case Impl::Mode::ReadOnly:
        return SaveState::ReadOnly;
    case Impl::Mode::Unreadable:
        return SaveState::Unreadable;
    case Impl::Mode::Newer:
        return SaveState::Newer;
    case Impl::Mode::InUse:
        return SaveState::InUse;
    case Impl::Mode::Link:
        return SaveState::Link;
    }
    return SaveState::Memory;
}

const StoreValue* Store::Find(std::string_view key) const {
    const Entry* entry = m_impl->Find(key);
    return entry ? &entry->value : nullptr;
}

StoreValue& Store::Slot(std::string_view key) {
    return m_impl->Touch(key).value;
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
    Impl& s = *m_impl;
    const bool wasFailing = s.flushFailing;
    s.Flush();
    if (!wasFailing && s.flushFailing && s.onTrouble) s.onTrouble(SaveProblem());
}

} // namespace engine
