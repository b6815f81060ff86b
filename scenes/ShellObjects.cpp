/*
 * Builds the shell's popups and the toast in code: it makes the widgets, adds the controlling
 * component and hands that component its parts through public fields. AddShellObjects installs the
 * event system and then creates three popups without a parent, with orders 100, 110 and 120, so
 * support covers the dialog and the sign-in card covers both. AddRewardPopup and AddToast build
 * under objects their callers pass in and return the component for later use. Button callbacks
 * hold Ref handles, so a click after the component is gone does nothing.
 */
#include "scenes/ShellObjects.h"

#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "scenes/UiBuilder.h"
#include "shell/BackButtonManager.h"
#include "shell/DialogPopup.h"
#include "shell/GoogleSignInCard.h"
#include "shell/InGameNotificationManager.h"
#include "shell/LocalizeHorizontalOrVerticalLayoutGroup.h"
#include "shell/LocalizeRectTransform.h"
#include "shell/Popup.h"
#include "shell/RewardPopup.h"
#include "shell/SupportPopup.h"
#include "platform/IGoogleSignIn.h"

#include <algorithm>

using namespace engine;

namespace {
// Makes an empty centred row. The order in which buttons are added is their reading order, so the
// leading choice has to be added first.
GameObject* ButtonRow(const std::string& name, GameObject* parent) {
    auto* row = UiBuilder::MakeObject(name, parent, {800, 150});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 40;
    layout->childAlignment = TextAnchor::MiddleCenter;
    // Read from the right in a right-to-left language: the first button (Yes, Update)
    // stands rightmost there.
    row->AddComponent<LocalizeHorizontalOrVerticalLayoutGroup>()->SetMirroredForRightToLeft();
    return row;
}

void BuildDialog() {
    auto parts = UiBuilder::MakePopup("DialogPopup", nullptr, 100, {920, 1000});
    auto* dialog = parts.holder->AddComponent<DialogPopup>();
    // The back key of every scene: this object survives scene loads with the dialog.
    parts.holder->AddComponent<BackButtonManager>();
    Ref<DialogPopup> d(dialog);

    // The panel's children are stacked in the order they are made: icon, title, message, then the
    // button rows. That is why none of them is given a position.
    auto* layout = parts.panel->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 30;
    layout->padding = {40, 40, 50, 50};
    layout->childAlignment = TextAnchor::UpperCenter;
    layout->childControlHeight = true;
    layout->childForceExpandHeight = false;

    auto* icon = UiBuilder::MakeImage("Icon", parts.panel, "ZividuVidod", {220, 220});
    auto* title = UiBuilder::MakeLocalizedText("Title", parts.panel, "", {840, 80}, {}, 56);
    auto* message = UiBuilder::MakeLocalizedText("Message", parts.panel, "", {840, 200}, {}, 44);

    // Each set of choices is a row of its own, even with a single button, so the dialog can switch
    // a whole set through one object.
    auto* ok = ButtonRow("OkButton", parts.panel);
    UiBuilder::MakeButton("OK", ok, "dialog_popup_ok_button", {300, 130}, [d] { if (d) d->OnOKButtonClick(); });
    auto* back = ButtonRow("BackButton", parts.panel);
    UiBuilder::MakeButton("Back", back, "dialog_popup_back_button", {300, 130}, [d] { if (d) d->OnBackButtonClick(); });
    auto* yesNo = ButtonRow("YesNoButtons", parts.panel);
    UiBuilder::MakeButton("Yes", yesNo, "dialog_popup_yes_button", {300, 130}, [d] { if (d) d->OnYesButtonClick(); });
    UiBuilder::MakeButton("No", yesNo, "dialog_popup_no_button", {300, 130}, [d] { if (d) d->OnNoButtonClick(); });
    auto* force = ButtonRow("ForceUpdateButtons", parts.panel);
    UiBuilder::MakeButton("Update", force, "dialog_popup_update_button", {340, 130},
                          [d] { if (d) d->OnUpdateButtonClick(); });
    UiBuilder::MakeButton("Support", force, "dialog_popup_support_button", {340, 130},
                          [d] { if (d) d->OnSupportButtonClick(); });
    // Three buttons of 250 with two gaps of 40 come to 830, which fits in the 840 between the
    // panel's side paddings. At the 340 used in the row above they would need 1100.
    auto* recommended = ButtonRow("RecommendedUpdateButtons", parts.panel);
    UiBuilder::MakeButton("Update", recommended, "dialog_popup_update_button", {250, 130},
                          [d] { if (d) d->OnUpdateButtonClick(); });
    UiBuilder::MakeButton("Later", recommended, "dialog_popup_later_button", {250, 130},
                          [d] { if (d) d->OnLaterButtonClick(); });
    UiBuilder::MakeButton("Support", recommended, "dialog_popup_support_button", {250, 130},
                          [d] { if (d) d->OnSupportButtonClick(); });
    // A dialog starts with no choices visible. A new row has to join this list and get a field
    // below, or it would show under each message.
    for (auto* group : {ok, back, yesNo, force, recommended}) {
        group->SetActive(false);
    }

    // What the back key presses: the dismiss button of the group shown.
    auto* backKey = GameObject::Create("BackKey", parts.holder);
    auto* backKeyButton = backKey->AddComponent<Button>();
    backKeyButton->onClick.AddPersistentListener([d] { if (d) d->OnBackKey(); });
    backKey->SetActive(false);
    parts.popup->_backButton = backKeyButton;

    dialog->_popup = parts.popup;
    dialog->_layoutGroup = layout;
    dialog->_okButtonObject = ok;
    dialog->_backButtonObject = back;
    dialog->_yesNoButtonsObject = yesNo;
    dialog->_forceUpdateButtonObject = force;
    dialog->_recommendedUpdateButtonsObject = recommended;
    dialog->_titleTextLocalize = title;
    dialog->_messageTextLocalize = message;
    dialog->_iconObject = &icon->gameObject();
    dialog->_iconImage = icon;
}
// Above the dialog, whose Support button opens it.
void BuildSupportPopup() {
    auto parts = UiBuilder::MakePopup("SupportPopup", nullptr, 110, {880, 900});
    auto* support = parts.holder->AddComponent<SupportPopup>();
    support->_popup = parts.popup;
    // The two channels need the support component, while Back only closes the popup, so each gets
    // its own handle.
    Ref<SupportPopup> s(support);
    Ref<Popup> popup(parts.popup);
    UiBuilder::MakeImage("Icon", parts.panel, "SupportIcon", {200, 200}, {0, 300});
    UiBuilder::MakeLocalizedText("Title", parts.panel, "support_popup_title", {800, 80}, {0, 160}, 56);
    UiBuilder::MakeLocalizedText("Message", parts.panel, "support_popup_message", {780, 160}, {0, 20}, 40);
    // Telegram first: rightmost in a right-to-left language.
    auto* channels = ButtonRow("Channels", parts.panel);
    // This panel has no layout group, so its parts are placed by hand. ButtonRow takes no
    // position, so the row is moved afterwards.
    channels->GetComponent<RectTransform>()->anchoredPosition = {0, -140};
    UiBuilder::MakeButton("Telegram", channels, "support_popup_telegram_button", {340, 130},
                          [s] { if (s) s->OnTelegramButtonClick(); });
    UiBuilder::MakeButton("Email", channels, "support_popup_email_button", {340, 130},
                          [s] { if (s) s->OnEmailButtonClick(); });
    auto* back = UiBuilder::MakeButton("Back", parts.panel, "dialog_popup_back_button", {300, 120},
                                       [popup] { if (popup) popup->DisablePopup(); }, {0, -320});
    parts.popup->_backButton = back;
}

// The desktop's account chooser of the Google sign-in stand-in, above everything.
void BuildGoogleSignInCard() {
    const platform::LocalGoogleSignIn* local = platform::GoogleSignIn::Local();
    // Without a local sign-in the count is zero and the card has just its Cancel button. More than
    // four accounts are cut to the first four, which bounds the card's height.
    const size_t count = local ? std::min<size_t>(local->Accounts().size(), 4) : 0;
    // The card grows by one button step per account: 470 for none, 770 for two, 1070 for four.
    const float height = 470 + 150 * static_cast<float>(count);
    auto parts = UiBuilder::MakePopup("GoogleSignInCard", nullptr, 120, {860, height});
    auto* card = parts.holder->AddComponent<GoogleSignInCard>();
    card->_popup = parts.popup;
    Ref<GoogleSignInCard> c(card);
    // Positions are measured from the panel's centre, so they are derived from its top edge. With
    // two accounts top is 385: the title is at 195, the account buttons at 75 and -75, and Cancel
    // at -265.
    const float top = height / 2;
    UiBuilder::MakeImage("Icon", parts.panel, "LockIcon", {110, 110}, {0, top - 90});
    UiBuilder::MakeLocalizedText("Title", parts.panel, "google_sign_in_card_title", {780, 80}, {0, top - 190}, 48);
    for (size_t i = 0; i < count; ++i) {
        // The index is captured by value and is the account's place in Accounts(). Labels are
        // stored in the same order, so label i belongs to button i.
        auto* button = UiBuilder::MakeButton("Account" + std::to_string(i), parts.panel, "", {700, 120},
                                             [c, i] { if (c) c->OnAccountButtonClick(i); },
                                             {0, top - 310 - 150 * static_cast<float>(i)});
        card->_accountLabels.emplace_back(button->gameObject().GetComponentInChildren<LocalizeRtlText>(true));
    }
    auto* cancel = UiBuilder::MakeButton("Cancel", parts.panel, "google_sign_in_card_cancel_button", {300, 110},
                                         [c] { if (c) c->OnCancelButtonClick(); }, {0, -top + 120});
    // The back key thus goes through OnCancelButtonClick and counts as a cancelled sign-in, not
    // merely as a closed popup.
    parts.popup->_backButton = cancel;
}
} // namespace

