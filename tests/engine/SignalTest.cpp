/*
 * Checks the order in which a signal calls its subscribers, how long a connection lasts and what
 * happens when subscribers change during a raise. Connect returns a connection object that owns
 * the subscription, so the tests keep each one in a variable; dropping it ends the subscription.
 * Raise returns how many subscribers ran, and the tests compare that number with what the
 * callbacks recorded.
 */
#include "engine/Signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Signal;

TEST(SignalTest, SubscribersRunByOrderThenByConnectionOrder) {
    Signal<int> signal;
    std::vector<std::string> ran;
    // Connected first but run last: order 2 comes after 0 and 1. The two subscribers of order 0
    // keep the sequence in which they were connected.
    auto late = signal.Connect(2, [&](int v) { ran.push_back("late" + std::to_string(v)); });
    auto firstA = signal.Connect(0, [&](int v) { ran.push_back("a" + std::to_string(v)); });
    auto middle = signal.Connect(1, [&](int v) { ran.push_back("middle" + std::to_string(v)); });
    auto firstB = signal.Connect(0, [&](int v) { ran.push_back("b" + std::to_string(v)); });

    EXPECT_EQ(signal.Raise(7), 4u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a7", "b7", "middle7", "late7"}));
}

TEST(SignalTest, AConnectionEndsWithItsOwnerAndMayOutliveTheSignal) {
    std::optional<Signal<>::Connection> outliving;
    {
        Signal<> signal;
        int count = 0;
        {
            auto scoped = signal.Connect(0, [&] { ++count; });
            EXPECT_EQ(signal.Raise(), 1u);
        }
        EXPECT_EQ(signal.Raise(), 0u);
        EXPECT_EQ(count, 1);

        auto moved = signal.Connect(0, [&] { ++count; });
        // Moving hands the subscription over, so the callback still runs once per raise and the
        // source no longer counts as connected.
        Signal<>::Connection target = std::move(moved);
        EXPECT_FALSE(moved.connected());
        EXPECT_TRUE(target.connected());
        signal.Raise();
        EXPECT_EQ(count, 2);
        target.Disconnect();
        EXPECT_EQ(signal.subscriberCount(), 0u);

        // The optional lives outside the block, so this connection is still held when the signal
        // is destroyed at the closing brace.
        outliving = signal.Connect(0, [&] { ++count; });
    }
    outliving->Disconnect(); // the signal is gone: nothing to do, nothing to crash
    EXPECT_FALSE(outliving->connected());
}

TEST(SignalTest, ChangesDuringARaiseApplyToTheNextRaise) {
    Signal<> signal;
    std::vector<std::string> ran;
    // Both are declared before the callbacks that use them by reference. They start out empty and
    // are filled later, added only during the first raise.
    Signal<>::Connection second;
    Signal<>::Connection added;
    auto first = signal.Connect(0, [&] {
        ran.push_back("first");
        second.Disconnect(); // before its turn: it does not run
        if (!added.connected()) {
            // The new subscriber has order 0, the group being served right now, and still has to
            // wait for the next raise.
            added = signal.Connect(0, [&] { ran.push_back("added"); });
        }
    });
    second = signal.Connect(1, [&] { ran.push_back("second"); });

    // Only first ran: second was removed before its turn, and added is not counted yet.
    EXPECT_EQ(signal.Raise(), 1u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    ran.clear();
    // The callback finds added still connected and does not connect it again, so it runs just
    // once.
    signal.Raise();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "added"}));
}

} // namespace
