#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "Networking/PingSender.h"

// Decides whether the device reaches the network: pings every address of `_ips` in
// endless cycles; the first answer ends a cycle's wait, a cycle without any answer
// tells the connection manager that the network is gone.
class InternetConnectionManager : public engine::Component {
public:
    static inline engine::Ref<InternetConnectionManager> Instance;
    // True after any answered ping; false after a cycle without answer and after every
    // loss of the server connection.
    static inline bool HasInternetConnection = false;

    // Stops the running cycle and its pings and starts a new cycle.
    void StartCheckingInternetConnection();
    void SetIPs(std::vector<std::string> ips);
    void OnHasPing();

    // Set by the scene builder (seconds).
    float _timeToWaitBetweenPinging = 5.0f;
    float _timeout = 10.0f;
    std::vector<std::string> _ips;

    const std::vector<std::shared_ptr<PingSender>>& PingSenders() const { return _pingSenders; }

private:
    void Awake() override;
    void OnDestroy() override;
    engine::Routine Cycle();
    void StopPingRoutines();

    std::vector<std::shared_ptr<PingSender>> _pingSenders;
    std::vector<engine::RoutineHandle> _pingRoutines;
    engine::RoutineHandle _cycle;
    bool _tempHasInternetConnection = false;
    engine::Clock::TimePoint _now{};
};
