#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"

// The finger that shows a tutorial step's gesture: a tap at one point, or a drag from
// the first point to the second, looping.
class TutorialFingerAnimationController : public engine::Component {
public:
    static constexpr float PressedScale = 0.8f;

    void Initialize(const std::vector<engine::Vector3>& points);
    bool IsAnimating() const { return _activeSequence.IsActive(); }

    // Set by the scene builder.
    engine::Ref<engine::RectTransform> _handRectTransform;
    engine::Ref<engine::Image> _fingerTipImage;
    engine::Color _transparentColor{1, 1, 1, 0};

private:
    engine::Tween& FingerTipAlphaTo(float alpha, float duration);

    engine::TweenHandle _activeSequence;
};
