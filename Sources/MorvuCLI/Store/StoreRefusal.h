#pragma once
// The one error of the store grammars that read an entry (discounts, price overrides, price
// landing). It carries only the rule that was broken, a lower-case phrase without a final full
// stop ("a price is more than 0"); whoever reports it names the option and the entry around it:
// "--override se=0: a price is more than 0."
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace morvu {

struct StoreRefusal : std::exception {
    std::string rule;

    explicit StoreRefusal(std::string rule) : rule(std::move(rule)) {}
    const char* what() const noexcept override { return rule.c_str(); }
    bool operator==(const StoreRefusal& other) const { return rule == other.rule; }

    // The sentence a command refuses with: "--override se=0: a price is more than 0.", or
    // without an entry, when the rule is about the option as a whole: "--override: <rule>."
    std::string sentence(std::string_view option, std::optional<std::string_view> entry = std::nullopt) const {
        std::string out(option);
        if (entry) out.append(" ").append(*entry);
        return out + ": " + rule + ".";
    }
};

} // namespace morvu
