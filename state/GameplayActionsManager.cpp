#include "state/GameplayActionsManager.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <variant>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "state/GameplayConfigsManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "engine/Runtime.h"

using Pelmora::Models::GameplayActionBase;
using Pelmora::Models::GameplayActionList;
using Pelmora::Models::ProcessGameplayActionsResponse;
using Pelmora::Models::ProcessGameplayActionsResponseResult;

namespace {

constexpr const char* LogRejected =
    "ProcessGameplayActions returned with error which means some data on the client side are wrong";
// Kept across the wipe of a rejected batch: the values every reader needs until the
// server's account arrives, purchases paid but not yet settled, and the player's own
// settings of this device (written by the shell), which are no game data.
constexpr const char* KeptIntKeys[] = {"Coin", "Gem", "Level", "XP"};
enum class Form { Text, Int, Float };
struct KeptSetting {
    const char* key;
    Form form;
};
constexpr KeptSetting KeptSettings[] = {{"zarinpal_pending_purchases", Form::Text},
                                        {"AcceptedGooglePlayPolicy", Form::Text},
                                        {"Language", Form::Int},
                                        {"MusicVolume", Form::Float},
                                        {"SFXVolume", Form::Float}};

struct State {
    std::mutex lock;
    GameplayActionList actions;
    std::vector<uint64_t> ids; // one per action: which actions a batch held
    uint64_t nextId = 1;
    bool isSendingToServer = false;
    uint64_t batch = 0; // the batch in flight; 0 when none
    uint64_t nextBatch = 1;
    std::shared_ptr<IGameplayActionsSender> sender;
};

State& S() {
    static State state;
    return state;
}

void Append(std::unique_ptr<GameplayActionBase> action) {
    S().actions.push_back(std::move(action));
    S().ids.push_back(S().nextId++);
}

// After a store batch is rolled back the queue is read again from the store, which holds
// it as it was before the batch. Within a batch actions are only appended or merged into,
// so the stored queue is a prefix of the live one: those actions keep their ids (a batch in
// flight still recognises them) and their pending flags, which are not stored.
void ReloadAfterRollback() {
    std::optional<GameplayActionList> stored;
    try {
        stored = PlayerPrefsManager::GetMessagePack(GameplayActionsManager::PreferenceKey);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GameplayActionsManager: the queue cannot be read again: ") +
                           e.what());
        return;
    }
    std::lock_guard guard(S().lock);
    GameplayActionList actions;
    std::vector<uint64_t> ids;
    if (stored) {
        for (auto& action : *stored) {
            if (!action) {
                continue;
            }
            const size_t i = actions.size();
            if (i < S().actions.size() && S().actions[i]) {
                action->IsPending = S().actions[i]->IsPending;
                ids.push_back(S().ids[i]);
            } else {
                ids.push_back(S().nextId++);
            }
            actions.push_back(std::move(action));
        }
    }
    S().actions = std::move(actions);
    S().ids = std::move(ids);
}

} // namespace

engine::Signal<>& GameplayActionsManager::ActionsRejected() {
    static engine::Signal<> signal;
    return signal;
}

engine::Signal<>& GameplayActionsManager::ServerTotalsApplied() {
    static engine::Signal<> signal;
    return signal;
}

void GameplayActionsManager::SetSender(std::shared_ptr<IGameplayActionsSender> sender) {
    S().sender = std::move(sender);
}

const GameplayActionList& GameplayActionsManager::GameplayActions() {
    return S().actions;
}

bool GameplayActionsManager::IsSendingToServer() {
    return S().isSendingToServer;
}

void GameplayActionsManager::Reset() {
    std::lock_guard guard(S().lock);
    S().actions.clear();
    S().ids.clear();
    S().isSendingToServer = false;
    S().batch = 0;
    S().sender.reset();
}

void GameplayActionsManager::Initialize() {
    std::optional<GameplayActionList> stored;
    try {
        stored = PlayerPrefsManager::GetMessagePack(PreferenceKey);
    } catch (const std::exception& e) {
        // An unreadable queue must not hold the start-up: it is kept aside and the queue
        // starts empty.
        engine::Log::Error(
            std::string("GameplayActionsManager: the stored actions cannot be read and are kept "
                        "under \"") +
            UnreadableKey + "\": " + e.what());
        PlayerPrefsManager::SetRawText(UnreadableKey, PlayerPrefsManager::GetRawText(PreferenceKey));
        stored.reset();
    }
    std::lock_guard guard(S().lock);
    S().actions.clear();
    S().ids.clear();
    if (!stored) {
        return;
    }
    size_t dropped = 0;
    for (auto& action : *stored) {
        if (action) {
            Append(std::move(action));
        } else {
            dropped++;
        }
    }
    if (dropped > 0) {
        engine::Log::Error("GameplayActionsManager: " + std::to_string(dropped) +
                           " stored actions of an unknown kind are dropped");
    }
}

