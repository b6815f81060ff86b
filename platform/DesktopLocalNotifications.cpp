/*
 * Keeps a schedule of notifications in a JSON file and shows each one once its time has come.
 * Every public call loads the file first, which happens once per object, and changes are written
 * back at once. Update is the regular tick: it moves due entries out of the schedule, saves the
 * rest, then logs each due entry and passes it to notify-send if that is allowed and installed.
 * The program runs as a child process, and a detached thread waits for it.
 */
#include "platform/DesktopLocalNotifications.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Log.h"

// POSIX leaves this declaration to the program. The child is given the whole environment, where
// notify-send finds the address of the session bus.
extern char** environ;

namespace platform {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;
constexpr const char* NotifySend = "notify-send";
constexpr const char* PermissionMember = "PermissionGranted";

// Fractions of a second are cut off: a time 90.9 seconds after the epoch is stored as 90, so after
// a restart an entry can come due up to a second earlier.
int64_t ToSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

std::optional<std::string> FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) {
        return std::nullopt;
    }
    std::stringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry traditionally means the current directory; it is skipped, so the
        // working directory is not searched that way.
        if (folder.empty()) continue;
        fs::path candidate = fs::path(folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return std::nullopt;
}
} // namespace

DesktopLocalNotifications::DesktopLocalNotifications(std::string folder, bool useDesktopService)
    : _useDesktopService(useDesktopService) {
    if (folder.empty()) {
        folder = engine::Application::persistentDataPath();
    }
    _file = folder.empty() ? std::string() : (fs::path(folder) / FileName).string();
}

void DesktopLocalNotifications::Load() {
    if (_loaded) {
        return;
    }
    // Set before the file is read, so a missing or broken file is not read again on each call.
    _loaded = true;
    std::error_code error;
    if (_file.empty() || !fs::exists(_file, error)) {
        return;
    }
    try {
        std::ifstream in(_file);
        Json json = Json::parse(in);
        // Only a granted permission is stored, so any other state comes back as NotAsked.
        _permission = json.value(PermissionMember, false) ? Permission::Granted : Permission::NotAsked;
        for (const auto& entry : json.at("Scheduled")) {
            LocalNotification n;
            // Members read with at() are required, and a missing one throws into the handler
            // below. Those read with value() fall back to a default, so entries without them still
            // load.
            n.id = entry.at("Id").get<int32_t>();
            n.fireTime = std::chrono::system_clock::time_point{std::chrono::seconds{entry.at("FireTime").get<int64_t>()}};
            n.title = entry.at("Title").get<std::string>();
            n.message = entry.at("Message").get<std::string>();
            n.ticker = entry.value("Ticker", "");
            n.sound = entry.value("Sound", true);
            n.vibration = entry.value("Vibration", false);
            n.light = entry.value("Light", true);
            n.smallIcon = entry.value("SmallIcon", "");
            n.largeIcon = entry.value("LargeIcon", "");
            // A colour that is not an array of four elements is ignored, and the notification
            // keeps its default colour.
            if (auto color = entry.find("SmallIconColor"); color != entry.end() && color->is_array() && color->size() == 4) {
                for (size_t i = 0; i < 4; ++i) n.smallIconColor[i] = (*color)[i].get<float>();
            }
            n.mayBeDropped = entry.value("MayBeDropped", false);
            _scheduled.push_back(std::move(n));
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The schedule of local notifications cannot be read; it starts empty: ") + e.what());
        // Entries read before the error are discarded too, so the schedule is never half loaded. A
        // permission already read above is kept.
        _scheduled.clear();
    }
    // What came due while the game was not running: the system would have shown it.
    ShowDue();
}

void DesktopLocalNotifications::Save() const {
    if (_file.empty()) {
        return;
    }
    Json scheduled = Json::array();
    for (const auto& n : _scheduled) {
        scheduled.push_back({{"Id", n.id},
                             {"FireTime", ToSeconds(n.fireTime)},
                             {"Title", n.title},
                             {"Message", n.message},
                             {"Ticker", n.ticker},
                             {"Sound", n.sound},
                             {"Vibration", n.vibration},
                             {"Light", n.light},
                             {"SmallIcon", n.smallIcon},
                             {"SmallIconColor", {n.smallIconColor[0], n.smallIconColor[1], n.smallIconColor[2], n.smallIconColor[3]}},
                             {"LargeIcon", n.largeIcon},
                             {"MayBeDropped", n.mayBeDropped}});
    }
    Json json{{PermissionMember, _permission == Permission::Granted}, {"Scheduled", scheduled}};
    // Written aside and renamed over the old file: a kill leaves the old schedule or the new one.
    std::string temporary = _file + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        // Invalid UTF-8 in a title or message is replaced, as the default handler would throw
        // here.
        out << json.dump(1, ' ', false, Json::error_handler_t::replace);
        if (!out) {
            engine::Log::Error("The schedule of local notifications cannot be written: " + temporary);
            return;
        }
    }
    std::error_code error;
    // The block above has closed the stream by now, so its buffered text is in the temporary file
    // before that file takes the old one's place.
    fs::rename(temporary, _file, error);
    if (error) {
        engine::Log::Error("The schedule of local notifications cannot be written: " + error.message());
    }
}

