/*
 * Checks that a store on a real SQLite file keeps its progress, and says what is wrong, when the
 * disk, the folder or the save file gets in its way. Three fixtures set up the trouble: a small
 * filesystem that can be filled or made read-only, a folder removed during play, and a save.db
 * that is a symbolic link. A typical test breaks something, writes and flushes through it, and
 * reads CanSave(), Dirty(), SaveProblem() and the captured log. Then it closes the store and opens
 * a second one on the same path, whose values show what reached the disk.
 */
#include "engine/log/LogCapture.h"
#include "engine/store/Store.h"
#include "support/TempDir.h"
#include "support/TempMount.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::Store;

namespace {

// Looks for the mark that a save moved aside carries in its name; a save that is merely unwritable
// must not be treated as broken.
bool AnyBrokenFile(const std::string& dir) {
    for (const auto& item : std::filesystem::directory_iterator(dir))
        if (item.path().filename().string().find(".broken-") != std::string::npos) return true;
    return false;
}

// A save on a tmpfs of its own with gold 12345, wave 7 and one building.
class EngineStoreFilesystem : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here keeps the test body from running, so the tests need not check for the mount
        // again. Filling the disk is a separate ability, which the tests that need it check
        // themselves.
        if (!disk.CanMakeReadOnly()) GTEST_SKIP() << disk.Reason();
        ASSERT_TRUE(store.Open(path));
        store.SetString("Gold", "12345");
        store.SetInt("Wave_Key", 7);
        store.SetInt("BUILD_CUR_LEVEL_0", 1);
        store.Close();
    }
    void ExpectSavedValues(const Store& s) {
        EXPECT_EQ(s.GetString("Gold"), "12345");
        EXPECT_EQ(s.GetInt("Wave_Key"), 7);
        EXPECT_EQ(s.GetInt("BUILD_CUR_LEVEL_0"), 1);
    }
    // Wave_Key 9 committed but still in the journal, as a killed game leaves it.
    void LeaveACommitInTheJournal() {
        const std::string kept = disk.File("kept");
        ASSERT_TRUE(store.Open(path));
        store.SetInt("Wave_Key", 9);
        store.Flush();
        // Copied while the store is open, because SQLite folds the journal into the file and
        // deletes it when the last connection closes. The two renames after Close() then put the
        // pair back: Wave_Key 7 in the file, 9 in the journal.
        std::filesystem::copy_file(path, kept + ".db");
        std::filesystem::copy_file(path + "-wal", kept + ".db-wal");
        store.Close();
        std::filesystem::rename(kept + ".db", path);
        std::filesystem::rename(kept + ".db-wal", path + "-wal");
    }
    // The next normal boot: every value there, nothing moved aside, saving works.
    void ExpectIntactOnTheNextOpen() {
        LogCapture log;
        Store next;
        ASSERT_TRUE(next.Open(path));
        EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
        EXPECT_TRUE(next.CanSave());
        ExpectSavedValues(next);
        EXPECT_FALSE(AnyBrokenFile(disk.Path()));
    }

    // Declared before path and store: path is built from it, and the store is destroyed, and so
    // off the mount, before the mount goes.
    test::TempMount disk{"512k"};
    const std::string path = disk.File("save.db");
    Store store;
};

TEST_F(EngineStoreFilesystem, FullDiskKeepsTheSaveAndRetriesTheWrites) {
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    ASSERT_TRUE(disk.Fill());
    LogCapture log;
    // True although nothing can be written: the values were read and writing is retried. A
    // read-only folder, or no save at all, gives false below.
    EXPECT_TRUE(store.Open(path));
    ExpectSavedValues(store);
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(store.SaveProblem(), "Progress cannot be saved: the save file cannot be written.");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text.rfind("store file " + path + " cannot be written (", 0), 0u)
        << log.lines[0].text;
    EXPECT_TRUE(log.lines[0].text.ends_with("); playing from its values, progress cannot be saved until "
                                            "writing works again (retried at each save)"))
        << log.lines[0].text;

    store.SetInt("Wave_Key", 8);
    for (int frame = 0; frame < 3; ++frame) store.Flush();
    EXPECT_TRUE(store.Dirty());
    EXPECT_EQ(log.lines.size(), 1u) << "failed writes are not logged again";
    EXPECT_FALSE(AnyBrokenFile(disk.Path()));

    disk.Free();
    store.Flush();
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(store.CanSave());
    EXPECT_EQ(store.SaveProblem(), "");
    store.SetInt("Wave_Key", 7);
    store.Close();
    ExpectIntactOnTheNextOpen();
}

