#pragma once
// Store answers rendered as lines for people: products, offer codes, jobs, price tiers,
// introductory offers and offer terms. Nothing here prints or keeps state; every renderer takes
// decoded models and a style and returns lines (no line breaks inside an entry) or one text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Store/StoreAvailability.h"
#include "MorvuCLI/Store/StoreJobs.h"
#include "MorvuCLI/Store/StoreOffers.h"
#include "MorvuCLI/Store/StorePrices.h"
#include "MorvuCLI/Store/StoreProducts.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::StoreText {

using Lines = std::vector<std::string>;

// The list without its trailing empty entries (only entries of zero characters count as empty).
Lines withoutEmptyEnd(Lines lines);

// A suggested command line wrapped for a terminal. The command is split into shell words at
// spaces outside single quotes (a backslash escapes the next character; quotes and backslashes
// stay in their words so the lines paste back into a shell); each word starting with "--" begins
// a new group and the other words join the group before them. Groups are added to the line while
// they fit in `width` characters, keeping room for a later " \" when more groups follow; a line
// that is full ends in " \" and the next starts with `then`. The first line starts with `first`.
// A group longer than the width gets a line of its own and is never cut.
std::vector<std::string> runnable(std::string_view command, std::string_view first, std::string_view then,
                                  std::int64_t width);
// The text dimmed after its leading spaces, so dimmed continuation lines keep a plain indent.
std::string dim(std::string_view text, TextStyle style);
// "Next: morvu …" wrapped at 80 characters with continuation lines indented by eight spaces,
// each line dimmed after its indent, joined by line feeds.
std::string hint(std::string_view label, std::string_view command, TextStyle style);

// A product's state as one marker: green, amber or red for states that matter, else hollow and dim.
std::string dot(const std::optional<std::string>& state, TextStyle style);
// The products of `products list`: subscriptions per group first, then the in-app purchases, in
// one table so the columns line up across sections.
Lines products(const ProductList& list, TextStyle style);
// The offer codes of one subscription: a card per offer with its terms and its code batches.
Lines offers(const OfferList& list, std::string_view productId, TextStyle style);

// A job's title: "Pro Monthly's price change", "MyApp's availability", …
std::string subject(const StoreJob& job);
// A job's card: its facts, its progress and, for a finished job that can still be undone, the
// command that undoes it (`command` is the job family's word: prices, availability, intro-offers).
Lines job(const StoreJob& job, std::string_view command, TextStyle style, Clock::Moment now);

// A price difference in whole percent: "25% off" (green) for zero or below, "12% more" (amber)
// above; the empty text for none.
std::string saving(std::optional<std::int64_t> percent, TextStyle style);
// What Apple takes: two lines at 30%, one at 15%, none otherwise.
Lines commission(std::optional<std::int64_t> percent, TextStyle style);
// One sentence that sums up an offer code's terms; none when there is nothing to say.
std::optional<std::string> terms(const StoreOffer& offer);
// A subscription's introductory offers, a section per group of offers with the same terms, each
// with its countries three to a line (beyond 25 priced offers only the top markets, unless `all`).
Lines introOffers(const std::vector<IntroOffer>& offers, bool all, std::string_view productId, TextStyle style,
                  Clock::Moment now = Clock::now());
// A country's price points around today's price (or the chosen range, or all of them) in up to
// three columns, with what is left out, a legend and Apple's commission.
Lines tiers(const PriceTiers& tiers, const std::optional<Decimal>& from, const std::optional<Decimal>& to, bool all,
            std::int64_t width, TextStyle style);

} // namespace morvu::StoreText
