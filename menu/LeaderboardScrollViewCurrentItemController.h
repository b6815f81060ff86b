#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"

// Keeps the sticky copy of the player's own leaderboard row shown while the own row is not
// in the list, or lies (partly) below the visible part of the list.
class LeaderboardScrollViewCurrentItemController : public engine::Component {
public:
    void Initialize();
    // The own row in the list (none: the player is not listed).
    void SetCurrentItem(engine::RectTransform* item) { _currentItemRectTransform = item; }
    bool IsFullyVisible() const;
    // Bound to the list's scrolling (the content's position).
    void OnScrollValueChange(engine::RectTransform* content);
    bool IsCopyShown() const { return _currentItemCopy && _currentItemCopy->activeSelf(); }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _currentItemCopy;
    engine::Ref<engine::RectTransform> _scrollViewRectTransform;
    float _scrollDetectionOffset = 1;

private:
    void ShowCopy(bool shown);

    engine::Ref<engine::RectTransform> _currentItemRectTransform;
    float _lastValue = 0;
};
