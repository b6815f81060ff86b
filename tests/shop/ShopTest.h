#pragma once
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Models/FinalizePurchaseRequest.h"
#include "Models/Market.h"
#include "Models/PlayerShopBundle.h"
#include "engine/GameObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/HttpStub.h"
#include "tests/support/game/ScriptedGameServer.h"

// The whole game from its start-up scene against the scripted game server (and the HTTP stub
// as the payment gateway and the geolocation service), with the store stand-ins of the build's
// market. A "restart" tears every object and static down and starts again from the same data
// directory, as a killed and restarted process would.
class ShopTest : public testsupport::EngineTest {
protected:
    enum class Answer { OK, InvalidPurchase, Error, Silent };
    struct Sent {
        Pelmora::Models::PurchaseMethod method;
        std::string sku;
        std::string token;
        bool operator==(const Sent&) const = default;
    };

    void SetUp() override;
    void TearDown() override;

    // The packs the server offers: a coin pack (unlimited), a gem pack (one left) and a
    // special pack.
    static std::vector<Pelmora::Models::PlayerShopBundle> Bundles();
    static constexpr const char* CoinSku = "Coin_Pack_1";
    static constexpr int CoinAmount = 1000;
    static constexpr const char* GemSku = "Gem_Pack_1";
    static constexpr int GemAmount = 50;
    static constexpr const char* SpecialSku = "Special_1";

    // Starts the game and waits for the menu with the shop's bundles.
    void StartGame(Pelmora::Models::Market market, bool outsideIran = false);
    void Restart();
    // The first half of a restart: every object and static goes, the store is read again;
    // the stand-ins can be scripted before `StartGame`.
    void TearDownProcess();
    // The server's next answers to finalisations (OK once they run out).
    void ScriptAnswers(std::vector<Answer> answers);

    void OpenShop(int page);  // through the header's buttons
    void Tap(const std::string& under, const std::string& name = "");
    void BuyFromCard(const std::string& cardName);  // the first shown card of that name
    bool Pump(const std::function<bool()>& condition, int maxFrames = 2000);
    void PumpFrames(int frames);
    // The connection to the server drops; the game reconnects by itself.
    void DropConnection();

    std::vector<Sent> Finalizations() const;
    static int Coin();
    static int Gem();
    static bool OverlayShown();
    // The open dialog's title and message keys, or empty.
    static std::pair<std::string, std::string> Dialog();
    static bool SuccessPopupShown();
    static engine::GameObject* Find(const std::string& under, const std::string& name = "");

    std::unique_ptr<testsupport::ScriptedGameServer> server;
    testsupport::HttpStub http;
    Pelmora::Models::Market market = Pelmora::Models::Market::CafeBazaar;
    bool outsideIran = false;

private:
    std::vector<uint8_t> Reply(const testsupport::ReceivedFrame& request);
    void ConfigureProcess();

    mutable std::mutex _mutex;
    std::deque<Answer> _answers;
    int _serverCoin = 0;
    int _serverGem = 0;
};
