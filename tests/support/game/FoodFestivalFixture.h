#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Models/FoodFestival.h"
#include "Models/FoodFestivalRawMaterialCount.h"
#include "Models/GetFoodFestivalDataResponse.h"

namespace testsupport {

class HttpStub;

// A sound food festival on the Tarvashi stage, for tests and the hand test server: three
// dishes, six raw materials of the three rarities, two difficulty levels, three
// milestones, two extra-time offers and two dialogue sets. Its orders and item names are
// the Tarvashi stage's own foods and equipment. Its pictures are small PNG files served
// under "/festival/<name>.png".
struct FoodFestivalFixture {
    static constexpr int32_t ID = 41;
    // Raw materials: 1 tomato, 2 potato, 3 onion (common, capacity 20), 4 cheese and
    // 6 saffron (rare, 10), 5 truffle (epic, 5).
    // Dishes: 1 needs {1: 3, 2: 2} and gives 100 coins; 2 needs {3: 2, 4: 1} and gives 150
    // coins and 2 gems; 3 needs {4: 2, 5: 1, 6: 1} and gives 5 gems. All three: 500 coins
    // and 20 gems.
    static constexpr int32_t AllDishesCoin = 500;
    static constexpr int32_t AllDishesGem = 20;

    // `imageBaseUrl` is "http://host:port" (no trailing slash).
    static Pelmora::Models::FoodFestival Festival(const std::string& imageBaseUrl, const std::string& endDateTimeString,
                                                  int32_t id = ID);
    // The reply to GetFoodFestivalDataRequest; the player's inventory is dish 1's recipe,
    // nothing made, a high score of 7.
    static Pelmora::Models::GetFoodFestivalDataResponse Reply(const Pelmora::Models::FoodFestival& festival);
    static std::vector<Pelmora::Models::FoodFestivalRawMaterialCount> StartInventory();
    static constexpr int32_t StartHighscore = 7;

    // The picture files' names (without ".png"), in the festival's order: raw materials,
    // dishes, milestones.
    static std::vector<std::string> ImageNames();
    // "/festival/<name>.png"
    static std::string ImagePath(const std::string& name);
    // The bytes of that picture's PNG file.
    static std::string ImagePng(const std::string& name);
    // Sets every picture's path on the stub.
    static void ServeImages(HttpStub& stub);
};

} // namespace testsupport