void GameplayActionsManager::Save() {
    engine::PlayerPrefs::OnRollback(&S(), ReloadAfterRollback);
    PlayerPrefsManager::SetMessagePack(PreferenceKey, S().actions);
}

void GameplayActionsManager::SaveGameplayActions() {
    std::lock_guard guard(S().lock);
    Save();
}

void GameplayActionsManager::ProcessGameplayAction(std::unique_ptr<GameplayActionBase> action,
                                                   bool sendToServer) {
    if (!action) {
        engine::Log::Error("GameplayActionsManager: no action to record");
        return;
    }
    {
        std::lock_guard guard(S().lock);
        action->GameplayConfigsVersion = GameplayConfigsManager::GameplayConfigsVersion();
        action->IsPending = !sendToServer;
        Append(std::move(action));
        Save();
    }
    if (sendToServer) {
        // Inside a store batch the server hears of the action only once it is committed.
        engine::PlayerPrefs::WhenCommitted([] {
            if (S().sender && S().sender->IsConnectedAndAuthenticated()) {
                ProcessGameplayActions(nullptr);
            }
        });
    }
}

bool GameplayActionsManager::HasAnyGameplayActions() {
    return !S().actions.empty();
}

GameplayActionBase* GameplayActionsManager::GetPendingGameplayAction(int32_t unionKey) {
    if (S().isSendingToServer) {
        return nullptr; // a batch in flight is never changed
    }
    for (auto it = S().actions.rbegin(); it != S().actions.rend(); ++it) {
        if ((*it)->UnionKey() == unionKey && (*it)->IsPending) {
            return it->get();
        }
    }
    return nullptr;
}

void GameplayActionsManager::FinalizePendingGameplayActions() {
    for (auto& action : S().actions) {
        action->IsPending = false;
    }
}

void GameplayActionsManager::ProcessGameplayActions(std::function<void()> onSuccess) {
    if (S().actions.empty()) {
        if (onSuccess)
            onSuccess();
        return;
    }
    if (S().isSendingToServer) {
        return; // the queued actions go with the next batch
    }
    if (!S().sender) {
        engine::Log::Info("GameplayActionsManager: not connected; the actions wait for the next send");
        return;
    }
    S().isSendingToServer = true;
    uint64_t batch = S().nextBatch++;
    S().batch = batch;
    std::vector<uint64_t> sentIds;
    Pelmora::Models::ProcessGameplayActionsRequest request;
    {
        std::lock_guard guard(S().lock);
        sentIds = S().ids;
        // The request borrows the queue while it is encoded, and gives it back after.
        request.Actions = std::move(S().actions);
        S().actions.clear();
    }
    auto giveBack = [&] {
        std::lock_guard guard(S().lock);
        // Nothing can be queued while the request holds the actions (main thread only), so
        // the queue is whole again.
        GameplayActionList later = std::move(S().actions);
        S().actions = std::move(*request.Actions);
        for (auto& action : later)
            S().actions.push_back(std::move(action));
    };
    // A reply delivered while the request still holds the queue waits until it is back.
    struct Delivery {
        bool inSend = true;
        std::optional<ProcessGameplayActionsResponse> early;
    };
    auto delivery = std::make_shared<Delivery>();
    try {
        S().sender->Send(
            request, [batch, sentIds, onSuccess, delivery](const ProcessGameplayActionsResponse& response) {
                if (delivery->inSend) {
                    delivery->early = response;
                    return;
                }
                OnResult(batch, sentIds, response, onSuccess);
            });
    } catch (...) {
        giveBack();
        S().isSendingToServer = false;
        S().batch = 0;
        throw;
    }
    giveBack();
    delivery->inSend = false;
    if (delivery->early) {
        OnResult(batch, sentIds, *delivery->early, onSuccess);
    }
}

