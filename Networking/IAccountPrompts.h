#pragma once
#include <functional>
#include <string>
#include <vector>

// The dialogs of the Google account link and recovery. The shell registers an
// implementation with GoogleManager (through its app-wide dialog); with none registered
// GoogleManager logs which dialog it could not show.
class IAccountPrompts {
public:
    using Action = std::function<void()>;
    enum class Icon { ZividuVidod, Internet };

    virtual ~IAccountPrompts() = default;
    // A message with a Back button that does nothing more; '#' of the message filled from `replace`.
    virtual void ShowWithBackButton(Icon icon, const std::string& titleKey, const std::string& messageKey,
                                    const std::vector<std::string>& replace) = 0;
    virtual void AskYesNo(Icon icon, Action yes, Action no, const std::string& titleKey,
                          const std::string& messageKey, const std::vector<std::string>& replace) = 0;
};
