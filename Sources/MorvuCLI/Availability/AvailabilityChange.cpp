/*
 * Builds the request body for a storefront availability change, and the sentences that describe it
 * before and after. `countriesChanged` counts what a finished job reports. Each sentence names the
 * target, or "the app" when there is none.
 */
#include "MorvuCLI/Availability/AvailabilityChange.h"

#include "MorvuCLI/Store/Regions.h"

namespace morvu::AvailabilityChange {

namespace {

std::string targetWord(const std::optional<std::string>& target) { return target ? *target : "the app"; }

} // namespace

std::string_view word(StoreAvailabilityHow how) {
    switch (how) {
    case StoreAvailabilityHow::set: return "set";
    case StoreAvailabilityHow::add: return "add";
    case StoreAvailabilityHow::remove: return "remove";
    }
    // Reached only for a value outside the three cases, which gives an empty word.
    return "";
}

Body body(StoreAvailabilityHow how, const std::vector<std::string>& regions, std::optional<bool> newCountries) {
    Body out = Body::object();
    out["how"] = std::string(word(how));
    // The countries are sent as given, in the caller's order.
    out["countries"] = regions;
    // The key is absent, not false, when `newCountries` isn't given.
    if (newCountries) out["newCountries"] = *newCountries;
    return out;
}

std::string description(StoreAvailabilityHow how, const std::optional<std::string>& target,
                        const std::vector<std::string>& regions) {
    // For `set` with no target this gives "Puts the app on sale in " plus `where`, then ", and
    // nowhere else".
    const std::string where = StoreCountry::said(regions);
    switch (how) {
    case StoreAvailabilityHow::set: return "Puts " + targetWord(target) + " on sale in " + where + ", and nowhere else";
    case StoreAvailabilityHow::add: return "Puts " + targetWord(target) + " on sale in " + where + " too";
    case StoreAvailabilityHow::remove: return "Takes " + targetWord(target) + " off sale in " + where;
    }
    return "";
}

std::string doneSentence(StoreAvailabilityHow how, const std::optional<std::string>& target,
                         const std::vector<std::string>& regions) {
    const std::string where = StoreCountry::said(regions);
    switch (how) {
    // The same sentences in the past tense, for after the job is done.
    case StoreAvailabilityHow::set: return "Put " + targetWord(target) + " on sale in " + where + ", and nowhere else";
    case StoreAvailabilityHow::add: return "Put " + targetWord(target) + " on sale in " + where + " too";
    case StoreAvailabilityHow::remove: return "Took " + targetWord(target) + " off sale in " + where;
    }
    return "";
}

std::optional<std::int64_t> countriesChanged(const std::optional<JobDetails>& details) {
    // Nothing when neither list is present, so an unknown count stays apart from zero.
    if (!details || (!details->addedCountries && !details->removedCountries)) return std::nullopt;
    std::int64_t n = 0;
    if (details->addedCountries) n += static_cast<std::int64_t>(details->addedCountries->size());
    if (details->removedCountries) n += static_cast<std::int64_t>(details->removedCountries->size());
    // Two added and one removed give 3; lists that are present but empty give 0.
    return n;
}

} // namespace morvu::AvailabilityChange
