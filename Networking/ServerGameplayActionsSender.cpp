#include "Networking/ServerGameplayActionsSender.h"

#include "Networking/AuthenticationManager.h"
#include "Networking/ServerManager.h"

bool ServerGameplayActionsSender::IsConnectedAndAuthenticated() const {
    return ServerManager::IsConnectedToServer() && AuthenticationManager::IsAuthenticated();
}

void ServerGameplayActionsSender::Send(const Pelmora::Models::ProcessGameplayActionsRequest& request,
                                       ResultCallback onResult) {
    if (auto connection = ServerManager::Connection) {
        connection->Send<Pelmora::Models::ProcessGameplayActionsRequest, Pelmora::Models::ProcessGameplayActionsResponse>(
            request, std::move(onResult));
    }
}