TEST_F(EngineStoreFilesystem, DiskFillingDuringPlayKeepsTheWritesPending) {
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    ASSERT_TRUE(store.Open(path));
    ASSERT_TRUE(disk.Fill());
    LogCapture log;
    // More than the journal has room for.
    for (int i = 0; i < 64; ++i) store.SetString("k" + std::to_string(i), std::string(4096, 'v'));
    for (int frame = 0; frame < 3; ++frame) store.Flush();
    EXPECT_TRUE(store.Dirty());
    EXPECT_FALSE(store.CanSave());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text.rfind("store file " + path + ": cannot save (", 0), 0u) << log.lines[0].text;
    disk.Free();
    store.Flush();
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(store.CanSave());
    store.Close();
    ExpectIntactOnTheNextOpen();
    Store next;
    ASSERT_TRUE(next.Open(path));
    EXPECT_EQ(next.GetString("k63"), std::string(4096, 'v'));
}

TEST_F(EngineStoreFilesystem, KeepsSavingAWholeRunWithLittleRoomLeft) {
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    ASSERT_TRUE(store.Open(path));
    ASSERT_TRUE(disk.FillLeaving(64 * 1024));
    LogCapture log;
    // A run's saves: a few values each frame that writes, far more pages in all than the room left.
    for (int frame = 0; frame < 2000; ++frame) {
        store.SetInt("Wave_Key", frame);
        store.SetString("Gold", std::to_string(frame * 37));
        // Twenty keys take turns, so the file stays small while the writes add up: 2000 values of
        // 300 characters are 600,000 bytes, more than nine times the 65,536 left.
        store.SetString("Run_" + std::to_string(frame % 20),
                        std::string(300, static_cast<char>('a' + frame % 26)));
        store.Flush();
        ASSERT_TRUE(store.CanSave()) << "frame " << frame;
    }
    EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
    // The store has to reuse the journal's space; a journal that grew with each commit would run
    // out of room long before frame 1999.
    EXPECT_LE(std::filesystem::file_size(path + "-wal"), 64u * 1024u);
    store.Close();
    Store next;
    ASSERT_TRUE(next.Open(path));
    EXPECT_EQ(next.GetInt("Wave_Key"), 1999);
    // The last frame is 1999: 1999 % 20 = 19 names the key, and 1999 % 26 = 23 makes the letter
    // 'x'.
    EXPECT_EQ(next.GetString("Run_19"), std::string(300, static_cast<char>('a' + 1999 % 26)));
}

