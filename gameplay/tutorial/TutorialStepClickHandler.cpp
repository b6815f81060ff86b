#include "gameplay/tutorial/TutorialStepClickHandler.h"

#include <algorithm>

#include "engine/EventSystem.h"
#include "gameplay/tutorial/TutorialManager.h"

using namespace engine;

void TutorialStepClickHandler::OnPointerClick(PointerEventData& eventData) {
    TutorialManager* tutorials = TutorialManager::Instance;
    if (!_isHighlightArea) {
        if (tutorials) {
            tutorials->AdvanceToTheNextStep();
        }
        return;
    }
    if (_forwarding) {
        return;
    }
    std::vector<RaycastResult> hits = EventSystem::RaycastAll(eventData.position);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.distance < b.distance; });
    for (auto& hit : hits) {
        GameObject* object = hit.gameObject.get();
        if (!object || object->tag == TutorialTag || object == &gameObject()) {
            continue;
        }
        // The tap goes to the control the hit belongs to, as a real tap would: a hit on a
        // button's picture or label clicks the button.
        _forwarding = true;
        EventSystem::ExecuteHierarchy<IPointerClickHandler>(
            object, [&eventData](IPointerClickHandler& handler) { handler.OnPointerClick(eventData); });
        _forwarding = false;
        if (tutorials) {
            tutorials->AdvanceToTheNextStep();
        }
        return;
    }
}
