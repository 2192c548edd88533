#include "engine/log/LogCapture.h"
#include "engine/store/Store.h"
#include "support/TempDir.h"
#include "support/TempMount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::Store;

namespace {

bool AnyBrokenFile(const std::string& dir) {
    for (const auto& item : std::filesystem::directory_iterator(dir))
        if (item.path().filename().string().find(".broken-") != std::string::npos) return true;
    return false;
}

// A save on a tmpfs of its own with gold 12345, wave 7 and one building.
class EngineStoreFilesystem : public ::testing::Test {
protected:
    void SetUp() override {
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

    test::TempMount disk{"512k"};
    const std::string path = disk.File("save.db");
    Store store;
};

TEST_F(EngineStoreFilesystem, FullDiskKeepsTheSaveAndRetriesTheWrites) {
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    ASSERT_TRUE(disk.Fill());
    LogCapture log;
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

TEST_F(EngineStoreFilesystem, DiskFullWhileClosedLosesNothing) {
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    ASSERT_TRUE(disk.Fill());
    {
        LogCapture log;
        store.Open(path);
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
    // A save whose last commits are still in its journal, as a killed game leaves it.
    const std::string kept = disk.File("kept");
    ASSERT_TRUE(store.Open(path));
    store.SetInt("Wave_Key", 9);
    store.Flush();
    std::filesystem::copy_file(path, kept + ".db");
    std::filesystem::copy_file(path + "-wal", kept + ".db-wal");
    store.Close();
    std::filesystem::rename(kept + ".db", path);
    std::filesystem::rename(kept + ".db-wal", path + "-wal");
    ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);

    ASSERT_TRUE(disk.SetReadOnly(true));
    LogCapture log;
    EXPECT_FALSE(store.Open(path));
    EXPECT_EQ(store.GetInt("Wave_Key"), 9);
    EXPECT_EQ(store.GetString("Gold"), "12345");
    EXPECT_EQ(log.lines.size(), 1u);
    store.Close();
    ASSERT_TRUE(disk.SetReadOnly(false));
    Store next;
    ASSERT_TRUE(next.Open(path));
    EXPECT_EQ(next.GetInt("Wave_Key"), 9);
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
        store.Close();
        Store next;
        LogCapture log;
        ASSERT_TRUE(next.Open(path));
        EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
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
    EXPECT_TRUE(problems.empty()) << problems[0];
    ExpectOnTheNextOpen(9);
}

TEST_F(EngineStoreRemovedFolder, AFileInItsPlaceGetsEveryValue) {
    // Another copy put there (a restored backup): the values in memory are the progress.
    store.Close();
    std::filesystem::copy_file(path, dir.File("old.db"));
    ASSERT_TRUE(store.Open(path));
    store.SetInt("Wave_Key", 12);
    store.SetString("Spent", "yes");
    store.Flush();
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    std::filesystem::rename(dir.File("old.db"), path);
    store.SetInt("Wave_Key", 13);
    store.Flush();
    EXPECT_TRUE(store.CanSave());
    ExpectOnTheNextOpen(13);
    Store next;
    ASSERT_TRUE(next.Open(path));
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
        ASSERT_TRUE(disk.Fill());
        for (int i = 0; i < 16; ++i)
            store.SetString("k" + std::to_string(i), std::string(4096, static_cast<char>('a' + time)));
        for (int frame = 0; frame < 3; ++frame) store.Flush();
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
    EXPECT_EQ(next.GetString("k15"), std::string(4096, 'c'));
    EXPECT_EQ(next.GetString("Gold"), "12345");
}

} // namespace
