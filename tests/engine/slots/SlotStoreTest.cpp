// The browser build's store, on its two slot files: the same contract as the desktop's SQLite store.
#include "engine/log/LogCapture.h"
#include "engine/store/Store.h"
#include "engine/store/web/StoreWritten.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using engine::Store;

namespace {

// Gives each test a folder and a store of its own, and counts in written how often the
// store-written hook runs, so that a test can compare the count before and after a flush.
class EngineSlotStore : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook captures this, so TearDown() has to clear it: a store that wrote later would
        // otherwise call into a fixture that is gone.
        engine::SetStoreWrittenHook([this] { ++written; });
    }
    void TearDown() override { engine::SetStoreWrittenHook(nullptr); }
    // A close and an open on the same path, so that what a test reads afterwards comes from the
    // slot files and not from memory.
    void Reopen() {
        store.Close();
        ASSERT_TRUE(store.Open(path));
    }

    test::TempDir dir;
    std::string path = dir.File("save.db");
    Store store;
    int written = 0;
};

TEST_F(EngineSlotStore, RoundTripsEveryKindAcrossReopen) {
    ASSERT_TRUE(store.Open(path));
    EXPECT_TRUE(store.CanSave());
    EXPECT_EQ(store.SaveProblem(), "");
    store.SetInt("i", -5);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "héllo");
    store.SetString("kind", "text");
    store.SetInt("kind", 3);
    Reopen();
    EXPECT_EQ(store.GetInt("i"), -5);
    EXPECT_EQ(store.GetFloat("f"), 2.5f);
    EXPECT_EQ(store.GetString("s"), "héllo");
    EXPECT_EQ(store.GetInt("kind"), 3);
    // A key holding another kind reads as the default.
    EXPECT_EQ(store.GetString("kind", "none"), "none");
    EXPECT_EQ(store.GetFloat("i", 1.5f), 1.5f);
    EXPECT_FALSE(store.HasKey("missing"));
}

TEST_F(EngineSlotStore, DirtyUntilFlushAndEachWritingFlushTellsThePage) {
    ASSERT_TRUE(store.Open(path));
    // Opening may write a slot itself, so the checks below count from here and not from zero.
    const int afterOpen = written;
    EXPECT_FALSE(store.Dirty());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Dirty());
    store.Flush();
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(written, afterOpen + 1);
    // Writing what is there, deleting what is not, or flushing nothing changes nothing.
    store.SetInt("a", 1);
    store.DeleteKey("missing");
    store.Flush();
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(written, afterOpen + 1);
    store.DeleteKey("a");
    store.SetFloat("unflushed", 4.0f);
    // DeleteAll() also drops the pending 4.0f. The 4.5f set after it must survive, and as no
    // Flush() follows, it is the Close() inside Reopen() that has to write it.
    store.DeleteAll();
    EXPECT_TRUE(store.Dirty());
    store.SetFloat("unflushed", 4.5f);
    Reopen();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetFloat("unflushed"), 4.5f);
}

TEST_F(EngineSlotStore, AFlushCutShortKeepsTheFlushBeforeIt) {
    ASSERT_TRUE(store.Open(path));
    store.SetInt("gold", 10);
    store.Flush();
    store.SetInt("gold", 20);
    store.Flush();
    store.Close();
    // The opening, 10 and 20 went to slots 0, 1 and 0: cut the newest as a closed tab would.
    const std::string newest = path + ".0";
    std::filesystem::resize_file(newest, test::ReadFile(newest).size() / 2);

    LogCapture log;
    ASSERT_TRUE(store.Open(path));
    // Slot 1 still holds the flush with 10. Falling back to it costs one flush, which is logged as
    // a warning and not as an error.
    EXPECT_EQ(store.GetInt("gold"), 10);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Writing on goes over the broken slot, not over the copy it kept.
    store.SetInt("gold", 30);
    Reopen();
    EXPECT_EQ(store.GetInt("gold"), 30);
}

