/*
 * Walks through the steps by index, hiding the old step before showing the new one and reporting
 * progress to analytics. The index is -1 before the first step and reaches the step count after
 * the last; StepAt turns both into null.
 */
#include "gameplay/tutorial/Tutorial.h"

#include "engine/Log.h"
#include "shell/AnalyticsManager.h"
#include "state/PlayerPrefsManager.h"

// The presence of the key counts, not its value.
bool Tutorial::IsSeen() const { return PlayerPrefsManager::HasKey(SeenFlagKey()); }

TutorialStepData* Tutorial::StepAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_steps.size())) {
        return nullptr;
    }
    return _steps[static_cast<size_t>(index)].get();
}

TutorialStepData* Tutorial::CurrentStep() const { return StepAt(_currentStepIndex); }

TutorialStepData* Tutorial::AdvanceToNextStep() {
    if (_currentStepIndex != -1) {
        if (auto* step = CurrentStep()) {
            step->Disable();
        }
        ++_currentStepIndex;
    } else {
        _currentStepIndex = 0;
    }
    // Tested before the end check, so a done index equal to the step count still stores the flag.
    // With four steps and a done index of 2, Done is sent on reaching step 2 and Completed on
    // reaching 4.
    if (_currentStepIndex == _doneStepIndex) {
        PlayerPrefsManager::SetInt(SeenFlagKey(), 1);
        SendAnalyticsEvent(DoneEvent);
    }
    if (_currentStepIndex >= static_cast<int>(_steps.size())) {
        SendAnalyticsEvent(CompletedEvent);
        return nullptr;
    }
    TutorialStepData* step = CurrentStep();
    if (step) {
        step->Enable();
    }
    SendAnalyticsEvent(StepEventPrefix + std::to_string(_currentStepIndex));
    return step;
}

TutorialStepData* Tutorial::BacktrackToPreviousStep() {
    if (auto* step = CurrentStep()) {
        step->Disable();
    }
    // A backtrack step is never the first one; should the data say otherwise the first
    // step is shown again.
    if (_currentStepIndex > 0) {
        --_currentStepIndex;
    } else {
        _currentStepIndex = 0;
    }
    TutorialStepData* step = CurrentStep();
    if (step) {
        step->Enable();
    }
    return step;
}

void Tutorial::SendAnalyticsEvent(const std::string& stepName) const {
    AnalyticsManager::TutorialDesignEvent(ID, stepName);
}
