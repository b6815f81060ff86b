/*
 * Checks localization from the CSV text up to the words on screen. The first tests feed small
 * tables and strings straight to the loader and the placeholder filler; later ones read the
 * packaged table through LocalizationManager, whose current language is an index kept in
 * PlayerPrefs. Two tests build objects with a Text and a LocalizeRtlText to see what a key or a
 * language switch does to them. The last two go through the packaged texts themselves, so a change
 * of wording alone can fail them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "shell/CSVLoader.h"
#include "shell/LocalizeRtlText.h"
#include "tests/shell/ShellTest.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

class LocalizationManagerTest : public ShellTest {};

TEST_F(LocalizationManagerTest, CsvFieldsAndFirstKeyWins) {
    CSVLoader loader;
    // The rows mix line ends, leave a blank line and put spaces around a row, and the loader has
    // to read through all of it. The first data row hides a comma and a '#' inside quotes, so
    // splitting on bare commas would give "x" instead of "x, y".
    loader.LoadCSV("\"key\",\"farsi\",\"english\"\r\n"
                   "\"a\",\"x, y\",\"it's #\"\n"
                   "\"a\",\"second\",\"second\"\n"
                   "\"short\",\"only farsi\"\n"
                   "\n"
                   "  \"b\",\"line\\none\",\"b\"  ");
    std::map<std::string, std::string> farsi, english, missing;
    ASSERT_TRUE(loader.GetDictionaryValues("farsi", farsi));
    ASSERT_TRUE(loader.GetDictionaryValues("english", english));
    // A language without a column is reported by the return value.
    EXPECT_FALSE(loader.GetDictionaryValues("german", missing));
    EXPECT_EQ(farsi["a"], "x, y");
    EXPECT_EQ(english["a"], "it's #");
    EXPECT_EQ(farsi["short"], "only farsi");
    // A row that ends early leaves its key out of the later languages instead of storing an empty
    // text.
    EXPECT_EQ(english.count("short"), 0u);
    EXPECT_EQ(farsi["b"], "line\\none");
    EXPECT_EQ(english["key"], "english");  // the header is a line like any other
}

TEST_F(LocalizationManagerTest, PlaceholdersFillInOrder) {
    struct Case {
        std::string value;
        std::vector<std::string> replace;
        std::string expected;
    };
    // Filling has to go on after the text just inserted. With {"#", "5"} a search from the start
    // would find the inserted '#' again and give "5 of #" instead of "# of 5". Too few values
    // leave the remaining '#' as they are, and surplus values are dropped.
    const Case cases[] = {
        {"# of #", {"3", "10"}, "3 of 10"},
        {"# of #", {"#", "5"}, "# of 5"},
        {"# of #", {"1"}, "1 of #"},
        {"#", {"a", "b"}, "a"},
        {"none", {}, "none"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(LocalizationManager::FillPlaceholders(c.value, c.replace), c.expected) << c.value;
    }
}

TEST_F(LocalizationManagerTest, PackagedTableHasBothLanguages) {
    // Nothing is stored yet, so the language is the first in the list. The lookup without an index
    // follows the current language; the ones with index 1 read English whatever the current
    // language is.
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Farsi");
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("dialog_popup_quit_title"), "خروج");
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("dialog_popup_quit_title", 1, {}), "Quit");
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("remaining_time_1", 1, {"1", "2"}), "1d 2h");
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("no_such_key"), "");
}

TEST_F(LocalizationManagerTest, AStoredLanguageOutsideTheListReadsAsTheFirst) {
    // The preference is written directly, past SetLanguage, as a damaged or outdated value would
    // be. Index 7 has to read as 0 and not reach past the end of the list.
    PlayerPrefs::SetInt(LocalizationManager::LanguagePreferenceKey, 7);
    EXPECT_EQ(LocalizationManager::CurrentLanguageIndex(), 0);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Farsi");
}

TEST_F(LocalizationManagerTest, SwitchingReappliesInactiveObjectsAndLiteralsReturnToTheirKey) {
    SceneManager::RegisterScene("Texts", [](Scene&) {});
    SceneManager::LoadSceneNow("Texts");
    auto* shown = GameObject::Create("Shown");
    shown->AddComponent<Text>();
    auto* shownLocalize = shown->AddComponent<LocalizeRtlText>();
    // The key is set as a plain field here, so the text appears with the next step; the hidden
    // object goes through SetKey instead.
    shownLocalize->TextProperties.Key = "dialog_popup_quit_title";
    auto* hidden = GameObject::Create("Hidden");
    // Deactivated before it gets its components and not activated later, so its English text
    // further down proves that a switch reaches inactive objects.
    hidden->SetActive(false);
    hidden->AddComponent<Text>();
    auto* hiddenLocalize = hidden->AddComponent<LocalizeRtlText>();
    hiddenLocalize->SetKey("remaining_time_1", {"3", "4"});
    driver.Step();
    EXPECT_EQ(shown->GetComponent<Text>()->text, "خروج");
    EXPECT_TRUE(shown->GetComponent<Text>()->isRightToLeftText);
    // A literal replaces what is shown but leaves the key in place, which is why the switch below
    // brings back "Quit" and not "v1.0".
    shownLocalize->SetText("v1.0");
    EXPECT_EQ(shown->GetComponent<Text>()->text, "v1.0");

    LocalizationManager::SetLanguage("English");
    // The switch stores the index, 1 for English, and changes text, direction and font together.
    EXPECT_EQ(PlayerPrefs::GetInt(LocalizationManager::LanguagePreferenceKey), 1);
    EXPECT_EQ(shown->GetComponent<Text>()->text, "Quit");
    EXPECT_FALSE(shown->GetComponent<Text>()->isRightToLeftText);
    EXPECT_EQ(shown->GetComponent<Text>()->font, "Noto Sans");
    EXPECT_EQ(hidden->GetComponent<Text>()->text, "3d 4h");

    // The same language again re-applies nothing; an unknown name is ignored.
    shown->GetComponent<Text>()->text = "changed";
    LocalizationManager::SetLanguage("English");
    LocalizationManager::SetLanguage("Klingon");
    // The text was overwritten by hand as a probe: had either call applied the key again, it would
    // read "Quit".
    EXPECT_EQ(shown->GetComponent<Text>()->text, "changed");
}

TEST_F(LocalizationManagerTest, BackslashNBreaksTheLineOnlyOnScreen) {
    std::filesystem::path dir = dataDir / "assets";
    std::filesystem::create_directories(dir / "Resources");
    // The new assets folder holds just what is put there, so the settings are copied in before the
    // path moves. copy_file fails if the target exists, so dataDir must be fresh.
    std::filesystem::copy_file(std::filesystem::path(Application::assetsPath()) / "Resources/Settings.json",
                               dir / "Resources/Settings.json");
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // anything reads it. In the file, \n inside a value is a backslash and an 'n', two characters.
    std::ofstream(dir / "Resources/Localization.csv") << "\"key\",\"farsi\",\"english\"\n\"two\",\"a\\nb\",\"c\\nd\"\n";
    Application::SetAssetsPath(dir.string());
    // The table in use came from the old folder; the reset makes the lookup below read the new
    // one.
    engine::Runtime::ResetAll();
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("two"), "a\\nb");
    SceneManager::RegisterScene("Lines", [](Scene&) {});
    SceneManager::LoadSceneNow("Lines");
    auto* go = GameObject::Create("Text");
    go->AddComponent<Text>();
    go->AddComponent<LocalizeRtlText>()->SetKey("two");
    // The table keeps the two characters, and the break is made on the way to the Text.
    EXPECT_EQ(go->GetComponent<Text>()->text, "a\nb");
}

TEST_F(LocalizationManagerTest, PackPricesInIranAreGroupedByThreeWithBareCommas) {
    // The cases sit on the edges of the grouping: 999 needs no comma, 1000 is the first that does,
    // 99999999 starts with a group of two, and the minus sign of -25000 does not count as a digit.
    EXPECT_EQ(LocalizeRtlText::GroupedPrice(1500000), "1,500,000");
    EXPECT_EQ(LocalizeRtlText::GroupedPrice(999), "999");
    EXPECT_EQ(LocalizeRtlText::GroupedPrice(1000), "1,000");
    EXPECT_EQ(LocalizeRtlText::GroupedPrice(99999999), "99,999,999");
    EXPECT_EQ(LocalizeRtlText::GroupedPrice(0), "0");
    EXPECT_EQ(LocalizeRtlText::GroupedPrice(-25000), "-25,000");
}

} // namespace

namespace {

// The packaged table's texts in one language, read as the game reads them.
std::map<std::string, std::string> PackagedTexts(const std::string& languageNameLowerCase) {
    std::ifstream in(std::filesystem::path(Application::assetsPath()) / LocalizationManager::LocalizationResource);
    std::stringstream text;
    text << in.rdbuf();
    CSVLoader loader;
    loader.LoadCSV(text.str());
    std::map<std::string, std::string> values;
    loader.GetDictionaryValues(languageNameLowerCase, values);
    // The loader treats the header as a row, so it leaves an entry "key" that holds the language's
    // name and is no game text.
    values.erase("key");
    return values;
}

} // namespace

TEST_F(LocalizationManagerTest, EachStageIsNamedOneWayInBothLanguages) {
    for (const char* stage : {"Tarvashi", "Kababi", "Pastry", "Pizza"}) {
        for (int language : {0, 1}) {
            std::string menu = LocalizationManager::GetLocalizedValue(std::string("main_menu_play_stage_") + stage,
                                                                      language, {});
            std::string toast = LocalizationManager::GetLocalizedValue(
                std::string("ingame_notification_task_") + stage + "_title", language, {});
            // An empty name must stop the test here, because find("") succeeds at position 0 and
            // the check below would pass without comparing anything.
            ASSERT_FALSE(menu.empty()) << stage;
            EXPECT_NE(toast.find(menu), std::string::npos) << stage << ": the task toast '" << toast
                                                           << "' does not name the stage as the menu does ('"
                                                           << menu << "')";
        }
    }
}

TEST_F(LocalizationManagerTest, PackagedTextsHaveNoSlips) {
    struct Slip {
        const char* language;
        std::regex pattern;
        const char* what;
    };
    // std::regex works on bytes here, so the Persian letters are given as their UTF-8 byte
    // sequences and matched as whole sequences, not as character classes.
    const Slip slips[] = {
        {"english", std::regex(R"(\b[Aa] [AEIOUaeiou])"), "'a' before a vowel"},
        {"english", std::regex(R"(\b[Aa] (fries|chips|noodles|peas)\b)"), "'a' before a plural"},
        {"english", std::regex(R"(  |^ | $)"), "stray space"},
        // Persian letters, not their Arabic look-alikes (yeh, kaf).
        {"farsi", std::regex("\xD9\x8A|\xD9\x83"), "Arabic yeh or kaf"},
        // The ezafe after a silent heh is written heh + ZWNJ + yeh throughout, not with hamza.
        {"farsi", std::regex("\xD9\x94"), "hamza ezafe"},
        // The player is addressed informally throughout, as in the tutorials and the quit question.
        {"farsi", std::regex("\xD8\xB4\xD9\x85\xD8\xA7|\xD9\x87\xD8\xB3\xD8\xAA\xDB\x8C\xD8\xAF"), "formal 'you'"},
        {"farsi", std::regex("\\?"), "Latin question mark"},
        {"farsi", std::regex(R"(  |^ | $)"), "stray space"},
    };
    for (const auto& slip : slips) {
        for (const auto& [key, value] : PackagedTexts(slip.language)) {
            EXPECT_FALSE(std::regex_search(value, slip.pattern)) << slip.what << " in " << key << ": " << value;
        }
    }
    // Both languages fill the same placeholders.
    auto farsi = PackagedTexts("farsi");
    auto english = PackagedTexts("english");
    // Compared before the loop, because english[key] adds an empty text for a key that English
    // lacks and would change the size.
    EXPECT_EQ(farsi.size(), english.size());
    for (const auto& [key, value] : farsi) {
        // One list of values serves both languages, so a text with two '#' in Farsi and one in
        // English would drop the second value in English.
        EXPECT_EQ(std::count(value.begin(), value.end(), '#'), std::count(english[key].begin(), english[key].end(), '#'))
            << key;
    }
}
