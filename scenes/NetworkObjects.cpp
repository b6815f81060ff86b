/*
 * Builds one root object that carries the networking components and fills them from the current
 * NetworkSettings. Ping hosts and timings go to the internet check, while address links and the
 * default server go to the server manager. The location checker is added before the authentication
 * component, which is handed a reference to it. Last, the gameplay actions sender is registered
 * and the root is kept across scene loads.
 */
#include "scenes/NetworkObjects.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/InternetConnectionManager.h"
#include "Networking/LocationChecker.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ServerGameplayActionsSender.h"
#include "Networking/ServerIPConnection.h"
#include "Networking/ServerManager.h"
#include "state/GameplayActionsManager.h"

void AddNetworkObjects(engine::Scene&) {
    using namespace engine;
    const NetworkSettings& settings = NetworkSettings::Current();

    GameObject* root = GameObject::Create("ServerManager");
    auto* internet = root->AddComponent<InternetConnectionManager>();
    internet->_ips = settings.pingHosts;
    // The test host joins the ping list after the configured hosts are assigned; assigning them
    // later would overwrite it.
    if (settings.HasTestServer()) {
        internet->_ips.push_back(settings.testServerHost);
    }
    internet->_timeout = settings.pingTimeoutSeconds;
    internet->_timeToWaitBetweenPinging = settings.pingIntervalSeconds;

    auto* server = root->AddComponent<ServerManager>();
    server->_hostServerLinks = settings.addressListLinks;
    server->_defaultServerIP = settings.defaultServerIP;
    server->_defaultServerPort = settings.defaultServerPort;
    if (settings.HasTestServer()) {
        server->_connectToTestServer = true;
        server->_testServerIP = settings.testServerHost;
        server->_testServerPort = settings.testServerPort;
    }
    // At least one probe is made: a probeCount of 0 still gives "ServerIPConnection0", and 3 gives
    // numbers 0 to 2.
    for (int i = 0; i < std::max(1, settings.probeCount); ++i) {
        GameObject* probe = GameObject::Create("ServerIPConnection" + std::to_string(i), root);
        server->_serverIPConnections.push_back(probe->AddComponent<ServerIPConnection>());
        probe->SetActive(false);
    }

    auto* location = root->AddComponent<LocationChecker>();
    auto* authentication = root->AddComponent<AuthenticationManager>();
    authentication->_locationChecker = location;

    GameplayActionsManager::SetSender(std::make_shared<ServerGameplayActionsSender>());
    DontDestroyOnLoad(root);
}
