/*
 * Fills as many milestone rows as both lists allow, then passes `onComplete` on to the popup's
 * animation. Without a popup it calls `onComplete` itself, at once, because the caller's next step
 * hangs on that call.
 */
#include "festival/FoodFestivalGameplayStartPopup.h"

#include "engine/Tweens.h"

using namespace engine;
using Pelmora::Models::FoodFestivalMilestone;

void FoodFestivalGameplayStartPopup::Initialize(const std::vector<FoodFestivalMilestone>& milestones,
                                                std::function<void()> onComplete) {
    // A row without a milestone keeps what the scene gave it.
    for (size_t i = 0; i < _milestones.size() && i < milestones.size(); ++i) {
        if (_milestones[i]) {
            _milestones[i]->Initialize(milestones[i]);
        }
    }
    if (!_popup) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    _popup->EnableBobbingThenDisable(_panelRectTransform.get(), BobHeight, BobSeconds, std::move(onComplete));
}
