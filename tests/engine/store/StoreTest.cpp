/*
 * Checks a key-value store kept in an SQLite file, through its calls and through the bytes, side
 * files and log lines it leaves. The fixture gives each test its own directory, one path and one
 * closed store. A typical test writes, flushes or closes, then opens the path again, so its last
 * checks read what reached the file and not what was in memory. Damage is done with raw SQL or raw
 * bytes while the store is closed. Log and player texts are compared word for word, so rewording
 * one in the store means changing it here too.
 */
#include "engine/store/Store.h"
#include "engine/log/LogCapture.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using engine::Store;

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary that dies at the end of the statement, so the file is written and
    // closed before the caller opens it. An existing file is replaced whole.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a file behind the store's back.
void RawSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the calling test goes on with the failure recorded.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Finds files moved aside, journals included. Directory order is unspecified, so the paths are
// sorted, which also puts a moved file before its own "-wal": a name sorts before a longer one
// that starts with it.
std::vector<std::string> BrokenFiles(const test::TempDir& dir) {
    std::vector<std::string> found;
    for (const auto& item : std::filesystem::directory_iterator(dir.Path()))
        if (item.path().filename().string().find(".broken-") != std::string::npos)
            found.push_back(item.path().string());
    std::sort(found.begin(), found.end());
    return found;
}

class EngineStore : public ::testing::Test {
protected:
    // Closing writes what is pending and drops the values in memory, so later reads come from the
    // file.
    void Reopen() {
        store.Close();
        ASSERT_TRUE(store.Open(path));
    }

    test::TempDir dir;
    // Built from dir, so dir has to be declared first. Members are destroyed in reverse order, so
    // the store goes before the directory that holds its file.
    const std::string path = dir.File("save.db");
    Store store;
};

TEST_F(EngineStore, RoundTripsEveryKindAcrossReopen) {
    const std::pair<std::string, int> ints[] = {{"zero", 0},
                                                {"min", std::numeric_limits<int>::min()},
                                                {"max", std::numeric_limits<int>::max()},
                                                {"", -1}};
    const std::pair<std::string, float> floats[] = {{"f.pi", 3.14159f},
                                                    {"f.negzero", -0.0f},
                                                    {"f.inf", std::numeric_limits<float>::infinity()},
                                                    {"f.nan", std::numeric_limits<float>::quiet_NaN()},
                                                    {"f.tiny", std::numeric_limits<float>::denorm_min()},
                                                    {"f.max", std::numeric_limits<float>::max()}};
    // The explicit lengths keep what follows a nul byte; a plain literal would end at "a" or "k".
    const std::pair<std::string, std::string> strings[] = {
        {"s.empty", ""},
        {"s.chinese", "分辨率比例：中文"},
        {"s.quote'); DROP TABLE kv; --", "x' OR '1'='1"},
        {"s.nul", std::string("a\0b", 3)},
        {std::string("k\0ey", 4), "long" + std::string(5000, 'z')}};
    // The defaults passed here (7, 7.0 and "d") equal none of the stored values, so a lost key
    // cannot pass by luck.
    const auto check = [&](const char* when) {
        for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key, 7), value) << when << " " << key;
        // Floats are compared by their bits: NaN never equals itself and -0.0 equals 0.0, so a
        // plain comparison would fail on the one and miss a lost sign on the other.
        for (const auto& [key, value] : floats)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key, 7.0f)),
                      std::bit_cast<std::uint32_t>(value))
                << when << " " << key;
        for (const auto& [key, value] : strings)
            EXPECT_EQ(store.GetString(key, "d"), value) << when << " " << key;
    };

    ASSERT_TRUE(store.Open(path));
    for (const auto& [key, value] : ints) store.SetInt(key, value);
    for (const auto& [key, value] : floats) store.SetFloat(key, value);
    for (const auto& [key, value] : strings) store.SetString(key, value);
    check("before flush");
    store.Flush();
    Reopen();
    check("after reopen");
    // Neither key was written. They would turn up if a key were cut short on its way to the file,
    // "s.quote'); DROP..." at its quote or "k\0ey" at its nul byte.
    EXPECT_FALSE(store.HasKey("s.quote"));
    EXPECT_FALSE(store.HasKey("k"));
}

