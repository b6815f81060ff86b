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
    if (_popup) {
        _popup->EnablePopup();
    }
    Ref<FoodFestivalGameplayStartPopup> self(this);
    auto finished = [self, onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
        if (self && self->_popup) {
            self->_popup->DisablePopup();
        }
    };
    if (!_panelRectTransform) {
        finished();
        return;
    }
    RectTransform& panel = *_panelRectTransform;
    Tweens::AnchorPosY(panel, panel.anchoredPosition.y + BobHeight, BobSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(finished);
}
