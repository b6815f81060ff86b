#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "gameplay/tutorial/TutorialStepData.h"

// A scripted sequence of steps, shown at most once per install: reaching the done step
// stores the seen flag.
class Tutorial : public engine::Component {
public:
    static constexpr const char* SeenFlagKeyPrefix = "IsSeenTutorial_";
    static constexpr const char* StartEvent = "Start";
    static constexpr const char* StepEventPrefix = "step_";
    static constexpr const char* DoneEvent = "Done";
    static constexpr const char* CompletedEvent = "Completed";
    static constexpr const char* DesignEventPrefix = "Tutorial:";

    std::string SeenFlagKey() const { return SeenFlagKeyPrefix + ID; }
    bool IsSeen() const;
    // The step shown now, or null before the first and after the last.
    TutorialStepData* CurrentStep() const;
    int currentStepIndex() const { return _currentStepIndex; }

    // Before the first step of a new showing.
    void Restart() { _currentStepIndex = -1; }
    // The next step, shown; null when the steps have run out.
    TutorialStepData* AdvanceToNextStep();
    // The previous step, shown (never before the first).
    TutorialStepData* BacktrackToPreviousStep();

    // The analytics design event "Tutorial:<id>:<step name>".
    void SendAnalyticsEvent(const std::string& stepName) const;

    // Set by the scene builder.
    std::string ID;
    int32_t GameplayLevel = 0;  // 0: any time; n: only while level n is played for the first time
    std::vector<engine::Ref<TutorialStepData>> _steps;
    int32_t _doneStepIndex = 0;

private:
    TutorialStepData* StepAt(int index) const;

    int32_t _currentStepIndex = -1;
};
