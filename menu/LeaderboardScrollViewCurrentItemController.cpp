#include "menu/LeaderboardScrollViewCurrentItemController.h"

using namespace engine;

void LeaderboardScrollViewCurrentItemController::ShowCopy(bool shown) {
    if (_currentItemCopy) {
        _currentItemCopy->SetActive(shown);
    }
}

void LeaderboardScrollViewCurrentItemController::Initialize() {
    ShowCopy(!_currentItemRectTransform || !IsFullyVisible());
}

bool LeaderboardScrollViewCurrentItemController::IsFullyVisible() const {
    if (!_currentItemRectTransform || !_scrollViewRectTransform) {
        return false;
    }
    // Only the bottom edge is tested, as the sticky row sits at the list's bottom (screen
    // rectangles start at their lower left corner).
    const Rect view = _scrollViewRectTransform->screenRect();
    const Rect item = _currentItemRectTransform->screenRect();
    return item.y >= view.y;
}

void LeaderboardScrollViewCurrentItemController::OnScrollValueChange(RectTransform* content) {
    if (!_currentItemRectTransform || !content) {
        return;
    }
    const float y = content->anchoredPosition.y;
    if (y > _lastValue + _scrollDetectionOffset && IsFullyVisible()) {
        ShowCopy(false);
    } else if (y < _lastValue - _scrollDetectionOffset && !IsFullyVisible()) {
        ShowCopy(true);
    }
    _lastValue = y;
}
