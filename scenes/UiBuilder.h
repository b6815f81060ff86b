#pragma once
#include "engine/ScrollRect.h"
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

class LocalizeRtlText;
class Popup;

// Small builders for the scene builders' UI objects.
namespace UiBuilder {

// The UI kit's button face.
inline constexpr const char* ButtonSprite = "Button";

engine::RectTransform* Rect(engine::GameObject* go, engine::Vector2 size, engine::Vector2 position = {});
engine::RectTransform* Stretch(engine::GameObject* go);
engine::GameObject* MakeObject(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                               engine::Vector2 position = {});
// A masked view that scrolls by drags, and its content named `contentName`, anchored at the
// view's top and `contentHeight` tall (never shorter than the view).
struct ScrollView {
    engine::ScrollRect* scroll;
    engine::GameObject* content;
};
ScrollView MakeScrollView(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                          engine::Vector2 position, const std::string& contentName, float contentHeight);
engine::Image* MakeImage(const std::string& name, engine::GameObject* parent, const std::string& sprite,
                         engine::Vector2 size, engine::Vector2 position = {});
// A text with its localizer showing `key`.
LocalizeRtlText* MakeLocalizedText(const std::string& name, engine::GameObject* parent, const std::string& key,
                                   engine::Vector2 size, engine::Vector2 position = {}, float fontSize = 44);
// A button with a localized label; the click plays the scene's button sound, then `onClick`.
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, const std::string& labelKey,
                           engine::Vector2 size, std::function<void()> onClick, engine::Vector2 position = {});
// An icon on a button's face; it takes no taps of its own.
engine::Image* AddButtonIcon(engine::Button* button, const std::string& sprite, engine::Vector2 size,
                             engine::Vector2 position = {});

// A popup: an always-active holder carrying the Popup, its inactive root with a canvas of
// `order`, the dimming overlay and a panel of `panelSize` with a canvas group.
struct PopupParts {
    engine::GameObject* holder;
    engine::GameObject* root;
    engine::GameObject* panel;
    Popup* popup;
};
PopupParts MakePopup(const std::string& name, engine::GameObject* parent, int order, engine::Vector2 panelSize);

// Gives each object its mirror place in a right-to-left language (about its parent's
// vertical centre line): a row read from the right, its label first.
void MirrorForRightToLeft(std::initializer_list<engine::GameObject*> objects);
// Shows `rightToLeftSprite` in place of the image's own sprite in a right-to-left
// language: an arrow that points the way the row is read.
void SpriteForRightToLeft(engine::Image* image, const std::string& rightToLeftSprite);
// Fills a filled image from the reading side: from the right in a right-to-left language.
void FillFromReadingSide(engine::Image* image);

// A light text with the kit's dark outline, readable on any colour beneath it (a button's
// face, a bar, a picture). The localized form keeps the outline through language changes.
void LightOutlined(engine::Text* text);
void LightOutlined(LocalizeRtlText* text);

} // namespace UiBuilder
