#pragma once
// The rules a listing's texts must pass before App Store Connect takes them: Apple's length
// limits, web addresses, placeholder wording, a one-character name, the fields App Review needs,
// what a translation lacks beside the primary language, and the keyword field. Pure: no files,
// no service, no printing.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Listing/Findings.h"
#include "MorvuCLI/Listing/Listing.h"

namespace morvu::TextChecks {

// The findings of every language, languages in code order, each language's findings in the order
// limits/web addresses/placeholders field by field, a short name, required fields, fields
// missing beside `primary`, keywords. With `update` the version updates the app, so its What's
// New is required too. Every finding carries its language.
std::vector<Finding> texts(const std::map<std::string, LocaleText>& texts, const std::optional<std::string>& primary,
                           bool update);

// One language's keyword warnings: spaces after commas, repeated keywords, and keywords that only
// repeat a word of the name or subtitle.
std::vector<Finding> keywords(const LocaleText& text, std::string_view locale);

// Whether the text is an http or https address (either in any letter case) with a host.
bool isWebAddress(std::string_view text);

} // namespace morvu::TextChecks
