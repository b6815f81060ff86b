/*
 * Forwards to whichever SoundManager is alive at the moment of the click, and does nothing without
 * one.
 */
#include "shell/StageSoundManager.h"

#include "shell/SoundManager.h"

void StageSoundManager::PlayButtonSound() {
    if (SoundManager::Instance) {
        SoundManager::Instance->PlayButtonSound();
    }
}

void StageSoundManager::PlayBackButtonSound() {
    if (SoundManager::Instance) {
        SoundManager::Instance->PlayBackButtonSound();
    }
}
