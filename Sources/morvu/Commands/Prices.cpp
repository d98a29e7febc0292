// morvu prices: a subscription's prices, and the jobs that change them.
#include <CLI/CLI.hpp>

#include "morvu/Commands/Families.h"
#include "morvu/Commands/StoreJobs.h"
#include "morvu/Frame/Command.h"

namespace morvu {
namespace {

constexpr JobGroup pricesJobs{"prices", "a subscription's price change", "what it set"};

void addPrices(CLI::App& root) {
    CLI::App* prices = addGroup(root, "prices", "A subscription's prices and the jobs that change them.");
    addJobCommands(*prices, pricesJobs, true);
}

const FamilyRegistration pricesRegistration{25, addPrices};

} // namespace
} // namespace morvu
