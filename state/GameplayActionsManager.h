#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "Models/GameplayActionBase.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "engine/Signal.h"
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

    // Signals to the floors above (subscribers run at once, by order):
    // The server refused a batch and the store was wiped to what the server's account will
    // replace (raised last). Order 0: the dialog tells the player and its OK loads the
    // server's account. With no subscriber the queue logs `NoDialogWarning`.
    static engine::Signal<>& ActionsRejected();
    static constexpr const char* NoDialogWarning = "The rejected actions cannot be reported: no dialog is loaded";
    // The server's totals replaced the wallet, level and XP after an accepted batch emptied
    // the queue. Order 0: the main menu's header shows them.
    static engine::Signal<>& ServerTotalsApplied();

private:
    static void Save();
    static void OnResult(uint64_t batch, const std::vector<uint64_t>& sentIds,
                         const Pelmora::Models::ProcessGameplayActionsResponse& response,
                         const std::function<void()>& onSuccess);
    static void Reject();
};
