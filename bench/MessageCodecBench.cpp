// Our record codec side by side with msgpack-cxx on the same bytes: a realistic login reply
// (AuthenticateResponse) and a batch of 200 gameplay actions (ProcessGameplayActionsRequest).
// msgpack-cxx packs mirror structs that produce exactly our bytes (checked at start) and
// unpacks those bytes and converts them into the mirrors.
// Goals: our decode at least twice as fast as msgpack-cxx's unpack-and-convert; our encode
// no slower than its packer.
#include <benchmark/benchmark.h>

#define MSGPACK_NO_BOOST
#include <msgpack.hpp>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Models/ApplyAchievementsAndTasksProgress.h"
#include "Models/AuthenticateResponse.h"
#include "Models/ClaimTask.h"
#include "Models/FinishLevel.h"
#include "Models/Message.h"
#include "Models/ProcessGameplayActionsRequest.h"
#include "Models/UpgradeFood.h"
#include "Models/UseRefillableFood.h"

using namespace Pelmora::Models;

namespace {

// ---- Sample data -------------------------------------------------------------------------

std::string Json(int i) {
    // The codecs see this as one opaque string, not as nested data. It is 136 bytes long for a
    // one-digit `i`, so string copying has a real share in the login's cost.
    return "{\"levelNumber\":" + std::to_string(i) +
           ",\"customers\":[{\"orders\":[\"Kabab\",\"Doogh\"],\"patience\":30.5},{\"orders\":[\"Joojeh\"]}],"
           "\"timeLimit\":120,\"stars\":[100,250,400]}";
}

// Builds the same reply on every call, with no clock or random input, so runs can be compared. The
// optional parts are filled so that both codecs have to walk deeply nested records instead of
// writing nil.
AuthenticateResponse MakeLogin() {
    AuthenticateResponse r;
    r.Result = AuthenticateResponseResult::OK;
    // emplace() returns a reference into `r`. It and the similar ones below stay valid because
    // none of these optionals is filled again or reset afterwards.
    auto& general = r.GeneralConfigs.emplace();
    general.AdNetworksInOrder = std::vector{AdNetwork::Tapsell, AdNetwork::Adivery, AdNetwork::Admob};
    general.PaymentInfo.emplace(
        PaymentInfo{"6a1c3f0e-5b2d-4c8e-9f7a-1d2e3f4a5b6c", "https://pay.example.com/StartPay/"});
    general.MerchantID = "6a1c3f0e-5b2d-4c8e-9f7a-1d2e3f4a5b6c";
    auto& player = r.PlayerData.emplace();
    player.PlayerID = 1048576;
    player.SplitGroupName = "GroupB";
    auto& split = player.SplitGroup.emplace();
    auto& social = split.SocialMediaConfigs.emplace();
    social.Instagram = SocialMediaConfig{true, true, 20};
    social.Telegram = SocialMediaConfig{true, false, 0};
    social.Twitter = SocialMediaConfig{false, false, 0};
    auto& daily = split.DailyRewardConfig.emplace();
    daily.IsActive = true;
    daily.Rewards.emplace();
    // The first value runs from 100 to 700; the second is 0 except at i = 2 and i = 5, where it is
    // 10 and 25. This mixes MessagePack integer sizes: 100 takes one byte, 200 two and 300 three.
    for (int i = 0; i < 7; ++i)
        daily.Rewards->push_back({100 * (i + 1), i % 3 == 2 ? 5 * i : 0});
    split.AdAfterWinLevelConfig.emplace().Rewards = GeneralResources{150, 0};
    split.InterstitialAdConfig.emplace(InterstitialAdConfig{true, true, 6, 3});
    auto& board = split.LeaderboardConfig.emplace();
    board.IsActive = true;
    board.DailyLeaderboardTopRanksRewards.emplace();
    // The pairs fall from {1000, 50} at i = 0 to {280, 14} at i = 9.
    for (int i = 0; i < 10; ++i)
        board.DailyLeaderboardTopRanksRewards->push_back({1000 - 80 * i, 50 - 4 * i});
    player.IsBoughtAnyPack = false;
    auto& ad = player.InMenuNextRewardedAdDetails.emplace();
    ad.AvailableAtDateTimeString = "2026,12,27,14,30,0";
    ad.Rewards = GeneralResources{0, 3};
    player.CanSkipRestaurantItemUpgradeWithAd = true;
    player.CanWatchAdAfterWinLevel = true;
    player.WonDailyRewardIndex = 3;
    player.WelcomeBackReward = WelcomeBackReward{500, 10};
    player.GameplayConfigsVersion = "1.4.12";
    player.ChangedGameplayConfigs.emplace();
    // Six level files, Kababi_1 to Kababi_6; each doubled backslash is a single one in the path.
    for (int i = 0; i < 6; ++i) {
        player.ChangedGameplayConfigs->push_back(
            {"Kababi\\Levels\\Kababi_" + std::to_string(i + 1), std::optional<std::string>(Json(i + 1))});
    }
    r.ServerCurrentDateTimeString = "2026,12,27,12,0,0";
    r.IsNewerVersionAvailable = true;
    r.UpdateButtonURL = "https://cafebazaar.ir/app/com.example.pelmora";
    auto& texts = r.VersionCheckMessages.emplace();
    // Farsi letters take two bytes each in UTF-8, and a MessagePack string header counts bytes,
    // not characters.
    texts.ForceUpdateMessage = LocalizedText{"برای ادامه بازی، لطفا نسخه جدید را نصب کنید.",
                                             "Please install the new version to keep playing."};
    texts.RecommendedUpdateMessage =
        LocalizedText{"نسخه جدید بازی با رستوران‌های تازه آماده است!",
                      "A new version with new restaurants is out!"};
    r.RepetitiveAccountLevel = 0;
    return r;
}

// Makes 40 actions of each of five kinds, interleaved by i % 5, so neighbouring entries differ in
// type and a decoder has to choose the type anew for each one.
ProcessGameplayActionsRequest MakeBatch() {
    ProcessGameplayActionsRequest request;
    auto& actions = request.Actions.emplace();
    for (int i = 0; i < 200; ++i) {
        std::unique_ptr<GameplayActionBase> action;
        switch (i % 5) {
        case 0: {
            auto a = std::make_unique<FinishLevel>();
            a->Stage = Stage::Kababi;
            // This case sees i = 0, 5, ..., 195, which gives levels 1 to 40.
            a->LevelNumber = i / 5 + 1;
            a->GainedStars = 3;
            a->GainedMoney = 420 + i;
            a->GainedTip = 35;
            a->GainedXP = 60;
            a->ExtraRewards = GeneralResources{100, 0};
            action = std::move(a);
            break;
        }
        case 1: {
            auto a = std::make_unique<UseRefillableFood>();
            a->Stage = Stage::Kababi;
            action = std::move(a);
            break;
        }
        case 2: {
            auto a = std::make_unique<UpgradeFood>();
            a->Stage = Stage::Pastry;
            a->FoodName = "ChocolateCake";
            action = std::move(a);
            break;
        }
        case 3: {
            auto a = std::make_unique<ClaimTask>();
            a->Stage = Stage::Tarvashi;
            // Takes the values 3, 8, ..., 198, so the later ones no longer fit MessagePack's
            // one-byte integers, which end at 127.
            a->TaskID = i;
            action = std::move(a);
            break;
        }
        default: {
            auto a = std::make_unique<ApplyAchievementsAndTasksProgress>();
            a->AchievementsProgress = std::vector<AchievementProgress>{{1, 3}, {4, 1}, {12, 250}};
            a->TasksProgress = std::vector<TaskProgress>{{Stage::Kababi, 2, 1}, {Stage::Kababi, 7, 40}};
            action = std::move(a);
            break;
        }
        }
        // Set through the base class once the kind is built, so no case can forget it. It has to
        // come before the move in the next step, which leaves `action` null.
        action->GameplayConfigsVersion = "1.4.12";
        actions.push_back(std::move(action));
    }
    return request;
}

// ---- msgpack-cxx mirrors (enumerations as their int32 values) ------------------------------

using Text = std::optional<std::string>;
// In this and the following mirrors, MSGPACK_DEFINE_MAP writes the member names as map keys in the
// order listed. Renaming, reordering or leaving out a member therefore changes the bytes, and the
// check in Samples stops the program.
struct MGeneralResources {
    int32_t Coin{}, Gem{};
    MSGPACK_DEFINE_MAP(Coin, Gem);
};
struct MPaymentInfo {
    // An empty optional is packed as nil and nil converts back to an empty optional, so a missing
    // text stays distinct from a text of length zero.
    Text MerchantID, Url;
    MSGPACK_DEFINE_MAP(MerchantID, Url);
};
struct MGeneralConfigs {
    std::optional<std::vector<int32_t>> AdNetworksInOrder;
    std::optional<MPaymentInfo> PaymentInfo;
    Text MerchantID;
    MSGPACK_DEFINE_MAP(AdNetworksInOrder, PaymentInfo, MerchantID);
};
struct MSocialMediaConfig {
    bool IsActive{}, IsRewardForFollowingActive{};
    int32_t FollowRewardGem{};
    MSGPACK_DEFINE_MAP(IsActive, IsRewardForFollowingActive, FollowRewardGem);
};
struct MSocialMediaConfigs {
    std::optional<MSocialMediaConfig> Instagram, Telegram, Twitter;
    MSGPACK_DEFINE_MAP(Instagram, Telegram, Twitter);
};
struct MDailyRewardConfig {
    bool IsActive{};
    // The optional around the vector keeps nil apart from an array with no elements.
    std::optional<std::vector<MGeneralResources>> Rewards;
    MSGPACK_DEFINE_MAP(IsActive, Rewards);
};
struct MAdAfterWinLevelConfig {
    std::optional<MGeneralResources> Rewards;
    MSGPACK_DEFINE_MAP(Rewards);
};
struct MInterstitialAdConfig {
    bool IsActive{}, IsOnlyForNonBuyers{};
    int32_t MaxAdCountPerDay{}, RequiredLevelsToShowAd{};
    MSGPACK_DEFINE_MAP(IsActive, IsOnlyForNonBuyers, MaxAdCountPerDay, RequiredLevelsToShowAd);
};
struct MLeaderboardConfig {
    bool IsActive{};
    std::optional<std::vector<MGeneralResources>> DailyLeaderboardTopRanksRewards;
    MSGPACK_DEFINE_MAP(IsActive, DailyLeaderboardTopRanksRewards);
};
struct MSplitGroup {
    std::optional<MSocialMediaConfigs> SocialMediaConfigs;
    std::optional<MDailyRewardConfig> DailyRewardConfig;
    std::optional<MAdAfterWinLevelConfig> AdAfterWinLevelConfig;
    std::optional<MInterstitialAdConfig> InterstitialAdConfig;
    std::optional<MLeaderboardConfig> LeaderboardConfig;
    MSGPACK_DEFINE_MAP(SocialMediaConfigs, DailyRewardConfig, AdAfterWinLevelConfig, InterstitialAdConfig,
                       LeaderboardConfig);
};
struct MNextRewardedAdDetails {
    Text AvailableAtDateTimeString;
    std::optional<MGeneralResources> Rewards;
    MSGPACK_DEFINE_MAP(AvailableAtDateTimeString, Rewards);
};
struct MChangedGameplayConfig {
    Text FilePath, FileDataJson;
    MSGPACK_DEFINE_MAP(FilePath, FileDataJson);
};
struct MPlayerData {
    int32_t PlayerID{};
    Text SplitGroupName;
    std::optional<MSplitGroup> SplitGroup;
    bool IsBoughtAnyPack{};
    std::optional<MNextRewardedAdDetails> InMenuNextRewardedAdDetails;
    bool CanSkipRestaurantItemUpgradeWithAd{}, CanWatchAdAfterWinLevel{};
    int32_t WonDailyRewardIndex{};
    // Our side has a separate WelcomeBackReward type. The shared mirror fits as long as that type
    // is written as a map of Coin and Gem in this order.
    std::optional<MGeneralResources> WelcomeBackReward;
    Text GameplayConfigsVersion;
    std::optional<std::vector<MChangedGameplayConfig>> ChangedGameplayConfigs;
    MSGPACK_DEFINE_MAP(PlayerID, SplitGroupName, SplitGroup, IsBoughtAnyPack, InMenuNextRewardedAdDetails,
                       CanSkipRestaurantItemUpgradeWithAd, CanWatchAdAfterWinLevel, WonDailyRewardIndex,
                       WelcomeBackReward, GameplayConfigsVersion, ChangedGameplayConfigs);
};
struct MLocalizedText {
    Text Farsi, English;
    MSGPACK_DEFINE_MAP(Farsi, English);
};
struct MVersionCheckMessages {
    std::optional<MLocalizedText> ForceUpdateMessage, RecommendedUpdateMessage;
    MSGPACK_DEFINE_MAP(ForceUpdateMessage, RecommendedUpdateMessage);
};
struct MAuthenticateResponse {
    int32_t Result{};
    std::optional<MGeneralConfigs> GeneralConfigs;
    std::optional<MPlayerData> PlayerData;
    Text ServerCurrentDateTimeString;
    bool IsNewerVersionAvailable{};
    Text UpdateButtonURL;
    std::optional<MVersionCheckMessages> VersionCheckMessages;
    int32_t RepetitiveAccountLevel{};
    // MakeLogin leaves this field at its default, but it still has to be listed, because the bytes
    // must hold the same keys on both sides.
    int32_t RequestValidityState{};
    MSGPACK_DEFINE_MAP(Result, GeneralConfigs, PlayerData, ServerCurrentDateTimeString,
                       IsNewerVersionAvailable, UpdateButtonURL, VersionCheckMessages, RepetitiveAccountLevel,
                       RequestValidityState);
};

// The mirrors of the action kinds start here. In each of them GameplayConfigsVersion comes after
// the kind's own fields, and that position is part of the bytes compared in Samples.
struct MFinishLevel {
    int32_t Stage{}, LevelNumber{}, GainedStars{}, GainedMoney{}, GainedTip{}, GainedXP{};
    std::optional<MGeneralResources> ExtraRewards;
    Text GameplayConfigsVersion;
    MSGPACK_DEFINE_MAP(Stage, LevelNumber, GainedStars, GainedMoney, GainedTip, GainedXP, ExtraRewards,
                       GameplayConfigsVersion);
};
struct MUseRefillableFood {
    int32_t Stage{};
    Text GameplayConfigsVersion;
    MSGPACK_DEFINE_MAP(Stage, GameplayConfigsVersion);
};
struct MUpgradeFood {
    int32_t Stage{};
    Text FoodName, GameplayConfigsVersion;
    MSGPACK_DEFINE_MAP(Stage, FoodName, GameplayConfigsVersion);
};
struct MClaimTask {
    int32_t Stage{}, TaskID{};
    Text GameplayConfigsVersion;
    MSGPACK_DEFINE_MAP(Stage, TaskID, GameplayConfigsVersion);
};
struct MAchievementProgress {
    int32_t AchievementID{}, ProgressChange{};
    MSGPACK_DEFINE_MAP(AchievementID, ProgressChange);
};
struct MTaskProgress {
    int32_t Stage{}, TaskID{}, ProgressChange{};
    MSGPACK_DEFINE_MAP(Stage, TaskID, ProgressChange);
};
struct MApplyProgress {
    std::optional<std::vector<MAchievementProgress>> AchievementsProgress;
    std::optional<std::vector<MTaskProgress>> TasksProgress;
    Text GameplayConfigsVersion;
    MSGPACK_DEFINE_MAP(AchievementsProgress, TasksProgress, GameplayConfigsVersion);
};
using MActionBody = std::variant<MUseRefillableFood, MUpgradeFood, MFinishLevel, MApplyProgress, MClaimTask>;
// `key` and the alternative held in `body` must agree. Packing writes the key as it stands without
// comparing it with the body; converting sets both together.
struct MAction {
    int32_t key{};
    MActionBody body;
};
struct MBatch {
    std::optional<std::vector<MAction>> Actions;
    MSGPACK_DEFINE_MAP(Actions);
};

// A union entry: [key as int32, body].
template <class Body> struct MEntry {
    // Stored when the bytes are converted and written back unchanged, so the mirror can reproduce
    // the entry without knowing which key belongs to Body.
    int32_t key{};
    Body body;
};

} // namespace

