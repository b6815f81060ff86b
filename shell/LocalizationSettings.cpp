#include "shell/LocalizationSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/FontMaterial.h"
#include "engine/Log.h"
#include "shell/ProjectExtensions.h"

namespace {
constexpr const char* SettingsReadError = "Cannot read the localization settings ";

void FillMaterials(LocalizationSettings& s) {
    for (auto& language : s.Languages) {
        language.OutlineMaterials.clear();
        for (auto& outline : s.Outlines) {
            const std::string material = LocalizationSettings::OutlineMaterialName(language.Name, outline.Name);
            language.OutlineMaterials.push_back(material);
            // The renderer finds a text's outline by its material's name.
            engine::FontMaterial::Register({material, outline.Color, outline.Thickness});
        }
    }
}
} // namespace

std::string LocalizationSettings::OutlineMaterialName(const std::string& language, const std::string& outline) {
    // For example, "Farsi" and "None" give "Outlines/Farsi None Outline"; the material assets have
    // to carry exactly this name.
    return "Outlines/" + language + " " + outline + " Outline";
}

bool LocalizationSettings::LoadFromFile(const std::string& path, LocalizationSettings& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error(std::string(SettingsReadError) + path + ": the file cannot be opened");
        return false;
    }
    try {
        auto json = nlohmann::json::parse(in);
        LocalizationSettings s;
        // at() throws when a required entry is missing, here Languages and each Name, and the
        // catch below turns that into a failed load. Entries read with value() are optional and
        // fall back to the default given.
        for (auto& l : json.at("Languages")) {
            LanguageProperties language;
            language.Name = l.at("Name").get<std::string>();
            // Only the exact text "RTL" selects right-to-left; a missing entry or another spelling
            // such as "rtl" reads as left-to-right.
            language.Direction = l.value("Direction", std::string("LTR")) == "RTL" ? TextDirection::RTL : TextDirection::LTR;
            language.FontAsset = l.value("FontAsset", std::string());
            s.Languages.push_back(std::move(language));
        }
        for (auto& o : json.value("Outlines", nlohmann::json::array())) {
            Outline outline;
            outline.Name = o.at("Name").get<std::string>();
            outline.Color = ProjectExtensions::GetColorFromHex(o.value("Color", std::string("#00000000")));
            outline.Thickness = o.value("Thickness", 0.0f);
            s.Outlines.push_back(std::move(outline));
        }
        for (auto& a : json.value("LocalizedAudios", nlohmann::json::array())) {
            LocalizedAudio audio;
            audio.ID = a.at("ID").get<std::string>();
            for (auto& clip : a.value("LocalizedAudioClips", nlohmann::json::array())) {
                // Clips are found later by language index, so their order in the file must follow
                // the order of the languages.
                audio.LocalizedAudioClips.push_back(engine::AudioClip::Load(clip.get<std::string>()));
            }
            s.LocalizedAudios.push_back(std::move(audio));
        }
        // An empty list counts as a failure, since the first language serves as the fallback for a
        // bad stored index.
        if (s.Languages.empty()) {
            engine::Log::Error(std::string(SettingsReadError) + path + ": no languages");
            return false;
        }
        FillMaterials(s);
        out = std::move(s);
        return true;
    } catch (const std::exception& e) {
        // Malformed JSON and values of the wrong type end up here too, so one bad entry rejects
        // the whole file.
        engine::Log::Error(std::string(SettingsReadError) + path + ": " + e.what());
        return false;
    }
}

LocalizationSettings LocalizationSettings::Defaults() {
    LocalizationSettings s;
    s.Languages.push_back({"Farsi", TextDirection::RTL, "Noto Sans Arabic", {}, {}});
    s.Languages.push_back({"English", TextDirection::LTR, "Noto Sans", {}, {}});
    // With this single outline each default language gets exactly one material name.
    s.Outlines.push_back({"None", engine::Color::Clear(), 0});
    FillMaterials(s);
    return s;
}