void DesktopLocalNotifications::RequestPermission(std::function<void(bool granted)> answer) {
    Load();
    // No question is put to the player. The file is written only when the permission changes, and
    // the answer arrives before this call returns.
    if (_permission != Permission::Granted) {
        _permission = Permission::Granted;
        Save();
    }
    if (answer) {
        answer(true);
    }
}

void DesktopLocalNotifications::Schedule(const LocalNotification& notification) {
    Load();
    LocalNotification kept = notification;
    // The caller's value is overwritten with the state of the permission at this moment. A
    // permission granted later does not change entries already scheduled.
    kept.mayBeDropped = _permission != Permission::Granted;
    // An entry with the same id is not replaced; both stay, and Cancel removes both.
    _scheduled.push_back(std::move(kept));
    Save();
}

void DesktopLocalNotifications::CancelAll() {
    Load();
    _scheduled.clear();
    Save();
}

void DesktopLocalNotifications::Cancel(int32_t id) {
    Load();
    std::erase_if(_scheduled, [id](const LocalNotification& n) { return n.id == id; });
    Save();
}

std::vector<LocalNotification> DesktopLocalNotifications::Scheduled() const {
    // Even this reading call may load the file, and loading shows and removes what is already due.
    const_cast<DesktopLocalNotifications*>(this)->Load();
    return _scheduled;
}

void DesktopLocalNotifications::Update() {
    Load();
    ShowDue();
}

void DesktopLocalNotifications::ShowDue() {
    auto now = engine::Clock::UtcNow();
    std::vector<LocalNotification> due;
    for (auto it = _scheduled.begin(); it != _scheduled.end();) {
        // An entry due exactly now counts as due. Due entries are shown in the order they were
        // scheduled, not by their fire times.
        if (it->fireTime <= now) {
            due.push_back(std::move(*it));
            it = _scheduled.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) {
        return;
    }
    // Saved before anything is shown: if the process is killed in between, a notification may be
    // lost but does not appear again at the next start.
    Save();
    for (const auto& n : due) {
        Show(n);
    }
}

void DesktopLocalNotifications::Show(const LocalNotification& notification) const {
    engine::Log::Info(std::string(ShownLog) + notification.title + " | " + notification.message);
    // Looked up once per process, so a notify-send installed later is found only after a restart.
    static const std::optional<std::string> program = FindOnPath(NotifySend);
    if (!_useDesktopService || !program) {
        return;
    }
    // The texts go as separate arguments after "--", never through a shell.
    std::vector<std::string> arguments{NotifySend, "--app-name=Pelmora", "--", notification.title,
                                       notification.message};
    std::vector<char*> argv;
    // These pointers refer to the strings inside arguments, so that vector must be complete before
    // this loop and must outlive the spawn call. A null pointer ends the list.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number directly, so anything other than 0 is a failure.
    if (posix_spawn(&pid, program->c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        engine::Log::Warning("The desktop's notification service could not be started");
        return;
    }
    // Reaped on its own thread, so a slow notification service never holds a frame.
    std::thread([pid] {
        int status = 0;
        // Waiting also clears the finished child from the process table. The thread captures just
        // the pid, so it does not depend on this object still existing. An exit code other than 0
        // or an end by a signal gives the warning.
        if (::waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            engine::Log::Warning("The desktop's notification service did not show the notification");
        }
    }).detach();
}

} // namespace platform
