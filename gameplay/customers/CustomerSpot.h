#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Signal.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "gameplay/customers/CustomerMoney.h"
#include "gameplay/customers/CustomerRelease.h"
#include "gameplay/customers/CustomerSkin.h"
#include "gameplay/customers/CustomerSkinMovementData.h"
#include "gameplay/customers/CustomerSpotOrdersManager.h"
#include "state/Configs/Customer.h"

// One place in the customer row: a customer walks in, orders, waits with running-down
// patience (shown by a mood, a bar and a seconds counter), walks away when served or out
// of patience, and leaves the money that the player taps to collect.
class CustomerSpot : public engine::Component {
public:
    // Both the wait between timer steps and the amount each step adds, so the two stay equal.
    static constexpr float PatienceStepSeconds = 0.1f;
    static constexpr float WalkInShortening = 0.7f;
    static constexpr int32_t ExtraMoneyThreshold = 20;

    // The same for every spot.
    static inline float CustomerStepDuration = 0;
    static inline float CustomerTipRatio = 0;
    static inline float OrderCompletionCustomerTimeIncrease = 0;
    static void InitializeStaticValues(float customerStepDuration, float customerTipRatio,
                                       float orderCompletionCustomerTimeIncrease);

    // The customer is done with this spot: raised once per customer, when the player took its
    // money, or as it leaves when it left none. Order 0: the customer row relays it to the
    // level loop and then asks for the spot's next entry.
    engine::Signal<const CustomerRelease&> onCustomerReleased;

    void InitializeNextCustomer(int32_t spotIndex, const Pelmora::Models::Customer& customer, CustomerSkin* customerSkin);
    void OnOrderServed(int32_t money, int32_t xp);
    void ReleaseCustomer();
    void OnLevelFinished();

    bool HasActiveCustomer() const { return _hasActiveCustomer; }
    bool IsCustomerAllOrdersServed() const;
    bool CanMoneyBeClaimed() const { return _canMoneyBeClaimed; }
    float elapsedSeconds() const { return _elapsedSeconds; }
    int32_t earnedMoney() const { return _earnedMoney; }
    int32_t earnedTip() const { return _earnedTip; }
    int32_t earnedXP() const { return _earnedXP; }
    int32_t servedOrdersCount() const { return _customerServedOrdersCount; }
    CustomerSkin* customerSkin() const { return _customerSkin.get(); }
    CustomerSpotOrdersManager* ordersManager() const { return _customerOrdersManager.get(); }
    CustomerMoney* customerMoney() const { return _customerMoney.get(); }
    // False during the walk-in, although HasActiveCustomer is already true then.
    bool IsWaitingForOrders() const { return _patience.IsRunning(); }

    // Set by the scene builder.
    CustomerSkinMovementData _customerSkinMovementData;
    engine::Ref<CustomerSpotOrdersManager> _customerOrdersManager;
    engine::Ref<CustomerMoney> _customerMoney;
    engine::Ref<engine::SpriteRenderer> _timerBarFillImage;
    engine::Ref<engine::Text> _remainedTimeText;

private:
    void Start() override;
    void OnArrived();
    engine::Routine StartTimer();
    void UpdateCustomerMoodAndTimerText();
    void SetTimerBar(float fill);
    // The patience bar and its figure show only while a customer waits at the spot.
    void ShowPatience(bool shown);
    void Claim();

    int32_t _spotIndex = 0;
    // Kept after the release, because Claim still compares the served count with its order list.
    std::optional<Pelmora::Models::Customer> _customer;
    engine::Ref<CustomerSkin> _customerSkin;
    int32_t _customerServedOrdersCount = 0;
    int32_t _earnedMoney = 0;
    int32_t _earnedTip = 0;
    int32_t _earnedXP = 0;
    // Patience used so far; it rises in timer steps and falls when an order is served.
    float _elapsedSeconds = 0;
    // True from a release with earnings until Claim or the next customer.
    bool _canMoneyBeClaimed = false;
    bool _hasActiveCustomer = false;
    // Handle of the running StartTimer, kept so that a release or a new arrival can stop it.
    engine::RoutineHandle _patience;
};
