#pragma once
#include <functional>
#include <string>
#include <vector>

// The dialogs the login asks the player through. The shell's dialog implements it and
// registers itself with AuthenticationManager as it wakes (and leaves as it is destroyed);
// with none registered the login logs that no dialog could be shown and goes on.
class ILoginPrompts {
public:
    using Action = std::function<void()>;
    enum class Question {
        AnotherAccount,       // this device played another account: load it?
        SelectCurrentAccount, // asked after No: keep the current one?
    };

    virtual ~ILoginPrompts() = default;

    // A newer version exists; the player may go on. `message` is the server's text. The
    // Update buttons open AuthenticationManager::UpdateButtonURL.
    virtual void ShowRecommendedUpdate(const std::string& titleKey, const std::string& message) = 0;
    // This version may no longer play; the dialog stays.
    virtual void ShowForceUpdate(const std::string& titleKey, const std::string& message) = 0;
    // A yes/no question with localized title and message keys ('#' filled from `replace`).
    virtual void Ask(Question question, Action yes, Action no, const std::string& titleKey,
                     const std::string& messageKey, const std::vector<std::string>& replace) = 0;
};
