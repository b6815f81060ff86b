// The festival's fetch at each menu load, the badge's states and dialogs, the start popup,
// and what becomes of a festival record that cannot be played or of another festival.
#include <gtest/gtest.h>

#include "Models/EnumNames.h"
#include "engine/Image.h"
#include "engine/SceneManager.h"
#include "festival/FoodFestivalBadge.h"
#include "festival/FoodFestivalManager.h"
#include "festival/FoodFestivalMenu.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "gameplay/tutorial/TutorialPopup.h"
#include "engine/RectTransform.h"
#include "shell/Popup.h"
#include "shell/ProjectExtensions.h"
#include "state/PlayerPrefsManager.h"
#include "tests/festival/MenuFestivalTest.h"
#include "tests/support/game/FoodFestivalFixture.h"
#include "tests/support/game/NetworkPump.h"

namespace M = Pelmora::Models;
using testsupport::FoodFestivalFixture;

namespace {

using FetchTest = FestivalMenuTest;


// Walks one process through two menu loads. The first starts with an empty store, so everything
// must come from the server. The second relies on what the first left in PlayerPrefsManager and in
// FoodFestivalManager's static state, so the order of the two halves matters.
TEST_F(FetchTest, AFirstStartFetchesThePlayersFestivalCachesItsPicturesAndShowsTheStartPopupOncePerProcess) {
    // The third argument is the player's level. 5 lies above the level of 3 at which the badge's
    // click stops giving the required-level dialog.
    StartPlayer(0, 0, 5);
    Answer(Festival());
    LoadMenu();
    EXPECT_FALSE(BadgeShown()) << "no event known yet";
    ASSERT_TRUE(WaitForFestivalReplies(1));
    // FestivalRequests holds one flag per request sent so far, true where the request asked for
    // the player's own data too. With nothing cached, the inventory and high score can come from
    // nowhere else.
    EXPECT_EQ(FestivalRequests(), std::vector<bool>{true});

    ASSERT_TRUE(FoodFestivalManager::FoodFestivalData);
    EXPECT_EQ(FoodFestivalManager::FoodFestivalData->ID, FoodFestivalFixture::ID);
    EXPECT_EQ(FoodFestivalManager::InventoryCount(1), 3);
    EXPECT_EQ(FoodFestivalManager::InventoryCount(2), 2);
    EXPECT_EQ(FoodFestivalManager::HighscoreServedCustomers, FoodFestivalFixture::StartHighscore);
    // The store holds what the next start reads.
    EXPECT_EQ(PlayerPrefsManager::GetString(FoodFestivalManager::IsEventActiveKey), "true");
    auto stored = PlayerPrefsManager::GetJson<M::FoodFestival>(FoodFestivalManager::FoodFestivalDataKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ID, FoodFestivalFixture::ID);
    auto inventory = PlayerPrefsManager::GetJson<std::vector<M::FoodFestivalRawMaterialCount>>(
        FoodFestivalManager::RawMaterialsRemainingCountKey);
    ASSERT_TRUE(inventory);
    EXPECT_EQ(inventory->size(), 2u);
    EXPECT_EQ(PlayerPrefsManager::GetInt(FoodFestivalManager::HighscoreServedCustomersKey), 7);

    EXPECT_TRUE(BadgeShown());
    EXPECT_TRUE(Badge()->IsPlayerInTheEvent());
    EXPECT_TRUE(Badge()->IsAnimating());
    EXPECT_EQ(Badge()->_image->color, Badge()->_normalMaterial);

    // Every picture came from the stub into the cache; then the start popup opens.
    ASSERT_TRUE(WaitForPictures());
    // Looks for each picture's path among all the requests the stub has seen. It proves that each
    // was asked for at least once, not how often or in which order.
    for (const std::string& name : FoodFestivalFixture::ImageNames()) {
        bool asked = false;
        for (const auto& request : images.Requests()) asked = asked || request.path == FoodFestivalFixture::ImagePath(name);
        EXPECT_TRUE(asked) << name;
    }
    ASSERT_TRUE(testsupport::PumpUntil(driver, StartPopupShown));
    // This flag outlives the popup itself: it stays set after the popup is closed below, and the
    // second menu load must find it set to keep the popup shut.
    EXPECT_TRUE(FoodFestivalManager::IsEventStartPopupShown());
    FoodFestivalManager::Instance->_eventStartPopup->DisablePopup();
    driver.StepSeconds(1);

    // The menu again: the unexpired cache is used, the record alone is asked for, and the
    // start popup stays closed.
    engine::SceneManager::LoadSceneNow("MainMenu");
    // A single frame, before the second reply is waited for, so the badge seen next is the one
    // drawn from the cache.
    driver.Step();
    EXPECT_TRUE(BadgeShown()) << "the cached festival shows at once";
    EXPECT_TRUE(Badge()->IsPlayerInTheEvent());
    ASSERT_TRUE(WaitForFestivalReplies(2));
    // The list keeps growing across scene loads: true from the first menu, false from the second,
    // where the cached festival has not ended and the inventory is already held.
    EXPECT_EQ(FestivalRequests(), (std::vector<bool>{true, false}));
    // Gives the popup time to open if it were going to; checking at once would pass even if it
    // opened a moment later.
    driver.StepSeconds(2);
    EXPECT_FALSE(StartPopupShown());
    EXPECT_TRUE(server->Failures().empty());
}

// What the badge shows before and after the reply, and what its click says.
TEST_F(FetchTest, TheBadgeFollowsTheCacheAndTheReply) {
    // One row per starting situation. The "before" columns are read right after the menu loads,
    // the "after" columns once the reply has been handled. A row with an end date in cachedEnd
    // starts with a cached festival.
    struct Case {
        const char* name;
        const char* cachedEnd;  // null: nothing cached
        bool replyHasFestival;
        bool replyIsEventActive;
        int level;
        bool shownBefore, inEventBefore, shownAfter, inEventAfter;
        const char* clickTitle;  // the dialog after the reply's badge is clicked; null: none expected
    };
    const Case cases[] = {
        {"a cached festival that ended yesterday", Yesterday, true, true, 5, true, false, true, true, nullptr},
        {"no festival, the event on, level 2", nullptr, false, true, 2, false, false, true, false,
         FoodFestivalManager::RequiredLevelTitleKey},
        {"no festival, the event on, level 3", nullptr, false, true, 3, false, false, true, false,
         FoodFestivalManager::LoadTitleKey},
        {"no festival and no event", nullptr, false, false, 5, false, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh fixture. The framework has already run SetUp and will run
        // TearDown after the body, so the loop tears down first and sets up last to keep the calls
        // paired. The server state is replaced in between, so no request or answer of an earlier
        // row is counted in this one.
        TearDown();
        serverState = std::make_shared<ServerState>();
        SetUp();
        StartPlayer(0, 0, c.level);
        // The cache has to be filled before LoadMenu, because the badge's first state is read from
        // it.
        if (c.cachedEnd) Cache(Festival(c.cachedEnd), true, {{1, 1}}, {});
        // The festival and the event flag are separate parts of the answer: nullopt with the flag
        // on means that an event is running but this player has no festival in it.
        Answer(c.replyHasFestival ? std::optional<M::FoodFestival>(Festival()) : std::nullopt, c.replyIsEventActive);
        LoadMenu();
        EXPECT_EQ(BadgeShown(), c.shownBefore);
        EXPECT_EQ(Badge()->IsPlayerInTheEvent(), c.inEventBefore);
        // Applies to the row with yesterday's end date: the cached event flag is enough to show
        // the badge, but the ended festival leaves it grey and still.
        if (c.shownBefore && !c.inEventBefore) {
            EXPECT_EQ(Badge()->_image->color, Badge()->_grayScaleMaterial);
            EXPECT_FALSE(Badge()->IsAnimating());
        }
        ASSERT_TRUE(WaitForFestivalReplies(1));
        EXPECT_EQ(FestivalRequests(), std::vector<bool>{true}) << "no unexpired festival: the player's data is asked for";
        EXPECT_EQ(BadgeShown(), c.shownAfter);
        EXPECT_EQ(Badge()->IsPlayerInTheEvent(), c.inEventAfter);
        // Animation goes with taking part, not with being visible: in the two rows with the event
        // on and no festival the badge is shown but does not move.
        EXPECT_EQ(Badge()->IsAnimating(), c.inEventAfter);
        if (c.clickTitle) {
            // Level 2 gets the required-level dialog and level 3 the loading one, so 3 itself is
            // already enough.
            Click(Find("FoodFestivalBadge", "Badge"));
            driver.Step(2);
            const auto dialog = OpenDialog();
            EXPECT_EQ(dialog.first, c.clickTitle);
            EXPECT_EQ(dialog.second, std::string(c.level < 3 ? FoodFestivalManager::RequiredLevelDescriptionKey
                                                             : FoodFestivalManager::LoadDescriptionKey));
            EXPECT_FALSE(Menu()->_popup->IsActive());
        }
    }
}

// The coloured badge of a cached festival, then a reply without one.
TEST_F(FetchTest, AReplyWithoutAFestivalGreysTheBadgeOnlyWhileTheEventIsOn) {
    for (bool isEventActive : {true, false}) {
        SCOPED_TRACE(isEventActive ? "the event on" : "the event off");
        TearDown();
        serverState = std::make_shared<ServerState>();
        SetUp();
        StartPlayer(0, 0, 5);
        // The cached festival has not ended, so the badge is coloured from the start and the only
        // open question is what the reply does to it.
        Cache(Festival(), true, {{1, 1}}, {});
        Answer(std::nullopt, isEventActive);
        LoadMenu();
        EXPECT_TRUE(Badge()->IsPlayerInTheEvent());
        ASSERT_TRUE(WaitForFestivalReplies(1));
        EXPECT_EQ(FestivalRequests(), std::vector<bool>{false});
        // The held record is dropped in both rounds, whatever the event flag says; only the badge
        // differs.
        EXPECT_FALSE(FoodFestivalManager::FoodFestivalData);
        EXPECT_TRUE(BadgeShown());
        // With the event on, the badge must leave the in-event state, so false is expected; with
        // it off, true is expected although no festival is held any more.
        EXPECT_EQ(Badge()->IsPlayerInTheEvent(), !isEventActive) << "the event off leaves the badge as it was";
        Click(Find("FoodFestivalBadge", "Badge"));
        driver.Step(2);
        // The dialog follows the badge's state. The grey badge offers to load, while the badge
        // that stayed coloured has no festival behind it and so reports that it is still loading.
        EXPECT_EQ(OpenDialog().first, std::string(isEventActive ? FoodFestivalManager::LoadTitleKey
                                                                : FoodFestivalManager::StillLoadingTitleKey));
        CloseDialog();
        driver.StepSeconds(2);
        EXPECT_FALSE(StartPopupShown());
        EXPECT_FALSE(FoodFestivalManager::IsEventStartPopupShown());
    }
}

// The cached inventory belongs to the cached festival: a reply naming another one asks for
// that festival's inventory before the menu opens.
TEST_F(FetchTest, AnotherFestivalsIdFetchesItsOwnInventory) {
    // Every value differs between the two festivals so that leftovers show: festival 40 is cached
    // with 4 of raw material 5 and dish 1 made, while festival 41 comes with raw materials 1 and 2
    // and no dish made.
    StartPlayer(0, 0, 5);
    Cache(Festival(InThreeDays, 40), true, {{5, 4}}, {1});
    Answer(Festival(InThreeDays, 41), true, {{1, 3}, {2, 2}}, {});
    // The server will leave requests for the player's data unanswered. This holds the menu in the
    // state between the first reply and the second, which would otherwise pass too quickly to
    // check.
    serverState->silentToPlayerDataRequests = true;
    LoadMenu();
    ASSERT_TRUE(WaitForFestivalReplies(1));
    // Waits for the request rather than for a reply, since the second request gets none here.
    ASSERT_TRUE(testsupport::PumpUntil(driver, [&] { return FestivalRequests().size() == 2; }));
    // The first request leaves the player's data out because festival 40 is cached and has not
    // ended. Its reply names 41, which makes a second request with that data necessary.
    EXPECT_EQ(FestivalRequests(), (std::vector<bool>{false, true}));
    // Until its inventory is here the new festival is neither kept nor opened.
    const auto kept = PlayerPrefsManager::GetJson<std::optional<M::FoodFestival>>(FoodFestivalManager::FoodFestivalDataKey);
    // Two levels of optional: the outer one says that the key holds readable JSON, the inner one
    // that this JSON is an empty record. The old festival has thus been overwritten with "none",
    // not left in place.
    EXPECT_TRUE(kept && !*kept);
    EXPECT_FALSE(Badge()->IsPlayerInTheEvent());
    EXPECT_FALSE(Badge()->IsAnimating());

    // That answer lost, the next start knows no festival and asks for the player's data.
    {
        // The flag is changed under the mutex while the server is running, and the braces release
        // it before the menu loads again.
        std::lock_guard lock(serverState->mutex);
        serverState->silentToPlayerDataRequests = false;
    }
    engine::SceneManager::LoadSceneNow("MainMenu");
    driver.Step();
    // The second reply overall: one came in the first menu, and the unanswered request adds
    // nothing to the count, which is why three requests stand against two replies.
    ASSERT_TRUE(WaitForFestivalReplies(2));
    EXPECT_EQ(FestivalRequests(), (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(LogLinesAmong({std::string(FoodFestivalManager::UnplayableFestivalLog) + "no end time"}).empty())
        << "no festival kept reads as none";
    EXPECT_EQ(FoodFestivalManager::FoodFestivalData->ID, 41);
    EXPECT_EQ(PlayerPrefsManager::GetJson<M::FoodFestival>(FoodFestivalManager::FoodFestivalDataKey)->ID, 41);
    // Raw material 5 belonged to festival 40. The new inventory replaces the old one instead of
    // being merged into it, and an id that is not held counts as 0.
    EXPECT_EQ(FoodFestivalManager::InventoryCount(5), 0);
    EXPECT_EQ(FoodFestivalManager::InventoryCount(1), 3);
    EXPECT_TRUE(FoodFestivalManager::MadeDishesIds.empty());
    auto made = PlayerPrefsManager::GetJson<std::vector<int32_t>>(FoodFestivalManager::MadeDishesIdsKey);
    // The list must be present and empty. Dish 1 of festival 40 would otherwise count as made in
    // festival 41 after the next start.
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->empty());
    EXPECT_TRUE(Badge()->IsPlayerInTheEvent());
    EXPECT_TRUE(testsupport::PumpUntil(driver, StartPopupShown));
}

// The same within one menu: the second answer brings the new festival's inventory.
TEST_F(FetchTest, AnotherFestivalsInventoryArrivesWithTheSecondAnswer) {
    StartPlayer(0, 0, 5);
    Cache(Festival(InThreeDays, 40), true, {{5, 4}}, {1});
    Answer(Festival(InThreeDays, 41), true, {{1, 3}, {2, 2}}, {});
    LoadMenu();
    // Both replies arrive within one scene load, so the second request is sent by the handling of
    // the first reply, not by a new start of the menu.
    ASSERT_TRUE(WaitForFestivalReplies(2));
    EXPECT_EQ(FestivalRequests(), (std::vector<bool>{false, true}));
    EXPECT_EQ(FoodFestivalManager::InventoryCount(1), 3);
    EXPECT_EQ(FoodFestivalManager::InventoryCount(5), 0);
    EXPECT_EQ(PlayerPrefsManager::GetJson<M::FoodFestival>(FoodFestivalManager::FoodFestivalDataKey)->ID, 41);
    EXPECT_TRUE(Badge()->IsPlayerInTheEvent());
}

// A record that cannot be played is logged and taken for no festival, from the wire and
// from the cache alike.
TEST_F(FetchTest, AnUnplayableFestivalIsLoggedAndHidden) {
    // breakIt damages a valid festival in one place, and reason is the text expected after
    // UnplayableFestivalLog. Lambdas without captures convert to the plain function pointer, so a
    // new row cannot capture anything.
    struct Case {
        const char* name;
        void (*breakIt)(M::FoodFestival&);
        const char* reason;
    };
    const Case cases[] = {
        {"no milestone", [](M::FoodFestival& f) { f.FoodFestivalConfig->Milestones->clear(); }, "no milestone"},
        {"a last milestone of no customers",
         [](M::FoodFestival& f) { f.FoodFestivalConfig->Milestones->back().RequiredCustomers = 0; },
         "the last milestone needs no customers"},
        {"a dish of an unknown raw material",
         [](M::FoodFestival& f) { (*f.FoodFestivalConfig->Dishes)[1].RequiredRawMaterials->push_back({99, 1}); },
         "dish 2 needs unknown raw material 99"},
    };
    for (bool fromCache : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromCache ? " (cached)" : " (received)"));
            TearDown();
            serverState = std::make_shared<ServerState>();
            SetUp();
            StartPlayer(0, 0, 5);
            // Built anew for each row, so each record has exactly one thing wrong with it.
            M::FoodFestival bad = Festival();
            c.breakIt(bad);
            // When the bad record is cached, the server answers without a festival but with the
            // event on. Both routes then end in the same state, a visible grey badge, and the
            // checks below serve for both.
            if (fromCache) {
                Cache(bad, true, {{1, 3}}, {});
                Answer(std::nullopt, true);
            } else {
                Answer(bad, true);
            }
            LoadMenu();
            ASSERT_TRUE(WaitForFestivalReplies(1));
            EXPECT_EQ(FestivalRequests(), std::vector<bool>{true}) << "an unplayable cache counts as none";
            const auto lines = LogLinesAmong({std::string(FoodFestivalManager::UnplayableFestivalLog) + c.reason});
            // Exactly one line: the record is reported once per menu load, not each time the badge
            // or a click needs it.
            EXPECT_EQ(lines.size(), 1u);
            EXPECT_FALSE(FoodFestivalManager::FoodFestivalData);
            EXPECT_TRUE(BadgeShown());
            EXPECT_FALSE(Badge()->IsPlayerInTheEvent());
            Click(Find("FoodFestivalBadge", "Badge"));
            driver.Step(2);
            EXPECT_EQ(OpenDialog().first, std::string(FoodFestivalManager::LoadTitleKey));
        }
    }
}

