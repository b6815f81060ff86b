#include "shell/LoadingSceneManager.h"

#include <filesystem>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/ServerManager.h"
#include "shell/DialogPopup.h"
#include "shell/SupportPopup.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/OldPelmoraDataManager.h"
#include "engine/Runtime.h"

namespace {
constexpr const char* MainMenuSceneName = "MainMenu";
constexpr const char* LogHasInternet = "Player has internet";
constexpr const char* LogGivingTime = "We are giving the game a few seconds to connect to the server";
constexpr const char* LogCheckingConnection = "Let's see if we are connected or not";
constexpr const char* LogWaitingForLogin =
    "Player is connected to server. Now we wait until Authentication process is completed";
constexpr const char* LogLoginCompleted = "Authentication process is completed so we proceed to the next scene";
constexpr const char* LogLoginTimedOut =
    "Authentication process did not complete in time so we proceed to the next scene";
constexpr const char* LogNotConnected = "Player is not connected to server";
constexpr const char* LogWaitingForPopups =
    "There is an active Popup in the Loading scene. Now we wait until it's closed to load MainMenu";
constexpr const char* LogLoadingMainMenu = "Loading MainMenu scene...";

// Waited in full before the connection is looked at, even if the server connects sooner.
constexpr float ConnectGraceSeconds = 5.0f;
constexpr int LowMemoryMegabytes = 2000;
constexpr int MinimumProcessorsForHighFrameRate = 4;
} // namespace

// Sets the field that Awake copies into the static Market, so it has to run before Awake for the
// static to receive it. Does nothing when no manager is found.
void LoadingSceneManager::SetMarket(Pelmora::Models::Market market) {
    if (auto* manager = engine::FindObjectOfType<LoadingSceneManager>(true)) {
        manager->_market = market;
    }
}

void LoadingSceneManager::Awake() { Market = _market; }

void LoadingSceneManager::Start() {
    bool lowEnd = engine::SystemInfo::systemMemorySize() < LowMemoryMegabytes ||
                  engine::SystemInfo::processorCount() < MinimumProcessorsForHighFrameRate;
    engine::Application::SetTargetFrameRate(lowEnd ? 30 : 60);
    engine::Screen::SetSleepTimeout(static_cast<int>(engine::SleepTimeout::NeverSleep));

    GameplayActionsManager::Initialize();
    GameplayConfigsManager::Initialize();
    OldPelmoraDataManager::ReadOldPelmoraDataFromFile();
    GameplayProgressManager::Initialize();
    GeneralResourcesManager::Initialize();
    LevelUpManager::Initialize();
    TellStoreProblem();

    if (_gameVersionText) {
        _gameVersionText->text = "v" + engine::Application::version();
    }

    if (_googlePlayPolicyPopup) {
        _googlePlayPolicyPopup->StartGooglePlayPolicyProcess([this] { CheckInternet(); });
    } else {
        CheckInternet();
    }
}

void LoadingSceneManager::TellStoreProblem() {
    std::optional<engine::PlayerPrefs::OpenProblem> problem = engine::PlayerPrefs::TakeOpenProblem();
    if (!problem) {
        return;
    }
    if (!DialogPopup::Instance) {
        engine::Log::Warning("No dialog to tell the player about the saved game");
        return;
    }
    // The kept file's name and its folder apart, so that each fits a line of the dialog.
    if (problem->saving && !problem->keptAs.empty()) {
        const std::filesystem::path kept(problem->keptAs);
        DialogPopup::Instance->ShowMessageWithOKButton(
            DialogPopupIcon::ZividuVidod, nullptr, SaveKeptAsideTitleKey, SaveKeptAsideMessageKey,
            {DialogPopup::LeftToRight(kept.filename().string()), DialogPopup::LeftToRight(kept.parent_path().string())});
    } else {
        const std::string& file = problem->keptAs.empty() ? problem->file : problem->keptAs;
        DialogPopup::Instance->ShowMessageWithOKButton(
            DialogPopupIcon::ZividuVidod, nullptr, SaveNotSavedTitleKey, SaveNotSavedMessageKey,
            {DialogPopup::LeftToRight(file), DialogPopup::LeftToRight(problem->reason)});
    }
}

void LoadingSceneManager::CheckInternet() {
    // Reachability only says that a network exists; whether the server is connected is tested
    // later, after the grace period.
    if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) {
        StartCoroutine(WaitForConnectingToServer());
    } else {
        StartCoroutine(WaitForPopupsToClose());
    }
}

// Each popup is tested for existence first, so one that is absent from the scene counts as closed.
bool LoadingSceneManager::IsAnyPopupOpen() const {
    bool policyOpen = _googlePlayPolicyPopup && _googlePlayPolicyPopup->IsActive();
    bool dialogOpen = DialogPopup::Instance && DialogPopup::Instance->IsActive();
    bool supportOpen = SupportPopup::Instance && SupportPopup::Instance->IsActive();
    return policyOpen || dialogOpen || supportOpen;
}

// Does not load at once: the request goes through the same popup wait as the normal route.
void LoadingSceneManager::LoadMainMenuScene() { StartCoroutine(WaitForPopupsToClose()); }

engine::Routine LoadingSceneManager::WaitForConnectingToServer() {
    engine::Log::Info(LogHasInternet);
    engine::Log::Info(LogGivingTime);
    co_await engine::WaitForSeconds{ConnectGraceSeconds};
    engine::Log::Info(LogCheckingConnection);
    // Tested once, after the grace period. A player who is not connected by then goes on without
    // waiting for login.
    if (ServerManager::IsConnectedToServer()) {
        engine::Log::Info(LogWaitingForLogin);
        // Only the frames without a dialog or popup count towards the bound: a player reading
        // the account choice or an update notice is not moved on under it.
        float waited = 0;
        // Ends on login or when the bound is used up, and is skipped entirely if login has already
        // completed. A dialog left open for a minute adds nothing to the count.
        while (!AuthenticationManager::IsAuthenticated() && waited < LoginWaitBoundSeconds) {
            co_await engine::NextFrame{};
            if (!IsAnyPopupOpen()) {
                // Unscaled time keeps the bound in real seconds whatever the game's time scale is.
                waited += engine::Time::unscaledDeltaTime();
            }
        }
        // Asks again because the loop's two exits are not told apart otherwise; a timeout is only
        // logged and the game still proceeds.
        engine::Log::Info(AuthenticationManager::IsAuthenticated() ? LogLoginCompleted : LogLoginTimedOut);
    } else {
        engine::Log::Info(LogNotConnected);
    }
    StartCoroutine(WaitForPopupsToClose());
}

engine::Routine LoadingSceneManager::WaitForPopupsToClose() {
    engine::Log::Info(LogWaitingForPopups);
    // The condition is evaluated again while waiting, so a popup that opens after another closes
    // can still hold the scene back.
    co_await engine::WaitUntil{[this] { return !IsAnyPopupOpen(); }};
    engine::Log::Info(LogLoadingMainMenu);
    engine::SceneManager::LoadSceneAsync(MainMenuSceneName, engine::LoadSceneMode::Single);
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    // Only the static is reset; the Awake of the next manager overwrites it with that manager's
    // own field.
    LoadingSceneManager::Market = Pelmora::Models::Market::CafeBazaar;
}};
} // namespace