namespace msgpack {
// msgpack-cxx finds codecs for user types as specialisations of its adaptor templates, so these
// have to stand in its own versioned namespace and be declared before Convert and Pack use them.
MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS) {
    namespace adaptor {
    template <> struct pack<MAction> {
        template <class Stream> packer<Stream>& operator()(packer<Stream>& o, const MAction& v) const {
            o.pack_array(2);
            // Writes the full five-byte form whatever the value: key 6 becomes d2 00 00 00 06. The
            // ordinary int32 packer would shorten it to the single byte 06, and the bytes would no
            // longer match ours.
            o.pack_fix_int32(v.key);
            // Only the active alternative's map is written. Nothing in it names the type, so the
            // key before it is all a reader has to go by.
            std::visit([&](const auto& body) { o.pack(body); }, v.body);
            return o;
        }
    };
    template <> struct convert<MAction> {
        const msgpack::object& operator()(const msgpack::object& o, MAction& v) const {
            // Checked before the two elements are indexed, so a shorter array or another type
            // throws instead of being read out of bounds.
            if (o.type != msgpack::type::ARRAY || o.via.array.size != 2)
                throw msgpack::type_error();
            v.key = o.via.array.ptr[0].as<int32_t>();
            const auto& body = o.via.array.ptr[1];
            // The key alone picks the mirror: 7 reads the body as MFinishLevel, for example. The
            // cases cover the five kinds that MakeBatch creates; another kind in the batch needs a
            // mirror, a variant alternative and a case here, or converting throws.
            switch (v.key) {
            case 3:
                v.body = body.as<MUpgradeFood>();
                break;
            case 6:
                v.body = body.as<MUseRefillableFood>();
                break;
            case 7:
                v.body = body.as<MFinishLevel>();
                break;
            case 8:
                v.body = body.as<MApplyProgress>();
                break;
            case 10:
                v.body = body.as<MClaimTask>();
                break;
            default:
                throw msgpack::type_error();
            }
            return o;
        }
    };
    // One partial specialisation serves both top-level messages. It writes the same frame as an
    // action does: an array of two with the key in its five-byte form.
    template <class Body> struct pack<MEntry<Body>> {
        template <class Stream> packer<Stream>& operator()(packer<Stream>& o, const MEntry<Body>& v) const {
            o.pack_array(2);
            o.pack_fix_int32(v.key);
            o.pack(v.body);
            return o;
        }
    };
    template <class Body> struct convert<MEntry<Body>> {
        const msgpack::object& operator()(const msgpack::object& o, MEntry<Body>& v) const {
            if (o.type != msgpack::type::ARRAY || o.via.array.size != 2)
                throw msgpack::type_error();
            // The key is not compared with Body, so the caller has to name the mirror that suits
            // the bytes.
            v.key = o.via.array.ptr[0].as<int32_t>();
            o.via.array.ptr[1].convert(v.body);
            return o;
        }
    };
    } // namespace adaptor
}
} // namespace msgpack

