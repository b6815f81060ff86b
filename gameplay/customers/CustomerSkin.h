#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "gameplay/customers/CustomerMood.h"
#include "gameplay/customers/CustomerSkinType.h"

// One customer figure: walks along x at constant speed while bobbing, stands still at
// the end, and shows a mood face.
class CustomerSkin : public engine::Component {
public:
    // Walks the figure from startX to endX (local x) in durationSeconds, then calls
    // onComplete (when given) once it stands.
    void PlayAnimation(float startX, float endX, float durationSeconds, std::function<void()> onComplete);
    void SetMood(CustomerMood mood);
    void Disable();
    // Shown at some spot (standing or walking).
    bool IsActive() const;
    CustomerSkinType customerSkinType() const { return _customerSkinType; }

    static constexpr float BobDepth = -0.2f;
    static constexpr float BobSeconds = 0.4f;

    // Set by the scene builder.
    CustomerSkinType _customerSkinType = CustomerSkinType::ArtBoy;
    engine::Ref<engine::SortingGroup> _sortingGroup;
    engine::Ref<engine::SpriteRenderer> _moodSpriteRenderer;
    std::string _happyMoodSprite;
    std::string _normalMoodSprite;
    std::string _sadMoodSprite;
    std::string _angryMoodSprite;

private:
    void SetSortingLayer(const char* layer);
    // Ends the walk and the bob; a figure caught below its rest height sinks back up.
    void StopTweens();
};
