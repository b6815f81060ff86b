#include "scenes/KababiGameplayScene.h"

#include "scenes/KababiStations.h"
#include "scenes/KitchenGameplayScene.h"

using Pelmora::Models::Stage;

void BuildKababiGameplayScene(engine::Scene& scene) {
    BuildKitchenGameplayScene({Stage::Kababi,
                               {"Rice", "Bread", "Ash"},
                               {"KababKoobideh", "JujehKabab", "KababBarg", "Tomato", "Orange", "Herbs", "Bread", "Rice",
                                "Ash", "Doogh", "Brazier", "Furnace", "AshPot", "RicePot"},
                               "KababiMusic"});
    AddKababiStations(scene);
}

void BuildTarvashiGameplayScene(engine::Scene&) {
    BuildKitchenGameplayScene({Stage::Tarvashi,
                               {"Bread", "Fries"},
                               {"Tarvash", "Fries", "HotDog", "Burger", "Bread", "Lettuce", "Tomato", "Pickles", "Ketchup",
                                "WhiteSauce", "Drink", "DeepFryer", "FryingPan", "FoodWarmer"},
                               "TarvashiMusic"});
}

void BuildPastryGameplayScene(engine::Scene&) {
    BuildKitchenGameplayScene({Stage::Pastry,
                               {"CakeMold", "CupcakeMold"},
                               {"CakeMold", "CupcakeMold", "CakeBase", "Cherry", "Kiwi", "Strawberry", "VanillaWhippedCream",
                                "ChocolateWhippedCream", "Tea", "Oven"},
                               "PastryMusic"});
}

void BuildPizzaGameplayScene(engine::Scene&) {
    BuildKitchenGameplayScene({Stage::Pizza,
                               {"BreadRound", "BreadSquare"},
                               {"BreadRound", "BreadSquare", "Cheese", "Sauce", "Pepperoni", "Mushroom", "BellPepper", "Olive",
                                "Soda", "MushroomFryer", "PizzaOven"},
                               "PizzaMusic"});
}
