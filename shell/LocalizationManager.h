#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "shell/CSVLoader.h"
#include "shell/LocalizationSettings.h"

// The current language and the string table. The packaged "Settings" and "Localization"
// are loaded on first use and kept for the process; the language is a plain preference.
class LocalizationManager {
public:
    static constexpr const char* LanguagePreferenceKey = "Language";
    static constexpr const char* SettingsResource = "Resources/Settings.json";
    static constexpr const char* LocalizationResource = "Resources/Localization.csv";
    static constexpr const char* MissingAudioError = "There is no LocalizedAudio with this ID: ";

    static LocalizationSettings& Settings();
    static void Initialize();
    static void InitializeCSVLoader();

    static int CurrentLanguageIndex();
    static void SetCurrentLanguageIndex(int index);
    static std::string CurrentLanguage();

    static std::string GetLocalizedValue(const std::string& key, const std::vector<std::string>& replaceStrings = {});
    static std::string GetLocalizedValue(const std::string& key, int languageIndex,
                                         const std::vector<std::string>& replaceStrings);

    static void SetLanguage(const std::string& name);
    static void SetLanguage(int languageIndex);

    static engine::AudioClipRef GetLocalizedAudioByID(const std::string& id);
    static const std::map<std::string, std::string>& GetDictionaryForEditor();

    // Fills the '#' of `value` in order with `replaceStrings`; surplus '#' stay.
    static std::string FillPlaceholders(const std::string& value, const std::vector<std::string>& replaceStrings);

    // Forgets the loaded settings, table and cached language (tests; a new data folder).
    static void Reset();

private:
    static inline bool _hasSettings = false;
    static inline LocalizationSettings _settings;
    static inline bool _isInitialized = false;
    static inline CSVLoader _csvLoader;
    static inline int _currentLanguageIndex = -1;
};
