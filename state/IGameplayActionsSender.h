#pragma once
#include <functional>

#include "Models/ProcessGameplayActionsRequest.h"
#include "Models/ProcessGameplayActionsResponse.h"

// Where the action queue sends its batches. The network implements it
// (ServerGameplayActionsSender) and registers it with GameplayActionsManager::SetSender when
// its objects are built; with none registered the queue behaves as when it is not connected.
class IGameplayActionsSender {
public:
    using ResultCallback = std::function<void(const Pelmora::Models::ProcessGameplayActionsResponse&)>;

    virtual ~IGameplayActionsSender() = default;

    // Connected to the game server and logged in: a recorded action may be sent at once.
    virtual bool IsConnectedAndAuthenticated() const = 0;
    // Sends the batch. The request is encoded before this returns; `onResult` runs later on
    // the main thread with a valid reply, or never when the reply is lost.
    virtual void Send(const Pelmora::Models::ProcessGameplayActionsRequest& request,
                      ResultCallback onResult) = 0;
};
