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
            request, [onResult = std::move(onResult)](const Pelmora::Models::ProcessGameplayActionsResponse& response) {
                // The login learns of a rejection before the queue wipes the store and opens
                // its dialog, so that no new connection logs in while that dialog waits.
                if (response.Result == Pelmora::Models::ProcessGameplayActionsResponseResult::UnvalidAction) {
                    AuthenticationManager::OnGameplayActionsRejected();
                }
                onResult(response);
            });
    }
}
