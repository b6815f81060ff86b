/*
 * Checks the conversion between enumeration members, their names and their numbers. A typed test
 * walks the name table of each listed enumeration in both directions, while the plain tests pin a
 * few numbers by hand and cover values without a member and near-miss names. A new enumeration
 * gets the typed checks once it is added to `AllEnumerations`.
 */
#include "Models/EnumNames.h"

#include <gtest/gtest.h>

#include "Models/AdPlacement.h"
#include "Models/FoodFestivalMilestoneRewardType.h"
#include "Models/Market.h"
#include "Models/PurchaseMethod.h"
#include "Models/Stage.h"
#include "tests/Models/RecordSamples.h"

using namespace Pelmora::Models;

namespace {

template <class E> class EveryEnumerationTest : public ::testing::Test {};
using AllEnumerations =
    ::testing::Types<AdNetwork, AdPlacement, AuthenticateResponseResult, BundleType, ChangeUsernameResult,
                     FinalizePurchaseResponseResult, FoodFestivalCharacter, FoodFestivalMilestoneRewardType,
                     FoodFestivalRawMaterialRarity, GetRewardCodeRewardResponseResult, GoogleSignInResult,
                     Market, ProcessGameplayActionsResponseResult, PurchaseMethod, RecoverAccountResult,
                     RequestValidityState, SocialMedia, Stage>;
TYPED_TEST_SUITE(EveryEnumerationTest, AllEnumerations);

// The loop is driven by the name table itself, so a member left out of that table goes unnoticed
// here.
TYPED_TEST(EveryEnumerationTest, NamesAndValuesMatchBothWays) {
    for (const auto& [member, name] : EnumMembers<TypeParam>::names) {
        EXPECT_EQ(EnumName(member), name);
        EXPECT_EQ(EnumFromName<TypeParam>(name), member);
        EXPECT_TRUE(IsEnumMember(member));
    }
    // 1000 must stay unused by each listed enumeration, otherwise this check fails for it.
    const auto outside = static_cast<TypeParam>(1000);
    EXPECT_EQ(EnumName(outside), "1000");
    EXPECT_FALSE(IsEnumMember(outside));
}

// The typed test compares the table with itself and would pass after a renumbering; these
// written-out numbers would not.
TEST(EnumNamesTest, ValuesAndNames) {
    struct Case {
        std::string name;
        int32_t value;
        std::string expectedName;
    };
    const std::vector<Case> cases = {
        {EnumName(Stage::Pizza), static_cast<int32_t>(Stage::Pizza), "Pizza"},
        {EnumName(Stage::Tarvashi), static_cast<int32_t>(Stage::Tarvashi), "Tarvashi"},
        {EnumName(Market::Myket), static_cast<int32_t>(Market::Myket), "Myket"},
        {EnumName(PurchaseMethod::GooglePlayIAP), static_cast<int32_t>(PurchaseMethod::GooglePlayIAP),
         "GooglePlayIAP"},
        {EnumName(AdPlacement::AfterFinishLevelInterstitial),
         static_cast<int32_t>(AdPlacement::AfterFinishLevelInterstitial), "AfterFinishLevelInterstitial"},
        {EnumName(FoodFestivalMilestoneRewardType::Coin),
         static_cast<int32_t>(FoodFestivalMilestoneRewardType::Coin), "Coin"},
    };
    // Matched to `cases` by index, so both lists must change together: the third entry, 2, belongs
    // to Market::Myket.
    const std::vector<int32_t> expectedValues = {3, 0, 2, 3, 4, 1};
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].name, cases[i].expectedName);
        EXPECT_EQ(cases[i].value, expectedValues[i]) << cases[i].expectedName;
    }
}

// Negative values keep their sign, and 4 lies just above Stage::Pizza, which is 3.
TEST(EnumNamesTest, ValuesWithoutMembersAreTheirDecimalText) {
    EXPECT_EQ(EnumName(static_cast<FoodFestivalMilestoneRewardType>(0)), "0");
    EXPECT_EQ(EnumName(static_cast<Stage>(-7)), "-7");
    EXPECT_EQ(EnumName(static_cast<Stage>(4)), "4");
}

TEST(EnumNamesTest, NameLookupIsExact) {
    EXPECT_EQ(EnumFromName<Stage>("Kababi"), Stage::Kababi);
    EXPECT_FALSE(EnumFromName<Stage>("kababi"));
    EXPECT_FALSE(EnumFromName<Stage>("Kababi "));
    // Kababi has the value 1, yet the text "1" finds nothing: the decimal text `EnumName` gives
    // for unknown values is not read back.
    EXPECT_FALSE(EnumFromName<Stage>("1"));
    EXPECT_FALSE(EnumFromName<Stage>(""));
}

} // namespace
