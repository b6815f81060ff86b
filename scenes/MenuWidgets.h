#pragma once
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Text.h"

class KitchenItemStat;

// Small pieces shared by the menu's and the stage pages' builders.
namespace menuwidgets {

// A plain number text (no localizer).
engine::Text* MakeNumber(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                         engine::Vector2 position, float fontSize = 44);
// Gives a button the picture `sprite` on a white tint.
void Paint(engine::Button* button, const std::string& sprite);

// Where the parts of a kitchen item's stat row (label, current value, arrow, next value) sit
// in a row of `rowSize`; x offsets from the row's middle.
struct StatRowLayout {
    engine::Vector2 rowSize;
    engine::Vector2 labelSize;
    float labelX;
    float labelFontSize;
    engine::Vector2 valueSize;
    float currentX;
    float valueFontSize;
    engine::Vector2 arrowSize;
    float arrowX;
    float nextX;
};
// A stat row read from the right in Persian: the label, the current value, an arrow and the
// next value in green.
KitchenItemStat* MakeStatRow(const std::string& name, engine::GameObject* parent, const std::string& labelKey,
                             engine::Vector2 at, const StatRowLayout& layout);

} // namespace menuwidgets

#include <functional>

#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/RectMask2D.h"
#include "engine/ScrollRect.h"
#include "scenes/UiBuilder.h"
#include "shell/Popup.h"

class UnclaimedItemsNotification;

namespace menuwidgets {

// The red badge with the number of rewards to claim (hidden until set).
UnclaimedItemsNotification* MakeBadge(engine::GameObject* parent, engine::Vector2 position);

constexpr engine::Vector2 ProgressRowSize{880, 230};
constexpr float ProgressRowSpacing = 16;

// A popup with a title and a vertical scroll list of `rows` rows; `content` holds the rows.
struct ListPopup {
    UiBuilder::PopupParts parts;
    engine::GameObject* content;
};
ListPopup MakeListPopup(const std::string& name, engine::GameObject* parent, int order, const std::string& titleKey,
                        size_t rows);

// A reward line: the icon and its amount.
engine::GameObject* MakeRewardGroup(const std::string& name, engine::GameObject* parent, const std::string& icon,
                                    engine::Vector2 position, engine::Text** text);

// One row of a task or achievement list: background, texts, rewards, claim button, bar.
template <class Row> Row* MakeProgressRow(engine::GameObject* parent, bool withTitle) {
    auto* background = UiBuilder::MakeImage("Row", parent, "TaskRowNotReached", ProgressRowSize);
    auto* row = background->gameObject().template AddComponent<Row>();
    engine::GameObject* go = &background->gameObject();
    row->_itemBGImage = background;
    if constexpr (requires { row->_titleLocalize; }) {
        if (withTitle) {
            row->_titleLocalize = UiBuilder::MakeLocalizedText("Title", go, "", {600, 56}, {-120, 78}, 38);
        }
    }
    // Room for a description of two lines between the title and the rewards.
    row->_descriptionLocalize = UiBuilder::MakeLocalizedText("Description", go, "", {600, 84},
                                                             {-120, withTitle ? 8.0f : 30.0f}, 30);
    auto* notClaimed = UiBuilder::MakeObject("NotClaimed", go, ProgressRowSize);
    auto* claimed = UiBuilder::MakeImage("Claimed", go, "CheckIcon", {90, 90}, {340, 0});
    row->_notClaimedUI = notClaimed;
    row->_claimedUI = &claimed->gameObject();
    engine::Text* xp = nullptr;
    engine::Text* coin = nullptr;
    engine::Text* gem = nullptr;
    row->_xpReward = MakeRewardGroup("XPReward", go, "XPIcon", {-360, -76}, &xp);
    row->_coinReward = MakeRewardGroup("CoinReward", go, "CoinIcon", {-190, -76}, &coin);
    row->_gemReward = MakeRewardGroup("GemReward", go, "GemIcon", {-20, -76}, &gem);
    row->_xpRewardText = xp;
    row->_coinRewardText = coin;
    row->_gemRewardText = gem;
    engine::Ref<Row> self(row);
    auto* claim = UiBuilder::MakeButton("ClaimButton", notClaimed, "claim_button", {220, 100},
                                        [self] { if (self) self->OnClaimButtonClick(); }, {320, 0});
    Paint(claim, "ButtonGreen");
    row->_claimButton = &claim->gameObject();
    auto* bar = UiBuilder::MakeImage("ProgressBar", notClaimed, "BarBackground", {240, 44}, {320, 0});
    auto* fill = UiBuilder::MakeImage("Fill", &bar->gameObject(), "ProgressBarFill", {240, 44});
    fill->type = engine::Image::Type::Filled;
    fill->raycastTarget = false;
    row->_progressBar = &bar->gameObject();
    row->_progressBarFillImage = fill;
    row->_progressAmountText = MakeNumber("Amount", &bar->gameObject(), {240, 44}, {0, 0}, 30);
    UiBuilder::LightOutlined(row->_progressAmountText.get());
    // Read from the right in Persian: the texts and rewards start on the right, the bar
    // and the claim button end on the left, the bar filling from the right.
    UiBuilder::FillFromReadingSide(fill);
    UiBuilder::MirrorForRightToLeft({&row->_descriptionLocalize->gameObject(), &claimed->gameObject(),
                                     row->_xpReward.get(), row->_coinReward.get(), row->_gemReward.get(),
                                     &claim->gameObject(), &bar->gameObject()});
    if constexpr (requires { row->_titleLocalize; }) {
        if (row->_titleLocalize) {
            UiBuilder::MirrorForRightToLeft({&row->_titleLocalize->gameObject()});
        }
    }
    return row;
}

} // namespace menuwidgets