TEST_F(EngineStore, KeyOfAnotherKindReadsDefault) {
    ASSERT_TRUE(store.Open(path));
    store.SetInt("i", 5);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "12");
    // The first pass reads what was just set, the second what was loaded from the file, as Reopen
    // ends each pass. The kind has to be saved beside the value: the string "12" must not come
    // back as the int 12.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(store.HasKey("i") && store.HasKey("f") && store.HasKey("s"));
        EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
        EXPECT_EQ(store.GetString("i", "d"), "d");
        EXPECT_EQ(store.GetInt("f", -1), -1);
        EXPECT_EQ(store.GetString("f", "d"), "d");
        EXPECT_EQ(store.GetInt("s", -1), -1);
        EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
        Reopen();
    }
    // A write of another kind replaces the kind.
    store.SetString("i", "now text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    Reopen();
    EXPECT_EQ(store.GetString("i"), "now text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
}

TEST_F(EngineStore, DeletesReachTheFile) {
    ASSERT_TRUE(store.Open(path));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    store.Flush();
    // These changes reach the file in one flush, which must end with a gone, b at 20 and c
    // untouched. A delete of b applied after its new value would lose the 20.
    store.DeleteKey("a");
    store.DeleteKey("b");
    store.SetInt("b", 20); // deleted and written again before the flush
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
    store.Flush();
    Reopen();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 20);
    EXPECT_EQ(store.GetInt("c"), 3);

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b") || store.HasKey("c"));
    // Saved by the same flush as the DeleteAll, so the file has to be cleared before this write
    // goes in, or it would vanish with b and c.
    store.SetString("after", "kept");
    store.Flush();
    Reopen();
    EXPECT_FALSE(store.HasKey("b") || store.HasKey("c"));
    EXPECT_EQ(store.GetString("after"), "kept");
}

TEST_F(EngineStore, DirtyUntilFlushAndCloseFlushes) {
    ASSERT_TRUE(store.Open(path));
    EXPECT_FALSE(store.Dirty());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Dirty());
    store.Flush();
    EXPECT_FALSE(store.Dirty());
    // Writing what is already there, or deleting what is not, changes nothing.
    store.SetInt("a", 1);
    store.DeleteKey("missing");
    EXPECT_FALSE(store.Dirty());
    store.DeleteKey("a");
    EXPECT_TRUE(store.Dirty());
    store.Flush();
    store.SetFloat("unflushed", 4.0f);
    store.DeleteAll();
    EXPECT_TRUE(store.Dirty());
    store.SetFloat("unflushed", 4.5f);
    // There is no Flush before this, so the 4.5 found afterwards was saved by the close alone.
    Reopen();
    EXPECT_FALSE(store.Dirty());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetFloat("unflushed"), 4.5f);
}

TEST_F(EngineStore, FailedFlushKeepsWritesForTheNextOne) {
    ASSERT_TRUE(store.Open(path));
    store.SetInt("a", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock from a second connection, so the store's own writes fail with
    // "database is locked" until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    store.Flush();
    store.Flush();
    EXPECT_TRUE(store.Dirty());
    ASSERT_EQ(log.lines.size(), 1u) << "a failing flush is reported once";
    EXPECT_EQ(log.lines[0].text, "store file " + path + ": cannot save (database is locked), will retry");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The value kept since the failed flushes goes out here without a new Set call.
    store.Flush();
    EXPECT_FALSE(store.Dirty());
    Reopen();
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "store file " + path + ": saving again"));
}