// A picture that failed to download keeps the menu shut; the badge's click asks for the
// missing pictures again.
TEST_F(FetchTest, ABadgeClickWhileLoadingFetchesTheMissingPicturesAgain) {
    StartPlayer(0, 0, 5);
    const std::string missing = FoodFestivalFixture::ImagePath("cheese");
    images.Set(missing, {404, ""});
    Answer(Festival());
    LoadMenu();
    ASSERT_TRUE(WaitForFestivalReplies(1));
    // Counts afresh at each call how often the stub was asked for this one picture, so it can
    // serve both as a wait condition and as a final check.
    auto cheeseRequests = [&] {
        int n = 0;
        for (const auto& request : images.Requests()) n += request.path == missing ? 1 : 0;
        return n;
    };
    // Waits for Urls to be empty as well, since the stub can have seen the request before the
    // client has dealt with its 404.
    ASSERT_TRUE(testsupport::PumpUntil(driver, [&] { return cheeseRequests() == 1 && ProjectExtensions::Urls.empty(); }));
    driver.StepSeconds(1);
    EXPECT_FALSE(FoodFestivalManager::IsLoadedCompletely());
    EXPECT_FALSE(StartPopupShown());

    // The picture is put in place before the click, because the click itself starts the new
    // download.
    images.Set(missing, {200, FoodFestivalFixture::ImagePng("cheese")});
    Click(Find("FoodFestivalBadge", "Badge"));
    driver.Step(2);
    EXPECT_EQ(OpenDialog().first, std::string(FoodFestivalManager::StillLoadingTitleKey));
    CloseDialog();
    ASSERT_TRUE(WaitForPictures());
    // One request that failed and one caused by the click. The second spent waiting above brought
    // no attempt of its own.
    EXPECT_EQ(cheeseRequests(), 2);
    EXPECT_EQ(images.Requests().size(), FoodFestivalFixture::ImageNames().size() + 1) << "only the missing one again";
    EXPECT_TRUE(testsupport::PumpUntil(driver, StartPopupShown));
    // The same click as before, now with all pictures held, opens the menu instead of a dialog.
    Click(Find("FoodFestivalBadge", "Badge"));
    driver.Step(2);
    EXPECT_TRUE(Menu()->_popup->IsActive());
}

} // namespace

