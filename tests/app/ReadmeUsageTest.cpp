// The README's usage line names exactly the options that `pelmora --help` lists.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/CommandLine.h"
#include "tests/app/GameProgram.h"

namespace {

std::set<std::string> OptionsIn(const std::string& text) {
    std::set<std::string> options;
    // An option counts only at the start or after a space, bracket, bar or comma: "[--seconds"
    // gives "--seconds", while the hyphen inside a word such as "pre-built" is passed over.
    std::regex option(R"((^|[\s\[|,])(--?[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator();
         ++it) {
        options.insert((*it)[2].str());
    }
    return options;
}

// The fenced block that starts with "pelmora [".
std::string ReadmeUsage() {
    std::string readme = apptest::ReadFile(std::filesystem::path(PELMORA_SOURCE_DIR) / "README.md");
    size_t start = readme.find("```\npelmora [");
    if (start == std::string::npos) {
        return {};
    }
    // Skips the three backticks and the line break, so the text begins at "pelmora [".
    start += 4;
    return readme.substr(start, readme.find("```", start) - start);
}

TEST(ReadmeUsageTest, TheReadmeNamesEveryOptionOfTheHelpText) {
    std::string usage = ReadmeUsage();
    ASSERT_FALSE(usage.empty()) << "README.md has no usage block";
    auto dir = apptest::FreshFolder("help");
    auto run = apptest::RunGame({"--help"}, dir);
    EXPECT_EQ(run.status, 0);
    // The printed help equals the function's text, so the checks below can use the function.
    EXPECT_EQ(run.out, CommandLineUsage());
    std::set<std::string> help = OptionsIn(CommandLineUsage());
    EXPECT_TRUE(help.count("--help") && help.count("-h") && help.count("--address-list"));
    EXPECT_EQ(OptionsIn(usage), help);
    // Every option the help lists is one the program takes.
    for (const auto& option : help) {
        // The option is passed without a value, so "--seconds" still fails to parse; only an
        // "unknown option" error counts here.
        auto parsed = ParseCommandLine({option});
        EXPECT_EQ(parsed.error.find("unknown option"), std::string::npos) << option;
    }
}

} // namespace
