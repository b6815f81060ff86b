/*
 * Sets an integer preference to 1 for five tutorial ids; the key for "Restaurant", for instance,
 * is "IsSeenTutorial_Restaurant".
 */
#include "tests/support/game/SeenTutorials.h"

#include <string>

#include "state/PlayerPrefsManager.h"

namespace testsupport {

void MarkMenuTutorialsSeen() {
    for (const char* id : {"KitchenPopup", "Restaurant", "UnlockKababi", "UnlockPastry", "UnlockPizza"}) {
        PlayerPrefsManager::SetInt(std::string("IsSeenTutorial_") + id, 1);
    }
}

} // namespace testsupport
