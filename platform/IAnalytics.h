#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The analytics service (GameAnalytics on the phone). Main thread only.
class IAnalytics {
public:
    struct Keys {
        std::string gameKey;
        std::string secretKey;
    };
    virtual ~IAnalytics() = default;
    // A second initialisation is ignored with a warning, as the service does.
    virtual void Initialize(const Keys& keys) = 0;
    virtual void SetCustomDimension01(const std::string& value) = 0;
    virtual void SetCustomDimension02(const std::string& value) = 0;
    virtual void NewDesignEvent(const std::string& eventId) = 0;
};

// What the analytics service was told, in order (for tests and the data directory's file).
struct AnalyticsRecord {
    enum class Kind { Initialized, CustomDimension01, CustomDimension02, DesignEvent };
    Kind kind;
    std::string value;
    // Sent before the initialisation, or an event id the service refuses: not sent on.
    bool dropped = false;
};

// Keeps every call in memory and appends it as one JSON line to "analytics-events.jsonl" in
// the data directory; nothing leaves the machine. The keys are taken from the settings and
// never written or logged. Event ids follow the service's rule: one to five parts joined
// by ':', each 1 to 64 characters of letters, digits, blanks and "-_.()!?".
class AnalyticsRecorder : public IAnalytics {
public:
    static constexpr const char* FileName = "analytics-events.jsonl";

    // `folder`: where the file goes (default: the persistent data directory; none when empty).
    explicit AnalyticsRecorder(std::string folder = {});

    void Initialize(const Keys& keys) override;
    void SetCustomDimension01(const std::string& value) override;
    void SetCustomDimension02(const std::string& value) override;
    void NewDesignEvent(const std::string& eventId) override;

    bool IsInitialized() const { return _initialized; }
    bool HasKeys() const { return _hasKeys; }
    const std::vector<AnalyticsRecord>& Records() const { return _records; }
    std::vector<std::string> DesignEvents() const;  // the ones sent on, in order

    static bool IsValidEventId(const std::string& eventId);

private:
    void Record(AnalyticsRecord record);
    std::string _file;
    bool _initialized = false;
    bool _hasKeys = false;
    std::vector<AnalyticsRecord> _records;
};

// The service in use: a recorder unless a test installed another.
class Analytics {
public:
    static IAnalytics& Current();
    static void Set(std::shared_ptr<IAnalytics> analytics);
    static void Reset();
};

} // namespace platform
