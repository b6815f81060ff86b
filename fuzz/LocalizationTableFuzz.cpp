// Reads arbitrary text as the localization table: split into lines and fields, then each
// language named in its header (and the game's two) looked up, and every text found
// filled with replace strings as the texts on screen are.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/CSVLoader.h"
#include "shell/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSVLoader loader;
    loader.LoadCSV(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> languages{"farsi", "english"};
    if (!loader.lineFields().empty()) {
        for (const auto& name : loader.lineFields().front()) {
            languages.push_back(CSVLoader::Trim(name));
        }
    }
    const std::vector<std::string> replaceStrings{"12", "#"};
    for (const auto& language : languages) {
        std::map<std::string, std::string> texts;
        if (!loader.GetDictionaryValues(language, texts)) {
            continue;
        }
        for (const auto& [key, value] : texts) {
            (void)LocalizationManager::FillPlaceholders(value, replaceStrings);
        }
    }
    return 0;
}
