#pragma once
#include <string>
#include <vector>

#include "Models/Market.h"
#include "Models/PurchaseMethod.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "platform/IabBilling.h"

// What the Cafe Bazaar and the Myket listeners share: in the build for its store it starts the
// store's billing with the store's public key, finalises every purchase the store reports
// (new ones, and at each start the ones paid but not consumed), and consumes a purchase once
// the server has confirmed it, or has called it invalid. In other builds it stays idle.
class IabEventListener : public engine::Component {
public:
    // The store's RSA public key (Base64 of its DER form), a build setting.
    std::string _key;

protected:
    IabEventListener(Pelmora::Models::Market market, Pelmora::Models::PurchaseMethod method);
    virtual platform::IabBilling& Billing() const = 0;

private:
    bool IsMyStore() const;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    engine::Routine QueryInventoryRoutine();

    void billingSupportedEvent();
    void billingNotSupportedEvent(const std::string& error);
    void queryInventorySucceededEvent(const std::vector<platform::IabPurchase>& purchases,
                                      const std::vector<platform::IabSkuInfo>& skus);
    void queryInventoryFailedEvent(const std::string& error);
    void querySkuDetailsSucceededEvent(const std::vector<platform::IabSkuInfo>& skus);
    void querySkuDetailsFailedEvent(const std::string& error);
    void queryPurchasesSucceededEvent(const std::vector<platform::IabPurchase>& purchases);
    void queryPurchasesFailedEvent(const std::string& error);
    void purchaseSucceededEvent(const platform::IabPurchase& purchase);
    void purchaseFailedEvent(const std::string& error);
    void consumePurchaseSucceededEvent(const platform::IabPurchase& purchase);
    void consumePurchaseFailedEvent(const std::string& error);

    Pelmora::Models::Market _market;
    Pelmora::Models::PurchaseMethod _method;
    std::vector<engine::Signal<>::Connection> _connections0;
    std::vector<engine::Signal<const std::string&>::Connection> _errorConnections;
    engine::Signal<const std::vector<platform::IabPurchase>&, const std::vector<platform::IabSkuInfo>&>::Connection
        _inventoryConnection;
    engine::Signal<const std::vector<platform::IabSkuInfo>&>::Connection _skuDetailsConnection;
    engine::Signal<const std::vector<platform::IabPurchase>&>::Connection _purchasesConnection;
    std::vector<engine::Signal<const platform::IabPurchase&>::Connection> _purchaseConnections;
};

// The Cafe Bazaar build's listener.
class CafeBazaarEventListener : public IabEventListener {
public:
    static constexpr size_t KeyLength = 280;
    CafeBazaarEventListener();

protected:
    platform::IabBilling& Billing() const override { return platform::IabBilling::CafeBazaar(); }
};

// The Myket build's listener.
class MyketEventListener : public IabEventListener {
public:
    static constexpr size_t KeyLength = 216;
    MyketEventListener();

protected:
    platform::IabBilling& Billing() const override { return platform::IabBilling::Myket(); }
};
