#pragma once
#include "engine/Component.h"

namespace engine {

// Keeps its object's box at `aspectRatio` (width / height), each frame after the updates:
//   WidthControlsHeight  the height follows the width;
//   HeightControlsWidth  the width follows the height;
//   FitInParent          the largest box of that ratio inside the parent's, centred;
//   EnvelopeParent       the smallest box of that ratio covering the parent's, centred;
//   None                 the box is left alone.
class AspectFit : public Component {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;

    // Sets the box now (LateUpdate does it every frame).
    void Apply();

private:
    void LateUpdate() override { Apply(); }
};

} // namespace engine
