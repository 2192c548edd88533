// src/README.md lists every hook the composition root installs, so a new one cannot go unmentioned.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The body of `void NAME() {` up to the closing brace at the start of a line.
std::string Body(const std::string& source, const std::string& name) {
    const std::size_t begin = source.find("void " + name + "() {");
    if (begin == std::string::npos) return {};
    return source.substr(begin, source.find("\n}\n", begin) - begin);
}

TEST(AppComposition, TheReadmeNamesEveryHookTheWiringInstalls) {
    const std::string source = Read(LANEFIRE_SOURCE_DIR "/src/app/Composition.cpp");
    const std::string readme = Read(LANEFIRE_SOURCE_DIR "/src/README.md");
    // "Type::SetHook(" or "Type::Instance().SetHook(".
    const std::regex hook(R"((\w+)::(?:Instance\(\)\.)?(Set\w+)\()");
    int hooks = 0;
    for (const char* wiring : {"WireGame", "WireUi"}) {
        const std::string body = Body(source, wiring);
        ASSERT_FALSE(body.empty()) << wiring << " is not in Composition.cpp";
        for (std::sregex_iterator h(body.begin(), body.end(), hook), end; h != end; ++h) {
            ++hooks;
            const std::string name = (*h)[1].str() + "::" + (*h)[2].str();
            EXPECT_NE(readme.find(name + "`"), std::string::npos)
                << name << " (" << wiring << ") is not listed";
        }
    }
    // The pattern still finds them: thirteen when this was written.
    EXPECT_GE(hooks, 13);
}

} // namespace
