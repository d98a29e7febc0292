#include "MorvuCLI/Store/StoreText.h"

#include <algorithm>
#include <map>
#include <utility>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Store/PlanDetails.h"
#include "MorvuCLI/Store/ProductText.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::StoreText {

namespace {

std::vector<std::string> shellWords(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool escaped = false;
    for (char c : command) {
        if (escaped) {
            word += c;
            escaped = false;
        } else if (c == '\'') {
            quoted = !quoted;
            word += c;
        } else if (quoted) {
            word += c;
        } else if (c == '\\') {
            escaped = true;
            word += c;
        } else if (c == ' ') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::int64_t length(std::string_view text) { return static_cast<std::int64_t>(Unicode::graphemeCount(text)); }

// The period of a subscription row: "1 month", "3 months"; a word not known comes back unchanged.
std::string periodCell(const std::optional<std::string>& period) {
    if (!period) return "";
    return Format::period(*period);
}

std::string kindCell(const StoreProduct& product) {
    if (product.kind == "autorenewable") return periodCell(product.period);
    if (product.kind == "nonconsumable") return "non-consumable";
    if (product.kind == "nonrenewingsubscription") return "non-renewing subscription";
    return product.kind;
}

// The section a product belongs to: a subscription's group (empty without one); nothing for the
// in-app purchases.
std::optional<std::string> sectionKey(const StoreProduct& product) {
    if (product.kind != "autorenewable") return std::nullopt;
    return product.groupId.value_or("");
}

std::string batchAmount(const OfferCodes& batch) {
    if (!batch.count) return "";
    const bool one = *batch.count == 1;
    const char* word = batch.code ? (one ? "redemption" : "redemptions") : (one ? "code" : "codes");
    return Format::number(*batch.count) + " " + word;
}

std::string batchFlags(const OfferCodes& batch) {
    std::string flags;
    if (batch.sandbox) flags = "sandbox";
    if (!batch.active) flags += flags.empty() ? "off" : ", off";
    return flags;
}

Lines offerCard(const StoreOffer& offer, TextStyle style) {
    std::vector<Columns::Row> rows;
    for (const auto& batch : offer.codes) {
        std::string dotted = batch.active ? style.green("\u25CF") : style.red("\u25CF");
        std::string name = batch.code ? style.bold(*batch.code) : std::string("one-time codes");
        rows.push_back({dotted + " " + name, batchAmount(batch),
                        batch.expires ? "until " + Format::day(*batch.expires) : std::string("no end"),
                        batchFlags(batch), style.dim(batch.id)});
    }
    Lines body;
    if (auto sentence = terms(offer)) body.push_back(*sentence);
    if (!rows.empty())
        for (auto& line : Format::nonEmptyLines(Columns::table(rows))) body.push_back(std::move(line));
    for (auto& line : body) line = "  " + line;
    const std::string title = offer.name ? *offer.name : offer.offerId;
    const std::string ids = offer.name ? offer.offerId : std::string();
    return TextLayout::page(title, ids, {body}, style);
}

} // namespace

Lines withoutEmptyEnd(Lines lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string dim(std::string_view text, TextStyle style) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, start)) + style.dim(text.substr(start));
}

std::string hint(std::string_view label, std::string_view command, TextStyle style) {
    std::string out;
    for (const auto& line : runnable(command, std::string(label) + ": ", "        ", 80)) {
        if (!out.empty()) out += "\n";
        out += dim(line, style);
    }
    return out;
}

std::string dot(const std::optional<std::string>& state, TextStyle style) {
    if (state) {
        if (*state == "approved") return style.green("\u25CF");
        if (*state == "waitingforreview" || *state == "inreview" || *state == "pendingbinaryapproval")
            return style.amber("\u25CF");
        if (*state == "rejected" || *state == "developeractionneeded") return style.red("\u25CF");
    }
    return style.dim("\u25CB");
}