TEST_F(EngineStore, WorksInMemoryWithoutFile) {
    EXPECT_FALSE(store.IsOpen());
    store.SetInt("a", 3);
    store.SetString("b", "x");
    EXPECT_TRUE(store.Dirty());
    // With no file behind the store a flush still clears the dirty mark, and the values stay
    // readable until Close drops them.
    store.Flush();
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(store.GetInt("a"), 3);
    EXPECT_EQ(store.GetString("b"), "x");
    store.Close();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(EngineStore, OpenFlushesAndClosesThePreviousFile) {
    const std::string other = dir.File("other.db");
    ASSERT_TRUE(store.Open(path));
    store.SetInt("first", 1);
    // Open on another path acts as a switch: it saves and closes the first file, then starts from
    // the second file's values alone.
    ASSERT_TRUE(store.Open(other));
    EXPECT_FALSE(store.HasKey("first"));
    store.SetInt("second", 2);
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("first"), 1);
    EXPECT_FALSE(store.HasKey("second"));
    ASSERT_TRUE(store.Open(other));
    EXPECT_EQ(store.GetInt("second"), 2);
}

TEST_F(EngineStore, FileThatCannotBeCreatedIsTriedAgainAtTheNextSave) {
    LogCapture log;
    // SQLite creates a missing file but not a missing folder, so the first Open has to fail.
    const std::string missing = dir.File("no-such-dir/save.db");
    EXPECT_FALSE(store.Open(missing));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(store.SaveProblem(), "No save file could be made yet: progress cannot be saved until it can.");
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // The bracketed middle of the message is left out of the comparison. Calling rfind with
    // position 0 tests for a prefix, as it can match only at the start.
    EXPECT_EQ(log.lines[0].text.rfind("cannot create the store file " + missing + " (", 0), 0u)
        << log.lines[0].text;
    EXPECT_TRUE(
        log.lines[0].text.ends_with("); progress cannot be saved until it can (retried at each save)"))
        << log.lines[0].text;
    store.SetInt("a", 1);
    // Makes the folder and the file, saves the value set just before, and turns CanSave back on.
    store.Flush();
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(store.CanSave()) << "the folder is made as for a removed one";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Closed first, since next could not open the file for saving while this store holds it.
    store.Close();
    Store next;
    ASSERT_TRUE(next.Open(missing));
    EXPECT_EQ(next.GetInt("a"), 1);
}

TEST_F(EngineStore, FileLockedByAnotherProcessIsLeftAlone) {
    ASSERT_TRUE(store.Open(path));
    store.SetInt("a", 1);
    store.Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read. The exclusive locking
    // mode keeps them out altogether.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
        SQLITE_OK);
    LogCapture log;
    EXPECT_FALSE(store.Open(path));
    EXPECT_FALSE(store.IsOpen());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text.rfind("store file " + path + " is in use by another process (", 0), 0u)
        << log.lines[0].text;
    // A busy file is not a broken one; moving it aside would take it from the process using it.
    EXPECT_TRUE(BrokenFiles(dir).empty());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(EngineStore, EmptyFileIsAFreshStore) {
    // SQLite takes a zero-length file for an empty database, so this is not damage and nothing is
    // logged.
    WriteBytes(path, "");
    LogCapture log;
    ASSERT_TRUE(store.Open(path));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(BrokenFiles(dir).empty());
    store.SetInt("a", 1);
    Reopen();
    EXPECT_EQ(store.GetInt("a"), 1);
}

struct BrokenCase {
    const char* name;
    // Leaves a broken file at the path; the store at hand may help to write a store first.
    std::function<void(Store&, const std::string&)> make;
    // What the error says is wrong; empty where SQLite's own wording is reported.
    std::string reason;
};

// Writes keys k0, k1 and so on with 200 letters each, then closes the store, so that the file is
// complete and unlocked when the caller damages it.
void MakeStoreWith(Store& store, const std::string& path, int keys) {
    ASSERT_TRUE(store.Open(path));
    for (int i = 0; i < keys; ++i) store.SetString("k" + std::to_string(i), std::string(200, 'v'));
    store.Close();
}

