#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Models/FoodFestivalDifficultyLevel.h"
#include "Models/FoodFestivalOrderTier.h"
#include "engine/Random.h"
#include "state/Configs/Customer.h"

// Makes the festival run's customers one at a time from the difficulty level in force: a
// pause at the spot (at most three in a row, counted across runs) or a customer whose
// orders come one per tier of a combination picked at random. Each customer is drawn with
// a generator of its own, seeded from engine::Random unless a test scripts it.
class FoodFestivalGameplayCustomerCreator {
public:
    // How many of the latest entries the pause rule looks back on (all it keeps).
    static constexpr size_t RememberedCustomers = 3;

    static Pelmora::Models::Customer
    CreateCustomer(const Pelmora::Models::FoodFestivalDifficultyLevel& difficultyLevel,
                   const std::vector<Pelmora::Models::FoodFestivalOrderTier>& orderTiers);
    // The last three entries made in this process were all pauses.
    static bool IsLastThreeCustomersAllDelay();

    // Makes the generator of each customer; empty: one seeded from engine::Random.
    using RandomFactory = std::function<std::unique_ptr<engine::RandomGenerator>()>;
    static void SetRandomFactory(RandomFactory factory);

    static void ResetStatics();

private:
    static inline std::unique_ptr<engine::RandomGenerator> _random;
    static inline RandomFactory _randomFactory;
    // The latest entries, oldest first.
    static inline std::vector<Pelmora::Models::Customer> _customers;
};
