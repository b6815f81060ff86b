/*
 * Places a marker by its anchors and keeps the reached state solely in the star object's active
 * flag, which SetReachedState writes and IsReached reads back. Start switches the star off;
 * without a star the marker never reports itself as reached.
 */
#include "festival/FoodFestivalGameplayHeaderMilestone.h"

#include "engine/GameObject.h"
#include "shell/ProjectExtensions.h"

void FoodFestivalGameplayHeaderMilestone::Start() {
    SetReachedState(false);
}

void FoodFestivalGameplayHeaderMilestone::Initialize(float anchorMinMax, const std::string& imageURL) {
    if (_rectTransform) {
        // Equal x anchors pin the marker to a fraction of the parent's width, so it keeps its
        // share if the bar is resized.
        _rectTransform->anchorMin = {anchorMinMax, 0};
        _rectTransform->anchorMax = {anchorMinMax, 1};
        _rectTransform->anchoredPosition = {0, 0};
    }
    if (_image) {
        ProjectExtensions::SetSprite(_image.get(), imageURL);
    }
}

void FoodFestivalGameplayHeaderMilestone::SetReachedState(bool isReached) {
    if (_onMilestoneReached) {
        _onMilestoneReached->gameObject().SetActive(isReached);
    }
}

bool FoodFestivalGameplayHeaderMilestone::IsReached() const {
    return _onMilestoneReached && _onMilestoneReached->gameObject().activeSelf();
}
