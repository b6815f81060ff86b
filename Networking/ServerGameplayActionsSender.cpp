#include "Networking/ServerGameplayActionsSender.h"

#include "Networking/ServerManager.h"

void ServerGameplayActionsSender::Send(const Pelmora::Models::ProcessGameplayActionsRequest& request,
                                       ResultCallback onResult) {
    if (auto connection = ServerManager::Connection) {
        connection->Send<Pelmora::Models::ProcessGameplayActionsRequest, Pelmora::Models::ProcessGameplayActionsResponse>(
            request, std::move(onResult));
    }
}
