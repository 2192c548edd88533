#include "engine/log/LogCapture.h"
#include "engine/store/Store.h"
#include "support/TempMount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

} // namespace
