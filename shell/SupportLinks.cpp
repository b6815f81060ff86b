/*
 * Reads the support addresses on the first call of Current and keeps them for later calls. Each
 * value must be a string that passes its own check, else it stays empty and the reason is logged.
 * Callers therefore test for an empty address before opening it.
 */
#include "shell/SupportLinks.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace {
constexpr const char* FilePath = "Resources/SupportLinks.json";
std::optional<SupportLinks> loaded;

// Fails one field at a time: a missing, non-string or refused value becomes empty while the other
// addresses still load.
std::string Read(const nlohmann::json& json, const char* name, bool (*check)(const std::string&)) {
    auto it = json.find(name);
    if (it == json.end() || !it->is_string()) {
        engine::Log::Error(std::string("SupportLinks: no ") + name);
        return {};
    }
    std::string value = it->get<std::string>();
    if (!check(value)) {
        engine::Log::Error(std::string("SupportLinks: ") + name + " is not an address the game opens: " + value);
        return {};
    }
    return value;
}
} // namespace

// Needs the lower-case scheme and at least one character after it. Spaces, control characters and
// non-ASCII bytes are refused.
bool SupportLinks::IsHttpsAddress(const std::string& address) {
    constexpr std::string_view scheme = "https://";
    if (address.size() <= scheme.size() || address.compare(0, scheme.size(), scheme) != 0) {
        return false;
    }
    for (unsigned char c : address) {
        if (c <= ' ' || c >= 0x7f) return false;
    }
    return true;
}

bool SupportLinks::IsPlainEmailAddress(const std::string& address) {
    auto at = address.find('@');
    // Needs exactly one '@' with something on both sides.
    if (at == std::string::npos || at == 0 || at + 1 >= address.size() || address.find('@', at + 1) != std::string::npos) {
        return false;
    }
    // No header fields or parameters can ride along in the "mailto:" link.
    for (unsigned char c : address) {
        if (!(std::isalnum(c) || c == '@' || c == '.' || c == '-' || c == '_' || c == '+')) return false;
    }
    return address.find('.', at) != std::string::npos;
}

const SupportLinks& SupportLinks::Current() {
    if (loaded) {
        return *loaded;
    }
    SupportLinks links;
    std::filesystem::path file = std::filesystem::path(engine::Application::assetsPath()) / FilePath;
    try {
        std::ifstream in(file);
        if (!in) {
            // Thrown so that an unopened file takes the same path as a parse error: it is logged
            // below and the addresses stay empty.
            throw std::runtime_error("cannot open " + file.string());
        }
        nlohmann::json json = nlohmann::json::parse(in);
        links.telegramAddress = Read(json, "SupportTelegramAddress", IsHttpsAddress);
        links.emailAddress = Read(json, "SupportEmailAddress", IsPlainEmailAddress);
        links.privacyPolicyAddress = Read(json, "PrivacyPolicyAddress", IsHttpsAddress);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SupportLinks: the addresses cannot be read: ") + e.what());
    }
    // A failed read is kept too, so the file is not tried again until Reset.
    return loaded.emplace(std::move(links));
}

// Ends the life of the object that Current returned by reference, so no such reference may be used
// afterwards.
void SupportLinks::Reset() { loaded.reset(); }

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    SupportLinks::Reset();
}};
} // namespace