const BrokenCase kBrokenCases[] = {
    {"garbage bytes",
     [](Store&, const std::string& path) {
         // The formula gives the same bytes on each run, starting 0, 138, 25, which is not how an
         // SQLite header begins.
         std::string bytes;
         for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
         WriteBytes(path, bytes);
     },
     "file is not a database"},
    {"short text", [](Store&, const std::string& path) { WriteBytes(path, "hello, not a save"); },
     "file is not a database"},
    {"foreign schema",
     [](Store&, const std::string& path) {
         RawSql(path,
                "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users VALUES (1, 'a');");
     },
     "a database of another program"},
    {"truncated store",
     [](Store& store, const std::string& path) {
         MakeStoreWith(store, path, 300);
         // The 300 values take at least 60,000 bytes. The kept half still has the header, so
         // SQLite sees a database, but one with pages missing.
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
     },
     ""},
    {"older store version",
     [](Store& store, const std::string& path) {
         MakeStoreWith(store, path, 1);
         // SQLite also reports 0 for a database whose version was never set, yet this one already
         // has a table, so it must not pass for a new file.
         RawSql(path, "PRAGMA user_version = 0");
     },
     "unknown store version 0"},
    {"table missing",
     [](Store& store, const std::string& path) {
         MakeStoreWith(store, path, 1);
         RawSql(path, "DROP TABLE kv");
     },
     "no such table: kv"},
    // A quick check passes it, yet writes would land out of place.
    {"keys out of order",
     [](Store& store, const std::string& path) {
         MakeStoreWith(store, path, 3);
         std::string bytes = test::ReadFile(path);
         const std::size_t at = bytes.find("k0");
         // The edit is made in raw bytes, so the key has to occur exactly once, or the wrong copy
         // might be changed.
         ASSERT_NE(at, std::string::npos);
         ASSERT_EQ(bytes.find("k0", at + 1), std::string::npos);
         // Turns the order k0, k1, k2 into k9, k1, k2. The length stays the same, so the page
         // layout still holds and only a check of the order can notice.
         bytes[at + 1] = '9';
         WriteBytes(path, bytes);
     },
     "integrity check: row not in PRIMARY KEY order for kv"},
};

TEST_F(EngineStore, BrokenFileIsMovedAsideAndStoreStartsFresh) {
    for (const BrokenCase& c : kBrokenCases) {
        SCOPED_TRACE(c.name);
        c.make(store, path);
        // Read after the damage and before Open, so the moved file can be compared byte for byte.
        const std::string original = test::ReadFile(path);
        LogCapture log;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.HasKey("k0"));

        const std::vector<std::string> aside = BrokenFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].rfind(path + ".broken-", 0), 0u);
        EXPECT_EQ(test::ReadFile(aside[0]), original);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& text = log.lines[0].text;
        // For the garbage bytes the bracket reads "file is not a database". A case without a
        // reason has only the text around the bracket compared.
        const std::string head = "store file " + path + " is not a valid store (";
        const std::string tail = "); moved it to " + aside[0] + " and started a fresh store";
        if (c.reason.empty()) {
            EXPECT_EQ(text.rfind(head, 0), 0u) << text;
            EXPECT_TRUE(text.ends_with(tail)) << text;
        } else {
            EXPECT_EQ(text, head + c.reason + tail);
        }

        store.SetInt("fresh", 1);
        // Shows that the replacement is a valid store: the value comes back and no second error is
        // logged.
        Reopen();
        EXPECT_EQ(store.GetInt("fresh"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // The next case expects exactly one moved file, so the directory is emptied, after the
        // store has let go of its files.
        store.Close();
        for (const auto& item : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::remove(item.path());
    }
}

// Each row is the only bad one among good values.
struct BadRowCase {
    const char* sql;
    std::string key;
    std::string reason;
};

// The columns are key, kind and value, with kind 0 for int, 1 for float and 2 for string. SQLite
// stores all these rows, but 1099511627776 is 2 to the power 40, above the int limit of
// 2147483647, and 1e300 is above the float limit of about 3.4e38.
const BadRowCase kBadRows[] = {
    {"INSERT INTO kv VALUES ('odd', 9, 1)", "odd", "unknown kind 9"},
    {"INSERT INTO kv VALUES ('big', 0, 1099511627776)", "big", "the int 1099511627776 is out of range"},
    {"INSERT INTO kv VALUES ('Cost_Key', 0, 'abc')", "Cost_Key", "an int holding text"},
    {"INSERT INTO kv VALUES ('f', 1, 'x')", "f", "a float holding text"},
    {"INSERT INTO kv VALUES ('huge', 1, 1e300)", "huge", "the float 1e+300 is out of range"},
    {"INSERT INTO kv VALUES ('s', 2, 5)", "s", "a string holding an integer"},
    {"INSERT INTO kv VALUES ('b', 2, x'00ff')", "b", "a string holding a blob"},
};

TEST_F(EngineStore, BadRowIsSkippedAndEveryOtherValueKept) {
    for (const BadRowCase& c : kBadRows) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(store.Open(path));
        store.SetInt("Wave_Key", 7);
        store.SetString("Gold", "12345");
        store.Close();
        RawSql(path, c.sql);
        LogCapture log;
        ASSERT_TRUE(store.Open(path));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text, "store file " + path + ": skipped the value under the key \"" + c.key +
                                         "\" (" + c.reason + "); the key reads as its default");
        EXPECT_TRUE(store.CanSave());
        EXPECT_TRUE(BrokenFiles(dir).empty());
        EXPECT_EQ(store.GetInt("Wave_Key"), 7);
        EXPECT_EQ(store.GetString("Gold"), "12345");
        EXPECT_FALSE(store.HasKey(c.key));
        EXPECT_EQ(store.GetInt(c.key, 3), 3);
        // A write of the key replaces the bad row.
        store.SetInt(c.key, 4);
        Reopen();
        EXPECT_EQ(store.GetInt(c.key), 4);
        // Still one line after the second open, so the bad row is gone from the file.
        EXPECT_EQ(log.lines.size(), 1u);
        store.Close();
        std::filesystem::remove(path);
    }
}

