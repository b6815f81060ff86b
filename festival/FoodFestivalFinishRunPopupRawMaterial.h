#pragma once
#include "Models/FoodFestivalRawMaterialCount.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "shell/LocalizeRtlText.h"

// One raw-material row of the run's results: its name, picture and amount.
class FoodFestivalFinishRunPopupRawMaterial : public engine::Component {
public:
    void Initialize(const Pelmora::Models::FoodFestivalRawMaterialCount& reward);

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _object;  // the row shown or hidden
    engine::Ref<LocalizeRtlText> _name;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _amountText;
};
