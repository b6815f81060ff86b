/*
 * Serves texts and sounds in the player's language from the packaged settings and string table.
 * Nearly every query goes through Settings(), which loads both on first use and keeps them in
 * static members until Reset. The language is an index into the settings' list, cached in memory
 * and stored in the player preferences. SetLanguage checks a new index, stores it and then has the
 * scene's localizers apply it. Settings must be loaded before the table, because the table's texts
 * are written into the language entries.
 */
#include "shell/LocalizationManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "shell/ILocalizer.h"
#include "engine/Runtime.h"

namespace {
constexpr const char* TableReadError = "Cannot read the localization table ";
constexpr const char* MissingColumnError = "The localization table has no column for the language ";
constexpr const char* StoredLanguageError = "The stored language is not one of the languages, using the first: ";

std::string AssetPath(const char* resource) {
    return (std::filesystem::path(engine::Application::assetsPath()) / resource).string();
}

std::string LowerCase(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
} // namespace

LocalizationSettings& LocalizationManager::Settings() {
    if (!_isInitialized) {
        Initialize();
    }
    return _settings;
}

void LocalizationManager::Initialize() {
    if (!_hasSettings) {
        // Built-in defaults stand in when the file cannot be used, so the language list is never
        // empty after this step.
        if (!LocalizationSettings::LoadFromFile(AssetPath(SettingsResource), _settings)) {
            _settings = LocalizationSettings::Defaults();
        }
        _hasSettings = true;
    }
    InitializeCSVLoader();
}

// Fills the languages _settings holds at this moment, replacing their earlier texts, so calling it
// again rereads the table without touching the settings.
void LocalizationManager::InitializeCSVLoader() {
    std::string path = AssetPath(LocalizationResource);
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (!in) {
        engine::Log::Error(std::string(TableReadError) + path);
    } else {
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    _csvLoader.LoadCSV(text);
    for (auto& language : _settings.Languages) {
        language.LocalizedTexts.clear();
        // Columns are looked up by the lower-cased name, so "English" asks for "english". With no
        // text at all the lookup is skipped, which leaves one read error in the log instead of one
        // more per language.
        if (!text.empty() && !_csvLoader.GetDictionaryValues(LowerCase(language.Name), language.LocalizedTexts)) {
            engine::Log::Error(std::string(MissingColumnError) + language.Name);
        }
    }
    // Set even when the table could not be read, so the file is not tried again on each lookup;
    // texts then come back empty.
    _isInitialized = true;
}

int LocalizationManager::CurrentLanguageIndex() {
    // -1 means not read yet; after the first call the preference is not consulted again until
    // Reset.
    if (_currentLanguageIndex == -1) {
        int stored = engine::PlayerPrefs::GetInt(LanguagePreferenceKey, 0);
        int count = static_cast<int>(Settings().Languages.size());
        if (stored < 0 || stored >= count) {
            // The preference is stored in the clear; a value outside the list reads as the
            // first language rather than indexing past it.
            engine::Log::Warning(std::string(StoredLanguageError) + std::to_string(stored));
            // With two languages a stored 2 becomes 0. Only the cached index is corrected; the
            // preference keeps its old value until a language is set.
            stored = 0;
        }
        _currentLanguageIndex = stored;
    }
    return _currentLanguageIndex;
}

// Stores the index as given, with no range check and no refresh of the scene; SetLanguage adds
// both.
void LocalizationManager::SetCurrentLanguageIndex(int index) {
    engine::PlayerPrefs::SetInt(LanguagePreferenceKey, index);
    _currentLanguageIndex = index;
}

std::string LocalizationManager::CurrentLanguage() {
    auto& languages = Settings().Languages;
    int index = CurrentLanguageIndex();
    return index >= 0 && index < static_cast<int>(languages.size()) ? languages[index].Name : std::string();
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key, const std::vector<std::string>& replaceStrings) {
    return GetLocalizedValue(key, CurrentLanguageIndex(), replaceStrings);
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key, int languageIndex,
                                                   const std::vector<std::string>& replaceStrings) {
    auto& languages = Settings().Languages;
    if (languageIndex < 0 || languageIndex >= static_cast<int>(languages.size())) {
        return {};
    }
    auto& texts = languages[languageIndex].LocalizedTexts;
    auto it = texts.find(key);
    // An unknown key gives an empty string without a log entry, the same result as an index
    // outside the list.
    if (it == texts.end()) {
        return {};
    }
    if (replaceStrings.empty()) {
        return it->second;
    }
    return FillPlaceholders(it->second, replaceStrings);
}

std::string LocalizationManager::FillPlaceholders(const std::string& value, const std::vector<std::string>& replaceStrings) {
    // The positions are found before any replacement, so a '#' inside a replace string is
    // never replaced again.
    std::string out;
    size_t k = 0;
    for (char c : value) {
        // Each '#' takes the next string: "#/#" with "3" and "9" gives "3/9", and with "3" alone
        // "3/#". Strings left over are ignored.
        if (c == '#' && k < replaceStrings.size()) {
            out += replaceStrings[k++];
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void LocalizationManager::SetLanguage(const std::string& name) {
    auto& languages = Settings().Languages;
    for (size_t i = 0; i < languages.size(); ++i) {
        // The match is exact, including case; a name that is not in the list changes nothing.
        if (languages[i].Name == name) {
            SetLanguage(static_cast<int>(i));
            return;
        }
    }
}

void LocalizationManager::SetLanguage(int languageIndex) {
    // Choosing the current language again returns here, so nothing is stored and no localizer
    // runs.
    if (languageIndex == CurrentLanguageIndex()) {
        return;
    }
    if (languageIndex < 0 || languageIndex >= static_cast<int>(Settings().Languages.size())) {
        engine::Log::Error("No language has the index " + std::to_string(languageIndex));
        return;
    }
    // Stored before the localizers run, so one that asks for the current language already gets the
    // new one.
    SetCurrentLanguageIndex(languageIndex);
    for (auto* localizer : engine::FindObjectsOfType<ILocalizer>(true)) {
        localizer->ApplyLocalization(languageIndex);
    }
}

engine::AudioClipRef LocalizationManager::GetLocalizedAudioByID(const std::string& id) {
    for (auto& audio : Settings().LocalizedAudios) {
        if (audio.ID == id) {
            int index = CurrentLanguageIndex();
            // A sound with fewer clips than there are languages gives null for the later ones,
            // without the error logged for an unknown ID.
            return index < static_cast<int>(audio.LocalizedAudioClips.size()) ? audio.LocalizedAudioClips[index] : nullptr;
        }
    }
    engine::Log::Error(std::string(MissingAudioError) + id);
    return nullptr;
}

const std::map<std::string, std::string>& LocalizationManager::GetDictionaryForEditor() {
    // The texts of the first language. The reference points into the shared settings, so it must
    // not be kept past Reset or a reload; front() relies on the list not being empty.
    return Settings().Languages.front().LocalizedTexts;
}

// Files and preference are read again on next use; the stored language itself is not erased.
void LocalizationManager::Reset() {
    _hasSettings = false;
    _settings = {};
    _isInitialized = false;
    _csvLoader = {};
    _currentLanguageIndex = -1;
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    LocalizationManager::Reset();
}};
} // namespace
