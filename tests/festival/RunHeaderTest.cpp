// The festival run's header and start popup in the Tarvashi run scene: the milestone
// markers at their shares of the goal, the served count that only bonus seconds move, and
// the rows of the start popup.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Image.h"
#include "engine/Text.h"
#include "festival/FoodFestivalGameplayStartPopup.h"
#include "festival/FoodFestivalManager.h"
#include "shell/ImageAssetManager.h"
#include "state/GeneralResourcesManager.h"
#include "tests/festival/RunTestSupport.h"
#include "tests/shell/ImageAssetPictures.h"
#include "tests/support/game/HttpStub.h"

namespace {

using namespace engine;
using namespace Pelmora::Models;

// Opens the real run scene for each test, so markers, bar and popup rows are those of the scene
// and their number stays at three whatever the festival holds.
class RunHeaderTest : public runtest::RunTest {
protected:
    static FoodFestival WithMilestones(std::vector<int32_t> required) {
        FoodFestival festival = runtest::TarvashiFestival();
        std::vector<FoodFestivalMilestone> milestones;
        for (int32_t r : required) {
            // Each milestone is a copy of the festival's first with another target, so rewards and
            // the rest are equal and only the targets differ. The festival must have at least one
            // milestone to copy.
            FoodFestivalMilestone milestone = festival.FoodFestivalConfig->Milestones->front();
            milestone.RequiredCustomers = r;
            milestones.push_back(milestone);
        }
        festival.FoodFestivalConfig->Milestones = milestones;
        return festival;
    }
    // Lands every time particle and the bar's fill after it.
    void Land() {
        LandTimeParticles();
        // A second wait is needed because the bar fills over time after the particles land; read
        // too early, it would show a value on its way.
        driver.StepSeconds(0.6f);
    }
    // Reports all markers of the scene, hidden ones too, so with two milestones the result still
    // has three entries and the last stays false.
    std::vector<bool> Reached() const {
        std::vector<bool> reached;
        for (auto& marker : Header()->_milestones) {
            reached.push_back(marker->IsReached());
        }
        return reached;
    }
};

// The last milestone is the goal, and the others sit at their part of it: 10 / 50 = 0.2, 25 / 50 =
// 0.5, 50 / 50 = 1.
TEST_F(RunHeaderTest, MarkersSitAtTheirShareOfTheGoalAndLightUpWhenReached) {
    OpenRun(WithMilestones({10, 25, 50}));
    auto& markers = Header()->_milestones;
    ASSERT_EQ(markers.size(), 3u);
    const float shares[] = {0.2f, 0.5f, 1.0f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(markers[i]->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(markers[i]->_rectTransform->anchorMin.x, shares[i]);
        // Equal left and right anchors pin the marker to one point along the bar, while 0 and 1 in
        // y span its height.
        EXPECT_FLOAT_EQ(markers[i]->_rectTransform->anchorMax.x, shares[i]);
        EXPECT_FLOAT_EQ(markers[i]->_rectTransform->anchorMin.y, 0);
        EXPECT_FLOAT_EQ(markers[i]->_rectTransform->anchorMax.y, 1);
    }
    EXPECT_EQ(Reached(), (std::vector<bool>{false, false, false}));

    // 24 customers are one short of the second milestone, so just the first lights up. The single
    // call after it brings the 25th and shows that reaching the exact number is enough.
    for (int i = 0; i < 24; ++i) {
        Header()->IncreaseTime(1, true, {});
    }
    Land();
    EXPECT_EQ(Reached(), (std::vector<bool>{true, false, false}));
    Header()->IncreaseTime(1, true, {});
    Land();
    EXPECT_EQ(Header()->_servedCustomersText->text, "25");
    EXPECT_FLOAT_EQ(Header()->_servedCustomersBar->fillAmount, 0.5f);
    EXPECT_EQ(Reached(), (std::vector<bool>{true, true, false}));

    // Bought seconds fly in too but are no customer; nothing at all comes of 0 s.
    const int32_t total = Header()->TotalTime();
    // The second argument tells whether the seconds come from a served customer. Here 30 seconds
    // are added without one, and the next call names a customer but brings 0 seconds; the count
    // stays at 25 and the total grows by exactly 30.
    Header()->IncreaseTime(30, false, {});
    Header()->IncreaseTime(0, true, {});
    Land();
    EXPECT_EQ(Header()->servedCustomerCount(), 25);
    EXPECT_EQ(Header()->_servedCustomersText->text, "25");
    EXPECT_EQ(Header()->TotalTime(), total + 30);
}

TEST_F(RunHeaderTest, AMarkerWithoutAMilestoneIsHiddenAndARowWithoutOneKeepsItsContent) {
    // With targets 4 and 8 the goal is 8, so the first marker moves to 4 / 8 = 0.5. The third
    // marker of the scene has no milestone left to show.
    OpenRun(WithMilestones({4, 8}));
    auto& markers = Header()->_milestones;
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_TRUE(markers[0]->gameObject().activeSelf());
    EXPECT_TRUE(markers[1]->gameObject().activeSelf());
    EXPECT_FALSE(markers[2]->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(markers[0]->_rectTransform->anchorMin.x, 0.5f);
    for (int i = 0; i < 8; ++i) {
        Header()->IncreaseTime(1, true, {});
    }
    Land();
    EXPECT_EQ(Reached(), (std::vector<bool>{true, true, false}));

    auto& rows = Manager()->_startPopup->_milestones;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->_customerTargetText->TextProperties.Key, "food_festival_milestone");
    // Looks for the target number alone, so the check does not depend on the wording around it.
    EXPECT_NE(rows[0]->_customerTargetText->gameObject().GetComponent<Text>()->text.find('4'),
              std::string::npos);
    EXPECT_NE(rows[1]->_customerTargetText->gameObject().GetComponent<Text>()->text.find('8'),
              std::string::npos);
    EXPECT_EQ(rows[2]->_customerTargetText->TextProperties.Key, "");
}

TEST_F(RunHeaderTest, MilestonePicturesComeFromTheirAddresses) {
    testsupport::HttpStub stub;
    // The same picture is served at all three addresses, so it is the address that tells the
    // textures apart, not the content.
    const std::string png = imagetest::SolidPng(6, 6, 0xE04020FFu);
    FoodFestival festival = WithMilestones({2, 4, 6});
    // The addresses must be in the festival before the run opens, since the markers and rows are
    // filled from it then.
    for (int i = 0; i < 3; ++i) {
        const std::string path = "/milestone" + std::to_string(i) + ".png";
        stub.Set(path, {200, png});
        (*festival.FoodFestivalConfig->Milestones)[static_cast<size_t>(i)].ImageUrl = stub.Url(path);
    }
    OpenRun(festival);
    // Works out the texture name the way the image manager does: the address is normalised first,
    // then hashed, and the hash gives the name. Hashing the raw address could give another name.
    auto textureOf = [](const std::string& url) {
        return ImageAssetManager::TextureNameFor(
            ImageAssetManager::CreateMD5(ImageAssetManager::NormaliseUrl(url)));
    };
    auto& rows = Manager()->_startPopup->_milestones;
    // True only when a milestone's picture has arrived in both places, the header marker and the
    // popup row, for all three.
    auto shown = [&] {
        for (size_t i = 0; i < 3; ++i) {
            const std::string texture = textureOf(stub.Url("/milestone" + std::to_string(i) + ".png"));
            if (Header()->_milestones[i]->_image->sprite != texture ||
                rows[i]->_customerTargetImage->sprite != texture) {
                return false;
            }
        }
        return true;
    };
    // The transfers run in real time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Leaves as soon as the pictures are there and gives up after 10 seconds. Each round steps the
    // engine so that finished transfers can be applied, and the short sleep gives them real time
    // to finish.
    while (!shown() && std::chrono::steady_clock::now() < until) {
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more after the loop, so running out of time is reported as a failure.
    EXPECT_TRUE(shown());
}

TEST_F(RunHeaderTest, TheHeaderSlidesInForTheShiftAndAwayAtItsEnd) {
    FoodFestival festival = runtest::TarvashiFestival();
    // A shift of 3 seconds keeps the wait for its end short. It has to be set before the run
    // opens.
    festival.FoodFestivalConfig->GameplayInitialTime = 3;
    GeneralResourcesManager::Initialize(0, 0);
    OpenRun(festival);
    // Long enough for the slide to finish, so the header is read at its resting place, y = 0.
    driver.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(Header()->_rectTransform->anchoredPosition.y, 0);
    RunOutTheClock();
    driver.StepSeconds(2.7f);
    // The header ends exactly one of its own heights above its resting place. The height is read
    // from the header itself, so the check holds for any layout.
    EXPECT_FLOAT_EQ(Header()->_rectTransform->anchoredPosition.y, Header()->_rectTransform->rect().height);
}

} // namespace
