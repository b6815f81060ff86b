#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "gameplay/level/GameplayHeaderStar.h"

// One milestone's marker on the festival header's served-customers bar: the milestone's
// picture at its share of the run's goal, and a star that lights up (with a punch) once
// the milestone is reached.
class FoodFestivalGameplayHeaderMilestone : public engine::Component {
public:
    // Places the marker at `anchorMinMax` of the bar's width, over the bar's full height,
    // and shows the picture at `imageURL`.
    void Initialize(float anchorMinMax, const std::string& imageURL);
    void SetReachedState(bool isReached);

    bool IsReached() const;

    // Set by the scene builder.
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Image> _image;
    engine::Ref<GameplayHeaderStar> _onMilestoneReached;

private:
    void Start() override;
};
