/*
 * Unpacks the ActionMembers list into a parameter pack so that the header's action templates can
 * try each type, and offers the result as two plain functions.
 */
#include "tests/Models/RecordSamples.h"

namespace recordsamples {
namespace {
template <class... Actions> struct ActionList {};

// The unnamed argument serves only to deduce Actions.
template <class... Actions>
std::unique_ptr<GameplayActionBase> MakeFrom(::testing::Types<Actions...>, int key, int& seed) {
    return SampleAction<Actions...>(key, seed);
}
template <class... Actions> Tree TreeFrom(::testing::Types<Actions...>, const GameplayActionBase& action) {
    return ActionTree<Actions...>(action);
}
} // namespace

std::unique_ptr<GameplayActionBase> MakeSampleAction(int key, int& seed) {
    return MakeFrom(ActionMembers{}, key, seed);
}

Tree ToActionTree(const GameplayActionBase& action) {
    return TreeFrom(ActionMembers{}, action);
}

} // namespace recordsamples
