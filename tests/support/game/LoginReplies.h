#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Models/AuthenticateResponse.h"
#include "Models/GeneralConfigs.h"
#include "Models/PlayerData.h"

namespace testsupport {

// The login reply of player 7 at the server time `serverTime` ("yyyy,M,d,H,m,s"), as the
// scripted servers of the menu, shop and festival tests answer it.
inline std::vector<uint8_t> LoginReply(const std::string& serverTime,
                                       Pelmora::Models::GeneralConfigs configs = Pelmora::Models::GeneralConfigs{}) {
    Pelmora::Models::AuthenticateResponse reply;
    reply.ServerCurrentDateTimeString = serverTime;
    reply.GeneralConfigs = std::move(configs);
    Pelmora::Models::PlayerData data;
    data.PlayerID = 7;
    reply.PlayerData = data;
    return reply.Serialize();
}

} // namespace testsupport
