/*
 * Registers two callbacks with LevelRun that read the festival managers' static state each time
 * they are asked, so an answer follows the event and run of that moment, not of registration.
 */
#include "festival/FestivalHooks.h"

#include "festival/FoodFestivalGameplayManager.h"
#include "festival/FoodFestivalManager.h"
#include "gameplay/run/LevelRun.h"

void ConnectFestivalHooks() {
    LevelRun::FestivalAnswers answers;
    answers.isInGameplay = [] { return FoodFestivalGameplayManager::IsInGameplay; };
    answers.stockStage = []() -> std::optional<Pelmora::Models::Stage> {
        return FoodFestivalManager::FoodFestivalData
                   ? std::optional(FoodFestivalManager::FoodFestivalData->Stage)
                   : std::nullopt;
    };
    LevelRun::RegisterFestival(answers);
}
