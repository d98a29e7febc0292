/*
 * Turns offer codes into terminal text. The eligibility table gives both the wording and the sort
 * rank of each eligibility word, so eligibility and eligibilitiesInOrder always agree. offerTerms
 * builds one sentence from the mode's lead, the ordered eligibility list and the renewal and
 * on/off flags. offerCard puts that sentence above a column row for each code batch and wraps both
 * in a page. offers joins one card per offer, or with no offers gives a hint that names the
 * product.
 */
#include "MorvuCLI/Products/OfferText.h"

#include <algorithm>
#include <array>
#include <utility>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Store/PeriodText.h"
#include "MorvuCLI/Store/StoreWords.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::Format {

namespace {

using Lines = std::vector<std::string>;

// The order of entries is the display order: eligibilityRank returns an entry's index, so "new"
// sorts before "churnedspender".
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> eligibilities{{
    {"new", "new"},
    {"existing", "existing"},
    {"expired", "expired"},
    {"nonspender", "non-spenders"},
    {"activespender", "active spenders"},
    {"churnedspender", "churned spenders"},
}};

// A linear lookup; a word not in the table gets eligibilities.size(), one past the last rank, so
// unknown words sort after every known one and eligibility() passes them through unchanged.
std::size_t eligibilityRank(std::string_view word) {
    for (std::size_t i = 0; i < eligibilities.size(); ++i)
        if (eligibilities[i].first == word) return i;
    return eligibilities.size();
}

// The clause of an offer that is switched off, as it reads inside a sentence.
constexpr std::string_view turnedOff = "turned off";

// The opening clause of offerTerms, chosen by mode; an offer without a mode has no lead, and its
// sentence starts with the eligibility clause instead.
std::string leadOf(const StoreOffer& offer) {
    if (!offer.mode) return "";
    const std::string& mode = *offer.mode;
    if (mode == "freetrial") {
        if (!offer.duration) return "A free trial";
        // A duration that length can read becomes its count and unit joined by a hyphen, so a
        // count of 3 with unit "month" gives "A 3-month free trial"; a duration it can't read is
        // shown as written.
        auto known = length(*offer.duration);
        if (!known) return "A " + *offer.duration + " free trial";
        return "A " + std::to_string(known->count) + "-" + std::string(known->unit) + " free trial";
    }
    if (mode == "payasyougo") {
        std::string lead = "Pay as you go";
        // Without a periods value the length is taken for one period.
        if (offer.duration) lead += " for " + offerLength(*offer.duration, offer.periods.value_or(1), true);
        return lead;
    }
    if (mode == "payupfront") {
        std::string lead = "Pay up front";
        if (offer.duration) lead += " for " + period(*offer.duration);
        return lead;
    }
    // A mode outside the three known ones is shown capitalised rather than refused.
    return capitalised(mode);
}

// A custom code counts redemptions and a batch of one-time codes counts codes, singular only for
// exactly 1: a custom code with count 1 reads "1 redemption". No count gives an empty cell.
std::string batchAmount(const OfferCodes& batch) {
    if (!batch.count) return "";
    const bool one = *batch.count == 1;
    const char* word = batch.code ? (one ? "redemption" : "redemptions") : (one ? "code" : "codes");
    return number(*batch.count) + " " + word;
}

// Joins the flags with a comma: a sandbox batch that is switched off reads "sandbox, off", and an
// active batch outside the sandbox reads "".
std::string batchFlags(const OfferCodes& batch) {
    std::string flags;
    if (batch.sandbox) flags = "sandbox";
    if (!batch.active) flags += flags.empty() ? "off" : ", off";
    return flags;
}

// One card per offer: the terms sentence when there is one, then a column row per batch, all
// indented two spaces under a title.
Lines offerCard(const StoreOffer& offer, TextStyle style) {
    std::vector<Columns::Row> rows;
    for (const auto& batch : offer.codes) {
        // The dot's colour follows the batch's own active flag, whether or not the offer itself is
        // on.
        std::string dotted = batch.active ? style.green("\u25CF") : style.red("\u25CF");
        std::string name = batch.code ? style.bold(*batch.code) : std::string("one-time codes");
        rows.push_back({dotted + " " + name, batchAmount(batch),
                        batch.expires ? "until " + day(*batch.expires) : std::string("no end"), batchFlags(batch),
                        style.dim(batch.id)});
    }
    Lines body;
    if (auto sentence = offerTerms(offer)) body.push_back(*sentence);
    // Columns::nonEmpty is only called with at least one row; an offer without batches shows just
    // its terms, or an empty body.
    if (!rows.empty())
        for (auto& line : Columns::nonEmpty(rows)) body.push_back(std::move(line));
    for (auto& line : body) line = "  " + line;
    // A named offer is titled by its name with the offer ID beside it; an unnamed one is titled by
    // its ID and shows no second ID.
    const std::string title = offer.name ? *offer.name : offer.offerId;
    const std::string ids = offer.name ? offer.offerId : std::string();
    return TextLayout::page(title, ids, {body}, style);
}

} // namespace

// Uses the same rank as the sort, so a word's wording and its place both come from one table
// entry.
std::string eligibility(std::string_view word) {
    std::size_t rank = eligibilityRank(word);
    return rank < eligibilities.size() ? std::string(eligibilities[rank].second) : std::string(word);
}

std::vector<std::string> eligibilitiesInOrder(std::vector<std::string> words) {
    // stable_sort keeps words of equal rank, such as several unknown words or duplicates, in the
    // order they were given.
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return eligibilityRank(a) < eligibilityRank(b);
    });
    return words;
}

// Each clause is added only when it applies. For example, mode "freetrial" with no duration,
// eligibilities ["new"], renewal on and the offer on gives "A free trial for new subscribers".
std::optional<std::string> offerTerms(const StoreOffer& offer) {
    std::string sentence = leadOf(offer);
    // Without a lead, the clause opens the sentence as "For …". After a lead it follows "for",
    // with a comma first when the joined list itself contains a comma.
    if (!offer.eligibilities.empty()) {
        std::vector<std::string> words;
        for (const auto& word : eligibilitiesInOrder(offer.eligibilities)) words.push_back(eligibility(word));
        std::string who = Format::list(words, false);
        // "subscribers" is added only when a mode exists; without one the clause reads "For new"
        // and the like.
        if (offer.mode) who += " subscribers";
        if (sentence.empty())
            sentence = "For " + who;
        else
            sentence += (who.find(',') != std::string::npos ? ", for " : " for ") + who;
    }
    // Each later clause starts the sentence, capitalised, when nothing came before it; otherwise
    // it is added after a comma.
    if (offer.noAutoRenew) sentence += sentence.empty() ? "Not renewing after it" : ", not renewing after it";
    if (!offer.active) sentence += sentence.empty() ? capitalised(turnedOff) : ", " + std::string(turnedOff);
    // There is nothing to say only with no mode, no eligibilities, renewal on and the offer on;
    // the card then shows no terms line.
    if (sentence.empty()) return std::nullopt;
    return sentence;
}

std::vector<std::string> offers(const OfferList& list, std::string_view productId, TextStyle style) {
    // With no offers the answer is a line plus a dimmed command hint naming the product.
    if (list.offers.empty())
        return {"No offer codes yet.", style.dim("morvu offer-codes create " + std::string(productId) + " makes one.")};
    std::vector<Lines> cards;
    for (const auto& offer : list.offers) cards.push_back(offerCard(offer, style));
    return TextLayout::joined(cards);
}

} // namespace morvu::Format
