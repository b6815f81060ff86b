#pragma once
#include "engine/WorldText.h"
#include "shell/TextLocalizer.h"

// The localizer of a plain world-space text: the renderer's right-to-left flag follows the language.
class LocalizeText3D : public TextLocalizer<engine::WorldText> {
};
