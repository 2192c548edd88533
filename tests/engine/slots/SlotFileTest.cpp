/*
 * Checks how a set of named values is turned into bytes and kept on disk in two slot files, the
 * path with ".0" and ".1" added. Writes take turns between the slots under a rising sequence
 * number, and Load picks the newest copy that decodes, so a damaged write costs only the latest
 * state. The tests first cover Encode and Decode in memory, then damage, block or remove the files
 * and check the result and the problem text. New SlotFile objects are often made on the same path
 * so that the answer comes from disk and not from remembered state.
 */
#include "engine/store/web/SlotFile.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

using engine::SlotFile;
using engine::SlotValues;

namespace {

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are on file before the next read.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Values at the edges of their types. The lowest int is written as a subtraction because
// 2147483648 does not fit an int literal, and the text gets an explicit length of 6 because its
// embedded null would otherwise end it after one byte.
const SlotValues kValues = {
    {"int", -2147483647 - 1}, {"big", 2147483647},
    {"float", -0.1f},         {"tiny", std::numeric_limits<float>::denorm_min()},
    {"empty", std::string()}, {"text", std::string("a\0b\xe2\x82\xac", 6)},
    {"\xe6\xb3\xa2 key", 7},
};

TEST(EngineSlotFile, DecodeTakesBackExactlyWhatEncodeWrote) {
    SlotValues values;
    std::uint64_t sequence = 0;
    std::string reason;
    ASSERT_TRUE(SlotFile::Decode(SlotFile::Encode(kValues, 42), values, sequence, reason)) << reason;
    EXPECT_EQ(values, kValues);
    EXPECT_EQ(sequence, 42u);

    // NaN never equals itself: its bits come back.
    const SlotValues nan = {{"nan", std::numeric_limits<float>::quiet_NaN()}};
    ASSERT_TRUE(SlotFile::Decode(SlotFile::Encode(nan, 1), values, sequence, reason));
    EXPECT_TRUE(std::isnan(std::get<float>(values.at("nan"))));
}

TEST(EngineSlotFile, DecodeRefusesEveryCutAndEveryChangedByte) {
    const std::string bytes = SlotFile::Encode(kValues, 7);
    // A marker that must survive all the refused decodes below; it is compared once, at the end.
    SlotValues values = {{"untouched", 1}};
    std::uint64_t sequence = 0;
    std::string reason;
    // Runs from no bytes at all to one byte short of the whole.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(SlotFile::Decode(bytes.substr(0, length), values, sequence, reason)) << length;
        EXPECT_FALSE(reason.empty());
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string changed = bytes;
        // XOR with a non-zero mask flips one bit, so the changed byte is sure to differ from the
        // original.
        changed[at] = static_cast<char>(changed[at] ^ 0x10);
        EXPECT_FALSE(SlotFile::Decode(changed, values, sequence, reason)) << at;
    }
    // Extra bytes after a complete slot are refused too.
    EXPECT_FALSE(SlotFile::Decode(bytes + "x", values, sequence, reason));
    EXPECT_EQ(values, (SlotValues{{"untouched", 1}})) << "a refused slot leaves the values alone";
}

TEST(EngineSlotFile, WritesAlternateAndTheNewestWholeCopyIsRead) {
    test::TempDir dir;
    const std::string path = dir.File("save.db");
    SlotFile file(path);
    EXPECT_EQ(file.Load().result, SlotFile::Read::Result::Fresh);
    std::string error;
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(file.Write({{"n", i}}, error)) << error;
    // Slot 0 holds writes 1 and 3, slot 1 write 2.
    EXPECT_EQ(file.Sequence(), 3u);

    SlotFile again(path);
    // Load also tells the object which slot is newest, which decides where the Write below goes.
    SlotFile::Read read = again.Load();
    ASSERT_EQ(read.result, SlotFile::Read::Result::Loaded);
    EXPECT_EQ(read.values, (SlotValues{{"n", 3}}));
    EXPECT_TRUE(read.problem.empty());
    // The next write goes beside the newest one, never over it.
    const std::string newest = test::ReadFile(again.SlotPath(0));
    // Write 4 lands in slot 1 over write 2, so the bytes of slot 0 must stay as they were.
    ASSERT_TRUE(again.Write({{"n", 4}}, error));
    EXPECT_EQ(test::ReadFile(again.SlotPath(0)), newest);
    EXPECT_EQ(SlotFile(path).Load().values, (SlotValues{{"n", 4}}));
}

