/*
 * Connects the networking code to the shell through two small adapters. One answers questions
 * about the market and the language, the other turns account prompts into calls on the app-wide
 * dialog. ConnectShellHooks hands over their addresses.
 */
#include "shell/ShellHooks.h"

#include "Networking/ClientFacts.h"
#include "Networking/GoogleManager.h"
#include "engine/Log.h"
#include "shell/DialogPopup.h"
#include "shell/LoadingSceneManager.h"
#include "shell/LocalizationManager.h"

namespace {

class ShellClientFacts : public IClientFacts {
public:
    // Read from the static at each call, so a market set after registration is seen.
    Pelmora::Models::Market Market() const override { return LoadingSceneManager::Market; }
    std::string CurrentLanguage() const override { return LocalizationManager::CurrentLanguage(); }
    void SetLanguage(const std::string& name) override { LocalizationManager::SetLanguage(name); }
};

// The account link's and recovery's dialogs, shown by the app-wide dialog.
class ShellAccountPrompts : public IAccountPrompts {
public:
    void ShowWithBackButton(Icon icon, const std::string& titleKey, const std::string& messageKey,
                            const std::vector<std::string>& replace) override {
        if (DialogPopup::Instance) {
            DialogPopup::Instance->ShowMessageWithBackButton(ToDialogIcon(icon), nullptr, titleKey, messageKey, replace);
        } else {
            engine::Log::Info("No dialog to show " + messageKey);
        }
    }
    void AskYesNo(Icon icon, Action yes, Action no, const std::string& titleKey, const std::string& messageKey,
                  const std::vector<std::string>& replace) override {
        // With no dialog alive the question is only logged, and neither yes nor no runs.
        if (DialogPopup::Instance) {
            DialogPopup::Instance->ShowMessageWithYesNoButtons(ToDialogIcon(icon), std::move(yes), std::move(no),
                                                               titleKey, messageKey, replace);
        } else {
            engine::Log::Info("No dialog to show " + messageKey);
        }
    }

private:
    // Internet keeps its own icon and all other prompt icons share ZividuVidod.
    static DialogPopupIcon ToDialogIcon(Icon icon) {
        return icon == Icon::Internet ? DialogPopupIcon::Internet : DialogPopupIcon::ZividuVidod;
    }
};

} // namespace

// The adapters are function statics because the receivers get raw pointers: they outlive this
// call, and a repeated call passes the same two objects again.
void ConnectShellHooks() {
    static ShellClientFacts facts;
    ClientFacts::Register(&facts);
    static ShellAccountPrompts accountPrompts;
    GoogleManager::SetPrompts(&accountPrompts);
}
