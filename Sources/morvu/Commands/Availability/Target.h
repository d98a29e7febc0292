#pragma once
// Whose availability a command means: the app, or one in-app purchase or subscription named by
// --product; and where the service keeps it.
#include <cstdint>
#include <optional>
#include <string>

#include "MorvuCLI/Service/Client.h"
#include "morvu/Frame/Options.h"

namespace CLI {
class App;
}

namespace morvu::commands::availability {

struct AvailabilityTarget {
    std::optional<std::string> product;
    AppOption target;

    // --product (its ID checked once the line is parsed) and --app.
    void add(CLI::App& cli);

    struct Resolved {
        std::int64_t appId = 0;
        std::string path; // the availability's service path
    };
    // The app's App Store ID and the path of the app's or the product's availability.
    Resolved resolve(const Client& client) const;
};

} // namespace morvu::commands::availability
