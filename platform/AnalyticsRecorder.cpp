/*
 * Records analytics calls in memory and, when a folder is known, as one JSON object per line in a
 * file. Calls made before Initialize and design events with a refused id are recorded too, but
 * marked as dropped. Analytics holds the one installed implementation for the process and creates
 * a recorder on first use if none was set.
 */
#include "platform/IAnalytics.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace platform {
namespace {
const char* KindName(AnalyticsRecord::Kind kind) {
    switch (kind) {
    case AnalyticsRecord::Kind::Initialized: return "Initialized";
    case AnalyticsRecord::Kind::CustomDimension01: return "CustomDimension01";
    case AnalyticsRecord::Kind::CustomDimension02: return "CustomDimension02";
    case AnalyticsRecord::Kind::DesignEvent: return "DesignEvent";
    }
    // Reached only by a value outside the enumeration, since the switch has no default.
    return "";
}
} // namespace

AnalyticsRecorder::AnalyticsRecorder(std::string folder) {
    if (folder.empty()) {
        folder = engine::Application::persistentDataPath();
    }
    // With neither a folder nor a persistent data path the name stays empty, and Record then keeps
    // its records in memory only.
    _file = folder.empty() ? std::string() : (std::filesystem::path(folder) / FileName).string();
}

// Accepts one to five parts separated by colons, each of 1 to 64 bytes. "Level:3" has two valid
// parts; "Level::3" and "Level:" fail on an empty part, and "a:b:c:d:e:f" fails when the count
// reaches 6.
bool AnalyticsRecorder::IsValidEventId(const std::string& eventId) {
    size_t parts = 0;
    size_t start = 0;
    while (true) {
        size_t end = eventId.find(':', start);
        std::string part = eventId.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part.size() > 64) {
            return false;
        }
        // The bytes are read as unsigned because std::isalnum is undefined for negative values,
        // which a plain char can give for bytes above 127.
        for (unsigned char c : part) {
            if (!std::isalnum(c) && c != ' ' && std::string_view("-_.()!?").find(static_cast<char>(c)) == std::string_view::npos) {
                return false;
            }
        }
        if (++parts > 5) {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

void AnalyticsRecorder::Record(AnalyticsRecord record) {
    if (!_file.empty()) {
        // The file is opened for appending and closed again for each record, so a line is handed
        // to the system before the call returns. The replace handler puts a substitute character
        // where the text is not valid UTF-8; the default handler would throw.
        std::ofstream out(_file, std::ios::app);
        out << nlohmann::json{{"Kind", KindName(record.kind)}, {"Value", record.value}, {"Dropped", record.dropped}}
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << '\n';
    }
    _records.push_back(std::move(record));
}

void AnalyticsRecorder::Initialize(const Keys& keys) {
    if (_initialized) {
        engine::Log::Warning("Analytics is initialised already; the second initialisation is ignored");
        return;
    }
    _initialized = true;
    // Both keys must be present. Missing keys only cause a warning: the recorder still counts as
    // initialised and later events are not dropped for it.
    _hasKeys = !keys.gameKey.empty() && !keys.secretKey.empty();
    if (!_hasKeys) {
        engine::Log::Warning("Analytics keys are not configured; events are only kept on this machine");
    }
    Record({AnalyticsRecord::Kind::Initialized, "", false});
}

void AnalyticsRecorder::SetCustomDimension01(const std::string& value) {
    Record({AnalyticsRecord::Kind::CustomDimension01, value, !_initialized});
}

void AnalyticsRecorder::SetCustomDimension02(const std::string& value) {
    Record({AnalyticsRecord::Kind::CustomDimension02, value, !_initialized});
}

void AnalyticsRecorder::NewDesignEvent(const std::string& eventId) {
    bool valid = IsValidEventId(eventId);
    if (!valid) {
        engine::Log::Warning("Analytics refuses the design event id: " + eventId);
    }
    // A refused id is still recorded, so the file shows what was attempted, while DesignEvents
    // leaves it out.
    Record({AnalyticsRecord::Kind::DesignEvent, eventId, !_initialized || !valid});
}

std::vector<std::string> AnalyticsRecorder::DesignEvents() const {
    std::vector<std::string> events;
    for (const auto& record : _records) {
        if (record.kind == AnalyticsRecord::Kind::DesignEvent && !record.dropped) {
            events.push_back(record.value);
        }
    }
    return events;
}

namespace {
std::shared_ptr<IAnalytics>& Installed() {
    static std::shared_ptr<IAnalytics> analytics;
    return analytics;
}
} // namespace

IAnalytics& Analytics::Current() {
    auto& analytics = Installed();
    // Also covers Set with a null pointer: the next call installs a fresh recorder. The returned
    // reference should not be kept across Set or Reset, which may destroy the object behind it.
    if (!analytics) {
        analytics = std::make_shared<AnalyticsRecorder>();
    }
    return *analytics;
}
void Analytics::Set(std::shared_ptr<IAnalytics> analytics) { Installed() = std::move(analytics); }
void Analytics::Reset() { Installed().reset(); }

} // namespace platform

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    platform::Analytics::Reset();
}};
} // namespace
