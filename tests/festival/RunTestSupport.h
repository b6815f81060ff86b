#pragma once
#include <string>
#include <vector>

#include "Models/FoodFestival.h"
#include "Models/GameplayActionBase.h"
#include "festival/FoodFestivalGameplayHeaderManager.h"
#include "festival/FoodFestivalGameplayManager.h"
#include "gameplay/customers/CustomerSpot.h"
#include "gameplay/customers/CustomerSpotsManager.h"
#include "state/GameplayActionsManager.h"
#include "tests/support/EngineTest.h"

namespace runtest {

// A Tarvashi festival whose orders are dishes of the Tarvashi levels: tier 1 fries or a hot
// dog sandwich, tier 2 a tarvash sandwich. Three difficulty levels (0, 1, 2), each stepping
// up after 2 served customers, a served customer bringing 7 s (10 s with a tip, earned
// within 10 s at level 0 and within the whole patience of 30 s later), no pauses;
// milestones at 2, 4 and 6 served customers; offers of 30 s for 100 coins, then for 5 gems.
// Two dishes, the second needing raw materials 2 (x2) and 3 (x1).
Pelmora::Models::FoodFestival TarvashiFestival();

// A festival run test: 0.05 s frames; a wallet of 100 coins and 5 gems; the Tarvashi stage
// unlocked; the festival held with one dish made and an empty inventory; a placeholder menu
// with the shell's long-lived objects (the app-wide dialog) and the four run scenes.
class RunTest : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the run the way the festival menu does (on top of "MainMenu") and plays it up to
    // the end of its start popup.
    void OpenRun(Pelmora::Models::FoodFestival festival = TarvashiFestival());

    FoodFestivalGameplayManager* Manager() const { return FoodFestivalGameplayManager::Instance; }
    FoodFestivalGameplayHeaderManager* Header() const;
    CustomerSpotsManager* Spots() const;

    // The next customer to stand waiting at a spot (steps until there is one).
    CustomerSpot* NextWaitingCustomer();
    // Gives the next waiting customer every order after `waitSeconds` of patience and taps
    // the money they leave; true when the money held a tip.
    bool ServeNextCustomer(float waitSeconds = 0);
    // Serves only the first order of the next waiting customer and lets them go at once.
    void ServeFirstOrderAndSendAway();
    // The in-run upgrade popup is open and holds the run: takes the first option that can
    // still be upgraded. False when no upgrade was offered.
    bool TakeOfferedUpgrade();
    // Steps until the run's countdown has run out (the time-over question or the end).
    void RunOutTheClock();
    // Steps until every time particle in flight has landed.
    void LandTimeParticles();

    // The queued actions of that type, oldest first.
    template <class T> std::vector<const T*> Queued() const {
        std::vector<const T*> found;
        for (const auto& action : GameplayActionsManager::GameplayActions()) {
            if (action && action->UnionKey() == T::Key) {
                found.push_back(static_cast<const T*>(action.get()));
            }
        }
        return found;
    }
};

} // namespace runtest