TEST_F(EngineStoreFilesystem, FailedWriteFoldsTheJournalBackBeforeRetrying) {
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    ASSERT_TRUE(store.Open(path));
    for (int i = 0; i < 4; ++i) store.SetString("k" + std::to_string(i), std::string(3000, '-'));
    // Pages the file keeps free, so that folding the journal back needs no more room.
    store.SetString("spare", std::string(80000, '-'));
    store.Flush();
    store.DeleteKey("spare");
    store.Flush();
    // A journal grown long (another reader held it back, as the kill loop's does), then a full disk.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
    // BEGIN alone takes no snapshot; the SELECT does. While it is held, SQLite cannot start the
    // journal over, so the 40 commits below are added one after another.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM kv", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 40; ++i) {
        store.SetString("k" + std::to_string(i % 4), std::string(3000, static_cast<char>('a' + i % 26)));
        store.Flush();
    }
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    // Guards the setup: 40 values of 3000 characters are 120,000 bytes, which is above the 102,400
    // asked for.
    ASSERT_GT(std::filesystem::file_size(path + "-wal"), 100u * 1024u);
    // Room for the file to take the journal's pages back, not for the journal to grow by this write.
    ASSERT_TRUE(disk.FillLeaving(16 * 1024));
    LogCapture log;
    // Larger than what one frame wrote before: it cannot go on the end of the journal.
    for (int i = 0; i < 8; ++i) store.SetString("big" + std::to_string(i), std::string(4000, 'b'));
    // The batch is 8 * 4000 = 32,000 bytes and 16,384 are free, so it cannot be appended. The
    // journal has to be folded into the file first and then written from its start; what counts is
    // the state after the second flush.
    store.Flush();
    store.Flush();
    EXPECT_TRUE(store.CanSave()) << (log.lines.empty() ? "" : log.lines[0].text);
    EXPECT_FALSE(store.Dirty());
    store.Close();
    disk.Free();
    Store next;
    ASSERT_TRUE(next.Open(path));
    EXPECT_TRUE(next.GetString("big7") == std::string(4000, 'b'));
    // k3 was last written at i = 39, as 39 % 4 = 3, with the letter 'a' + 13, an 'n'.
    EXPECT_TRUE(next.GetString("k3") == std::string(3000, 'a' + 39 % 26));
}

TEST_F(EngineStoreFilesystem, FreshInstallOnAFullDiskSavesOnceThereIsRoom) {
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    std::filesystem::remove(path);
    ASSERT_TRUE(disk.Fill());
    LogCapture log;
    // Without a save there is nothing to read, so Open() gives false, yet the store takes writes
    // and keeps them for a later flush.
    EXPECT_FALSE(store.Open(path));
    EXPECT_FALSE(store.CanSave());
    for (int frame = 0; frame < 3; ++frame) {
        store.SetInt("GameCount", frame + 1);
        store.Flush();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "said once, not at each retry";
    disk.Free();
    // Joins the GameCount still pending from the failed flushes; one flush must save both.
    store.SetString("Gold", "77");
    store.Flush();
    EXPECT_TRUE(store.CanSave());
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "store file " + path + ": saving again"));
    store.Close();
    Store next;
    ASSERT_TRUE(next.Open(path));
    EXPECT_EQ(next.GetInt("GameCount"), 3);
    EXPECT_EQ(next.GetString("Gold"), "77");
}

TEST_F(EngineStoreFilesystem, DiskFullWhileClosedLosesNothing) {
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    ASSERT_TRUE(disk.Fill());
    {
        LogCapture log;
        store.Open(path);
        // This value cannot reach the full disk and is given up at Close(). What must not be lost
        // is the save from before, where Gold is still 12345.
        store.SetString("Gold", "1");
        store.Close();
    }
    disk.Free();
    ExpectIntactOnTheNextOpen();
}

TEST_F(EngineStoreFilesystem, ReadOnlyFolderIsPlayedFromItsValues) {
    ASSERT_TRUE(disk.SetReadOnly(true));
    LogCapture log;
    EXPECT_FALSE(store.Open(path));
    ExpectSavedValues(store);
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(store.SaveProblem(), "The save is read-only: progress will not be saved.");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text.rfind("store file " + path + " cannot be written (", 0), 0u)
        << log.lines[0].text;
    EXPECT_TRUE(log.lines[0].text.ends_with("); playing from its values, nothing will be saved"))
        << log.lines[0].text;
    store.SetString("Gold", "1");
    store.Flush();
    EXPECT_EQ(store.GetString("Gold"), "1");
    store.Close();
    EXPECT_EQ(log.lines.size(), 1u);
    ASSERT_TRUE(disk.SetReadOnly(false));
    ExpectIntactOnTheNextOpen();
}

