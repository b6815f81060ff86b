#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "gameplay/customers/CustomerSkin.h"
#include "gameplay/customers/CustomerSpot.h"
#include "state/Configs/Customer.h"

// The customer row of a level: hands each spot its next entry of the customer list (a
// customer with a figure from the pool, or a pause), and relays what released customers
// paid.
class CustomerSpotsManager : public engine::Component {
public:
    // isServed, servedOrdersCount, moneyPosition, money, tip, xp
    using ReleaseAction = std::function<void(bool, int32_t, engine::Vector3, int32_t, int32_t, int32_t)>;
    using NextCustomerAction = std::function<void(int32_t)>;

    void Initialize(ReleaseAction onCustomerReleaseAction, NextCustomerAction toGetNextCustomerAction);
    void SetCustomerSpotsValues(float customerStepDuration, float customerTipRatio,
                                float orderCompletionCustomerTimeIncrease);
    void StartLevel();
    void SendNextCustomerBySpot(int32_t spotIndex, const Pelmora::Models::Customer& customer);
    void FinishLevel();
    bool IsExistsAnyActiveCustomer() const;

    const std::vector<engine::Ref<CustomerSpot>>& customerSpots() const { return _customerSpots; }
    const std::vector<engine::Ref<CustomerSkin>>& customerSkins() const { return _customerSkins; }
    int32_t nextSkinIndex() const { return _nextSkinIndex; }

    // Set by the scene builder.
    std::vector<engine::Ref<CustomerSpot>> _customerSpots;
    std::vector<engine::Ref<CustomerSkin>> _customerSkins;
    std::vector<engine::AudioClipRef> _customerIntroSounds;

private:
    void OnCustomerReleased(int32_t spotIndex, bool isServed, int32_t servedOrdersCount, engine::Vector3 moneyPosition,
                            int32_t money, int32_t tip, int32_t xp);
    engine::Routine Delay(int32_t spotIndex, float delay);
    void PlayIntroSound(const CustomerSkin& skin);
    void MoveToNextFreeSkin();
    // The figure of a customer walking in to or standing at one of the spots.
    bool IsSkinAtASpot(const CustomerSkin* skin) const;

    int32_t _nextSkinIndex = 0;
    ReleaseAction _onCustomerReleaseAction;
    NextCustomerAction _toGetNextCustomerAction;
};
