#pragma once
// A change of where the app or a product is on sale: set exactly these regions, add them or
// remove them. Its request body, and the two sentences that name it, before (what it will do)
// and after (what it did).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/ChangeDetails.h"

namespace morvu {

enum class StoreAvailabilityHow { set, add, remove };

namespace AvailabilityChange {

// "set", "add" or "remove", as the body carries it.
std::string_view word(StoreAvailabilityHow how);

// {"how": …, "countries": [the regions as read], "newCountries": … only when given}.
Body body(StoreAvailabilityHow how, const std::vector<std::string>& regions, std::optional<bool> newCountries);

// "Puts the app on sale in SE and NO, and nowhere else", "Takes pro.monthly off sale in US and
// eu": `target` is the product ID as typed, or nothing for the app. No full stop.
std::string description(StoreAvailabilityHow how, const std::optional<std::string>& target,
                        const std::vector<std::string>& regions);
// The same in the past tense: "Put the app on sale in SE and NO too".
std::string doneSentence(StoreAvailabilityHow how, const std::optional<std::string>& target,
                         const std::vector<std::string>& regions);

// How many countries the change puts on sale and takes off, by the details' two lists; nothing
// when neither list is there.
std::optional<std::int64_t> countriesChanged(const std::optional<JobDetails>& details);

} // namespace AvailabilityChange

} // namespace morvu