TEST_F(EngineStore, SaveOfANewerVersionIsLeftUntouched) {
    ASSERT_TRUE(store.Open(path));
    store.SetString("Gold", "12345");
    store.Close();
    RawSql(path, "PRAGMA user_version = 7");
    // Taken after the version change, so the later comparison covers whatever the store did to the
    // file.
    const std::string original = test::ReadFile(path);
    LogCapture log;
    EXPECT_FALSE(store.Open(path));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "store file " + path +
                                     " belongs to a newer version of the game (store version 7); left it "
                                     "untouched, playing from defaults in memory, nothing will be saved");
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(store.SaveProblem(),
              "The save belongs to a newer version of the game: progress will not be saved.");
    // Nothing is read from a newer file, and the value set next lives in memory only.
    EXPECT_FALSE(store.HasKey("Gold"));
    store.SetString("Gold", "1");
    store.Flush();
    EXPECT_EQ(store.GetString("Gold"), "1");
    store.Close();
    EXPECT_EQ(test::ReadFile(path), original);
    EXPECT_TRUE(BrokenFiles(dir).empty());
    // Opening a database can leave side files even when the main file stays the same, so they are
    // checked separately.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(std::filesystem::exists(path + suffix)) << suffix;
    // Version 1 is one the store accepts; with it put back, the old value reads again.
    RawSql(path, "PRAGMA user_version = 1");
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetString("Gold"), "12345");
}

TEST_F(EngineStore, SecondStoreOnTheFileReadsItAndWritesNothing) {
    ASSERT_TRUE(store.Open(path));
    store.SetString("Gold", "12345");
    // Flushed so that the second store can find the value while the first still holds the lock.
    store.Flush();
    LogCapture log;
    Store second;
    // Both stores live in one process, so the lock must conflict between two opens there, which
    // classic POSIX record locks do not. False here means that nothing will be saved, not that the
    // store is empty: the values are still loaded.
    EXPECT_FALSE(second.Open(path));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text,
              "store file " + path + " is in use by another process (its lock " + path +
                  ".lock is held); playing from its values in memory, nothing will be saved");
    EXPECT_FALSE(second.CanSave());
    EXPECT_EQ(second.SaveProblem(),
              "The save is in use by another copy of the game: progress will not be saved.");
    EXPECT_EQ(second.GetString("Gold"), "12345");
    second.SetString("Gold", "1");
    second.Flush();
    second.Close();
    // The first store must still be able to save, so closing the second must not have disturbed
    // its lock.
    store.SetInt("Wave_Key", 7);
    Reopen();
    EXPECT_EQ(store.GetString("Gold"), "12345");
    EXPECT_EQ(store.GetInt("Wave_Key"), 7);
    EXPECT_TRUE(store.CanSave());
    EXPECT_EQ(store.SaveProblem(), "");
}

