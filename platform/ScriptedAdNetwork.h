#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

// What an ad network does with the next ad it loads.
enum class AdLoadOutcome {
    Fill,    // an ad is ready
    NoFill,  // the network has no ad for the unit
    Error,   // the load failed
    Never,   // no answer at all
};

// How the next ad shown ends.
enum class AdShowOutcome {
    Complete,     // watched to the end (a rewarded ad earns its reward), then closed
    ClosedEarly,  // closed before the end: no reward
    Fail,         // could not be shown
};

// Draws the full-screen card of an ad that plays (the window registers one; headless has
// none). `finished(true)` when the player closed it after the countdown ran out,
// `finished(false)` when they closed it before.
class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    virtual void Present(const std::string& network, const std::string& unitId, float seconds,
                         std::function<void(bool completed)> finished) = 0;
};

// The scripted heart of the ad-network stand-ins: each load and show of one network takes
// the next scripted outcome of its unit (or of any unit), else the default. Answers arrive
// on the main thread a frame later (or after the set delay), as the networks' callbacks do.
// A show with no scripted outcome is left to the registered presenter, when there is one.
class ScriptedAdNetwork {
public:
    explicit ScriptedAdNetwork(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    // Outcomes for the next loads/shows of `unitId` ("" for any unit), taken in order.
    void ScriptLoad(AdLoadOutcome outcome, const std::string& unitId = "");
    void ScriptShow(AdShowOutcome outcome, const std::string& unitId = "");
    void SetDefaultLoad(AdLoadOutcome outcome) { _defaultLoad = outcome; }
    void SetDefaultShow(AdShowOutcome outcome) { _defaultShow = outcome; }
    // Seconds of real time before a load answers (0: the next frame).
    void SetLoadSeconds(float seconds) { _loadSeconds = seconds; }
    // How long an ad plays on the card (and, headless, before it ends).
    void SetAdSeconds(float seconds) { _adSeconds = seconds; }

    int LoadCount(const std::string& unitId = "") const;
    int ShowCount(const std::string& unitId = "") const;

    // For the network stand-ins: runs `done` with the outcome on a later frame; a show runs
    // `opened` at once when the ad appears (not for a failed show).
    void Load(const std::string& unitId, std::function<void(AdLoadOutcome)> done);
    void Show(const std::string& unitId, std::function<void()> opened, std::function<void(AdShowOutcome)> done);

    // Back to a fresh process: no scripts, fill and complete by default, counts cleared.
    void Reset();

    static void SetPresenter(std::shared_ptr<IAdPresenter> presenter);
    static IAdPresenter* Presenter();

private:
    template <class T> static bool Take(std::map<std::string, std::deque<T>>& scripts, const std::string& unitId, T& out);

    std::string _name;
    std::map<std::string, std::deque<AdLoadOutcome>> _loads;
    std::map<std::string, std::deque<AdShowOutcome>> _shows;
    std::map<std::string, int> _loadCounts, _showCounts;
    AdLoadOutcome _defaultLoad = AdLoadOutcome::Fill;
    AdShowOutcome _defaultShow = AdShowOutcome::Complete;
    float _loadSeconds = 0;
    float _adSeconds = 0;
};

} // namespace platform
