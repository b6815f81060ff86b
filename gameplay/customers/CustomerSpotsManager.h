#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Signal.h"
#include "gameplay/customers/CustomerSkin.h"
#include "gameplay/customers/CustomerSpot.h"
#include "state/Configs/Customer.h"

// The customer row of a level: hands each spot its next entry of the customer list (a
// customer with a figure from the pool, or a pause), and relays what released customers
// paid to the level loop.
class CustomerSpotsManager : public engine::Component {
public:
    using NextCustomerAction = std::function<void(int32_t)>;

    // Hides and shuffles the figures and listens to every spot; `toGetNextCustomerAction`
    // asks the loop for a spot's next entry.
    void Initialize(NextCustomerAction toGetNextCustomerAction);
    void SetCustomerSpotsValues(float customerStepDuration, float customerTipRatio,
                                float orderCompletionCustomerTimeIncrease);
    void StartLevel();
    void SendNextCustomerBySpot(int32_t spotIndex, const Pelmora::Models::Customer& customer);
    // Every spot ends the level, in spot order, as one store step.
    void FinishLevel();
    bool IsExistsAnyActiveCustomer() const;

    // A spot's customer is done (its value as the spot raised it), before the spot asks for
    // its next entry. Order 0: the level loop adds it to the result.
    engine::Signal<const CustomerRelease&> onCustomerReleased;

    const std::vector<engine::Ref<CustomerSpot>>& customerSpots() const { return _customerSpots; }
    const std::vector<engine::Ref<CustomerSkin>>& customerSkins() const { return _customerSkins; }
    int32_t nextSkinIndex() const { return _nextSkinIndex; }

    // Set by the scene builder.
    std::vector<engine::Ref<CustomerSpot>> _customerSpots;
    std::vector<engine::Ref<CustomerSkin>> _customerSkins;
    std::vector<engine::AudioClipRef> _customerIntroSounds;

private:
    void OnCustomerReleased(const CustomerRelease& release);
    engine::Routine Delay(int32_t spotIndex, float delay);
    void PlayIntroSound(const CustomerSkin& skin);
    void MoveToNextFreeSkin();
    // The figure of a customer walking in to or standing at one of the spots.
    bool IsSkinAtASpot(const CustomerSkin* skin) const;

    int32_t _nextSkinIndex = 0;
    NextCustomerAction _toGetNextCustomerAction;
    std::vector<engine::Signal<const CustomerRelease&>::Connection> _spotConnections;
};
