#pragma once
#include "state/IGameplayActionsSender.h"

// The action queue's batches go out on the live connection (no reply deadline: the
// server might apply a batch twice if it were sent again on a hunch).
class ServerGameplayActionsSender : public IGameplayActionsSender {
public:
    bool IsConnectedAndAuthenticated() const override;
    void Send(const Pelmora::Models::ProcessGameplayActionsRequest& request, ResultCallback onResult) override;
};
