/*
 * Answers the game client's requests from a server-side model of its players, so the totals it
 * reports follow the actions and rewards it has counted. The transport hands frames to Answer,
 * which decodes them, finds the player through the device recorded for the connection, changes
 * that player through PlayerRules, saves, and returns the serialized reply. A login or reconnect
 * has to come first on a connection, because later requests are matched to a player only by their
 * connection. One mutex covers the player list, the connection map and the stop flag;
 * FindOrCreate, PlayerOf and Save rely on Answer already holding it.
 */
#include "tests/support/game/TestGameServer.h"

#include <cstdarg>
#include <cstdio>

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
#include "Models/GoogleSignInResponse.h"
#include "Models/PingResponse.h"
#include "Models/ProcessGameplayActionsRequest.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "Models/ReconnectRequest.h"
#include "Models/ReconnectResponse.h"
#include "Models/RecoverAccountResponse.h"
#include "Models/SelectAccountAfterAuthenticationResponse.h"
#include "Models/SetFirebaseTokenResponse.h"
#include "Models/SkipRestaurantItemUpgradeWithAdResponse.h"
#include "Models/UpgradeKitchenItemWithAdResponse.h"
#include "Models/WatchAdAfterWinLevelResponse.h"
#include "Models/WatchAdRequest.h"
#include "tests/support/game/FoodFestivalFixture.h"
#include "tests/support/game/HttpStub.h"

namespace M = Pelmora::Models;

