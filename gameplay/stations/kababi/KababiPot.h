#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/CookingAppliance.h"

// A pot on the stove (the ash pot): its animation and smoke follow its upgrade level, and a
// tap cooks a pot when it is empty. A pot the level does not have is hidden.
class KababiPot : public engine::Component {
public:
    static constexpr int32_t PotCookable = 0;

    virtual void OnPotClick();

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _pot;  // this object when empty
    std::string _itemName;
    engine::Ref<CookingAppliance> _cookingAppliance;
    engine::Ref<engine::Animator> _cookingAnimator;
    std::vector<std::shared_ptr<const engine::AnimatorController>> _animatorControllersPerLevel;
    std::vector<engine::Ref<engine::GameObject>> _smokesPerLevel;

protected:
    // The pot's capacity in the level's table; 0 when it is missing.
    int32_t Capacity() const;

private:
    void Start() override;
};
