#pragma once
#include "engine/Math.h"
#include "engine/RectTransform.h"

class Extensions {
public:
    // The anchored position in `rectTransform`'s parent that puts it over `worldPosition`
    // as the main camera shows it.
    static engine::Vector2 ConvertPositionToLocalPointInRectangle(const engine::RectTransform& rectTransform,
                                                                  engine::Vector3 worldPosition);
};
