/*
 * Tests how ping answers become the static HasInternetConnection flag, with a scripted pinger and
 * hand-stepped time in place of a network. SetUp installs the pinger and loads an empty scene,
 * Make puts a manager into it, and the tests step time to just before and just after a deadline.
 * Results are read from the flag, from the pinger's record of started pings and from how often a
 * log line was written.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "Networking/InternetConnectionManager.h"
#include "Networking/ServerManager.h"
#include "platform/ScriptedPinger.h"
#include "tests/support/EngineTest.h"

namespace {

class InternetConnectionManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Installed before a manager exists, because pinging starts as soon as Make returns: the
        // first test counts seven started pings without stepping a frame.
        pinger = std::make_shared<platform::ScriptedPinger>();
        platform::Pinger::Set(pinger);
        engine::SceneManager::RegisterScene("PingTest", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("PingTest");
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
    InternetConnectionManager* Make(std::vector<std::string> ips) {
        // Holds Awake back until this function returns, so _ips is filled before the manager
        // starts its first cycle.
        engine::DeferAwake defer;
        auto* go = engine::GameObject::Create("Internet");
        auto* manager = go->AddComponent<InternetConnectionManager>();
        manager->_ips = std::move(ips);
        return manager;
    }
    int Count(const std::string& text) {
        auto texts = LogTexts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    std::shared_ptr<platform::ScriptedPinger> pinger;
};

TEST_F(InternetConnectionManagerTest, OneAnswerAmongSevenEndsTheWaitAndTheNextCycleStartsAfterThePause) {
    std::vector<std::string> ips;
    for (int i = 1; i <= 7; ++i) {
        ips.push_back("10.0.0." + std::to_string(i));
    }
    pinger->Script("10.0.0.4", {3.0f, 12});
    Make(ips);
    EXPECT_EQ(pinger->Started().size(), 7u);
    driver.StepSeconds(2.9f);
    EXPECT_FALSE(InternetConnectionManager::HasInternetConnection);
    driver.StepSeconds(0.2f);
    EXPECT_TRUE(InternetConnectionManager::HasInternetConnection);
    EXPECT_EQ(Count("Pinging..."), 1);
    // The answer came at 3.0 s. The clock now goes to 7.9 s, still inside the pause, and then to
    // 8.2 s, just past it, which places the next cycle about 5 s after the answer.
    driver.StepSeconds(4.8f);
    EXPECT_EQ(Count("Pinging..."), 1);
    driver.StepSeconds(0.3f);
    EXPECT_EQ(Count("Pinging..."), 2);
    EXPECT_EQ(pinger->Started().size(), 14u);
    EXPECT_EQ(Count("All of the pings failed. There is no Internet connection"), 0);
}

TEST_F(InternetConnectionManagerTest, ACycleWithoutAnswerReportsTheLossEveryFifteenSeconds) {
    struct Case {
        const char* name;
        platform::ScriptedPinger::Answer answer;
        bool scripted;
    };
    const Case cases[] = {
        {"never answers", {}, false},
        {"fails", {1.0f, 5, true}, true},
        {"answers in 0 ms", {1.0f, 0, false}, true},
        {"answers after the time-out", {10.5f, 5, false}, true},
    };
    for (const auto& c : cases) {
        engine::Log::ClearCaptured();
        pinger->Forget("10.0.0.1");
        if (c.scripted) {
            pinger->Script("10.0.0.1", c.answer);
        }
        auto* manager = Make({"10.0.0.1"});
        // Just past the 10 s time-out. The next loss is due 15 s later, the time-out plus the 5 s
        // pause, so 25.1 s must show exactly two reports.
        driver.StepSeconds(10.1f);
        EXPECT_EQ(Count("All of the pings failed. There is no Internet connection"), 1) << c.name;
        EXPECT_EQ(Count("SERVER ----------->>> No Internet"), 1) << c.name;
        driver.StepSeconds(15.0f);
        EXPECT_EQ(Count("All of the pings failed. There is no Internet connection"), 2) << c.name;
        EXPECT_FALSE(InternetConnectionManager::HasInternetConnection) << c.name;
        // The step lets the destruction happen; otherwise the next case's manager would be a
        // second instance and destroy itself.
        engine::Destroy(&manager->gameObject());
        driver.Step();
    }
}

TEST_F(InternetConnectionManagerTest, ARestartDropsTheCycleAndItsLateAnswers) {
    pinger->Script("10.0.0.1", {2.0f, 5});
    auto* manager = Make({"10.0.0.1"});
    // The old ping's answer is due at 2 s. The restart comes at 1 s and the flag is read at 4 s,
    // after that answer was due.
    driver.StepSeconds(1.0f);
    pinger->Forget("10.0.0.1");
    manager->_ips = {"10.0.0.2"};
    manager->StartCheckingInternetConnection();
    driver.StepSeconds(3.0f);
    EXPECT_FALSE(InternetConnectionManager::HasInternetConnection);
    EXPECT_EQ(pinger->StartedCount("10.0.0.2"), 1);
}

TEST_F(InternetConnectionManagerTest, ASecondInstanceDestroysItself) {
    auto* first = Make({});
    // A Ref tests false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<InternetConnectionManager> second = Make({});
    driver.Step();
    EXPECT_EQ(InternetConnectionManager::Instance.get(), first);
    EXPECT_FALSE(second);
}

} // namespace
