#pragma once
// What writing a Daroro suggestion into the pricing file did: the values written, the user's own
// values they replaced and Daroro's earlier values taken out.
#include <map>
#include <string>
#include <vector>

namespace morvu {

struct DaroroWrite {
    std::map<std::string, std::string> written;  // storefront (lower case) → the value written ("-35%")
    std::map<std::string, std::string> replaced; // storefront → the user's own earlier value, as text
    std::vector<std::string> removed;            // storefronts whose earlier Daroro value went, ascending

    bool operator==(const DaroroWrite&) const = default;
};

} // namespace morvu
