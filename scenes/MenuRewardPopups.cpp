/*
 * Builds the reward and social part of the menu in code: each Build function adds a manager
 * component to the shared managers object, makes its popup or strip under the canvas, and stores
 * the widgets in the manager's fields. The Make helpers return half-filled pieces such as day
 * cards, avatar cells and leaderboard rows, and some are handed over as templates to be called
 * later. Clicks travel from a button through a captured Ref to a manager or popup method.
 * BuildMenuRewards runs the builders, and the profile must come before the leaderboard, which
 * takes both the profile manager and the profile button.
 */
#include "scenes/MenuRewardPopups.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/GridLayoutGroup.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "menu/Avatar.h"
#include "menu/DailyRewardDay.h"
#include "menu/DailyRewardManager.h"
#include "menu/LeaderboardManager.h"
#include "menu/LeaderboardScrollViewCurrentItemController.h"
#include "menu/PlayerLeaderboardItem.h"
#include "menu/ProfileManager.h"
#include "menu/ProfileStaticData.h"
#include "menu/RateUsPopup.h"
#include "menu/RewardCodeManager.h"
#include "menu/SocialMediaButton.h"
#include "menu/SocialMediasManager.h"
#include "menu/TipMessagesManager.h"
#include "menu/WelcomeBackRewardManager.h"
#include "scenes/MenuWidgets.h"
#include "scenes/UiBuilder.h"
#include "shell/LocalizeGridLayoutGroup.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"

using namespace engine;

