#include "scenes/KababiGameplayScene.h"

#include "scenes/KababiStations.h"
#include "scenes/KitchenGameplayScene.h"
#include "scenes/PastryStations.h"
#include "scenes/PizzaStations.h"
#include "scenes/TarvashiStations.h"

using Pelmora::Models::Stage;

void BuildKababiGameplayScene(engine::Scene& scene) {
    BuildKitchenGameplayScene({Stage::Kababi,
                               {"Rice", "Bread", "Ash"},
                               {"KababKoobideh", "JujehKabab", "KababBarg", "Tomato", "Orange", "Herbs", "Bread", "Rice",
                                "Ash", "Doogh", "Brazier", "Furnace", "AshPot", "RicePot"},
                               "KababiMusic"});
    AddKababiStations(scene);
}

void BuildTarvashiGameplayScene(engine::Scene& scene) {
    BuildKitchenGameplayScene({Stage::Tarvashi,
                               {"Bread", "Fries"},
                               {"Tarvash", "Fries", "HotDog", "Burger", "Bread", "Lettuce", "Tomato", "Pickles", "Ketchup",
                                "WhiteSauce", "Drink", "DeepFryer", "FryingPan", "FoodWarmer"},
                               "TarvashiMusic"});
    AddTarvashiStations(scene);
}

void BuildPastryGameplayScene(engine::Scene& scene) {
    BuildKitchenGameplayScene({Stage::Pastry,
                               {"CakeMold", "CupcakeMold"},
                               {"CakeMold", "CupcakeMold", "CakeBase", "Cherry", "Kiwi", "Strawberry", "VanillaWhippedCream",
                                "ChocolateWhippedCream", "Tea", "Oven"},
                               "PastryMusic"});
    AddPastryStations(scene);
}

void BuildPizzaGameplayScene(engine::Scene& scene) {
    BuildKitchenGameplayScene({Stage::Pizza,
                               {"BreadRound", "BreadSquare"},
                               {"BreadRound", "BreadSquare", "Cheese", "Sauce", "Pepperoni", "Mushroom", "BellPepper", "Olive",
                                "Soda", "MushroomFryer", "PizzaOven"},
                               "PizzaMusic"});
    AddPizzaStations(scene);
}