TEST_F(EngineStore, KilledHolderOfTheFileDoesNotLockItOut) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Forked while the fixture's store is still closed, so the child inherits no open database or
    // lock from it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Store held;
        // _exit ends the child without running destructors or the test runner's exit work, which
        // belong to the parent.
        if (!held.Open(path)) _exit(3);
        held.SetInt("a", 1);
        held.Flush();
        const char ready = 1;
        if (write(fds[1], &ready, 1) != 1) _exit(4);
        for (;;) pause();
    }
    // With the parent's write end closed, the read returns 0 if the child exits early instead of
    // waiting forever. The byte is sent after the flush, so by then the lock is held and the value
    // saved.
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    {
        Store second;
        EXPECT_FALSE(second.Open(path)) << "the lock is held while the holder lives";
    }
    kill(child, SIGKILL);
    int status = 0;
    // kill only sends the signal; waiting makes sure the child is gone before the Open. SIGKILL
    // cannot be caught, so the child releases nothing itself, and a leftover lock file must not
    // count as a held lock.
    waitpid(child, &status, 0);
    LogCapture log;
    ASSERT_TRUE(store.Open(path));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(store.GetInt("a"), 1);
}

// A header that asks for a newer writer makes SQLite open the file read-only: every later save would
// fail. The file is moved aside, and what it held carried into a fresh store.
TEST_F(EngineStore, FileThatCannotBeWrittenHasItsValuesCarriedIntoAFreshStore) {
    MakeStoreWith(store, path, 2);
    std::string bytes = test::ReadFile(path);
    // SQLite knows versions 1 and 2 here, so 3 is too new to write. The read version in the next
    // byte is left alone, which keeps the values readable.
    bytes[18] = 3; // the file format write version
    WriteBytes(path, bytes);
    LogCapture log;
    ASSERT_TRUE(store.Open(path));
    const std::vector<std::string> aside = BrokenFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::ReadFile(aside[0]), bytes);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Error, "store file " + path +
                                             " is not a valid store (it cannot be written); moved it to " +
                                             aside[0] + " and carried its values into a fresh store"));
    store.SetInt("fresh", 1);
    // The keys checked next come from the fresh file, so they were saved there and not just kept
    // in memory.
    Reopen();
    EXPECT_EQ(store.GetString("k0"), std::string(200, 'v'));
    EXPECT_EQ(store.GetString("k1"), std::string(200, 'v'));
    EXPECT_EQ(store.GetInt("fresh"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(EngineStore, EveryBrokenFileIsKeptWithItsJournal) {
    WriteBytes(path, "first broken file");
    WriteBytes(path + "-wal", "its journal");
    ASSERT_TRUE(store.Open(path));
    store.Close();
    // Replaces the fresh store that the first Open made.
    WriteBytes(path, "second broken file");
    ASSERT_TRUE(store.Open(path));

    const std::vector<std::string> files = BrokenFiles(dir);
    // The first broken file, its journal and the second broken file; a reused name would leave
    // fewer.
    ASSERT_EQ(files.size(), 3u) << files.size();
    std::vector<std::string> contents;
    contents.reserve(files.size());
    for (const std::string& f : files) contents.push_back(test::ReadFile(f));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "its journal", "second broken file"}));
    const auto journal = std::find(files.begin(), files.end(), files[0] + "-wal");
    EXPECT_NE(journal, files.end()) << "the journal sits beside the file it belongs to";
    // Holds only if names sort in the order of the moves, the older file first.
    EXPECT_EQ(test::ReadFile(files[0]), "first broken file");
    EXPECT_TRUE(store.IsOpen());
}

} // namespace