namespace {

constexpr float CornerY = -465;  // the strip between the stage cards and the tip line
// The calendar layout below is cut for seven cards, four above and three below. An eighth would be
// centred at x = 460 and reach 560, past the 490 half-width of the popup's panel.
constexpr int DayCount = 7;
// Ids run from 1 to this count and are also the numbers in the sprite names, so a larger count
// needs matching "Avatar" sprites.
constexpr int AvatarCount = 8;
// Must match the number of "menu_tip_" keys, which are numbered from 1.
constexpr int TipCount = 6;
// Shared by the row's picture, the manager's item height and the placing of the player's own row,
// so that the three can't drift apart.
constexpr Vector2 RowSize{880, 130};
constexpr float RowSpacing = 12;

// Relies on the Text sitting on the same object as the localizing component. Callers use the
// result at once to set colours or fill fields.
Text* TextOf(LocalizeRtlText* localize) { return localize->gameObject().GetComponent<Text>(); }

// Makes the centred button that closes a popup and also registers it as the popup's _backButton.
// Popups with two buttons side by side don't use this, since x is fixed at 0; they fill
// _backButton themselves.
Button* MakeBackButton(const UiBuilder::PopupParts& parts, float y, const std::string& key = "dialog_popup_back_button") {
    // The click handler holds a Ref and tests it before the call, so a click does nothing once the
    // handle is empty. The same pattern is used for the managers below.
    Ref<Popup> popup(parts.popup);
    auto* back = UiBuilder::MakeButton("Back", parts.panel, key, {300, 120}, [popup] { if (popup) popup->DisablePopup(); },
                                       {0, y});
    parts.popup->_backButton = back;
    return back;
}

// A popup telling that the feature needs the internet.
Popup* MakeNoInternetPopup(const std::string& name, GameObject* canvas, int order, const std::string& titleKey,
                           const std::string& messageKey) {
    // The panel is 760 high, so its edges lie at 380 and -380. The back button at -270 with a
    // height of 120 ends at -330, leaving 50 below it.
    auto parts = UiBuilder::MakePopup(name, canvas, order, {860, 760});
    UiBuilder::MakeImage("Icon", parts.panel, "InternetIcon", {170, 170}, {0, 220})->raycastTarget = false;
    UiBuilder::MakeLocalizedText("Title", parts.panel, titleKey, {780, 90}, {0, 80}, 54);
    UiBuilder::MakeLocalizedText("Message", parts.panel, messageKey, {760, 200}, {0, -80}, 38);
    MakeBackButton(parts, -270);
    return parts.popup;
}

// A one-line text entry on a light field.
InputField* MakeInputField(const std::string& name, GameObject* parent, Vector2 size, Vector2 position,
                           const std::string& placeholderKey) {
    auto* background = UiBuilder::MakeImage(name, parent, "InputFieldBackground", size, position);
    auto* field = background->gameObject().AddComponent<InputField>();
    field->targetGraphic = background;
    // Typed text has no localization key, so it comes from MakeNumber, while the placeholder is
    // localized. Both get the same box, 40 narrower than the field, which leaves 20 free at each
    // side and keeps the typed text where the hint stood.
    auto* text = menuwidgets::MakeNumber("Text", &background->gameObject(), {size.x - 40, size.y}, {0, 0}, 44);
    field->textComponent = text;
    auto* placeholder = UiBuilder::MakeLocalizedText("Placeholder", &background->gameObject(), placeholderKey,
                                                     {size.x - 40, size.y}, {0, 0}, 38);
    TextOf(placeholder)->color = {0.3f, 0.26f, 0.22f, 1};  // paler than a typed text, still readable
    field->placeholder = TextOf(placeholder);
    return field;
}

// ---- daily reward ----------------------------------------------------------------------

DailyRewardDay* MakeDay(GameObject* parent, int index, Vector2 position) {
    // The index counts from 0 but the object name and the text key count from 1: index 0 gives
    // "Day1" and "daily_reward_day_1".
    auto* background = UiBuilder::MakeImage("Day" + std::to_string(index + 1), parent, "DailyRewardDayCard", {200, 300},
                                            position);
    background->raycastTarget = false;
    GameObject* go = &background->gameObject();
    auto* day = go->AddComponent<DailyRewardDay>();
    day->_dayBGImage = background;
    day->_dayText = TextOf(UiBuilder::MakeLocalizedText("DayText", go, "daily_reward_day_" + std::to_string(index + 1),
                                                        {190, 60}, {0, 110}, 36));
    Text* coin = nullptr;
    Text* gem = nullptr;
    // Both reward groups are made for every card and neither is hidden here; the day component
    // receives the two objects so that it can choose between them.
    auto* coinGroup = menuwidgets::MakeRewardGroup("CoinReward", go, "CoinIcon", {0, 40}, &coin);
    day->_coinRewardObject = coinGroup;
    // Depends on MakeRewardGroup naming its picture child "Icon" and putting an Image on it;
    // renaming that child would break this lookup. Only the coin picture is kept, as the gem group
    // has no matching field here.
    day->_coinRewardImage = coinGroup->FindChild("Icon")->GetComponent<Image>();
    day->_coinAmountText = coin;
    day->_gemRewardObject = menuwidgets::MakeRewardGroup("GemReward", go, "GemIcon", {0, -20}, &gem);
    day->_gemAmountText = gem;
    auto* tomorrow = UiBuilder::MakeLocalizedText("Tomorrow", go, "daily_reward_tomorrow", {130, 50}, {25, -100}, 30);
    TextOf(tomorrow)->color = {0.75f, 0.2f, 0.1f, 1};
    day->_tommorowObject = &tomorrow->gameObject();
    auto* lock = UiBuilder::MakeImage("Lock", go, "LockIcon", {52, 52}, {-62, -100});
    lock->raycastTarget = false;
    day->_lockObject = &lock->gameObject();
    // The tag covers x from -70 to 70 in the same strip as the lock (-88 to -36) and the
    // "tomorrow" text (-40 to 90), so it can't be shown together with them without overlapping.
    auto* claimed = UiBuilder::MakeImage("Claimed", go, "ClaimedTag", {140, 70}, {0, -98});
    claimed->raycastTarget = false;
    day->_claimedObject = &claimed->gameObject();
    // A new card starts as locked: the lock stays visible while the other two signs are off until
    // the card's state is set.
    tomorrow->gameObject().SetActive(false);
    claimed->gameObject().SetActive(false);
    // Read from the right in Persian: the lock leads the "tomorrow" sign.
    UiBuilder::MirrorForRightToLeft({&tomorrow->gameObject(), &lock->gameObject()});
    return day;
}

// Wires the calendar popup, its no-internet counterpart and the welcome-back manager, which gets
// no widgets here.
void BuildDailyReward(GameObject* canvas, GameObject* managers) {
    auto* manager = managers->AddComponent<DailyRewardManager>();
    auto parts = UiBuilder::MakePopup("DailyRewardPopup", canvas, 45, {980, 1060});
    manager->_dailyRewardPopup = parts.popup;
    UiBuilder::MakeLocalizedText("Title", parts.panel, "daily_reward_popup_title", {900, 100}, {0, 440}, 60);
    for (int i = 0; i < DayCount; ++i) {
        const bool top = i < 4;
        // Cards are 200 wide and 230 apart, leaving gaps of 30. The top four stand at -345, -115,
        // 115 and 345; the last three restart their count at i - 4 and stand at -230, 0 and 230,
        // so both rows are centred.
        const float x = top ? -345.0f + 230.0f * static_cast<float>(i) : -230.0f + 230.0f * static_cast<float>(i - 4);
        auto* day = MakeDay(parts.panel, i, {x, top ? 200.0f : -130.0f});
        // The calendar reads from the right in Persian: day one on the top right.
        UiBuilder::MirrorForRightToLeft({&day->gameObject()});
        // The position in this list is the day index, so cards must be added in day order.
        manager->_dailyRewardDays.emplace_back(day);
    }
    MakeBackButton(parts, -410, "daily_reward_popup_close_button");
    manager->_dailyRewardNoInternetPopup = MakeNoInternetPopup(
        "DailyRewardNoInternetPopup", canvas, 44, "daily_reward_no_internet_title", "daily_reward_no_internet_description");
    managers->AddComponent<WelcomeBackRewardManager>();
}

// ---- profile ---------------------------------------------------------------------------

Avatar* MakeAvatarCell(GameObject* parent) {
    // No position is given because the grid that holds the cells places them and sets their size.
    auto* frame = UiBuilder::MakeImage("Avatar", parent, "AvatarFrame", {170, 170});
    auto* cell = frame->gameObject().AddComponent<Avatar>();
    auto* picture = UiBuilder::MakeImage("Picture", &frame->gameObject(), "", {140, 140});
    // The picture and the check mark are left out of click tests, so a tap on them reaches the
    // frame, which is the button's target graphic.
    picture->raycastTarget = false;
    cell->_image = picture;
    auto* selected = UiBuilder::MakeImage("Selected", &frame->gameObject(), "CheckIcon", {56, 56}, {58, -58});
    selected->raycastTarget = false;
    UiBuilder::MirrorForRightToLeft({&selected->gameObject()});
    cell->_selectedObject = &selected->gameObject();
    auto* button = frame->gameObject().AddComponent<Button>();
    button->targetGraphic = frame;
    Ref<Avatar> self(cell);
    // The listener is added after the Avatar component exists, because the click has to go to this
    // very cell.
    button->onClick.AddPersistentListener([self] { if (self) self->OnAvatarClick(); });
    return cell;
}

// Builds the profile popup and its menu button, returning the manager and writing the button's
// object to profileButton. That pointer must not be null, as it is written without a test.
ProfileManager* BuildProfile(GameObject* canvas, GameObject* managers, GameObject** profileButton) {
    auto* data = managers->AddComponent<ProfileStaticData>();
    for (int id = 1; id <= AvatarCount; ++id) {
        data->_avatars.push_back({id, "Avatar" + std::to_string(id)});
    }
    auto* manager = managers->AddComponent<ProfileManager>();
    auto parts = UiBuilder::MakePopup("ProfilePopup", canvas, 38, {940, 1240});
    manager->_profilePopup = parts.popup;
    UiBuilder::MakeLocalizedText("Title", parts.panel, "profile_popup_title", {860, 100}, {0, 530}, 60);
    UiBuilder::MakeLocalizedText("UsernameLabel", parts.panel, "profile_popup_username_label", {800, 60}, {0, 420}, 38);
    auto* field = MakeInputField("UsernameField", parts.panel, {720, 110}, {0, 330}, "profile_popup_username_hint");
    manager->_usernameInputField = field;
    Ref<ProfileManager> self(manager);
    // The edited string is dropped: OnUsernameEditEnd takes no argument, and the manager has the
    // field itself in _usernameInputField.
    field->onEndEdit.AddPersistentListener([self](const std::string&) { if (self) self->OnUsernameEditEnd(); });
    UiBuilder::MakeLocalizedText("AvatarsLabel", parts.panel, "profile_popup_avatars_label", {800, 60}, {0, 220}, 38);
    // Rounds up to whole rows of four: 8 avatars give 11 / 4 = 2 rows, and 9 would give 3. The 4
    // must equal the grid's constraintCount.
    const int rows = (AvatarCount + 3) / 4;
    // Each row takes 190, a 170 cell plus 20 spacing, and 20 more is added for the margins. Two
    // rows give 400, which fits in the 560 high view; the content outgrows the view from the third
    // row on.
    auto [scroll, content] = UiBuilder::MakeScrollView("AvatarsView", parts.panel, {820, 560}, {0, -90}, "Avatars",
                                                       static_cast<float>(rows) * 190.0f + 20.0f);
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {170, 170};
    // Four cells and three gaps take 4 * 170 + 3 * 26 = 758 of the 820 wide view.
    grid->spacing = {26, 20};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->childAlignment = TextAnchor::UpperCenter;
    grid->padding.top = 10;
    // The grid fills from the top right in Persian.
    content->AddComponent<LocalizeGridLayoutGroup>()->SetMirroredForRightToLeft();
    manager->_avatarsScrollRect = scroll;
    manager->_avatarsParent = content;
    // The manager gets a function instead of a finished cell, so it can make as many as it needs
    // under the parent it passes in.
    manager->_avatarTemplate = [](GameObject* parent) { return MakeAvatarCell(parent); };
    MakeBackButton(parts, -500);
    manager->_profileNoInternetPopup = MakeNoInternetPopup("ProfileNoInternetPopup", canvas, 38,
                                                           "profile_no_internet_title", "profile_no_internet_description");

    auto* button = UiBuilder::MakeButton("ProfileButton", canvas, "", {115, 115},
                                         [self] { if (self) self->OnProfileButtonClick(); }, {-455, CornerY});
    menuwidgets::Paint(button, "AvatarFrame");
    // The menu button starts with the first avatar's picture. The static data keeps the image so
    // that it can be changed when another avatar is chosen.
    data->_avatarImageInMenu = UiBuilder::AddButtonIcon(button, "Avatar1", {95, 95});
    *profileButton = &button->gameObject();
    return manager;
}

// ---- leaderboard -----------------------------------------------------------------------

PlayerLeaderboardItem* MakeLeaderboardRow(GameObject* parent, const std::string& name = "Row") {
    // Used both for the rows in the list, where the layout group sets the position, and for the
    // separate copy of the player's row, which the caller places by hand.
    auto* background = UiBuilder::MakeImage(name, parent, "LeaderboardRow", RowSize);
    GameObject* go = &background->gameObject();
    auto* row = go->AddComponent<PlayerLeaderboardItem>();
    row->_backgroundImage = background;
    row->_rankText = menuwidgets::MakeNumber("Rank", go, {90, 80}, {-385, 0}, 46);
    auto* avatar = UiBuilder::MakeImage("Avatar", go, "", {100, 100}, {-285, 0});
    avatar->raycastTarget = false;
    row->_profileImage = avatar;
    // The name goes through MakeNumber because it is plain text with no localization key.
    row->_usernameText = menuwidgets::MakeNumber("Username", go, {330, 70}, {-50, 0}, 38);
    row->_scoreText = menuwidgets::MakeNumber("Score", go, {140, 70}, {180, 0}, 40);
    Text* coin = nullptr;
    Text* gem = nullptr;
    row->_coinRewardObject = menuwidgets::MakeRewardGroup("CoinReward", go, "CoinIcon", {340, 28}, &coin);
    row->_gemRewardObject = menuwidgets::MakeRewardGroup("GemReward", go, "GemIcon", {340, -30}, &gem);
    row->_coinRewardAmountText = coin;
    row->_gemRewardAmountText = gem;
    // Read from the right in Persian: the rank first on the right, the rewards last on the left.
    UiBuilder::MirrorForRightToLeft({&row->_rankText->gameObject(), &avatar->gameObject(),
                                     &row->_usernameText->gameObject(), &row->_scoreText->gameObject(),
                                     row->_coinRewardObject.get(), row->_gemRewardObject.get()});
    // Rows are handed back inactive, so an unfilled row is never seen; whoever fills one must also
    // activate it.
    go->SetActive(false);
    return row;
}

// Needs the results of BuildProfile. It links the list, the player's sticky row and the scroll
// controller, so that scrolling decides whether the sticky row is needed.
void BuildLeaderboard(GameObject* canvas, GameObject* managers, ProfileManager* profile, GameObject* profileButton) {
    auto* manager = managers->AddComponent<LeaderboardManager>();
    manager->_profileManager = profile;
    manager->_profileButton = profileButton;
    auto parts = UiBuilder::MakePopup("LeaderboardPopup", canvas, 35, {960, 1500});
    manager->_leaderboardPopup = parts.popup;
    UiBuilder::MakeLocalizedText("Title", parts.panel, "leaderboard_popup_title", {900, 100}, {0, 650}, 60);
    UiBuilder::MakeLocalizedText("Subtitle", parts.panel, "leaderboard_popup_description", {880, 60}, {0, 575}, 32);
    const Vector2 viewSize{920, 1100};
    // The content starts exactly as high as the view, 1100, so there is nothing to scroll before
    // rows are added.
    auto [scroll, content] = UiBuilder::MakeScrollView("ListView", parts.panel, viewSize, {0, -10}, "Rows", viewSize.y);
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = RowSpacing;
    // With forced expansion off, spare room isn't shared out among the rows, and a short list
    // stays packed at the top with its set spacing.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::UpperCenter;
    layout->padding.top = static_cast<int>(RowSpacing);
    manager->_itemsLayout = layout;
    manager->_itemsParent = content;
    manager->_leaderboardScrollRect = scroll;
    // Must stay equal to the real row height. With the spacing, rows repeat every 130 + 12 = 142,
    // and after the top padding of 12 the third row begins at 12 + 2 * 142 = 296.
    manager->_itemHeight = RowSize.y;
    manager->_itemTemplate = [](GameObject* parent) { return MakeLeaderboardRow(parent); };

    // The player's own row, kept at the list's bottom while the own row is out of sight.
    auto* sticky = MakeLeaderboardRow(parts.panel, "CurrentPlayerRow");
    // Lines up the row's lower edge with the view's: the view is centred at -10 and ends at -10 -
    // 550 = -560, so the row's centre goes half a row higher, to -560 + 65 = -495.
    sticky->gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, -10 - viewSize.y / 2 + RowSize.y / 2};
    manager->_currentPlayerLeaderboardItemCopy = sticky;
    auto* controller = parts.panel->AddComponent<LeaderboardScrollViewCurrentItemController>();
    controller->_currentItemCopy = &sticky->gameObject();
    // The controller gets the rectangle of the view, which stands still, while the moving content
    // is passed to it on each scroll.
    controller->_scrollViewRectTransform = scroll->gameObject().GetComponent<RectTransform>();
    manager->_scrollViewCurrentItemController = controller;
    Ref<LeaderboardScrollViewCurrentItemController> c(controller);
    Ref<ScrollRect> s(scroll);
    // The scroll position given by the event is ignored; the controller works from the content's
    // rectangle. Both handles are tested, since the scroll view and the controller are separate
    // objects.
    scroll->onValueChanged.AddPersistentListener([c, s](Vector2) {
        if (c && s) c->OnScrollValueChange(s->content.get());
    });
    MakeBackButton(parts, -670);
    manager->_leaderboardNoInternetPopup = MakeNoInternetPopup(
        "LeaderboardNoInternetPopup", canvas, 36, "leaderboard_no_internet_title", "leaderboard_no_internet_description");

