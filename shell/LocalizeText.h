#pragma once
#include "engine/Text.h"
#include "shell/TextLocalizer.h"

// The localizer of a plain UI text: the renderer's right-to-left flag follows the language.
class LocalizeText : public TextLocalizer<engine::Text> {
};