void AddShellObjects(engine::Scene&) {
    engine::EventSystem::Install();
    BuildDialog();
    BuildSupportPopup();
    BuildGoogleSignInCard();
}

RewardPopup* AddRewardPopup(GameObject* parent) {
    auto parts = UiBuilder::MakePopup("RewardPopup", parent, 50, {900, 900});
    auto* reward = parts.holder->AddComponent<RewardPopup>();
    reward->_popup = parts.popup;
    // Top to bottom with room between: the icon, the title, a description of up to two
    // lines, the rewards with their amounts, the claim button.
    reward->_iconImage = UiBuilder::MakeImage("Icon", parts.panel, "GiftBoxIcon", {220, 220}, {0, 300});
    reward->_titleTextLocalize = UiBuilder::MakeLocalizedText("Title", parts.panel, "", {800, 90}, {0, 150}, 56);
    reward->_descriptionTextLocalize = UiBuilder::MakeLocalizedText("Description", parts.panel, "", {800, 150}, {0, 15}, 40);
    // Coin, plus and gem are separate objects, so a reward of one kind can be shown without the
    // other two.
    auto* coin = UiBuilder::MakeImage("CoinReward", parts.panel, "CoinIcon", {110, 110}, {-200, -125});
    auto* plus = UiBuilder::MakeImage("Plus", parts.panel, "PlusIcon", {60, 60}, {0, -125});
    auto* gem = UiBuilder::MakeImage("GemReward", parts.panel, "GemIcon", {110, 110}, {200, -125});
    // The amount is a child of its picture, 95 below the centre, so it appears and disappears with
    // it. It takes no clicks.
    auto makeAmount = [](GameObject* owner) {
        auto* go = UiBuilder::MakeObject("Amount", owner, {200, 60}, {0, -95});
        auto* text = go->AddComponent<Text>();
        text->raycastTarget = false;
        return text;
    };
    reward->_coinRewardObject = &coin->gameObject();
    reward->_plusIconObject = &plus->gameObject();
    reward->_gemRewardObject = &gem->gameObject();
    reward->_coinRewardText = makeAmount(&coin->gameObject());
    reward->_gemRewardText = makeAmount(&gem->gameObject());
    // No callback is given here; the popup receives the button in _claimButton. As it is also the
    // back button, the back key claims the reward instead of skipping it.
    reward->_claimButton = UiBuilder::MakeButton("Claim", parts.panel, "reward_popup_claim_button", {320, 120}, nullptr, {0, -360});
    parts.popup->_backButton = reward->_claimButton;
    return reward;
}