namespace testsupport {

namespace {

constexpr const char* FestivalEnd = "2026,1,4,12,0,0";  // three days after the login's server time

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, so each char goes through
    // unsigned char first.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The returned pointer points into the message that `holder` owns, so `holder` must outlive every
// use of it. Callers have to check for null, which is the result when nothing could be
// deserialized.
template <class T> const T* Decode(const ReceivedFrame& frame, std::unique_ptr<M::Message>& holder) {
    holder = M::Message::Deserialize(frame.payload);
    return holder ? holder->As<T>() : nullptr;
}

// The menu's rewards and social corner.
void AddMenuRewards(M::PlayerData& data) {
    // Answer has already put the ad settings into SplitGroup by the time it calls this. A plain
    // emplace would replace the group and lose them, so an existing one is reused.
    auto& split = data.SplitGroup ? *data.SplitGroup : data.SplitGroup.emplace();
    auto& daily = split.DailyRewardConfig.emplace();
    daily.IsActive = true;
    daily.Rewards = TestGameServer::DailyRewards();
    // Replaces the -1 that Answer set. The index counts from zero: 2 selects the third entry of
    // DailyRewards, 200 coins. This function only fills the reply; Answer does the crediting.
    data.WonDailyRewardIndex = TestGameServer::WonDailyRewardIndex;
    data.WelcomeBackReward = M::WelcomeBackReward{TestGameServer::WelcomeBackReward.Coin, TestGameServer::WelcomeBackReward.Gem};
    auto& board = split.LeaderboardConfig.emplace();
    board.IsActive = true;
    // Listed by rank from first to third. The third entry has the same amounts as
    // LeaderboardReward, which the menu data pays for rank 3, so a change to one needs the other
    // changed too.
    board.DailyLeaderboardTopRanksRewards = std::vector<M::GeneralResources>{{500, 10}, {300, 5}, {100, 2}};
    auto& social = split.SocialMediaConfigs.emplace();
    social.Instagram = M::SocialMediaConfig{true, true, TestGameServer::FollowRewardGem};
    social.Telegram = M::SocialMediaConfig{true, true, TestGameServer::FollowRewardGem};
    // Twitter offers no gems, and the follow request in Answer accordingly credits nothing for it.
    social.Twitter = M::SocialMediaConfig{true, false, 0};
}

// Builds a fixed board of twelve rows in which only the tenth row's ID depends on the caller.
// YourRank and YourScore are written out by hand and have to agree with that row: i = 9 gives rank
// 10 and score 2400 - 130 * 9 = 1230.
M::GetLeaderboardsResponse MenuLeaderboard(int32_t playerID) {
    M::PlayersLeaderboard board;
    const char* names[] = {"سارا", "Reza", "مهسا", "Kian", "نگار", "Ali", "Dara", "پریا", "Omid", "Leyla", "Babak", "Shirin"};
    std::vector<M::LeaderboardPlayer> players;
    // The bound must equal the number of entries in `names`, which is indexed by i.
    for (int32_t i = 0; i < 12; ++i) {
        M::LeaderboardPlayer p;
        p.PlayerID = i == 9 ? playerID : 100000 + i;  // the player is tenth
        p.Username = names[i];
        // Cycles through avatars 1 to 8, so the ninth row (i = 8) starts again at 1.
        p.AvatarID = 1 + i % 8;
        p.Rank = i + 1;
        p.Score = 2400 - 130 * i;
        players.push_back(p);
    }
    board.Players = players;
    board.YourRank = "10";
    board.YourScore = "1230";
    M::GetLeaderboardsResponse r;
    r.DailyLeaderboard = board;
    return r;
}

// The packs the server offers.
std::vector<M::PlayerShopBundle> ShopPacks() {
    // `left` becomes the second field of PlayerShopBundle, and nullopt leaves it unset. The list
    // is built anew on each call, so nothing done to one result carries over to the next.
    auto pack = [](M::BundleType type, int coin, int gem, const char* sku, int real, int sale, const char* tagFa,
                   const char* tagEn, std::optional<int> left) {
        M::ShopBundle b;
        b.BundleType = type;
        b.Coin = coin;
        b.Gem = gem;
        b.SKU = sku;
        b.RealPrice = real;
        b.SalePrice = sale;
        b.Title = M::LocalizedText{"بسته‌ی ویژه", "Special pack"};
        b.Tag = M::LocalizedText{tagFa, tagEn};
        return M::PlayerShopBundle{b, left};
    };
    // The menu data and the purchase handler both read this list, so the amount credited is the
    // amount offered. Each SKU must stay unique even when case is ignored: the purchase loop
    // credits every entry that matches.
    return {pack(M::BundleType::CoinPack, 1000, 0, "coin_pack_1", 25000, 25000, "", "", std::nullopt),
            pack(M::BundleType::CoinPack, 5000, 0, "coin_pack_2", 99000, 99000, "پرفروش", "Popular", std::nullopt),
            pack(M::BundleType::GemPack, 0, 50, "gem_pack_1", 45000, 45000, "", "", std::nullopt),
            pack(M::BundleType::GemPack, 0, 300, "gem_pack_2", 199000, 199000, "بهترین", "Best value", std::nullopt),
            pack(M::BundleType::SpecialPack, 3000, 100, "special_pack_1", 250000, 149000, "تخفیف", "Sale", 1)};
}

} // namespace

const std::vector<M::GeneralResources>& TestGameServer::DailyRewards() {
    // A function-local static, so the returned reference stays valid between calls.
    // WonDailyRewardIndex has to stay within these seven entries, as Answer indexes them without a
    // bounds check.
    static const std::vector<M::GeneralResources> rewards{{100, 0}, {150, 0}, {200, 0}, {0, 5},
                                                          {300, 0}, {400, 2}, {0, 10}};
    return rewards;
}

// Members are initialized in the order the class declares them, and this list depends on it:
// _options must be filled before its folders are read, and _configs must exist before _rules keeps
// a reference to it. If _players throws because the data folder is in use, no transport has been
// created yet.
TestGameServer::TestGameServer(Options options)
    : _options(std::move(options)), _configs(_options.configsFolder), _rules(_configs), _players(_options.dataFolder) {
    // The picture server is started before the festival is built, because the festival's address
    // contains the port that server received.
    if (_options.festival) {
        _festivalPictures = std::make_unique<HttpStub>();
        FoodFestivalFixture::ServeImages(*_festivalPictures);
        _festival = FoodFestivalFixture::Festival("http://127.0.0.1:" + std::to_string(_festivalPictures->Port()),
                                                  FestivalEnd);
    }
    // Comes last because the script calls Answer through `this`, and Answer uses the
    // configuration, the players and the festival set up above.
    _transport = std::make_unique<ScriptedGameServer>(_options.port);
    _transport->SetDefaultScript(ServerScript().RespondToAll([this](const ReceivedFrame& f) { return Answer(f); }));
}

// The transport goes first, while the players, rules and mutex that its script reaches through
// Answer still exist.
TestGameServer::~TestGameServer() { _transport.reset(); }

std::string TestGameServer::FestivalPicturesUrl() const {
    return _festivalPictures ? _festivalPictures->Url("/festival/") : std::string();
}

// Returns a copy made under the lock, so the caller can inspect it while later frames change the
// player or make the vector reallocate.
std::optional<ServerPlayer> TestGameServer::Player(const std::string& deviceID) const {
    std::lock_guard guard(_lock);
    for (const auto& p : _players.Players()) {
        if (p.DeviceID == deviceID) return p;
    }
    return std::nullopt;
}

std::vector<ServerPlayer> TestGameServer::Players() const {
    std::lock_guard guard(_lock);
    return _players.Players();
}

void TestGameServer::Stop() {
    {
        std::lock_guard guard(_lock);  // after the frame being answered, if any
        _stopped = true;
    }
    // The lock is released by now. A frame waiting in Answer can therefore take it, see _stopped
    // and return an empty reply, rather than being blocked while the transport drains.
    _transport->StopListening();
    _transport->WaitUntilWritten(std::chrono::seconds(2));
}

// The reference points into the player vector and is valid only until another player is added. A
// newly added player is not saved here; the login and reconnect handlers call Save themselves.
ServerPlayer& TestGameServer::FindOrCreate(const std::string& deviceID) {
    for (auto& p : _players.Players()) {
        if (p.DeviceID == deviceID) return p;
    }
    _players.Players().push_back(_rules.NewPlayer(_players.NextPlayerID(), deviceID));
    Note("new player %d for the device %s\n", _players.Players().back().PlayerID, deviceID.c_str());
    return _players.Players().back();
}

// Looks up the connection's device first and then the player with that device. Null means that no
// login or reconnect has been recorded for the connection, and callers must handle it. Keeping the
// device ID in the map, not a pointer, means the entry survives a reallocation of the vector.
ServerPlayer* TestGameServer::PlayerOf(int connection) {
    auto device = _deviceOfConnection.find(connection);
    if (device == _deviceOfConnection.end()) return nullptr;
    for (auto& p : _players.Players()) {
        if (p.DeviceID == device->second) return &p;
    }
    return nullptr;
}

// Writes all players, not just the changed one. Handlers call it after changing a player and
// before returning the reply.
void TestGameServer::Save() { _players.Save(); }

void TestGameServer::Note(const char* format, ...) const {
    if (!_options.log) return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    // Flushed after each note so that the output shows up at once even when stdout is a pipe or a
    // file.
    std::fflush(stdout);
}

// Holds the lock for the whole request, so frames from different connections are answered one at a
// time and each sees the complete effect of the one before. The mutex is not recursive: code in
// here must not call the public Player, Players or Stop, which lock it again. An empty result
// means that no reply is sent.
std::vector<uint8_t> TestGameServer::Answer(const ReceivedFrame& request) {
    std::lock_guard guard(_lock);
    if (_stopped) return {};
    Note("frame on connection %d: id %d, key %d, %zu bytes\n", request.connection, request.id, request.Key(),
         request.payload.size());
    // Declared outside the switch so that the pointers Decode returns stay valid to the end of
    // whichever case uses them.
    std::unique_ptr<M::Message> message;
    switch (request.Key()) {
    case M::AuthenticateRequest::Key: {
        const auto* login = Decode<M::AuthenticateRequest>(request, message);
        // A login that cannot be decoded or names no device is still answered; all such logins are
        // looked up under the same default-constructed ID.
        const std::string device =
            login && login->ClientData && login->ClientData->DeviceID ? *login->ClientData->DeviceID : std::string();
        ServerPlayer& player = FindOrCreate(device);
        // Later frames find their player through this entry. A further login on the same
        // connection overwrites it.
        _deviceOfConnection[request.connection] = device;
        // The client keeps sending its migrated older save until a login reply arrives: the
        // player is what it converted.
        if (login && login->OldPelmoraPlayerData) _rules.AdoptMigratedSave(player, *login->OldPelmoraPlayerData);
        M::AuthenticateResponse r;
        r.ServerCurrentDateTimeString = ServerTime;
        r.GeneralConfigs = M::GeneralConfigs{};
        r.GeneralConfigs->AdNetworksInOrder = std::vector{M::AdNetwork::Admob, M::AdNetwork::Tapsell, M::AdNetwork::Adivery};
        M::PlayerData data;
        data.PlayerID = player.PlayerID;
        // Every ad placement open: the after-win bonus, the restaurant skip, the menu's ad now.
        data.CanWatchAdAfterWinLevel = true;
        data.CanSkipRestaurantItemUpgradeWithAd = true;
        data.SplitGroup.emplace().AdAfterWinLevelConfig.emplace().Rewards = AfterWinLevelAdReward;
        data.SplitGroup->InterstitialAdConfig = M::InterstitialAdConfig{true, true, 3, 2};
        auto& inMenu = data.InMenuNextRewardedAdDetails.emplace();
        // One hour before ServerTime, so the ad is already available when the client logs in.
        inMenu.AvailableAtDateTimeString = "2026,1,1,11,0,0";
        inMenu.Rewards = InMenuAdReward;
        // Stays -1 only when the rewards option is off; otherwise AddMenuRewards sets the won day
        // just below.
        data.WonDailyRewardIndex = -1;
        if (_options.rewards) {
            AddMenuRewards(data);
            const M::GeneralResources daily = DailyRewards()[WonDailyRewardIndex];
            if (login && login->HasOfflineData) {
                // The client first sends its offline actions and takes that batch's totals,
                // then credits these: they join the model once that batch is answered.
                player.OwedLoginRewards.Coin += WelcomeBackReward.Coin + daily.Coin;
                player.OwedLoginRewards.Gem += WelcomeBackReward.Gem + daily.Gem;
            } else {
                // With no offline actions to wait for, the rewards enter the model at once.
                _rules.Credit(player, PlayerRules::Grant::WelcomeBack, WelcomeBackReward);
                _rules.Credit(player, PlayerRules::Grant::DailyReward, daily);
            }
        }
        // Covers a new player, an adopted save and the login rewards in one write, before the
        // reply tells the client its player ID.
        Save();
        r.PlayerData = data;
        return r.Serialize();
    }
    case M::ReconnectRequest::Key: {
        const auto* reconnect = Decode<M::ReconnectRequest>(request, message);
        const std::string device = reconnect && reconnect->DeviceID ? *reconnect->DeviceID : std::string();
        bool known = false;
        // FindOrCreate does not report whether it added anyone, so this check comes first; it
        // limits the note and the save to devices that are new here. Unlike a login, a reconnect
        // grants no rewards and adopts no older save.
        for (const auto& p : _players.Players()) known = known || p.DeviceID == device;
        if (!known) {
            Note("a reconnect from the device %s, which this data folder does not know\n", device.c_str());
            FindOrCreate(device);
            Save();
        }
        _deviceOfConnection[request.connection] = device;
        return M::ReconnectResponse{}.Serialize();
    }
    case M::ProcessGameplayActionsRequest::Key: {
        ServerPlayer* player = PlayerOf(request.connection);
        if (!player) {
            Note("a batch on connection %d before any login or reconnect: not answered\n", request.connection);
            return {};
        }
        const auto* batch = Decode<M::ProcessGameplayActionsRequest>(request, message);
        // A batch that cannot be decoded or has no actions changes nothing through the rules but
        // still gets a reply with the current totals.
        if (batch && batch->Actions) {
            // Actions are applied in the order sent, each to the player as the previous one left
            // it. One without effect does not stop those after it.
            for (const auto& action : *batch->Actions) {
                if (!action) {
                    Note("an action of a kind this server does not know: accepted without effect\n");
                } else if (!_rules.Apply(*player, *action, _festival ? &*_festival : nullptr)) {
                    Note("the action %d has no rule: accepted without effect\n", action->UnionKey());
                }
            }
        }
        M::ProcessGameplayActionsResponse r;
        // The totals are copied before the owed rewards are credited, because the client adds
        // those itself on top of this reply. With 1000 coins after the batch and 450 owed, the
        // reply says 1000 and the model moves on to 1450, where the client also arrives. Crediting
        // first would make the client count the 450 twice.
        r.Coin = player->Coin;
        r.Gem = player->Gem;
        r.Level = player->Level;
        r.XP = player->XP;
        if (player->OwedLoginRewards.Coin != 0 || player->OwedLoginRewards.Gem != 0) {
            // The welcome-back and daily amounts were summed at login, so they are credited here
            // as a single grant. The reset on the next line keeps the following batch from paying
            // them again.
            _rules.Credit(*player, PlayerRules::Grant::WelcomeBack, player->OwedLoginRewards);
            player->OwedLoginRewards = M::GeneralResources{};
        }
        Save();
        return r.Serialize();
    }
    case M::WatchAdRequest::Key: {
        const auto* watched = Decode<M::WatchAdRequest>(request, message);
        ServerPlayer* player = PlayerOf(request.connection);
        // A request that cannot be decoded, or a connection without a player, gets a one-byte
        // reply. An empty vector would leave the client without any answer.
        if (!watched || !player) return {0xc0};
        switch (watched->AdPlacement) {
        case M::AdPlacement::InMenu: {
            // The in-menu ad pays what it offered; the next one comes a minute on.
            _rules.Credit(*player, PlayerRules::Grant::InMenuAd, InMenuAdReward);
            Save();
            M::GetInMenuAdRewardResponse r;
            auto& next = r.NextRewardedAdDetails.emplace();
            next.AvailableAtDateTimeString = "2026,1,1,12,1,0";
            next.Rewards = InMenuAdReward;
            return r.Serialize();
        }
        // This placement and the kitchen upgrade below only confirm the ad; neither changes the
        // player, so neither saves.
        case M::AdPlacement::SkipRestaurantItemUpgradeDuration: {
            M::SkipRestaurantItemUpgradeWithAdResponse r;
            r.CanSkipRestaurantItemUpgradeWithAd = true;
            return r.Serialize();
        }
        case M::AdPlacement::UpgradeKitchenItem: return M::UpgradeKitchenItemWithAdResponse{}.Serialize();
        case M::AdPlacement::AfterWinLevel: {
            _rules.Credit(*player, PlayerRules::Grant::AfterWinLevelAd, AfterWinLevelAdReward);
            Save();
            M::WatchAdAfterWinLevelResponse r;
            r.CanWatchAdAfterWinLevel = true;
            return r.Serialize();
        }
        default: return {0xc0};
        }
    }
    case M::FinalizePurchaseRequest::Key: {
        // Every purchase is confirmed and its pack credited.
        const auto* finalize = Decode<M::FinalizePurchaseRequest>(request, message);
        // The reply is OK whether or not this block runs, but only a known player is credited.
        // SKUs are compared without regard to case, so "COIN_PACK_1" still credits the 1000 coins
        // of "coin_pack_1".
        if (ServerPlayer* player = PlayerOf(request.connection); player && finalize) {
            for (const auto& entry : ShopPacks()) {
                if (Lower(entry.ShopBundle->SKU.value_or("")) == Lower(finalize->SKU.value_or(""))) {
                    _rules.Credit(*player, PlayerRules::Grant::Purchase,
                                  M::GeneralResources{entry.ShopBundle->Coin, entry.ShopBundle->Gem});
                }
            }
            Save();
        }
        M::FinalizePurchaseResponse r;
        r.Result = M::FinalizePurchaseResponseResult::OK;
        return r.Serialize();
    }
    case M::GetRewardCodeRewardRequest::Key: {
        const auto* asked = Decode<M::GetRewardCodeRewardRequest>(request, message);
        const std::string code = asked && asked->RewardCode ? *asked->RewardCode : "";
        M::GetRewardCodeRewardResponse r;
        r.Result = M::GetRewardCodeRewardResponseResult::NotExists;
        // Codes match exactly, including case, and an unlisted one keeps the NotExists set above.
        // No record of redeemed codes is kept: each "GIFT" request pays 100 coins and 5 gems
        // again, while "USED" is the way to get the used-before answer.
        if (code == "GIFT") {
            r.Result = M::GetRewardCodeRewardResponseResult::OK;
            r.RewardCoin = GiftCodeReward.Coin;
            r.RewardGem = GiftCodeReward.Gem;
            if (ServerPlayer* player = PlayerOf(request.connection)) {
                _rules.Credit(*player, PlayerRules::Grant::RewardCode, GiftCodeReward);
                Save();
            }
        } else if (code == "USED") {
            r.Result = M::GetRewardCodeRewardResponseResult::IsUsedBefore;
        } else if (code == "OLD") {
            r.Result = M::GetRewardCodeRewardResponseResult::IsExpired;
        }
        return r.Serialize();
    }
    case M::GetFollowSocialMediaRewardRequest::Key: {
        // The client credits the follow reward its buttons were set up with.
        const auto* follow = Decode<M::GetFollowSocialMediaRewardRequest>(request, message);
        ServerPlayer* player = PlayerOf(request.connection);
        // Requires the rewards option because only then does the login set up the follow buttons.
        // The reply is the same whether or not anything was credited.
        if (follow && player && _options.rewards && follow->SocialMedia != M::SocialMedia::Twitter) {
            _rules.Credit(*player, PlayerRules::Grant::FollowReward, M::GeneralResources{0, FollowRewardGem});
            Save();
        }
        return M::GetFollowSocialMediaRewardResponse{}.Serialize();
    }
    case M::GetFoodFestivalDataRequest::Key: {
        M::GetFoodFestivalDataResponse r;
        ServerPlayer* player = PlayerOf(request.connection);
        // Without a festival or a player the reply goes out with its default fields, and no
        // festival state is created.
        if (!_festival || !player) return r.Serialize();
        // Runs once per player, so a later request returns the inventory, dishes and high score as
        // the player's actions left them instead of starting over.
        if (!player->HasFestivalState) {
            PlayerRules::StartFestival(*player);
            Save();
        }
        r.IsEventActive = true;
        r.FoodFestival = _festival;
        r.RawMaterialsRemainingCount = player->FestivalInventory;
        r.MadeDishesIds = player->FestivalMadeDishes;
        r.HighscoreServedCustomers = player->FestivalHighscore;
        return r.Serialize();
    }
    case 2: {
        M::SelectAccountAfterAuthenticationResponse r;
        r.PlayerData = M::PlayerData{};
        return r.Serialize();
    }
    case 10: return M::PingResponse{}.Serialize();
    case 12: return M::SetFirebaseTokenResponse{}.Serialize();
    case 16: {
        M::GetPlayerMainMenuDataResponse r;
        // The shop packs go into every reply of this kind, even on a connection without a player;
        // the leaderboard reward below has further conditions.
        r.ShopBundles = ShopPacks();
        // With the menu's rewards: yesterday's third place, paid with a session's first menu
        // data; the client credits it without an action, so the model counts it here.
        const auto* ask = Decode<M::GetPlayerMainMenuDataRequest>(request, message);
        ServerPlayer* player = PlayerOf(request.connection);
        // The once-per-session limit rests on the flag the client sends, as the server keeps no
        // record of having paid.
        if (_options.rewards && ask && ask->IsFirstTimeSendingThisRequestInTheCurrentSession && player) {
            r.DailyLeaderboardReward = M::LeaderboardReward{3, LeaderboardReward};
            _rules.Credit(*player, PlayerRules::Grant::LeaderboardReward, LeaderboardReward);
            Save();
        }
        return r.Serialize();
    }
    case M::GetLeaderboardsRequest::Key: {
        ServerPlayer* player = PlayerOf(request.connection);
        // A connection without a player still gets the full board, with 0 as the ID in the tenth
        // row.
        return MenuLeaderboard(player ? player->PlayerID : 0).Serialize();
    }
    case M::ChangeUsernameRequest::Key: return M::ChangeUsernameResponse{}.Serialize();
    case M::ChangeAvatarRequest::Key: return M::ChangeAvatarResponse{}.Serialize();
    // The account link succeeds; a recovery finds no account for the address.
    case 25: return M::GoogleSignInResponse{}.Serialize();
    case 27: {
        M::RecoverAccountResponse r;
        r.Result = M::RecoverAccountResult::NoAccountWithThisEmailFound;
        return r.Serialize();
    }
    default: return {0xc0};
    }
}

} // namespace testsupport
