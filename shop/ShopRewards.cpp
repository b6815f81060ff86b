/*
 * One signal for the whole process, built on the first call to Claimed.
 */
#include "shop/ShopRewards.h"

engine::Signal<std::optional<engine::Vector3>, std::optional<engine::Vector3>>& ShopRewards::Claimed() {
    static engine::Signal<std::optional<engine::Vector3>, std::optional<engine::Vector3>> signal;
    return signal;
}