Lines products(const ProductList& list, TextStyle style) {
    if (list.products.empty()) return {"No in-app purchases or subscriptions yet."};

    std::map<std::string, std::string> groupNames;
    for (const auto& group : list.groups) groupNames.try_emplace(group.groupId, group.name.value_or(group.groupId));

    std::vector<std::string> subscriptionKeys;
    bool purchases = false;
    for (const auto& product : list.products) {
        auto key = sectionKey(product);
        if (!key)
            purchases = true;
        else if (std::find(subscriptionKeys.begin(), subscriptionKeys.end(), *key) == subscriptionKeys.end())
            subscriptionKeys.push_back(*key);
    }

    std::vector<Columns::Row> rows;
    for (const auto& product : list.products) {
        std::string name = product.name ? *product.name : style.dim("\u2013");
        rows.push_back(withoutEmptyEnd({dot(product.state, style) + " " + name, style.dim(product.productId),
                                        kindCell(product), product.state ? Format::productState(*product.state) : ""}));
    }
    const Lines lines = Format::nonEmptyLines(Columns::table(rows));

    auto sectionOf = [&](const std::optional<std::string>& key, std::string_view title) {
        Lines own;
        for (std::size_t i = 0; i < list.products.size() && i < lines.size(); ++i)
            if (sectionKey(list.products[i]) == key) own.push_back(lines[i]);
        return TextLayout::section(title, own, style);
    };
    std::vector<Lines> sections;
    for (const auto& key : subscriptionKeys) {
        std::string title;
        if (key.empty()) {
            title = "Subscriptions";
        } else {
            auto named = groupNames.find(key);
            title = (named == groupNames.end() ? key : named->second) + " subscriptions";
        }
        sections.push_back(sectionOf(key, title));
    }
    if (purchases) sections.push_back(sectionOf(std::nullopt, "In-app purchases"));
    return TextLayout::joined(sections);
}

Lines offers(const OfferList& list, std::string_view productId, TextStyle style) {
    if (list.offers.empty())
        return {"No offer codes yet.", style.dim("morvu offer-codes create " + std::string(productId) + " makes one.")};
    std::vector<Lines> cards;
    for (const auto& offer : list.offers) cards.push_back(offerCard(offer, style));
    return TextLayout::joined(cards);
}

std::string subject(const StoreJob& job) {
    const JobDetails* details = job.details ? &*job.details : nullptr;
    std::string name = "The subscription";
    if (details && details->productName)
        name = *details->productName;
    else if (details && details->product)
        name = *details->product;
    const std::string kind = job.kind.value_or("");
    if (kind == "app.availability")
        return (details && details->app ? *details->app : std::string("The app")) + "'s availability";
    if (kind == "subscription.intro") return name + "'s introductory offer";
    if (kind == "subscription.introdelete") return name + "'s introductory offers taken off";
    return name + "'s price change";
}

Lines job(const StoreJob& job, std::string_view command, TextStyle style, Clock::Moment now) {
    std::string id = job.id.text;
    for (auto& c : id)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');

    std::string marker;
    if (job.state == "done")
        marker = style.green("\u25CF");
    else if (job.state == "failed")
        marker = style.red("\u25CF");
    else if (job.state == "undone")
        marker = style.dim("\u25CB");
    else
        marker = style.amber("\u25CF");

    std::vector<std::pair<std::string, std::string>> facts;
    if (job.details) facts = Format::jobFacts(*job.details, job.kind, now);
    facts.emplace_back("Progress", marker + " " + Format::job(job));

    Lines undo;
    if (job.state == "done" && job.canUndo) {
        facts.emplace_back("Undo", job.undoUntil ? "until " + Format::moment(*job.undoUntil, now)
                                                 : std::string("until it starts"));
        undo.push_back(style.line("Undo: morvu " + std::string(command) + " undo " + id));
    }
    return TextLayout::page(subject(job), id, {TextLayout::labelled(facts, style), undo}, style);
}


std::vector<std::string> runnable(std::string_view command, std::string_view first, std::string_view then,
                                  std::int64_t width) {
    std::vector<std::string> parts;
    for (auto& word : shellWords(command)) {
        if (parts.empty() || word.starts_with("--"))
            parts.push_back(std::move(word));
        else
            parts.back() += " " + word;
    }
    if (parts.empty()) return {std::string(first)};

    std::vector<std::string> lines;
    std::string line = std::string(first) + parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::int64_t room = parts.size() - 1 == i ? 0 : 2; // for a later " \"
        if (length(line) + 1 + length(part) + room <= width) {
            line += " " + part;
        } else {
            line += " \\";
            lines.push_back(std::move(line));
            line = std::string(then) + part;
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

} // namespace morvu::StoreText