TEST_F(EngineSlotStore, ASaveWithNoWholeCopyIsMovedAsideAndStartsFresh) {
    // No slot 1 exists beside this one, so there is no older copy to fall back on and the log gets
    // an error where the test above got a warning.
    std::ofstream(path + ".0") << "garbage";
    LogCapture log;
    ASSERT_TRUE(store.Open(path));
    EXPECT_FALSE(store.HasKey("anything"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // rfind with position 0 can match at the very start alone, which makes it a prefix test; the
    // rest of the message is left open.
    EXPECT_EQ(log.lines[0].text.rfind("save " + path + " is broken (" + path + ".0: not a save slot)", 0), 0u)
        << log.lines[0].text;
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        aside += entry.path().filename().string().rfind("save.db.0.broken-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(aside, 1);
    EXPECT_TRUE(store.CanSave());
}

TEST_F(EngineSlotStore, ASaveThatCannotBeMadeLeavesTheStoreInMemory) {
    const std::string missing = dir.File("no-such-dir/save.db");
    LogCapture log;
    EXPECT_FALSE(store.Open(missing));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(store.SaveProblem(), "No save file could be made: progress will not be saved.");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    store.SetInt("a", 1);
    // With no file behind the store this flush has nowhere to write, yet it clears the dirty
    // state: values live on in memory and nothing stays pending.
    store.Flush();
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.Dirty());
}

TEST_F(EngineSlotStore, AFailingFlushIsSaidOnceAndKeepsItsWrites) {
    ASSERT_TRUE(store.Open(path));
    store.SetInt("a", 1);
    // The opening wrote slot 0; something in the way of slot 1 makes the next flush fail.
    const std::filesystem::path blocker = dir.File("save.db.1");
    std::filesystem::create_directory(blocker);
    std::vector<std::string> troubles;
    store.SetTroubleHandler([&](const std::string& problem) { troubles.push_back(problem); });
    LogCapture log;
    store.Flush();
    store.Flush();
    EXPECT_EQ(troubles, std::vector<std::string>{store.SaveProblem()}); // told once, for the window
    EXPECT_TRUE(store.Dirty());
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(store.SaveProblem(), "Progress cannot be saved: the save file cannot be written.");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    std::filesystem::remove(blocker);
    // No new write is needed: the value kept by the failed flushes goes out now, and CanSave()
    // turns true again.
    store.Flush();
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(store.CanSave());
    Reopen();
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(EngineSlotStore, ASaveOpenInAnotherTabIsReadAndNeverWritten) {
    ASSERT_TRUE(store.Open(path));
    store.SetInt("Wave_Key", 7);
    store.Close();
    const std::string before = test::ReadFile(path);
    const int writesBefore = written;
    engine::SetStoreHeldElsewhere(true);
    LogCapture log;
    EXPECT_FALSE(store.Open(path));
    // Cleared right after the open, so the checks that follow show that the refusal to save
    // belongs to this store from its opening on.
    engine::SetStoreHeldElsewhere(false);
    EXPECT_EQ(store.GetInt("Wave_Key"), 7);
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(store.SaveProblem(), "The save is open in another tab: progress will not be saved here.");
    EXPECT_EQ(store.Path(), path);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Warning) << "a second tab is no fault";
    store.SetInt("Wave_Key", 8);
    store.Flush();
    store.Close();
    EXPECT_EQ(written, writesBefore) << "the page is never asked to keep this tab's folder";
    EXPECT_TRUE(test::ReadFile(path) == before);
}

TEST_F(EngineSlotStore, AFloatIsRewrittenOnlyWhenItsBitsChange) {
    ASSERT_TRUE(store.Open(path));
    // NaN compares unequal to itself, and 0.0f equals -0.0f. Comparing values would make the first
    // dirty at each set and lose the second, so the store has to compare bits.
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    store.Flush();
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(store.Dirty()) << "a NaN is not written again every frame";
    store.SetFloat("z", 0.0f);
    store.Flush();
    store.SetFloat("z", -0.0f);
    EXPECT_TRUE(store.Dirty()) << "-0 replaces 0";
    Reopen();
    // EXPECT_EQ would take 0 for -0, so the sign bit is read instead.
    EXPECT_TRUE(std::signbit(store.GetFloat("z")));
}

} // namespace