    Ref<LeaderboardManager> self(manager);
    auto* button = UiBuilder::MakeButton("LeaderboardButton", canvas, "", {115, 115},
                                         [self] { if (self) self->OnLeaderboardButtonClick(); }, {-310, CornerY});
    menuwidgets::Paint(button, "LeaderboardButton");
    manager->_leaderboardButton = &button->gameObject();
}

// ---- reward code, social, rate-us, tips ----------------------------------------------------

void BuildRewardCode(GameObject* canvas, GameObject* managers) {
    // The menu button opens this popup directly through its handle, unlike the profile and
    // leaderboard buttons, which ask their managers first. The manager only handles the submitted
    // code.
    auto* manager = managers->AddComponent<RewardCodeManager>();
    auto parts = UiBuilder::MakePopup("RewardCodePopup", canvas, 37, {900, 820});
    UiBuilder::MakeImage("Icon", parts.panel, "GiftBoxIcon", {170, 170}, {0, 260})->raycastTarget = false;
    UiBuilder::MakeLocalizedText("Title", parts.panel, "reward_code_popup_title", {820, 90}, {0, 120}, 56);
    auto* field = MakeInputField("RewardCodeField", parts.panel, {700, 110}, {0, -10}, "reward_code_popup_hint");
    // The field takes up to eight characters more than MaxCodeLength, so its text can be longer
    // than a code and the limit here doesn't replace a length check.
    field->characterLimit = static_cast<int>(RewardCodeManager::MaxCodeLength) + 8;
    manager->_rewardCodeInputField = field;
    Ref<RewardCodeManager> self(manager);
    auto* submit = UiBuilder::MakeButton("SubmitButton", parts.panel, "reward_code_popup_submit_button", {320, 120},
                                         [self] { if (self) self->OnSubmitButtonClick(); }, {170, -280});
    menuwidgets::Paint(submit, "ButtonGreen");
    Ref<Popup> popup(parts.popup);
    // Made by hand because it shares its line with the submit button. Back spans -330 to -30 and
    // submit 10 to 330, so their outer edges are even.
    auto* back = UiBuilder::MakeButton("Back", parts.panel, "dialog_popup_back_button", {300, 120},
                                       [popup] { if (popup) popup->DisablePopup(); }, {-180, -280});
    parts.popup->_backButton = back;
    auto* button = UiBuilder::MakeButton("RewardCodeButton", canvas, "", {115, 115},
                                         [popup] { if (popup) popup->EnablePopup(); }, {-165, CornerY});
    menuwidgets::Paint(button, "RewardCodeButton");
}