TEST(EngineSlotFile, AWriteCutShortLeavesTheCopyBeforeIt) {
    test::TempDir dir;
    const std::string path = dir.File("save.db");
    SlotFile file(path);
    file.Load();
    std::string error;
    ASSERT_TRUE(file.Write({{"gold", 10}}, error));
    ASSERT_TRUE(file.Write({{"gold", 20}, {"wave", 2}}, error));
    const std::string whole = test::ReadFile(file.SlotPath(1));
    // Cuts run from an empty file to one missing its last byte. Each is taken from the intact
    // copy, so the damage does not add up.
    for (const std::size_t kept : {std::size_t{0}, std::size_t{5}, whole.size() / 2, whole.size() - 1}) {
        WriteBytes(file.SlotPath(1), whole.substr(0, kept));
        const SlotFile::Read read = SlotFile(path).Load();
        ASSERT_EQ(read.result, SlotFile::Read::Result::Loaded) << kept;
        EXPECT_EQ(read.values, (SlotValues{{"gold", 10}})) << kept;
        // The load succeeds from slot 0, yet it still names the damaged slot.
        EXPECT_NE(read.problem.find(file.SlotPath(1) + ": "), std::string::npos) << read.problem;
    }
}

TEST(EngineSlotFile, NoWholeCopyIsBrokenAndMovesAside) {
    test::TempDir dir;
    const std::string path = dir.File("save.db");
    WriteBytes(path + ".0", "not a save");
    // An empty file is a broken slot, unlike an absent one, which alone would read as Fresh.
    WriteBytes(path + ".1", "");
    SlotFile file(path);
    const SlotFile::Read read = file.Load();
    EXPECT_EQ(read.result, SlotFile::Read::Result::Broken);
    // Problems are listed in slot order and joined by a semicolon.
    EXPECT_EQ(read.problem, path + ".0: not a save slot; " + path + ".1: not a save slot");
    std::string error;
    ASSERT_TRUE(file.MoveAside("stamp", error)) << error;
    EXPECT_EQ(test::ReadFile(path + ".0.broken-stamp"), "not a save");
    EXPECT_TRUE(std::filesystem::exists(path + ".1.broken-stamp"));
    // With both files renamed, the path counts as never used, even for the same object.
    EXPECT_EQ(file.Load().result, SlotFile::Read::Result::Fresh);
}

TEST(EngineSlotFile, ASlotThatCannotBeReadIsUnreadable) {
    test::TempDir dir;
    const std::string path = dir.File("save.db");
    // A directory in the slot's place exists but cannot be read as a file, which is reported apart
    // from broken contents.
    std::filesystem::create_directory(path + ".1");
    const SlotFile::Read read = SlotFile(path).Load();
    EXPECT_EQ(read.result, SlotFile::Read::Result::Unreadable);
    // rfind with position 0 tests only the start of the text.
    EXPECT_EQ(read.problem.rfind(path + ".1: ", 0), 0u) << read.problem;
}

TEST(EngineSlotFile, AWriteThatFailsSaysWhyAndKeepsTheSequence) {
    test::TempDir dir;
    // The parent directory is never created, so opening slot 0 fails. The expected text is the
    // system's own message.
    SlotFile file(dir.File("missing/save.db"));
    std::string error;
    EXPECT_FALSE(file.Write({{"a", 1}}, error));
    EXPECT_EQ(error, dir.File("missing/save.db") + ".0: No such file or directory");
    EXPECT_EQ(file.Sequence(), 0u);
}

} // namespace
