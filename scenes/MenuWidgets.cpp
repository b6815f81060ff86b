/*
 * Builds small UI pieces out of UiBuilder objects and hands back the component or object that a
 * caller goes on to fill. MakeNumber is the base piece: reward groups, badges and stat rows take
 * their number texts from it. Numbers, icons, arrows and the badge picture turn off raycasts, so a
 * tap on them reaches the control they lie on. Where a piece comes with its own script, that
 * script's fields are wired here before the pointer is returned.
 */
#include "scenes/MenuWidgets.h"

#include <algorithm>

#include "menu/KitchenItemStat.h"
#include "shell/LocalizeRtlText.h"
#include "menu/UnclaimedItemsNotification.h"

#include "engine/Image.h"
#include "scenes/UiBuilder.h"

using namespace engine;

namespace menuwidgets {

Text* MakeNumber(const std::string& name, GameObject* parent, Vector2 size, Vector2 position, float fontSize) {
    auto* go = UiBuilder::MakeObject(name, parent, size, position);
    auto* text = go->AddComponent<Text>();
    text->fontSize = fontSize;
    text->raycastTarget = false;
    return text;
}

void Paint(Button* button, const std::string& sprite) {
    // A button whose object carries no Image is left as it is.
    if (auto* image = button->gameObject().GetComponent<Image>()) {
        image->sprite = sprite;
        // White leaves the sprite's own colours unchanged; a tint left from before would be
        // multiplied into the new picture.
        image->color = Color::White();
    }
}

} // namespace menuwidgets

namespace menuwidgets {

ListPopup MakeListPopup(const std::string& name, GameObject* parent, int order, const std::string& titleKey, size_t rows) {
    ListPopup list{UiBuilder::MakePopup(name, parent, order, {960, 1500}), nullptr};
    UiBuilder::MakeLocalizedText("Title", list.parts.panel, titleKey, {900, 100}, {0, 650}, 60);
    const Vector2 viewSize{920, 1180};
    // Content height is one row plus one gap per entry, and one more gap so that both ends have a
    // margin. Five rows give 5 * (230 + 16) + 16 = 1246, taller than the 1180 view, so the list
    // scrolls; four give 1000 and fit. The height is fixed here from `rows`, so adding more rows
    // later than announced would overrun it.
    auto [scroll, content] = UiBuilder::MakeScrollView(
        "ListView", list.parts.panel, viewSize, {0, -20}, "Rows",
        static_cast<float>(rows) * (ProgressRowSize.y + ProgressRowSpacing) + ProgressRowSpacing);
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = ProgressRowSpacing;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::UpperCenter;
    layout->padding.top = static_cast<int>(ProgressRowSpacing);
    list.content = content;
    // The click handler outlives this call, so it holds a Ref and tests it rather than keeping a
    // raw pointer to the popup.
    Ref<Popup> popup(list.parts.popup);
    auto* back = UiBuilder::MakeButton("Back", list.parts.panel, "dialog_popup_back_button", {300, 120},
                                       [popup] { if (popup) popup->DisablePopup(); }, {0, -670});
    list.parts.popup->_backButton = back;
    return list;
}

GameObject* MakeRewardGroup(const std::string& name, GameObject* parent, const std::string& icon, Vector2 position,
                            Text** text) {
    // The amount's text goes out through `text`, which is written without a check and so must not
    // be null. The returned group holds icon and amount together, so a row can handle both as one
    // reward.
    auto* group = UiBuilder::MakeObject(name, parent, {160, 60}, position);
    auto* image = UiBuilder::MakeImage("Icon", group, icon, {56, 56}, {-50, 0});
    image->raycastTarget = false;
    *text = MakeNumber("Text", group, {100, 56}, {30, 0}, 34);
    return group;
}

} // namespace menuwidgets

namespace menuwidgets {

UnclaimedItemsNotification* MakeBadge(GameObject* parent, Vector2 position) {
    auto* image = UiBuilder::MakeImage("UnclaimedBadge", parent, "BadgeRed", {70, 70}, position);
    image->raycastTarget = false;
    auto* badge = image->gameObject().AddComponent<UnclaimedItemsNotification>();
    badge->_badge = &image->gameObject();
    badge->_rectTransform = image->gameObject().GetComponent<RectTransform>();
    badge->_unclaimedCountText = MakeNumber("Count", &image->gameObject(), {70, 70}, {0, 0}, 36);
    // Hidden last, once the script's fields are set. The script sits on the very object it has as
    // `_badge`, so hiding the badge also deactivates the script's own object.
    image->gameObject().SetActive(false);
    return badge;
}

} // namespace menuwidgets

namespace menuwidgets {

KitchenItemStat* MakeStatRow(const std::string& name, GameObject* parent, const std::string& labelKey, Vector2 at,
                             const StatRowLayout& layout) {
    auto* row = UiBuilder::MakeObject(name, parent, layout.rowSize, at);
    auto* stat = row->AddComponent<KitchenItemStat>();
    stat->_row = row;
    auto* label = UiBuilder::MakeLocalizedText("Label", row, labelKey, layout.labelSize, {layout.labelX, 0},
                                               layout.labelFontSize);
    stat->_currentValueText = MakeNumber("Current", row, layout.valueSize, {layout.currentX, 0}, layout.valueFontSize);
    auto* arrow = UiBuilder::MakeImage("Arrow", row, "ArrowRight", layout.arrowSize, {layout.arrowX, 0});
    arrow->raycastTarget = false;
    // Mirroring moves the arrow to its new place, but it must also point the other way, hence a
    // second sprite.
    UiBuilder::SpriteForRightToLeft(arrow, "ArrowLeft");
    stat->_arrow = &arrow->gameObject();
    auto* next = UiBuilder::MakeObject("Next", row, layout.valueSize, {layout.nextX, 0});
    stat->_nextValue = next;
    stat->_nextValueText = MakeNumber("Value", next, layout.valueSize, {0, 0}, layout.valueFontSize);
    stat->_nextValueText->color = {0.05f, 0.45f, 0.1f, 1};  // a green that reads on the light panel
    // The next value's number is not listed: it sits at the middle of `next` and moves along with
    // it.
    UiBuilder::MirrorForRightToLeft(
        {&label->gameObject(), &stat->_currentValueText->gameObject(), &arrow->gameObject(), next});
    return stat;
}

} // namespace menuwidgets