SocialMediaButton* MakeSocialButton(GameObject* canvas, const std::string& name, const std::string& sprite, float x) {
    // Built without a click handler because the component that handles the click can only be added
    // once the button's object exists; the listener follows below.
    auto* button = UiBuilder::MakeButton(name, canvas, "", {110, 110}, nullptr, {x, CornerY});
    menuwidgets::Paint(button, sprite);
    GameObject* go = &button->gameObject();
    auto* social = go->AddComponent<SocialMediaButton>();
    social->_buttonObject = go;
    auto* claimed = UiBuilder::MakeImage("Claimed", go, "CheckIcon", {42, 42}, {40, 40});
    claimed->raycastTarget = false;
    social->_claimedObject = &claimed->gameObject();
    auto* reward = UiBuilder::MakeImage("FollowReward", go, "FollowRewardTag", {96, 42}, {0, -42});
    reward->raycastTarget = false;
    // The gem and the amount are children of the tag, so hiding _followRewardObject hides all
    // three together.
    auto* gem = UiBuilder::MakeImage("Gem", &reward->gameObject(), "GemIcon", {34, 34}, {-26, 0});
    gem->raycastTarget = false;
    social->_followRewardGemAmountText = menuwidgets::MakeNumber("Amount", &reward->gameObject(), {56, 40}, {20, 0}, 28);
    social->_followRewardGemAmountText->color = Color::White();
    social->_followRewardObject = &reward->gameObject();
    Ref<SocialMediaButton> self(social);
    button->onClick.AddPersistentListener([self] { if (self) self->OnButtonClick(); });
    // Shown once the server's settings say so.
    go->SetActive(false);
    return social;
}

