#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "Models/GameplayActionBase.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "state/IGameplayActionsSender.h"

// The queue of gameplay actions: every change the server must learn of, in order, stamped
// with the configuration version, stored whole in the encrypted preference
// "GameplayActions" after each change, and sent as one batch when connected and logged in.
class GameplayActionsManager {
public:
    static constexpr const char* PreferenceKey = "GameplayActions";
    // Where an unreadable stored queue is kept aside.
    static constexpr const char* UnreadableKey = "GameplayActions_unreadable";
    static constexpr const char* MustFetchDataFromServerKey = "MustFetchDataFromServer";

    static void Initialize();
    // The one way to record a change: stamps, queues and stores the action, and sends the
    // queue when `sendToServer` and connected and logged in. A pending action (sendToServer
    // false) may absorb later progress.
    static void ProcessGameplayAction(std::unique_ptr<Pelmora::Models::GameplayActionBase> action,
                                      bool sendToServer);
    static bool HasAnyGameplayActions();
    // The last pending action of exactly that kind, or null (also while a batch is in flight).
    template <class T> static T* GetPendingGameplayAction() {
        Pelmora::Models::GameplayActionBase* action = GetPendingGameplayAction(T::Key);
        return action ? action->template As<T>() : nullptr;
    }
    static Pelmora::Models::GameplayActionBase* GetPendingGameplayAction(int32_t unionKey);
    static void FinalizePendingGameplayActions();
    static void SaveGameplayActions();
    // Sends the whole queue as one batch; `onSuccess` (may be empty) runs after an accepted
    // batch, or at once when the queue is empty.
    static void ProcessGameplayActions(std::function<void()> onSuccess);
    // Forgets the batch in flight and sends again.
    static void OnReconnect(std::function<void()> onSuccess);
    // Forgets the batch in flight when its connection is gone, so a new login can flush.
    static void OnConnectionLost();
    static void RemoveAll();

    static void SetSender(std::shared_ptr<IGameplayActionsSender> sender);
    static const Pelmora::Models::GameplayActionList& GameplayActions();
    static bool IsSendingToServer();
    static void Reset();

private:
    static void Save();
    static void OnResult(uint64_t batch, const std::vector<uint64_t>& sentIds,
                         const Pelmora::Models::ProcessGameplayActionsResponse& response,
                         const std::function<void()>& onSuccess);
    static void Reject();
};
