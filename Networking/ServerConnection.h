#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Models/ResponseMessage.h"
#include "Networking/ServerProxy.h"

// The connection the game sends through. `Send` logs each request, keeps a record of it
// until its reply arrives, and on the main thread logs the reply and hands a valid one
// to the caller; a null or invalid reply reaches the caller as silence.
class ServerConnection : public ServerProxy {
public:
    // What a request needs beyond its callbacks: a reply deadline (0 for none). When the
    // deadline passes without a reply, or the reply is null or invalid, the connection is
    // closed so that the usual reconnect path recovers.
    struct SendOptions {
        float replyDeadlineSeconds = 0;
    };

    struct UnFinishedRequest {
        std::vector<uint8_t> Request;  // a copy of the request as it was encoded
        std::string RequestTypeName;
        int32_t RequestKey = -1;
        int32_t ResponseKey = -1;
        std::string ResponseTypeName;
        std::function<void(const Pelmora::Models::ResponseMessage&)> OnResult;  // casts and calls
        std::function<void()> OnFailed;
        SendOptions Options;
        const ServerConnection* SentOn = nullptr;  // identity only
    };

    using ServerProxy::ServerProxy;
    ~ServerConnection() override;

    template <class TRequest, class TRes>
    void Send(const TRequest& request, std::function<void(const TRes&)> OnResult,
              std::function<void()> OnFailed = {}) {
        Send(request, std::move(OnResult), std::move(OnFailed), SendOptions{});
    }

    template <class TRequest, class TRes>
    void Send(const TRequest& request, std::function<void(const TRes&)> OnResult, std::function<void()> OnFailed,
              SendOptions options) {
        auto record = std::make_shared<UnFinishedRequest>();
        record->Request = Pelmora::Models::Message::Serialize(&request);
        record->RequestTypeName = TypeNameOf(typeid(TRequest));
        record->RequestKey = TRequest::Key;
        record->ResponseKey = TRes::Key;
        record->ResponseTypeName = TypeNameOf(typeid(TRes));
        if (OnResult) {
            record->OnResult = [OnResult = std::move(OnResult)](const Pelmora::Models::ResponseMessage& reply) {
                OnResult(static_cast<const TRes&>(reply));
            };
        }
        record->OnFailed = std::move(OnFailed);
        record->Options = options;
        SendRecord(record);
    }

    // Pumps the callbacks, then gives up the connection when a reply deadline has passed.
    void Update();

    static const std::vector<std::shared_ptr<UnFinishedRequest>>& UnFinishedRequests();
    static void RemoveUnfinishedRequest(const std::shared_ptr<UnFinishedRequest>& unFinishedRequest);
    static void ClearUnfinishedRequests();
    // Drops the records of requests sent on this connection (it is being replaced, so
    // none of them can be answered any more).
    void ForgetUnfinishedRequests() const;
    // Sends every unfinished request again except pings and reconnects. No caller: a
    // request lost with its connection is not sent again.
    void ExecuteUnFinishedRequestsAfterReconnect();

    size_t DeadlineCount() const { return _deadlines->size(); }

private:
    struct Deadline {
        std::shared_ptr<UnFinishedRequest> record;
        double at;  // unscaled time
    };
    void SendRecord(const std::shared_ptr<UnFinishedRequest>& record);
    static void OnReplyOnMainThread(const std::shared_ptr<UnFinishedRequest>& record,
                                    const std::shared_ptr<Pelmora::Models::Message>& reply,
                                    const std::shared_ptr<std::vector<Deadline>>& deadlines,
                                    const std::weak_ptr<IPeer>& peer);
    static void GiveUp(const std::weak_ptr<IPeer>& peer);

    std::shared_ptr<std::vector<Deadline>> _deadlines = std::make_shared<std::vector<Deadline>>();
};
