#pragma once
#include <string>

#include "Models/Market.h"

// What the network tells the server about this client but only the shell knows: the store
// this build sells through and the player's language (the login also switches the language).
// The shell implements IClientFacts and registers it once at start-up; with none registered
// the store reads as CafeBazaar, the language as none (server texts shown in English) and a
// switch of language is ignored.
class IClientFacts {
public:
    virtual ~IClientFacts() = default;
    virtual Pelmora::Models::Market Market() const = 0;
    virtual std::string CurrentLanguage() const = 0;
    virtual void SetLanguage(const std::string& name) = 0;
};

class ClientFacts {
public:
    // Not owned; it must outlive every use (the shell registers a static object).
    static void Register(IClientFacts* facts);

    static Pelmora::Models::Market Market();
    static std::string CurrentLanguage();
    static void SetLanguage(const std::string& name);
};
