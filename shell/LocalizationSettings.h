#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Math.h"

enum class TextDirection { LTR = 0, RTL = 1 };

// An outline style every language offers; its materials are named per language.
struct Outline {
    std::string Name;
    engine::Color Color{};
    float Thickness = 0;
};

struct LanguageProperties {
    std::string Name;
    TextDirection Direction = TextDirection::LTR;
    std::string FontAsset;
    // Filled from the string table when the manager initialises; not packaged.
    std::map<std::string, std::string> LocalizedTexts;
    // One material name per outline style, in the order of the outlines.
    std::vector<std::string> OutlineMaterials;
};

struct LocalizedAudio {
    std::string ID;
    std::vector<engine::AudioClipRef> LocalizedAudioClips;  // one per language
};

// A font with its own materials (one per outline style), for texts that keep their font
// whatever the language.
struct FontAssetDetails {
    std::string FontAsset;
    std::vector<std::string> MaterialPresets;
};

// The packaged language settings: the languages in a fixed order (a language's position is
// its index), the outline styles, and the localized sounds.
struct LocalizationSettings {
    std::vector<LanguageProperties> Languages;
    std::vector<Outline> Outlines;
    std::vector<LocalizedAudio> LocalizedAudios;

    // The material of language `language` with outline `outline`.
    static std::string OutlineMaterialName(const std::string& language, const std::string& outline);
    // Reads the packaged settings file (JSON); false with a logged error when it cannot.
    static bool LoadFromFile(const std::string& path, LocalizationSettings& out);
    // Persian then English: what a build without its settings file falls back to.
    static LocalizationSettings Defaults();
};
