/*
 * Forwards each question to the one registered object and answers with fixed defaults while the
 * pointer is null; a later Register call replaces the earlier object.
 */
#include "Networking/ClientFacts.h"

namespace {
IClientFacts* registered = nullptr;
}

void ClientFacts::Register(IClientFacts* facts) {
    registered = facts;
}

Pelmora::Models::Market ClientFacts::Market() {
    return registered ? registered->Market() : Pelmora::Models::Market::CafeBazaar;
}

std::string ClientFacts::CurrentLanguage() {
    return registered ? registered->CurrentLanguage() : std::string();
}

void ClientFacts::SetLanguage(const std::string& name) {
    if (registered) {
        registered->SetLanguage(name);
    }
}
