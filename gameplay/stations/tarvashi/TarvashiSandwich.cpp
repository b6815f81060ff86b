/*
 * Builds the sandwich's rules. Vegetables list only themselves, while sauces and fillings list
 * their whole group, so taking ketchup also rules out white sauce. Any filling brings up the
 * smoke.
 */
#include "gameplay/stations/tarvashi/TarvashiSandwich.h"

std::vector<AssemblyZone::Rule> TarvashiSandwich::Rules() const {
    const std::vector<std::string> sauces = {Ketchup, WhiteSauce};
    const std::vector<std::string> fillings = {Tarvash, HotDog, Burger};
    return {{Lettuce, {Lettuce}, {_lettuce}},
            {Tomato, {Tomato}, {_tomato}},
            {Pickles, {Pickles}, {_pickles}},
            {Ketchup, sauces, {_ketchup}},
            {WhiteSauce, sauces, {_whiteSauce}},
            {Tarvash, fillings, {_tarvash, _smoke}},
            {HotDog, fillings, {_hotDog, _smoke}},
            {Burger, fillings, {_burger, _smoke}}};
}
