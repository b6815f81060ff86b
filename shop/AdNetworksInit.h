#pragma once
#include <array>
#include <vector>

#include "Models/AdNetwork.h"

// The ad networks' account values of this game: public identifiers of its slots, the same
// in every build (placeholders until the accounts exist).
struct AdSettings {
    static constexpr const char* TapsellPlusAppKey =
        "pelmoraplaceholderappkeypelmoraplaceholderappkeypelmoraplaceholderappk";
    static constexpr const char* AdiveryAppId = "00000000-0000-4000-8000-00000000a0d0";
    // Per placement, in the order InMenu, SkipRestaurantItemUpgradeDuration,
    // UpgradeKitchenItem, AfterWinLevel.
    static constexpr std::array<const char*, 4> AdiveryPlacementIds = {
        "00000000-0000-4000-8000-00000000a0d1", "00000000-0000-4000-8000-00000000a0d2",
        "00000000-0000-4000-8000-00000000a0d3", "00000000-0000-4000-8000-00000000a0d4"};
    static constexpr std::array<const char*, 4> TapsellZoneIds = {
        "000000000000000000000a01", "000000000000000000000a02", "000000000000000000000a03", "000000000000000000000a04"};
    static constexpr const char* AdmobRewardedAdUnitId = "ca-app-pub-0000000000000000/0000000001";
    static constexpr const char* AdmobInterstitialAdUnitId = "ca-app-pub-0000000000000000/0000000002";
};

// Starts the three ad networks and keeps the order the server gives them in.
class AdNetworksInit {
public:
    // The server's order from the latest login reply; a network not in it is not used.
    static inline std::vector<Pelmora::Models::AdNetwork> AdNetworksInOrder;

    // With every login reply: all three networks start, whatever the order says.
    static void Initialize(const std::vector<Pelmora::Models::AdNetwork>& adNetworksInOrder);

    // The position of `network` in the order, or -1 when it is not used.
    static int Position(Pelmora::Models::AdNetwork network);
};