namespace {

// The handle owns the memory zone that the unpacked object tree lives in. The mirrors hold their
// own strings and vectors, so the result stays valid after the handle is gone. Malformed or
// truncated bytes throw.
template <class Mirror> Mirror Convert(const std::vector<uint8_t>& bytes) {
    msgpack::object_handle handle =
        msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return handle.get().as<Mirror>();
}

// Copies the buffer into a vector so that it can be compared with our bytes. The timed packers
// write to an sbuffer directly and do not pay for this copy.
template <class Mirror> std::vector<uint8_t> Pack(const Mirror& mirror) {
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, mirror);
    return {buffer.data(), buffer.data() + buffer.size()};
}

// Members are initialised in the order declared, and each step needs the one before: the record,
// then its bytes, then the mirror converted from those bytes. Reordering them would read members
// that are not built yet.
struct Samples {
    AuthenticateResponse login = MakeLogin();
    std::vector<uint8_t> loginBytes = login.Serialize();
    // Filled from our own bytes instead of by hand, so both sides hold the same values without a
    // second copy of the sample data.
    MEntry<MAuthenticateResponse> loginMirror = Convert<MEntry<MAuthenticateResponse>>(loginBytes);
    ProcessGameplayActionsRequest batch = MakeBatch();
    std::vector<uint8_t> batchBytes = batch.Serialize();
    MEntry<MBatch> batchMirror = Convert<MEntry<MBatch>>(batchBytes);

