/*
 * Covers the username rules on their own, and then the profile popup that applies them and sends
 * name and avatar changes to the server. In the popup tests a name is typed into the field or an
 * avatar cell is tapped, and the result is read from ProfileStaticData, the dialog and the
 * requests the server received. Local values are expected to change only after the server's
 * answer, so the tests pump before they compare.
 */
#include <gtest/gtest.h>

#include "Models/ChangeAvatarRequest.h"
#include "Models/ChangeUsernameRequest.h"
#include "Networking/AuthenticationManager.h"
#include "menu/ProfileManager.h"
#include "menu/ProfileStaticData.h"
#include "menu/UsernameRules.h"
#include "state/PlayerPrefsManager.h"
#include "tests/menu/RewardsTest.h"

namespace M = Pelmora::Models;
using usernamerules::Verdict;

namespace {

class ProfileTest : public RewardsTest {
protected:
    static ProfileManager* Manager() {
        auto* holder = Find("MainMenuManager");
        return holder ? holder->GetComponent<ProfileManager>() : nullptr;
    }
    // Types `name` into the field and ends the edit, as the player does.
    void Type(const std::string& name) {
        // Reaches the field without a null check, so the menu must be loaded before a name is
        // typed.
        auto& field = *Manager()->_usernameInputField;
        field.ActivateInputField();
        field.SetText(name);
        field.DeactivateInputField();
    }
    // A request without a name is kept as an empty string, so the number of entries still equals
    // the number of requests.
    std::vector<std::string> SentNames() const {
        std::vector<std::string> names;
        for (const auto& r : Requests<M::ChangeUsernameRequest>()) names.push_back(r.NewUsername.value_or(""));
        return names;
    }
};

// The cases fix the limits. Length is counted after trimming: "  ab  " is two characters and too
// short, "a1b" is three and passes, twenty letters pass and twenty-one do not. Letters are counted
// apart from length, so "a2345" fails with one letter while "a1b" passes with two.
TEST(UsernameRulesTest, NamesAreTrimmedNormalisedCountedInCharactersAndNeedTwoLetters) {
    const struct {
        const char* typed;
        Verdict verdict;
        const char* name;
    } cases[] = {
        {"  ab  ", Verdict::TooShort, "ab"},
        {"\u3000ab\u00A0", Verdict::TooShort, "ab"},       // ideographic and no-break spaces trim too
        {"a1b", Verdict::Ok, "a1b"},
        {"12345", Verdict::NoLetters, "12345"},
        {"a2345", Verdict::NoLetters, "a2345"},
        {"سارا", Verdict::Ok, "سارا"},
        {"می\u200Cخواهم", Verdict::Ok, "می\u200Cخواهم"},  // the non-joiner Persian needs
        {"e\u0301va", Verdict::Ok, "\u00E9va"},             // NFC: three characters
        {"ab\u202Ecd", Verdict::Forbidden, ""},             // a direction override
        {"ab\u2066cd", Verdict::Forbidden, ""},             // an isolate
        {"ab\u200Bcd", Verdict::Forbidden, ""},             // a zero-width space
        {"ab\ncd", Verdict::Forbidden, ""},
        {"ab\x01" "cd", Verdict::Forbidden, ""},
        {"\xFF\xFEname", Verdict::Forbidden, ""},           // no UTF-8
        {"abcdefghijklmnopqrst", Verdict::Ok, "abcdefghijklmnopqrst"},
        {"abcdefghijklmnopqrstu", Verdict::TooLong, "abcdefghijklmnopqrstu"},
        {"سارا😀", Verdict::Ok, "سارا😀"},                  // an emoji is one character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto checked = usernamerules::Check(c.typed);
        EXPECT_EQ(checked.verdict, c.verdict);
        // A forbidden text has no usable name, so only its verdict is compared.
        if (c.verdict != Verdict::Forbidden) {
            EXPECT_EQ(checked.name, c.name);
        }
    }
}

TEST_F(ProfileTest, ANameIsSentOnlyWhenItPassesAndStoredOnlyWhenTheServerAccepts) {
    StartPlayer(0, 0, 2);
    LoadMenuWithServer();
    Click("ProfileButton");
    driver.Step(30);
    ASSERT_TRUE(Manager()->_profilePopup->IsActive());
    EXPECT_EQ(Manager()->_usernameInputField->text(), "Guest77");

    // Each text is stopped before anything is sent. The last one equals the current name once
    // trimmed, so it needs neither a request nor a dialog.
    const struct {
        const char* typed;
        const char* dialog;  // "" for none
    } refused[] = {
        {"  ab  ", ProfileManager::ShortKey},
        {"12345", ProfileManager::NoLetterKey},
        {"ab\u202Ecdef", ProfileManager::ForbiddenKey},
        {"abcdefghijklmnopqrstuvwxyz", ProfileManager::LongKey},
        {" Guest77 ", ""},  // unchanged
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        driver.Step(30);
        EXPECT_EQ(DialogMessageKey(), c.dialog);
        // Closed before the next case, so that a dialog left open is not taken for the next one's
        // answer.
        CloseDialog();
        driver.Step(30);
        EXPECT_TRUE(SentNames().empty());
        EXPECT_EQ(ProfileStaticData::Username(), "Guest77");
    }

    // Typed with outer spaces and an accent as a separate code point. What is sent and stored is
    // the trimmed name with the accent composed into one character.
    Type("  e\u0301va  ");
    ASSERT_TRUE(Pump([] { return ProfileStaticData::Username() == "\u00E9va"; }));
    // Exactly one name in all, which also confirms that none of the refused texts was sent late.
    EXPECT_EQ(SentNames(), std::vector<std::string>{"\u00E9va"});
    EXPECT_EQ(PlayerPrefsManager::GetString("Username"), "\u00E9va");

    // The value 7 is neither of the two results that have a dialog; it must open none and still
    // leave the name unchanged.
    const struct {
        M::ChangeUsernameResult result;
        const char* dialog;
    } answers[] = {{M::ChangeUsernameResult::HasBadWord, ProfileManager::BadWordKey},
                   {M::ChangeUsernameResult::IsRepetitive, ProfileManager::RepetitiveKey},
                   {static_cast<M::ChangeUsernameResult>(7), ""}};
    // Starts at 1 for the accepted name above; each round then waits for exactly one more request.
    size_t sent = 1;
    for (const auto& a : answers) {
        SCOPED_TRACE(static_cast<int>(a.result));
        ChangeWorld([&](World& w) { w.usernameResult = a.result; });
        Type("سارا");
        ASSERT_TRUE(Pump([&] { return SentNames().size() == sent + 1; }));
        ++sent;
        // The pump ends as soon as the server has the request. Settling gives the answer time to
        // come back before the dialog is read.
        Settle(30);
        EXPECT_EQ(DialogMessageKey(), a.dialog);
        CloseDialog();
        driver.Step(30);
        EXPECT_EQ(ProfileStaticData::Username(), "\u00E9va");
    }
}

TEST_F(ProfileTest, AnAvatarTapSendsOneChangeAndTheAnswerMovesTheMarkAndTheMenuPicture) {
    StartPlayer(0, 0, 2);
    LoadMenuWithServer();
    Click("ProfileButton");
    driver.Step(30);
    auto& cells = Manager()->_avatars;
    ASSERT_EQ(cells.size(), ProfileStaticData::Avatars().size());
    // The test taps index 3, so at least four cells are needed.
    ASSERT_GE(cells.size(), 4u);
    EXPECT_TRUE(cells[0]->IsSelected());
    // Cells count from 0 and avatars from 1, so cell 2 shows avatar 3.
    EXPECT_EQ(cells[2]->_image->sprite, "Avatar3");

    // The avatar in use sends nothing; two quick taps send the first only.
    Click(&cells[0]->gameObject());
    // No step runs between this tap and the next, so the second one arrives while the first change
    // is still waiting for its answer and must be ignored.
    Click(&cells[2]->gameObject());
    Click(&cells[3]->gameObject());
    ASSERT_TRUE(Pump([] { return ProfileStaticData::AvatarID() == 3; }));
    // Leaves time for a second request to reach the server, so that the count of one below means
    // something.
    Settle(30);
    const auto sent = Requests<M::ChangeAvatarRequest>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].AvatarID, 3);
    EXPECT_TRUE(cells[2]->IsSelected());
    EXPECT_FALSE(cells[0]->IsSelected());
    EXPECT_EQ(Find("ProfileButton", "Icon")->GetComponent<engine::Image>()->sprite, "Avatar3");
    // The mark for a change under way is cleared after the answer; while it is set, a further tap
    // sends nothing.
    EXPECT_FALSE(Manager()->IsSendingAvatarChange());
}

