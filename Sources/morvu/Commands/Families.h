#pragma once
// Every command family registers itself here with its place in the root help, so adding a family
// touches only its own file:
//
//     const FamilyRegistration statusRegistration{7, addStatus};
//
// The object is named for the family, since the unity build compiles several family files as one.
// Places: 1 login, 2 logout, 3 whoami, 4 apps, 5 link, 6 config, 7 status, 8 doctor, 9 update,
// 10 reviews, 11 email, 12 sales, 13 payouts, 14 kit, 15 builds, 16 testers, 17 testflight,
// 18 versions, 19 metadata, 20 assets, 21 release, 22 submit, 23 events, 24 products, 25 prices,
// 26 intro-offers, 27 offer-codes, 28 availability, 29 ci.

namespace CLI {
class App;
}

namespace morvu {

using AddFamily = void (*)(CLI::App& root);

struct FamilyRegistration {
    FamilyRegistration(int place, AddFamily add);
};

// Registers every command family under the root command, in the order of their places.
void registerFamilies(CLI::App& root);

} // namespace morvu