TEST_F(EngineStoreFilesystem, ReadOnlyFolderShowsTheCommitsStillInTheJournal) {
    LeaveACommitInTheJournal();
    ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);

    ASSERT_TRUE(disk.SetReadOnly(true));
    LogCapture log;
    EXPECT_FALSE(store.Open(path));
    // The 9 is in the journal alone, so reading the main file without it would show 7.
    EXPECT_EQ(store.GetInt("Wave_Key"), 9);
    EXPECT_EQ(store.GetString("Gold"), "12345");
    EXPECT_EQ(log.lines.size(), 1u);
    store.Close();
    ASSERT_TRUE(disk.SetReadOnly(false));
    Store next;
    ASSERT_TRUE(next.Open(path));
    EXPECT_EQ(next.GetInt("Wave_Key"), 9);
}

TEST_F(EngineStoreFilesystem, ReadOnlyFolderIsReadThroughACopyNobodyCouldHaveMadeAhead) {
    LeaveACommitInTheJournal();
    // The name an older game used, made ahead by someone else and holding their file.
    test::TempDir temp;
    const std::string planted = temp.File("lanefire-store-" + std::to_string(::getpid()));
    std::filesystem::create_directories(planted);
    std::ofstream(planted + "/save.db") << "theirs";
    const char* before = std::getenv("TMPDIR");
    // Copied because setenv() may invalidate the pointer from getenv(); afterwards before serves
    // just to tell a variable that was unset from one that was empty.
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", temp.Path().c_str(), 1);
    ASSERT_TRUE(disk.SetReadOnly(true));
    LogCapture log;
    EXPECT_FALSE(store.Open(path));
    EXPECT_EQ(store.GetInt("Wave_Key"), 9);
    store.Close();
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_TRUE(disk.SetReadOnly(false));
    // The file in the folder made ahead must be as it was, neither written over nor removed.
    std::ifstream in(planted + "/save.db");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "theirs");
    int folders = 0;
    for (const auto& item : std::filesystem::directory_iterator(temp.Path())) {
        (void)item;
        ++folders;
    }
    EXPECT_EQ(folders, 1) << "the copy is removed after reading";
}

TEST_F(EngineStoreFilesystem, ReadOnlyRemountWaitsWhileTheSaveIsOpen) {
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    ASSERT_TRUE(store.Open(path));
    // The system does not turn a filesystem read-only under a file open for writing: play saves on.
    EXPECT_FALSE(disk.SetReadOnly(true));
    LogCapture log;
    store.SetInt("Wave_Key", 8);
    store.Flush();
    EXPECT_TRUE(store.CanSave());
    EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
    store.Close();
    // Closed, it may; the next boot plays from the values saved before.
    ASSERT_TRUE(disk.SetReadOnly(true));
    Store next;
    EXPECT_FALSE(next.Open(path));
    EXPECT_EQ(next.GetInt("Wave_Key"), 8);
    EXPECT_EQ(next.GetString("Gold"), "12345");
    next.Close();
    ASSERT_TRUE(disk.SetReadOnly(false));
}

// A save in a folder of its own ("data/save.db"), as the game keeps it, for trouble with the folder.
class EngineStoreRemovedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(store.Open(path));
        store.SetTroubleHandler([this](const std::string& problem) { problems.push_back(problem); });
        store.SetString("Gold", "12345");
        store.SetInt("Wave_Key", 7);
        store.SetInt("BUILD_CUR_LEVEL_0", 1);
        store.Flush();
    }
    void ExpectOnTheNextOpen(int wave) {
        // The close comes first because it may itself have to make the file again, as in the idle
        // test.
        store.Close();
        Store next;
        LogCapture log;
        ASSERT_TRUE(next.Open(path));
        EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
        // Gold and BUILD_CUR_LEVEL_0 are set in SetUp() and not again, so finding them shows that
        // the new file got all values in memory and not just the last change.
        EXPECT_EQ(next.GetString("Gold"), "12345");
        EXPECT_EQ(next.GetInt("Wave_Key"), wave);
        EXPECT_EQ(next.GetInt("BUILD_CUR_LEVEL_0"), 1);
    }

    test::TempDir dir;
    const std::string folder = dir.File("data");
    const std::string path = dir.File("data/save.db");
    Store store;
    std::vector<std::string> problems;
};