void BuildSocialMedias(GameObject* canvas, GameObject* managers) {
    auto* manager = managers->AddComponent<SocialMediasManager>();
    // The buttons are 110 wide and their centres are 110 apart, so they touch edge to edge. Each
    // starts hidden, and the strip keeps a gap in place of one that stays hidden.
    manager->_instagram = MakeSocialButton(canvas, "InstagramButton", "InstagramButton", 245);
    manager->_telegram = MakeSocialButton(canvas, "TelegramButton", "TelegramButton", 355);
    manager->_twitter = MakeSocialButton(canvas, "TwitterButton", "TwitterButton", 465);
}

// The popup is only prepared here: no menu button opens it, and both answers go to the RateUsPopup
// component, which holds the popup.
void BuildRateUs(GameObject* canvas, GameObject* managers) {
    auto parts = UiBuilder::MakePopup("RateUsPopup", canvas, 39, {880, 860});
    auto* rateUs = managers->AddComponent<RateUsPopup>();
    rateUs->_popup = parts.popup;
    UiBuilder::MakeImage("Stars", parts.panel, "RateUsStars", {420, 150}, {0, 260})->raycastTarget = false;
    UiBuilder::MakeLocalizedText("Title", parts.panel, "rate_us_popup_title", {800, 90}, {0, 110}, 56);
    UiBuilder::MakeLocalizedText("Message", parts.panel, "rate_us_popup_description", {780, 200}, {0, -50}, 38);
    Ref<RateUsPopup> self(rateUs);
    auto* yes = UiBuilder::MakeButton("YesButton", parts.panel, "rate_us_popup_yes_button", {320, 120},
                                      [self] { if (self) self->OnYesButtonClick(); }, {170, -300});
    menuwidgets::Paint(yes, "ButtonGreen");
    auto* no = UiBuilder::MakeButton("NoButton", parts.panel, "rate_us_popup_no_button", {320, 120},
                                     [self] { if (self) self->OnNoButtonClick(); }, {-170, -300});
    // There is no separate back button. "No" fills that role, so going back through _backButton
    // runs OnNoButtonClick and counts as an answer.
    parts.popup->_backButton = no;
}

