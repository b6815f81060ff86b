#include "shell/ShellHooks.h"

#include "Networking/ClientFacts.h"
#include "shell/LoadingSceneManager.h"
#include "shell/LocalizationManager.h"

namespace {

class ShellClientFacts : public IClientFacts {
public:
    Pelmora::Models::Market Market() const override { return LoadingSceneManager::Market; }
    std::string CurrentLanguage() const override { return LocalizationManager::CurrentLanguage(); }
    void SetLanguage(const std::string& name) override { LocalizationManager::SetLanguage(name); }
};

} // namespace

void ConnectShellHooks() {
    static ShellClientFacts facts;
    ClientFacts::Register(&facts);
}
