/*
 * Shows one order as a picture by switching on the parts of the foods it holds, and hides it again
 * when the order is done.
 */
#include "gameplay/customers/Order.h"

#include <algorithm>

#include "Models/EnumNames.h"
#include "gameplay/run/LevelRun.h"
#include "gameplay/tutorial/TutorialManager.h"

void Order::Initialize(const std::vector<std::string>& foods, int siblingIndex) {
    for (auto& orderFood : _orderFoods) {
        const bool shown = std::find(foods.begin(), foods.end(), orderFood.FoodName) != foods.end();
        for (auto& part : orderFood.Parts) {
            if (part) {
                part->SetActive(shown);
            }
        }
    }
    // The order's index becomes its place among the siblings, so pictures stand in order sequence.
    gameObject().SetSiblingIndex(siblingIndex);
    gameObject().SetActive(true);
    if (LevelRun::ShowsOrderTutorials() && TutorialManager::Instance) {
        // The tutorial's ID is the stage name, "_Order_" and the base food name joined together.
        TutorialManager::Instance->ShowTutorial(Pelmora::Models::EnumName(LevelRun::PlayedStage()) +
                                                OrderTutorialInfix + _baseFoodName);
    }
}

void Order::Disable() { gameObject().SetActive(false); }

bool Order::IsActive() const { return gameObject().activeSelf(); }
