#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Models/AdNetwork.h"
#include "Models/AdPlacement.h"
#include "Models/WatchAdRequest.h"
#include "Networking/ServerManager.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "shop/AdModelBase.h"

// Rewarded ads: the slots of every network for each placement, in the server's order; the
// preload, the show that falls back to the next network when one has no ad, and the report
// of a watched ad to the server, whose typed answer is what the feature grants from.
class RewardedAdManager : public engine::Component {
public:
    static constexpr const char* NoAdTitleKey = "dialog_popup_no_available_videoAd_title";
    static constexpr const char* NoAdDescriptionKey = "dialog_popup_no_available_videoAd_description";

    static inline RewardedAdManager* Instance = nullptr;

    // Preloads every slot of the placement, in list order.
    static void RequestRewardedAd(Pelmora::Models::AdPlacement placement);
    // Whether any slot of the placement has an ad ready.
    static bool IsAdReady(Pelmora::Models::AdPlacement placement);

    // Shows an ad of the placement. Watched to the end, it is reported to the server and the
    // server's answer (of the placement's type `Response`) goes to `onReward`, once; that
    // answer is the only ground for a reward. `onClose` (may be empty) runs when the ad
    // closes, and instead of a show when there is no connection. When no network has an ad,
    // the no-ad dialog shows and `onClose` does not run.
    template <class Response>
    static void ShowRewardedAd(Pelmora::Models::AdPlacement placement, std::function<void(const Response&)> onReward,
                               std::function<void()> onClose = nullptr) {
        Show(placement, [placement, onReward = std::move(onReward)](Pelmora::Models::AdNetwork network) {
            ReportWatched<Response>(network, placement, onReward);
        }, std::move(onClose));
    }

    static void ShowNoAdMessage();

    // The slots in the order they are tried (tests and the log read it).
    static const std::vector<std::shared_ptr<RewardedAdPlacement>>& Placements() { return _rewardedAdPlacements; }
    // Whether the list has been put in the server's order.
    static bool IsSorted() { return _isSorted; }
    // Back to a fresh process (tests).
    static void ResetStatics();

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    engine::Routine BuildAndSortRoutine();
    static void AddPlacements();
    static void SortPlacements();

    using Watched = std::function<void(Pelmora::Models::AdNetwork)>;
    static void Show(Pelmora::Models::AdPlacement placement, Watched onWatched, std::function<void()> onClose);
    static void TryFrom(size_t index, Pelmora::Models::AdPlacement placement, std::shared_ptr<Watched> onWatched,
                        std::shared_ptr<std::function<void()>> onClose);

    template <class Response>
    static void ReportWatched(Pelmora::Models::AdNetwork network, Pelmora::Models::AdPlacement placement,
                              const std::function<void(const Response&)>& onReward) {
        if (!ServerManager::Connection) {
            engine::Log::Error("RewardedAdManager: no connection to report the ad watched");
            return;
        }
        Pelmora::Models::WatchAdRequest request;
        request.AdNetwork = network;
        request.AdPlacement = placement;
        // A reply of another type never reaches `onReward`: the connection refuses it.
        ServerManager::Connection->Send<Pelmora::Models::WatchAdRequest, Response>(
            request, [onReward](const Response& reply) {
                if (onReward) onReward(reply);
            });
    }

    static inline std::vector<std::shared_ptr<RewardedAdPlacement>> _rewardedAdPlacements;
    static inline bool _isSorted = false;
};