void GameplayActionsManager::OnResult(uint64_t batch, const std::vector<uint64_t>& sentIds,
                                      const ProcessGameplayActionsResponse& response,
                                      const std::function<void()>& onSuccess) {
    bool current = batch == S().batch;
    if (response.Result == ProcessGameplayActionsResponseResult::OK) {
        // Remove exactly the actions of this batch that are still queued: actions queued
        // while it was in flight, or after the queue was emptied, stay.
        size_t removed = 0;
        while (removed < S().ids.size() && removed < sentIds.size() && S().ids[removed] == sentIds[removed]) {
            removed++;
        }
        {
            // The shorter queue and the server's totals that go with it are one commit.
            engine::PlayerPrefsBatch batch;
            S().actions.erase(S().actions.begin(),
                              S().actions.begin() + static_cast<std::ptrdiff_t>(removed));
            S().ids.erase(S().ids.begin(), S().ids.begin() + static_cast<std::ptrdiff_t>(removed));
            SaveGameplayActions();
            if (S().actions.empty()) {
                GeneralResourcesManager::Initialize(response.Coin, response.Gem);
                LevelUpManager::Initialize(response.Level, response.XP);
            }
        }
        if (S().actions.empty()) {
            ServerTotalsApplied().Raise();
        }
        if (current) {
            S().isSendingToServer = false;
            S().batch = 0;
        }
        if (onSuccess)
            onSuccess();
        return;
    }
    if (current) {
        S().isSendingToServer = false;
        S().batch = 0;
    }
    if (response.Result != ProcessGameplayActionsResponseResult::UnvalidAction) {
        // A result this build does not know wipes nothing; the actions go with the next batch.
        engine::Log::Error("GameplayActionsManager: unknown result " +
                           std::to_string(static_cast<int32_t>(response.Result)) +
                           " of a batch; the actions stay");
        return;
    }
    Reject();
}

void GameplayActionsManager::Reject() {
    engine::Log::Error(LogRejected);
    {
        // The wipe and what it keeps are one commit: a kill leaves the old store or the new one.
        engine::PlayerPrefsBatch batch;
        RemoveAll();
        GameplayConfigsManager::RemoveAll();
        std::vector<std::pair<std::string, int32_t>> ints;
        for (const char* key : KeptIntKeys) {
            try {
                if (PlayerPrefsManager::HasKey(key))
                    ints.emplace_back(key, PlayerPrefsManager::GetInt(key));
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("GameplayActionsManager: ") + e.what());
            }
        }
        std::vector<std::pair<KeptSetting, std::variant<std::string, int, float>>> settings;
        for (const KeptSetting& setting : KeptSettings) {
            if (!engine::PlayerPrefs::HasKey(setting.key))
                continue;
            switch (setting.form) {
            case Form::Text:
                settings.emplace_back(setting, engine::PlayerPrefs::GetString(setting.key));
                break;
            case Form::Int:
                settings.emplace_back(setting, engine::PlayerPrefs::GetInt(setting.key));
                break;
            case Form::Float:
                settings.emplace_back(setting, engine::PlayerPrefs::GetFloat(setting.key));
                break;
            }
        }
        engine::PlayerPrefs::DeleteAll();
        for (const auto& [key, value] : ints)
            PlayerPrefsManager::SetInt(key, value);
        for (const auto& [setting, value] : settings) {
            if (const auto* text = std::get_if<std::string>(&value))
                engine::PlayerPrefs::SetString(setting.key, *text);
            else if (const auto* number = std::get_if<int>(&value))
                engine::PlayerPrefs::SetInt(setting.key, *number);
            else
                engine::PlayerPrefs::SetFloat(setting.key, std::get<float>(value));
        }
        engine::PlayerPrefs::Save();
        PlayerPrefsManager::SetString(MustFetchDataFromServerKey, "true");
    }
    // OK loads the server's account.
    if (ActionsRejected().Raise() == 0) {
        engine::Log::Warning(NoDialogWarning);
    }
}

void GameplayActionsManager::OnReconnect(std::function<void()> onSuccess) {
    OnConnectionLost();
    ProcessGameplayActions(std::move(onSuccess));
}

void GameplayActionsManager::OnConnectionLost() {
    S().isSendingToServer = false;
    S().batch = 0;
}

void GameplayActionsManager::RemoveAll() {
    std::lock_guard guard(S().lock);
    S().actions.clear();
    S().ids.clear();
    Save();
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    GameplayActionsManager::Reset();
}};
} // namespace
