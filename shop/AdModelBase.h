#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Models/AdNetwork.h"
#include "Models/AdPlacement.h"
#include "Models/EnumNames.h"

// One ad slot of one network: the network, where the game shows it, and the network's id
// of the slot.
class AdModelBase {
public:
    AdModelBase(Pelmora::Models::AdNetwork adNetwork, Pelmora::Models::AdPlacement adPlacement, std::string adPlacementID)
        : _adNetwork(adNetwork), _adPlacement(adPlacement), _adPlacementID(std::move(adPlacementID)) {}
    virtual ~AdModelBase() = default;

    Pelmora::Models::AdNetwork AdNetwork() const { return _adNetwork; }
    Pelmora::Models::AdPlacement AdPlacement() const { return _adPlacement; }
    const std::string& AdPlacementID() const { return _adPlacementID; }

protected:
    // Expires with the slot: the networks' callbacks check it before touching the slot.
    std::weak_ptr<int> Lifetime() const { return _lifetime; }
    // What every log line of the slot starts with: the placement's name.
    std::string LogPrefix() const { return Pelmora::Models::EnumName(_adPlacement); }

    Pelmora::Models::AdNetwork _adNetwork;
    Pelmora::Models::AdPlacement _adPlacement;
    std::string _adPlacementID;

private:
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

// A rewarded ad slot: preloads, tells whether an ad is ready, shows one.
class RewardedAdPlacement : public AdModelBase {
public:
    using AdModelBase::AdModelBase;
    virtual void RequestAd() = 0;
    // Exactly one of the three callbacks ends a show: reward is followed by close; error
    // means nothing was shown.
    virtual void ShowAd(std::function<void()> onReward, std::function<void()> onClose, std::function<void()> onError) = 0;
    virtual bool IsAdReady() = 0;
};

// An interstitial ad slot.
class InterstitialAdPlacement : public AdModelBase {
public:
    using AdModelBase::AdModelBase;
    virtual void RequestAd() = 0;
    virtual void ShowAd(std::function<void()> onOpen, std::function<void()> onClose, std::function<void()> onError) = 0;
};
