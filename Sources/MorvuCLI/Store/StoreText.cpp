/*
 * Renders suggested commands and a store job's card. runnable splits a command with shellWords,
 * groups each --option with the words that follow it, and then fills lines up to a width.
 * hintLines dims each resulting line after its indent, and hint joins those lines. job builds a
 * card, titled by subject, from the job's facts, a coloured progress marker and, for a done job
 * that can still be undone, an undo line.
 */
#include "MorvuCLI/Store/StoreText.h"

#include <utility>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Store/PlanDetails.h"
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

// The width is counted with Unicode::graphemeCount rather than in bytes, so a multi-byte character
// is not counted by its byte length.
std::int64_t length(std::string_view text) { return static_cast<std::int64_t>(Unicode::graphemeCount(text)); }

} // namespace

Lines withoutEmptyEnd(Lines lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string dim(std::string_view text, TextStyle style) {
    const auto start = text.find_first_not_of(' ');
    // A text that is empty or all spaces comes back undimmed. Otherwise "        --regions eu"
    // keeps its eight spaces plain and dims only the rest.
    if (start == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, start)) + style.dim(text.substr(start));
}

std::vector<std::string> hintLines(std::string_view label, std::string_view command, TextStyle style) {
    std::vector<std::string> lines;
    // The label and ": " open the first line and eight spaces open each later line, within 80
    // columns, so a short command gives the single line "Next: morvu …".
    for (const auto& line : runnable(command, std::string(label) + ": ", "        ", 80)) lines.push_back(dim(line, style));
    return lines;
}

std::string hint(std::string_view label, std::string_view command, TextStyle style) {
    std::string out;
    for (const auto& line : hintLines(label, command, style)) {
        if (!out.empty()) out += "\n";
        out += line;
    }
    return out;
}

std::string subject(const StoreJob& job) {
    // The product's name is preferred over the product field, and the title falls back to "The
    // subscription" when details or both of these are absent.
    const JobDetails* details = job.details ? &*job.details : nullptr;
    std::string name = "The subscription";
    if (details && details->productName)
        name = *details->productName;
    else if (details && details->product)
        name = *details->product;
    const std::string kind = job.kind.value_or("");
    // Availability is titled by the app rather than the product. Any kind not listed here,
    // including an absent kind, reads as a price change.
    if (kind == "app.availability")
        return (details && details->app ? *details->app : std::string("The app")) + "'s availability";
    if (kind == "subscription.intro") return name + "'s introductory offer";
    if (kind == "subscription.introdelete") return name + "'s introductory offers taken off";
    return name + "'s price change";
}

Lines job(const StoreJob& answer, std::string_view command, TextStyle style, Clock::Moment now) {
    // Every text of the card (names, currency, storefront, days) is the service's.
    const StoreJob job = Format::oneLineTexts(answer);
    std::string id = job.id.text;
    // Lowered in ASCII for the card's ID and the undo command, which matches the lower-case path
    // that StorePaths builds.
    for (auto& c : id)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');

    std::string marker;
    // Green for done, red for failed and a dim hollow circle for undone; running, undoing and any
    // other word get amber.
    if (job.state == "done")
        marker = style.green("\u25CF");
    else if (job.state == "failed")
        marker = style.red("\u25CF");
    else if (job.state == "undone")
        marker = style.dim("\u25CB");
    else
        marker = style.amber("\u25CF");

    std::vector<std::pair<std::string, std::string>> facts;
    // Without details, the card shows only progress and possibly undo.
    if (job.details) facts = Format::jobFacts(*job.details, job.kind, now);
    facts.emplace_back("Progress", marker + " " + Format::job(job));

    Lines undo;
    // Undo is offered only for a done job that can still be undone; without undoUntil, the limit
    // reads "until it starts".
    if (job.state == "done" && job.canUndo) {
        facts.emplace_back("Undo", job.undoUntil ? "until " + Format::moment(*job.undoUntil, now)
                                                 : std::string("until it starts"));
        // With command "prices" and id "abc" this reads "Undo: morvu prices undo abc".
        undo.push_back(style.line("Undo: morvu " + std::string(command) + " undo " + id));
    }
    return TextLayout::page(subject(job), id, {TextLayout::labelled(facts, style), undo}, style);
}

std::vector<std::string> runnable(std::string_view command, std::string_view first, std::string_view then,
                                  std::int64_t width) {
    std::vector<std::string> parts;
    // "morvu prices set --app 1 --country se" groups as "morvu prices set", "--app 1" and
    // "--country se". The first word always opens a group, even without dashes.
    for (auto& word : shellWords(command)) {
        if (parts.empty() || word.starts_with("--"))
            parts.push_back(std::move(word));
        else
            parts.back() += " " + word;
    }
    // A command with no words gives only the prefix.
    if (parts.empty()) return {std::string(first)};

    std::vector<std::string> lines;
    std::string line = std::string(first) + parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // Each group except the last keeps two columns free for a possible " \". At width 80, a
        // line of 70 and a group of 8 give 70+1+8+2 = 81, which breaks; as the last group it needs
        // 79 and fits.
        std::int64_t room = parts.size() - 1 == i ? 0 : 2; // for a later " \"
        if (length(line) + 1 + length(part) + room <= width) {
            line += " " + part;
        } else {
            // A group wider than the width still goes whole onto its continuation line, and that
            // line is never checked against the width.
            line += " \\";
            lines.push_back(std::move(line));
            line = std::string(then) + part;
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

} // namespace morvu::StoreText