TEST_F(EngineStoreRemovedFolder, IsMadeAgainWithEveryValueAtTheNextSave) {
    LogCapture log;
    // The second round shows that a file made again is watched like the first one.
    for (int wave = 8; wave <= 9; ++wave) {
        std::filesystem::remove_all(folder);
        store.SetInt("Wave_Key", wave);
        store.Flush();
        EXPECT_TRUE(std::filesystem::exists(path)) << "wave " << wave;
        EXPECT_TRUE(store.CanSave());
        EXPECT_FALSE(store.Dirty());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "store file " + path + " was removed during play; making it again with every value"));
    // The flush that finds the folder gone also repairs it, so the trouble handler is not called.
    EXPECT_TRUE(problems.empty()) << problems[0];
    ExpectOnTheNextOpen(9);
}

TEST_F(EngineStoreRemovedFolder, RemovedWhileIdleIsMadeAgainAtExit) {
    // Nothing written since (a revive wait): the flush on quitting makes it again.
    std::filesystem::remove_all(folder);
    LogCapture log;
    // Nothing is dirty, so the flush has to look for the file even when it has no values to write.
    store.Flush();
    EXPECT_TRUE(std::filesystem::exists(path));
    // Gone a second time, with no flush after it: the Close() in ExpectOnTheNextOpen() has to make
    // the file.
    std::filesystem::remove_all(folder);
    ExpectOnTheNextOpen(7);
}

TEST_F(EngineStoreRemovedFolder, AFileInItsPlaceGetsEveryValue) {
    // Another copy put there (a restored backup): the values in memory are the progress.
    store.Close();
    // Copied while closed, when the journal is folded in and the file alone is whole. The copy has
    // Wave_Key 7 and no Spent.
    std::filesystem::copy_file(path, dir.File("old.db"));
    ASSERT_TRUE(store.Open(path));
    store.SetInt("Wave_Key", 12);
    store.SetString("Spent", "yes");
    store.Flush();
    // The journal files belong to the replaced file; beside the older copy they would not match
    // it. The open store still holds the file that the rename takes out of the folder.
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    std::filesystem::rename(dir.File("old.db"), path);
    store.SetInt("Wave_Key", 13);
    store.Flush();
    EXPECT_TRUE(store.CanSave());
    ExpectOnTheNextOpen(13);
    Store next;
    ASSERT_TRUE(next.Open(path));
    // Spent was flushed before the swap and not set again, so it can come from memory alone.
    EXPECT_EQ(next.GetString("Spent"), "yes");
}

TEST_F(EngineStoreRemovedFolder, ThatCannotBeMadeAgainIsRetriedAndSaidOnce) {
    std::filesystem::remove_all(folder);
    // A file where the folder was: no folder can be made there.
    dir.WriteFile("data", "not a folder");
    LogCapture log;
    store.SetInt("Wave_Key", 8);
    for (int frame = 0; frame < 3; ++frame) {
        store.SetInt("Frame", frame);
        store.Flush();
    }
    EXPECT_TRUE(store.Dirty());
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(store.GetInt("Wave_Key"), 8) << "the game plays on from memory";
    EXPECT_EQ(store.SaveProblem(), "Progress cannot be saved: the save folder is gone.");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], store.SaveProblem());
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 2) << "removed, and cannot be made: once each";
    EXPECT_EQ(log.lines[1].text.rfind("store file " + path + " cannot be made again (", 0), 0u)
        << log.lines[1].text;

    std::filesystem::remove(folder);
    store.Flush();
    EXPECT_TRUE(store.CanSave());
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "store file " + path + ": saving again"));
    EXPECT_EQ(problems.size(), 1u);
    ExpectOnTheNextOpen(8);
}