TEST_F(ProfileTest, TheDefaultsTheOlderAccountAndAnUnknownAvatar) {
    StartPlayer(0, 0, 2);
    // Set before the menu loads, because the default name is built from this id: 1234 gives
    // "Guest1234".
    PlayerPrefsManager::SetInt("PlayerID", 1234);
    LoadMenu();
    EXPECT_EQ(ProfileStaticData::Username(), "Guest1234");
    EXPECT_EQ(ProfileStaticData::AvatarID(), 1);
    // An id outside the known avatars falls back to the first picture.
    EXPECT_EQ(ProfileStaticData::GetAvatarSpriteByID(99), "Avatar1");
    // Offline the profile button offers the no-internet popup.
    Click("ProfileButton");
    driver.Step(30);
    EXPECT_TRUE(Manager()->_profileNoInternetPopup->IsActive());
    EXPECT_FALSE(Manager()->_profilePopup->IsActive());

    // The older account chosen at login brings its name and avatar to the next menu.
    M::SelectAccountAfterAuthenticationResponse account;
    account.Username = "Ravoda";
    account.AvatarID = 3;
    // Handed over through a static that must be filled before the menu loads. The load takes the
    // name and avatar from it and empties it, so the account is applied once.
    AuthenticationManager::ReceivedAccount = account;
    LoadMenu();
    EXPECT_EQ(ProfileStaticData::Username(), "Ravoda");
    EXPECT_EQ(ProfileStaticData::AvatarID(), 3);
    EXPECT_FALSE(AuthenticationManager::ReceivedAccount);
    EXPECT_EQ(Find("ProfileButton", "Icon")->GetComponent<engine::Image>()->sprite, "Avatar3");
}

} // namespace