InGameNotificationManager* AddToast(GameObject* managers, GameObject* canvas) {
    auto* root = UiBuilder::MakeObject("Toast", canvas, {0, 0});
    UiBuilder::Stretch(root);
    // Above the 100, 110 and 120 of the shell's popups, so a notification is visible over an open
    // dialog.
    root->AddComponent<Canvas>()->sortingOrder = 200;
    auto* panel = UiBuilder::MakeImage("Panel", root, "ToastPanel", {960, 250});
    auto* rt = panel->GetComponent<RectTransform>();
    // Anchor and pivot are both at the top centre, so y = 0 puts the panel's upper edge on the
    // canvas's upper edge and a positive y lifts it out of view.
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 1};
    // The manager sits on another object than the toast, so it stays active while the toast is
    // hidden.
    auto* manager = managers->AddComponent<InGameNotificationManager>();
    manager->_toastObject = root;
    manager->_rectTransform = rt;
    manager->_iconImage = UiBuilder::MakeImage("Icon", &panel->gameObject(), "RestaurantItemUpgradeIcon", {160, 160}, {-370, 0});
    // A title line over a description of up to two lines.
    manager->_titleLocalize = UiBuilder::MakeLocalizedText("Title", &panel->gameObject(), "", {700, 70}, {80, 70}, 44);
    // The texts begin at 80 - 350 = -270, just clear of the icon, which ends at -370 + 80 = -290.
    manager->_descriptionLocalize =
        UiBuilder::MakeLocalizedText("Description", &panel->gameObject(), "", {700, 130}, {80, -35}, 34);
    // The icon leads the texts: on their left in English, on their right in Persian.
    for (auto* part : {&manager->_iconImage->gameObject(), &manager->_titleLocalize->gameObject(),
                       &manager->_descriptionLocalize->gameObject()}) {
        part->AddComponent<LocalizeRectTransform>()->SetMirroredForRightToLeft();
    }
    // Parks the panel exactly its own height, 250, above the canvas, so its lower edge touches the
    // top of the screen. This relies on the anchors and pivot set above.
    rt->anchoredPosition = {0, rt->sizeDelta.y};
    root->SetActive(false);
    return manager;
}
