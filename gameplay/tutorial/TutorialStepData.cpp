/*
 * Shows or hides a step by switching its whole object.
 */
#include "gameplay/tutorial/TutorialStepData.h"

#include "engine/GameObject.h"

void TutorialStepData::Enable() { gameObject().SetActive(true); }

void TutorialStepData::Disable() { gameObject().SetActive(false); }