    // Repacking also exposes an incomplete mirror: converting skips a key that the mirror does not
    // list, and the repacked bytes then come out without it.
    Samples() {
        // Both libraries must handle exactly the same bytes.
        if (Pack(loginMirror) != loginBytes || Pack(batchMirror) != batchBytes) {
            std::fprintf(stderr, "msgpack-cxx packs other bytes than ours; the comparison would be unfair\n");
            std::abort();
        }
    }
};

// Built on the first call and shared by all the benchmarks afterwards. They call it before their
// timed loop, so neither building the samples nor checking them is measured.
const Samples& Data() {
    static const Samples samples;
    return samples;
}

// Every pass produces a new byte buffer and destroys it, so allocation is part of the measured
// time.
void Ours_Encode_AuthenticateResponse(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        auto bytes = Message::Serialize(&data.login);
        // Makes the result count as used, so the optimiser cannot drop the encoding.
        benchmark::DoNotOptimize(bytes.data());
    }
    // The four login benchmarks all count the size of loginBytes per pass, so their bytes per
    // second compare directly as well as their times.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.loginBytes.size()));
}
void Msgpack_Pack_AuthenticateResponse(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        // Made anew in each pass, so that growing the buffer is timed here too; reusing it would
        // favour this side.
        msgpack::sbuffer buffer;
        msgpack::pack(buffer, data.loginMirror);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.loginBytes.size()));
}
// The decoded message is destroyed at the end of each pass, so the time covers building it and
// freeing it.
void Ours_Decode_AuthenticateResponse(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        auto message = Message::Deserialize(data.loginBytes);
        benchmark::DoNotOptimize(message.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.loginBytes.size()));
}
// Times the whole way to usable fields: the object tree, the conversion into the mirror and the
// release of both. Unpacking alone would leave out work that our decoder's result already
// includes.
void Msgpack_UnpackConvert_AuthenticateResponse(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        auto mirror = Convert<MEntry<MAuthenticateResponse>>(data.loginBytes);
        benchmark::DoNotOptimize(&mirror);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.loginBytes.size()));
}
// Compared with the login, this has many small records and few long strings, so the cost per field
// and per action weighs more.
void Ours_Encode_ProcessGameplayActions200(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        auto bytes = Message::Serialize(&data.batch);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.batchBytes.size()));
}
void Msgpack_Pack_ProcessGameplayActions200(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        // As in the login packer, a new buffer for each pass keeps its growth inside the
        // measurement.
        msgpack::sbuffer buffer;
        msgpack::pack(buffer, data.batchMirror);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.batchBytes.size()));
}
// Each pass creates and frees the request together with its 200 actions.
void Ours_Decode_ProcessGameplayActions200(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        auto message = Message::Deserialize(data.batchBytes);
        benchmark::DoNotOptimize(message.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.batchBytes.size()));
}
// The mirrors keep action bodies inside a variant in one vector, whereas our request holds each
// action through its own pointer, so the two sides allocate differently.
void Msgpack_UnpackConvert_ProcessGameplayActions200(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        auto mirror = Convert<MEntry<MBatch>>(data.batchBytes);
        benchmark::DoNotOptimize(&mirror);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.batchBytes.size()));
}

// Each of our benchmarks is registered just before its msgpack-cxx counterpart, which puts the two
// times to compare on neighbouring rows. Registering does not build the samples; the first
// benchmark that runs does.
BENCHMARK(Ours_Encode_AuthenticateResponse);
BENCHMARK(Msgpack_Pack_AuthenticateResponse);
BENCHMARK(Ours_Decode_AuthenticateResponse);
BENCHMARK(Msgpack_UnpackConvert_AuthenticateResponse);
BENCHMARK(Ours_Encode_ProcessGameplayActions200);
BENCHMARK(Msgpack_Pack_ProcessGameplayActions200);
BENCHMARK(Ours_Decode_ProcessGameplayActions200);
BENCHMARK(Msgpack_UnpackConvert_ProcessGameplayActions200);

} // namespace
