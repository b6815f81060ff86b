/*
 * Sends requests and remembers the unanswered ones, so that they can be sent again after a
 * reconnect. SendRecord puts a record into a list shared by all connections and, if it has a
 * deadline, into this connection's own deadline list. The reply handler decodes the payload and
 * returns a callback that ends in OnReplyOnMainThread, which takes the record off both lists.
 * Update closes the connection when a deadline passes, and the record then stays listed for
 * ExecuteUnFinishedRequestsAfterReconnect.
 */
#include "Networking/ServerConnection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "Models/PingRequest.h"
#include "Models/ReconnectRequest.h"
#include "Networking/TcpPeer.h"
#include "engine/Runtime.h"

namespace {
constexpr const char* LogSending = " ServerConnection >>> Sending this request:";
constexpr const char* LogGotResponse = " ServerConnection >>> Successfully got response of this request: ";
constexpr const char* LogResponseNull = "response is NULL";
constexpr const char* LogInvalid = "This request was Invalid: ";
constexpr const char* LogNoReplyInTime = " ServerConnection >>> No reply in time to this request: ";
constexpr const char* LogGivingUp = " ServerConnection >>> Closing the connection to make it again";
constexpr const char* LogUnfinishedCount = "UnFinishedRequests count: ";

std::vector<std::shared_ptr<ServerConnection::UnFinishedRequest>>& Records() {
    static std::vector<std::shared_ptr<ServerConnection::UnFinishedRequest>> records;
    return records;
}

// The local date-time that starts each request and reply line.
std::string Now() {
    auto t = std::chrono::floor<std::chrono::seconds>(engine::Clock::LocalNow());
    auto days = std::chrono::floor<std::chrono::days>(t);
    std::chrono::year_month_day ymd{days};
    std::chrono::hh_mm_ss hms{t - days};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return text;
}
} // namespace

// Drops the records last sent on this connection. Those to be sent again must have been moved to
// the new connection by then, which gives them another SentOn.
ServerConnection::~ServerConnection() { ForgetUnfinishedRequests(); }

const std::vector<std::shared_ptr<ServerConnection::UnFinishedRequest>>& ServerConnection::UnFinishedRequests() {
    return Records();
}

// Matches by pointer, not by content; a record that is no longer listed is no error.
void ServerConnection::RemoveUnfinishedRequest(const std::shared_ptr<UnFinishedRequest>& unFinishedRequest) {
    auto& records = Records();
    records.erase(std::remove(records.begin(), records.end(), unFinishedRequest), records.end());
}

void ServerConnection::ClearUnfinishedRequests() { Records().clear(); }

void ServerConnection::ForgetUnfinishedRequests() const {
    std::erase_if(Records(), [this](const auto& r) { return r->SentOn == this; });
}

void ServerConnection::SendRecord(const std::shared_ptr<UnFinishedRequest>& record) {
    engine::Log::Info(Now() + LogSending + record->RequestTypeName);
    record->SentOn = this;
    Records().push_back(record);
    // Zero or less means no deadline. A request sent at 100.0 s with a 30 s deadline expires at
    // 130.0 s.
    if (record->Options.replyDeadlineSeconds > 0) {
        _deadlines->push_back({record, engine::Time::unscaledTime() + record->Options.replyDeadlineSeconds});
    }
    // Weak references, so a waiting reply handler keeps neither the deadline list nor the peer
    // alive. Once the list is gone, the reply is dropped without calling OnResult.
    std::weak_ptr<std::vector<Deadline>> deadlines = _deadlines;
    std::weak_ptr<IPeer> weakPeer = peer;
    SendRawRequest(record->Request, [record, deadlines, weakPeer](const uint8_t* data, size_t size) -> Callback {
        std::shared_ptr<Pelmora::Models::Message> reply =
            DecodeReply(data, size, record->ResponseKey, record->ResponseTypeName);
        return [record, reply, deadlines, weakPeer] {
            if (auto d = deadlines.lock()) {
                OnReplyOnMainThread(record, reply, d, weakPeer);
            }
        };
    });
}

