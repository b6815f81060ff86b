/*
 * Turns messages into MessagePack bytes and back through one codec built over the full list of
 * concrete types. Serialize and Deserialize create a writer or reader for a single call and hand
 * it to Write or Read, which pass it on to the codec. A type's place in the list, counted from 0,
 * has to equal its `Key`: fourteen types stand before GetFollowSocialMediaRewardRequest, whose key
 * is 14. New types therefore belong at the end, since an insertion or removal would shift the keys
 * of those behind it.
 */
#include "Models/Message.h"

#include <string_view>

#include "Models/AuthenticateRequest.h"
#include "Models/AuthenticateResponse.h"
#include "Models/ChangeAvatarRequest.h"
#include "Models/ChangeAvatarResponse.h"
#include "Models/ChangeUsernameRequest.h"
#include "Models/ChangeUsernameResponse.h"
#include "Models/FinalizePurchaseRequest.h"
#include "Models/FinalizePurchaseResponse.h"
#include "Models/GetFollowSocialMediaRewardRequest.h"
#include "Models/GetFollowSocialMediaRewardResponse.h"
#include "Models/GetFoodFestivalDataRequest.h"
#include "Models/GetFoodFestivalDataResponse.h"
#include "Models/GetInMenuAdRewardResponse.h"
#include "Models/GetLeaderboardsRequest.h"
#include "Models/GetLeaderboardsResponse.h"
#include "Models/GetPlayerMainMenuDataRequest.h"
#include "Models/GetPlayerMainMenuDataResponse.h"
#include "Models/GetRewardCodeRewardRequest.h"
#include "Models/GetRewardCodeRewardResponse.h"
#include "Models/GoogleSignInRequest.h"
#include "Models/GoogleSignInResponse.h"
#include "Models/PingRequest.h"
#include "Models/PingResponse.h"
#include "Models/ProcessGameplayActionsRequest.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "Models/ReconnectRequest.h"
#include "Models/ReconnectResponse.h"
#include "Models/RecoverAccountRequest.h"
#include "Models/RecoverAccountResponse.h"
#include "Models/SelectAccountAfterAuthenticationRequest.h"
#include "Models/SelectAccountAfterAuthenticationResponse.h"
#include "Models/SetFirebaseTokenRequest.h"
#include "Models/SetFirebaseTokenResponse.h"
#include "Models/SkipRestaurantItemUpgradeWithAdResponse.h"
#include "Models/UnionCodec.h"
#include "Models/UpgradeKitchenItemWithAdResponse.h"
#include "Models/WatchAdAfterWinLevelResponse.h"
#include "Models/WatchAdRequest.h"

namespace Pelmora::Models {
namespace {
constexpr std::string_view InvalidMessageUnionText =
    "Invalid Union data was detected. Type:global::Pelmora.Models.Message";

// The union keys: a member's position is its key.
using MessageUnion = UnionCodec<
    Message, AuthenticateRequest, AuthenticateResponse, SelectAccountAfterAuthenticationRequest,
    SelectAccountAfterAuthenticationResponse, FinalizePurchaseRequest, FinalizePurchaseResponse,
    WatchAdRequest, GetInMenuAdRewardResponse, GetRewardCodeRewardRequest, GetRewardCodeRewardResponse,
    PingRequest, PingResponse, SetFirebaseTokenRequest, SetFirebaseTokenResponse,
    GetFollowSocialMediaRewardRequest, GetFollowSocialMediaRewardResponse, GetPlayerMainMenuDataRequest,
    GetPlayerMainMenuDataResponse, ProcessGameplayActionsRequest, ProcessGameplayActionsResponse,
    SkipRestaurantItemUpgradeWithAdResponse, UpgradeKitchenItemWithAdResponse, WatchAdAfterWinLevelResponse,
    ReconnectRequest, ReconnectResponse, GoogleSignInRequest, GoogleSignInResponse, RecoverAccountRequest,
    RecoverAccountResponse, GetFoodFestivalDataRequest, GetFoodFestivalDataResponse, GetLeaderboardsRequest,
    GetLeaderboardsResponse, ChangeUsernameRequest, ChangeUsernameResponse, ChangeAvatarRequest,
    ChangeAvatarResponse>;
} // namespace

// Appends to whatever the writer already holds, so a caller can place a message among other
// values.
void Message::Write(MessagePackWriter& writer, const Message* message) {
    MessageUnion::Write(writer, message);
}

// The error text is passed in here because the codec template is not tied to the Message union.
std::unique_ptr<Message> Message::Read(MessagePackReader& reader) {
    return MessageUnion::Read(reader, InvalidMessageUnionText);
}

// The writer is local to the call, which is what lets threads encode at the same time without
// sharing a buffer.
std::vector<uint8_t> Message::Serialize(const Message* message) {
    MessagePackWriter writer;
    Write(writer, message);
    // `ToBytes` is callable only on an rvalue; it moves the buffer out without copying, and the
    // writer is not used again.
    return std::move(writer).ToBytes();
}

// The reader gets the default depth limit; to decode with a lower one, build a reader and call
// `Read`.
std::unique_ptr<Message> Message::Deserialize(std::span<const uint8_t> bytes) {
    MessagePackReader reader(bytes);
    return Read(reader);
}

} // namespace Pelmora::Models