void BuildTips(GameObject* canvas, GameObject* managers) {
    auto* tips = managers->AddComponent<TipMessagesManager>();
    auto* line = UiBuilder::MakeImage("TipLine", canvas, "TipPanel", {1000, 76}, {0, -718});
    line->raycastTarget = false;
    UiBuilder::MakeImage("Icon", &line->gameObject(), "TipIcon", {62, 62}, {-445, 0})->raycastTarget = false;
    // The text starts without a tip; the manager gets the localizing component, not the plain
    // Text, so it can switch tips by key. The box spans -390 to 470 and so stays clear of the
    // icon, which ends at -414.
    tips->_tipMessageText = UiBuilder::MakeLocalizedText("TipText", &line->gameObject(), "", {860, 72}, {40, 0}, 30);
    for (int i = 1; i <= TipCount; ++i) {
        // Keys run from "menu_tip_1" to "menu_tip_6"; the loop counts from 1 to match them.
        tips->_tipMessageKeys.push_back("menu_tip_" + std::to_string(i));
    }
}

} // namespace

// Both objects must exist already and are used without a test. Call this once per menu, since each
// call adds a further set of managers, popups and buttons.
void BuildMenuRewards(GameObject* canvas, GameObject* managers) {
    GameObject* profileButton = nullptr;
    // Has to be its own statement ahead of BuildLeaderboard: profileButton is null until this call
    // fills it, and the leaderboard manager stores its value at once.
    ProfileManager* profile = BuildProfile(canvas, managers, &profileButton);
    BuildLeaderboard(canvas, managers, profile, profileButton);
    BuildRewardCode(canvas, managers);
    BuildSocialMedias(canvas, managers);
    BuildTips(canvas, managers);
    BuildDailyReward(canvas, managers);
    BuildRateUs(canvas, managers);
}
