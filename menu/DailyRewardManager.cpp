/*
 * Takes the won day from the login data, credits its reward, stores when the next one is due and
 * shows the calendar. Start handles the stored due time, which needs no login, and then starts a
 * routine that waits for the login and for other menu popups. WonDailyRewardIndex links the steps:
 * TakeLoginReward fills it, IsPending reports it, and the routine sets it back to -1 before the
 * credit. The due time is kept in PlayerPrefs as UTC text, written and read by the two round-trip
 * functions.
 */
#include "menu/DailyRewardManager.h"

#include <algorithm>
#include <cstdio>

#include "Networking/AuthenticationManager.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "menu/MenuStoreStep.h"
#include "menu/WelcomeBackRewardManager.h"
#include "shell/LocalNotificationManager.h"
#include "state/GeneralResourcesManager.h"

using namespace engine;
namespace M = Pelmora::Models;

std::optional<M::DailyRewardConfig> DailyRewardManager::DailyRewardConfig() {
    const auto& login = AuthenticationManager::ReceivedPlayerData;
    if (login && login->SplitGroup) {
        return login->SplitGroup->DailyRewardConfig;
    }
    return std::nullopt;
}

void DailyRewardManager::TakeLoginReward() {
    auto& login = AuthenticationManager::ReceivedPlayerData;
    if (login && login->WonDailyRewardIndex >= 0) {
        WonDailyRewardIndex = login->WonDailyRewardIndex;
        // Marks the day as taken in the login data, so further calls change nothing until a login
        // brings a new one.
        login->WonDailyRewardIndex = -1;
    }
}

void DailyRewardManager::RegisterReminder(std::chrono::seconds delay) {
    ScheduledReminder = Reminder{Clock::UtcNow() + delay, NotificationTitleKey, NotificationMessageKey};
    Log::Info("Daily reward reminder due in " + std::to_string(delay.count()) + " s");
    LocalNotificationManager::RegisterNotification(LocalNotificationManager::NotificationType::DailyReward,
                                                   static_cast<double>(delay.count()), NotificationTitleKey,
                                                   NotificationMessageKey, {});
}