void ServerConnection::OnReplyOnMainThread(const std::shared_ptr<UnFinishedRequest>& record,
                                           const std::shared_ptr<Pelmora::Models::Message>& reply,
                                           const std::shared_ptr<std::vector<Deadline>>& deadlines,
                                           const std::weak_ptr<IPeer>& peer) {
    engine::Log::Info(Now() + LogGotResponse + record->RequestTypeName);
    // Taken off before OnResult runs, so a callback that starts a resend does not send this
    // answered request again.
    RemoveUnfinishedRequest(record);
    // True only if the request had a deadline that was still running. For such a request an empty
    // or invalid reply closes the connection; for others it is just logged. OnResult is not called
    // in either case.
    bool guarded = std::erase_if(*deadlines, [&](const Deadline& d) { return d.record == record; }) > 0;
    if (!reply) {
        engine::Log::Error(LogResponseNull);
        if (guarded) {
            GiveUp(peer);
        }
        return;
    }
    // The cast is not checked at run time, so the type behind ResponseKey must derive from
    // ResponseMessage.
    const auto& response = static_cast<const Pelmora::Models::ResponseMessage&>(*reply);
    if (response.RequestValidityState != Pelmora::Models::RequestValidityState::Valid) {
        engine::Log::Error(LogInvalid + record->RequestTypeName);
        if (guarded) {
            GiveUp(peer);
        }
        return;
    }
    if (record->OnResult) {
        record->OnResult(response);
    }
}

void ServerConnection::GiveUp(const std::weak_ptr<IPeer>& peer) {
    // Does nothing when the peer is gone or already closed, so it may be called more than once.
    if (auto p = peer.lock(); p && !p->IsClosed()) {
        engine::Log::Info(Now() + LogGivingUp);
        p->Disconnect();
    }
}

void ServerConnection::Update() {
    // Copies taken before the base update, as they must outlive this object. Replies handled in
    // that update remove their deadlines first, so one that arrives in the frame of its deadline
    // still counts.
    auto deadlines = _deadlines;
    std::weak_ptr<IPeer> weakPeer = peer;
    ServerProxy::Update();
    // `this` may be gone now (a callback replaced the connection); only the shared parts
    // are used from here on.
    double now = engine::Time::unscaledTime();
    bool expired = false;
    for (auto it = deadlines->begin(); it != deadlines->end();) {
        if (it->at <= now) {
            engine::Log::Error(Now() + LogNoReplyInTime + it->record->RequestTypeName);
            // Erased so that it is logged once; the record itself stays in the shared list.
            // Several deadlines passing in one frame still lead to a single GiveUp after the loop.
            it = deadlines->erase(it);
            expired = true;
        } else {
            ++it;
        }
    }
    if (expired) {
        GiveUp(weakPeer);
    }
}

void ServerConnection::ExecuteUnFinishedRequestsAfterReconnect() {
    // Works on a copy because SendRecord appends to the shared list, which would invalidate a loop
    // over it. Pings and reconnect requests are left out and the order of the rest is kept: Ping,
    // A, Reconnect, B logs 2 and sends A, then B.
    std::vector<std::shared_ptr<UnFinishedRequest>> records = Records();
    std::erase_if(records, [](const auto& r) {
        return r->RequestKey == Pelmora::Models::PingRequest::Key ||
               r->RequestKey == Pelmora::Models::ReconnectRequest::Key;
    });
    engine::Log::Info(LogUnfinishedCount + std::to_string(records.size()));
    Records().clear();
    for (auto& old : records) {
        // A new record with its own identity: a late reply to the old one removes by pointer and
        // so cannot take the new one off the lists.
        auto again = std::make_shared<UnFinishedRequest>(*old);
        SendRecord(again);
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { ServerConnection::ClearUnfinishedRequests(); }};
} // namespace