namespace {

// A new player's welcome comes first: the start popup would sit under the tutorial's
// blocker, which would take the taps meant for its button.
TEST_F(FetchTest, TheStartPopupWaitsForANewPlayersWelcomeTutorial) {
    // Level 1 is what brings up the welcome. It does not rule out the start popup, which still
    // appears at the end of this test although the badge's dialog asks for level 3.
    StartPlayer(0, 0, 1);
    Answer(Festival());
    LoadMenu();
    ASSERT_TRUE(WaitForFestivalReplies(1));
    // With the reply and all pictures in, nothing about the festival itself holds the popup back,
    // so its absence below is due to the tutorial.
    ASSERT_TRUE(WaitForPictures());
    driver.StepSeconds(1);
    EXPECT_FALSE(StartPopupShown()) << "the welcome is still to come";
    ASSERT_TRUE(testsupport::PumpUntil(driver, [] { return TutorialManager::Instance->IsTutorialActive(); }));
    // The popup is checked on both sides of the tutorial's start: before it, when IsTutorialActive
    // alone would not yet hold the popup back, and here while it is running.
    driver.StepSeconds(2);
    EXPECT_FALSE(StartPopupShown()) << "the welcome is on screen";
    EXPECT_FALSE(FoodFestivalManager::IsEventStartPopupShown());

    auto* popup = TutorialManager::Instance->_tutorialPopup.get();
    // Walks through the tutorial as a player would, by tapping screen positions: first the
    // tutorial's popup, then, after 60 frames for it to move on, the play button of the card.
    driver.Tap(popup->_rectTransform->screenRect().Center());
    driver.Step(60);
    driver.Tap(Find("TarvashiCard", "PlayButton")->GetComponent<engine::RectTransform>()->screenRect().Center());
    // The order of the two waits matters: the tutorial has to end first, and only then is the
    // start popup expected.
    ASSERT_TRUE(testsupport::PumpUntil(driver, [] { return !TutorialManager::Instance->IsTutorialActive(); }));
    ASSERT_TRUE(testsupport::PumpUntil(driver, [] { return FoodFestivalManager::IsEventStartPopupShown(); }));
}

} // namespace