std::string DailyRewardManager::FormatRoundTrip(Clock::TimePoint time) {
    using namespace std::chrono;
    // Rounding down, not toward zero, keeps the time of day positive for dates before 1970 too.
    const auto days = floor<std::chrono::days>(time);
    const year_month_day date{days};
    const hh_mm_ss clock{duration_cast<nanoseconds>(time - days)};
    char buffer[64];
    // The fraction has seven digits, in units of 100 ns: 123456700 ns divided by 100 prints as
    // 1234567.
    std::snprintf(buffer, sizeof(buffer), "%04d-%02u-%02uT%02d:%02d:%02d.%07lldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<long long>(clock.subseconds().count() / 100));
    return buffer;
}

std::optional<Clock::TimePoint> DailyRewardManager::ParseRoundTrip(const std::string& text) {
    using namespace std::chrono;
    int y = 0;
    unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int consumed = 0;
    // The date and time up to the seconds take exactly 19 characters, as in 2026-12-27T20:55:11. A
    // shorter field such as a one-digit month still scans, but the count then differs and the text
    // is refused.
    if (text.size() > 40 ||
        std::sscanf(text.c_str(), "%4d-%2u-%2uT%2u:%2u:%2u%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6 ||
        consumed != 19) {
        return std::nullopt;
    }
    const year_month_day date{year{y}, month{mo}, day{d}};
    // ok() refuses days the calendar lacks, such as 30 February; the scan itself accepts them.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    Clock::TimePoint time = sys_days{date} + hours{h} + minutes{mi} + seconds{s};
    size_t i = 19;
    if (i < text.size() && text[i] == '.') {
        ++i;
        long long ticks = 0;  // 100 ns
        int digits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
            // Digits after the seventh are finer than 100 ns: they are skipped but still counted,
            // so the zone is found behind them.
            if (digits < 7) ticks = ticks * 10 + (text[i] - '0');
        }
        if (digits == 0) {
            return std::nullopt;
        }
        // Pads a short fraction to seven digits: ".5" gives 5, then 5000000 ticks, which is half a
        // second.
        for (int k = digits; k < 7; ++k) ticks *= 10;
        time += duration_cast<Clock::TimePoint::duration>(nanoseconds{ticks * 100});
    }
    const std::string zone = text.substr(i);
    // A text without a zone is read as UTC.
    if (zone == "Z" || zone.empty()) {
        return time;
    }
    int zh = 0, zm = 0;
    char sign = 0;
    int used = 0;
    if (std::sscanf(zone.c_str(), "%c%2d:%2d%n", &sign, &zh, &zm, &used) != 3 || used != 6 ||
        (sign != '+' && sign != '-') || zh > 14 || zm > 59) {
        return std::nullopt;
    }
    const minutes offset{zh * 60 + zm};
    // The offset is taken out to reach UTC: 20:55 at +02:00 is 120 minutes ahead, so it becomes
    // 18:55.
    return sign == '+' ? time - offset : time + offset;
}

bool DailyRewardManager::IsPending() {
    // The won day is fetched here as well, so a caller that asks before the routine has resumed
    // after the login still gets the right answer.
    if (AuthenticationManager::IsAuthenticated()) {
        TakeLoginReward();
    }
    return WonDailyRewardIndex >= 0 ||
           (_instance && _instance->_dailyRewardPopup && _instance->_dailyRewardPopup->IsActive());
}

void DailyRewardManager::Awake() { _instance = this; }

void DailyRewardManager::OnDestroy() {
    // Another manager may have registered itself in Awake before this one is destroyed; its
    // pointer must stay.
    if (_instance == this) {
        _instance = nullptr;
    }
}

void DailyRewardManager::ResetStatics() {
    _instance = nullptr;
    WonDailyRewardIndex = -1;
    ScheduledReminder.reset();
}

void DailyRewardManager::Start() {
    if (PlayerPrefs::HasKey(NextDailyRewardDateTimeKey)) {
        const auto due = ParseRoundTrip(PlayerPrefs::GetString(NextDailyRewardDateTimeKey));
        if (!due) {
            // A damaged time only served the reminder: the calendar goes on without it.
            Log::Warning("DailyRewardManager: the stored next daily reward time is unreadable; it is removed");
            PlayerPrefs::DeleteKey(NextDailyRewardDateTimeKey);
            PlayerPrefs::Save();
        } else if (*due > Clock::UtcNow()) {
            // The schedule lives only in memory, so each start registers the reminder again for
            // the time that is left.
            RegisterReminder(std::chrono::duration_cast<std::chrono::seconds>(*due - Clock::UtcNow()));
        } else if (!AuthenticationManager::IsAuthenticated() && _dailyRewardNoInternetPopup) {
            // The next reward is due but there is no login to grant it; DailyRewardRoutine closes
            // this popup once the login succeeds.
            _dailyRewardNoInternetPopup->EnablePopup();
        }
    }
    StartCoroutine(DailyRewardRoutine());
}

Routine DailyRewardManager::DailyRewardRoutine() {
    co_await WaitUntil{[] { return AuthenticationManager::IsAuthenticated(); }};
    if (_dailyRewardNoInternetPopup && _dailyRewardNoInternetPopup->IsActive()) {
        _dailyRewardNoInternetPopup->DisablePopup();
    }
    TakeLoginReward();
    const auto config = DailyRewardConfig();
    const std::vector<M::GeneralResources> rewards =
        config && config->Rewards ? *config->Rewards : std::vector<M::GeneralResources>{};
    // A won day needs both a cell and a reward: with 7 cells and 5 rewards only the indices 0 to 4
    // are accepted. Without a configuration the count is 0 and no day passes.
    const int32_t cells = static_cast<int32_t>(std::min(_dailyRewardDays.size(), rewards.size()));
    if (!config || !config->IsActive || WonDailyRewardIndex < 0 || WonDailyRewardIndex >= cells) {
        if (WonDailyRewardIndex >= cells) {
            Log::Warning("DailyRewardManager: the won day " + std::to_string(WonDailyRewardIndex) +
                         " has no reward or no cell");
        }
        // Clearing the index also ends IsPending, which would otherwise hold up whatever waits for
        // the calendar.
        WonDailyRewardIndex = -1;
        co_return;
    }
    co_await WaitWhile{[] {
        return WelcomeBackRewardManager::IsPending() || WelcomeBackRewardManager::IsMenuBusy();
    }};
    const int32_t won = WonDailyRewardIndex;
    // Shown once per login, so consumed before the credit.
    WonDailyRewardIndex = -1;
    // The credit and the next due time are written in the same step, and before the calendar
    // opens, so the reward does not depend on the popup being seen.
    RunAsOneStoreStep([&] {
        GeneralResourcesManager::GiveRewardToPlayer(rewards[static_cast<size_t>(won)]);
        PlayerPrefs::SetString(NextDailyRewardDateTimeKey, FormatRoundTrip(Clock::UtcNow() + std::chrono::days{1}));
        PlayerPrefs::Save();
    });
    RegisterReminder(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::days{1}));
    ShowCalendar(won, rewards);
}

void DailyRewardManager::ShowCalendar(int32_t won, const std::vector<M::GeneralResources>& rewards) {
    for (size_t i = 0; i < _dailyRewardDays.size(); ++i) {
        auto& day = _dailyRewardDays[i];
        if (!day) {
            continue;
        }
        if (i >= rewards.size()) {
            day->gameObject().SetActive(false);
        } else if (static_cast<int32_t>(i) <= won) {
            // The won day itself is drawn as claimed too, as it has been credited by now. With won
            // = 2, cells 0 to 2 are claimed, cell 3 is tomorrow's and the later ones are locked.
            day->Initialize(rewards[i], true, false, std::nullopt, std::nullopt);
        } else {
            day->Initialize(rewards[i], false, static_cast<int32_t>(i) == won + 1, _dayBGColor, _coinRewardColor);
        }
    }
    if (_dailyRewardPopup) {
        _dailyRewardPopup->EnablePopup();
    }
    // Comes after the loop and the popup: Initialize would otherwise put the tag back to full
    // size. The index is in range because DailyRewardRoutine checked it against the cells.
    if (auto& today = _dailyRewardDays[static_cast<size_t>(won)]) {
        today->ShowTodaysRewardAnimation(rewards[static_cast<size_t>(won)], AnimationDelaySeconds,
                                         AnimationDurationSeconds);
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { DailyRewardManager::ResetStatics(); }};
} // namespace
