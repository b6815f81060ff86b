#pragma once
#include <string>

// The configured addresses of the support channels and the privacy policy, read once from
// "Resources/SupportLinks.json" of the packaged assets. An address that is not what it
// should be (an https page, a plain e-mail address) is dropped with an error, and its
// button then opens nothing.
struct SupportLinks {
    std::string telegramAddress;
    std::string emailAddress;
    std::string privacyPolicyAddress;

    static const SupportLinks& Current();
    static void Reset();

    static bool IsHttpsAddress(const std::string& address);
    static bool IsPlainEmailAddress(const std::string& address);
};
