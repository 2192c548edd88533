// What the README shows works when copied: the script example plays to its end, every command of its
// tables runs (headless, a few frames, on a data folder of its own), and every make target it names exists.
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kReadme = LANEFIRE_SOURCE_DIR "/README.md";

struct Shown {
    std::string text; // as the README writes it
    int line;
};

void PrintTo(const Shown& s, std::ostream* out) {
    *out << "README.md:" << s.line << ": " << s.text;
}

std::string WithoutComment(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The commands of the README's ```sh blocks and the first cells of its tables that start a command.
std::vector<Shown> ShownCommands() {
    std::vector<Shown> shown;
    std::istringstream lines(test::ReadFile(kReadme));
    bool inShell = false, inFence = false;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.rfind("```", 0) == 0) {
            inShell = !inFence && line == "```sh";
            inFence = !inFence;
            continue;
        }
        if (inShell && !WithoutComment(line).empty()) shown.push_back({WithoutComment(line), number});
        if (inFence || line.rfind("| `", 0) != 0) continue;
        const std::string cell = line.substr(3, line.find('`', 3) - 3);
        if (cell.rfind("build/lanefire", 0) == 0 || cell.rfind("make ", 0) == 0)
            shown.push_back({cell, number});
    }
    return shown;
}

// The script example: the fenced block after "A script is one command per line".
std::string ScriptExample() {
    const std::string readme = test::ReadFile(kReadme);
    const std::size_t intro = readme.find("A script is one command per line");
    const std::size_t begin = readme.find("```\n", intro);
    const std::size_t end = readme.find("```", begin + 4);
    if (intro == std::string::npos || end == std::string::npos) return {};
    return readme.substr(begin + 4, end - begin - 4);
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string Quoted(const std::string& word) {
    return "'" + word + "'";
}

// The exit code of `command` run by the shell, its output in `out`; -1 when it did not exit by itself.
int Shell(const std::string& command, const test::TempDir& dir, std::string& out) {
    const int status = std::system((command + " > '" + dir.File("out") + "' 2>&1").c_str());
    out = test::ReadFile(dir.File("out"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ScenariosReadme : public ::testing::TestWithParam<Shown> {};

TEST_P(ScenariosReadme, CommandRunsAsShown) {
    const Shown& shown = GetParam();
    const std::vector<std::string> words = Words(shown.text);
    test::TempDir dir;
    std::string out;
    if (words[0] == "make") {
        // The target exists and its recipe expands with the variables shown; nothing is built.
        const std::string command = "make -n -C '" LANEFIRE_SOURCE_DIR "' " + shown.text.substr(5);
        EXPECT_EQ(Shell(command, dir, out), 0) << command << "\n" << out;
        // Flags given as ARGS="..." reach the program's command line.
        if (const std::size_t args = shown.text.find("ARGS=\""); args != std::string::npos) {
            const std::size_t from = args + 6;
            const std::string flags = shown.text.substr(from, shown.text.find('"', from) - from);
            EXPECT_NE(out.find("lanefire " + flags), std::string::npos) << out;
        }
        return;
    }
    dir.WriteFile("script.txt", ScriptExample());
    // The README's placeholders, and its own files and sizes scaled down to a short run in this folder.
    const std::map<std::string, std::string> placeholders{{"N", "3"},
                                                          {"FILE", dir.File("script.txt")},
                                                          {"out.png", dir.File("out.png")},
                                                          {"/tmp/bot", dir.File("bot")}};
    std::string command = "XDG_DATA_HOME='" + dir.File("xdg") + "' '" LANEFIRE_BINARY "'";
    bool headless = false, ends = false, ownData = false, checkData = false, screenshot = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string w = words[i];
        if (w == "[DIR]") continue;
        if (const auto it = placeholders.find(w); it != placeholders.end()) w = it->second;
        if (words[i - 1] == "--waves" || words[i - 1] == "--runs") w = "1";
        headless = headless || w == "--headless";
        ends = ends || w == "--frames" || w == "--script" || w == "--autoplay";
        ownData = ownData || w == "--data-dir";
        checkData = checkData || w == "check-data";
        screenshot = screenshot || w == "--screenshot";
        command += " " + Quoted(w);
    }
    if (!checkData) {
        if (!headless) command += " --headless";
        if (!ends) command += " --frames 3";
        if (!ownData) command += " --data-dir '" + dir.File("data") + "'";
    }
    // The GL driver an offscreen frame loads leaks where LeakSanitizer cannot name the code.
    if (screenshot) command = "ASAN_OPTIONS=detect_leaks=0 " + command;
    EXPECT_EQ(Shell(command, dir, out), 0) << command << "\n" << out.substr(0, 4000);
    if (screenshot) {
        EXPECT_TRUE(std::filesystem::exists(dir.File("out.png")));
    }
}

INSTANTIATE_TEST_SUITE_P(Shown, ScenariosReadme, ::testing::ValuesIn(ShownCommands()));

TEST(ScenariosReadmeScript, TheExamplePlaysToItsEnd) {
    const std::string example = ScriptExample();
    ASSERT_NE(example.find("--- restart"), std::string::npos);
    test::TempDir dir;
    dir.WriteFile("script.txt", example);
    std::string out;
    const std::string command = "'" LANEFIRE_BINARY "' --headless --script '" + dir.File("script.txt") +
                                "' --data-dir '" + dir.File("data") + "'";
    ASSERT_EQ(Shell(command, dir, out), 0) << out.substr(0, 4000);
    // Its `dump` line printed the state.
    EXPECT_NE(out.find("\"ui\""), std::string::npos) << out.substr(0, 4000);
}

TEST(ScenariosReadmeScript, TheCommandsAreFound) {
    // A README whose layout changed would leave nothing to run.
    EXPECT_GE(ShownCommands().size(), 15u);
}

} // namespace
