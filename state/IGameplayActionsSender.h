#pragma once
#include <functional>

#include "Models/ProcessGameplayActionsRequest.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/ServerManager.h"

// Where the action queue sends its batches: the network plugs the live connection in.
// With none plugged in the queue behaves as when it is not connected.
class IGameplayActionsSender {
public:
    using ResultCallback = std::function<void(const Pelmora::Models::ProcessGameplayActionsResponse&)>;

    virtual ~IGameplayActionsSender() = default;

    // Connected to the game server and logged in: a recorded action may be sent at once.
    virtual bool IsConnectedAndAuthenticated() const {
        return ServerManager::IsConnectedToServer() && AuthenticationManager::IsAuthenticated();
    }
    // Sends the batch. The request is encoded before this returns; `onResult` runs later on
    // the main thread with a valid reply, or never when the reply is lost.
    virtual void Send(const Pelmora::Models::ProcessGameplayActionsRequest& request,
                      ResultCallback onResult) = 0;
};