TEST_F(EngineStoreFilesystem, TroubleDuringPlayIsReportedOnceEachTime) {
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    std::vector<std::string> problems;
    ASSERT_TRUE(store.Open(path));
    store.SetTroubleHandler([&](const std::string& problem) { problems.push_back(problem); });
    LogCapture log;
    for (int time = 1; time <= 2; ++time) {
        // A small save first: the journal is cut back to its limit, so the big one below cannot fit in it.
        store.SetInt("Round", time);
        store.Flush();
        ASSERT_TRUE(disk.Fill());
        // More than the journal keeps between checkpoints.
        for (int i = 0; i < 32; ++i)
            store.SetString("k" + std::to_string(i), std::string(4096, static_cast<char>('a' + time)));
        for (int frame = 0; frame < 3; ++frame) store.Flush();
        // Three failing flushes add one report. The recovery at the end of the round arms the
        // report again, so the second round adds another.
        EXPECT_EQ(problems.size(), static_cast<size_t>(time));
        disk.Free();
        store.Flush();
        EXPECT_TRUE(store.CanSave());
    }
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "Progress cannot be saved: the save file cannot be written.");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 2);
    store.Close();
    Store next;
    ASSERT_TRUE(next.Open(path));
    // The second round wrote 'a' + 2, so 'c' is the newest value.
    EXPECT_TRUE(next.GetString("k31") == std::string(4096, 'c'));
    EXPECT_EQ(next.GetString("Gold"), "12345");
}

// A save.db that is a symbolic link: the store never writes through it, wherever it points.
class EngineStoreLink : public ::testing::Test {
protected:
    // Call it once the link is in place. It writes through the refusing store as well, so the
    // callers' checks on the target cover the open, the flush and the close.
    void ExpectRefused() {
        LogCapture log;
        EXPECT_FALSE(store.Open(path));
        EXPECT_FALSE(store.CanSave());
        EXPECT_EQ(store.SaveProblem(),
                  "The save file is a link to another file: progress will not be saved.");
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(
            log.lines[0].text.rfind("store file " + path + " is a symbolic link (to " + target + ")", 0), 0u)
            << log.lines[0].text;
        store.SetInt("Wave_Key", 99);
        store.Flush();
        store.Close();
        EXPECT_TRUE(std::filesystem::is_symlink(path));
        // symlink_status does not follow links, so a dangling link under one of these names would
        // be found too.
        for (const char* suffix : {"-wal", "-shm", ".lock"})
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + suffix))) << suffix;
    }

    test::TempDir dir;
    const std::string path = dir.File("save.db");
    const std::string target = dir.File("elsewhere/save.db");
    Store store;
};

TEST_F(EngineStoreLink, ToAnEmptyFileLeavesItEmpty) {
    std::filesystem::create_directories(dir.File("elsewhere"));
    // SQLite takes an empty file for a new database, so writing through the link would fill it
    // without any error.
    std::ofstream(target).flush();
    std::filesystem::create_symlink(target, path);
    ExpectRefused();
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
    EXPECT_FALSE(std::filesystem::exists(target + "-wal"));
}

TEST_F(EngineStoreLink, DanglingMakesNoTarget) {
    std::filesystem::create_directories(dir.File("elsewhere"));
    // The target does not exist; an open through the link that may create files would make it.
    std::filesystem::create_symlink(target, path);
    ExpectRefused();
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(EngineStoreLink, ToAnotherFoldersStoreLeavesItToItsOwner) {
    std::filesystem::create_directories(dir.File("elsewhere"));
    Store owner;
    ASSERT_TRUE(owner.Open(target));
    owner.SetInt("Wave_Key", 7);
    owner.Flush();
    std::filesystem::create_symlink(target, path);
    ExpectRefused();
    // The owner stayed open all through the refusal and must still be able to save: Gold after it,
    // Wave_Key before it.
    owner.SetInt("Gold", 5);
    owner.Flush();
    EXPECT_TRUE(owner.CanSave());
    owner.Close();
    Store next;
    ASSERT_TRUE(next.Open(target));
    EXPECT_EQ(next.GetInt("Wave_Key"), 7);
    EXPECT_EQ(next.GetInt("Gold"), 5);
}

} // namespace
