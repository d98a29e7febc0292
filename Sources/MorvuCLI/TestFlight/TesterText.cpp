/*
 * Turns tester records and the addresses a command acted on into table rows and one-line
 * confirmations. Each piece of text from a tester or the service goes through cell before it is
 * joined into a line. The helper who chooses between the single address and a count, so the
 * invite, removal and re-invite lines word the number of testers alike. testers builds four cells
 * per tester and hands the whole grid to rows for alignment.
 */
#include "MorvuCLI/TestFlight/TesterText.h"

#include <cstdint>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/TestFlight/BuildText.h"

namespace morvu::TestFlightText {
namespace testerTextDetail {

// Text from a tester or the service as one cell or one line: no control character of any kind.
// A line break or a tab shows as a space, as in every table, rather than running words together.
std::string cell(std::string_view text) { return Unicode::onOneLine(text); }

// Green for installed or accepted, amber for invited or notinvited, red for revoked; no state, or
// any other value, gets a dim hollow circle instead of the filled dot.
std::string stateDot(const std::optional<std::string>& state, const TextStyle& style) {
    const std::string dot = "\u25CF";
    if (state == "installed" || state == "accepted") return style.green(dot);
    if (state == "invited" || state == "notinvited") return style.amber(dot);
    if (state == "revoked") return style.red(dot);
    return style.dim("\u25CB");
}

// The one address, or "<n> testers".
std::string who(const std::vector<std::string>& emails) {
    // Any count other than exactly one, zero included, is shown as a number of testers rather than
    // as an address.
    if (emails.size() == 1) return cell(emails.front());
    return Format::number(static_cast<std::int64_t>(emails.size())) + " testers";
}

} // namespace testerTextDetail

std::vector<std::string> testers(const std::vector<Tester>& testers, const std::map<std::string, std::string>& groups,
                                 const TextStyle& style) {
    using testerTextDetail::cell;
    std::vector<std::vector<std::string>> table;
    table.reserve(testers.size());
    for (const auto& tester : testers) {
        std::string address = tester.email ? cell(*tester.email) : style.dim("public link");
        std::string name;
        if (tester.firstName) name = cell(*tester.firstName);
        // The space goes in only after a first name, so a tester with just a last name shows no
        // leading blank; if both parts end up empty the dash below takes their place.
        if (tester.lastName) name += (name.empty() ? "" : " ") + cell(*tester.lastName);
        if (name.empty()) name = style.dim("\u2013");
        std::string state;
        // notinvited is the one state rewritten in words; every other state is shown as sent, and
        // a missing one leaves the cell empty.
        if (tester.state) state = *tester.state == "notinvited" ? "not invited" : cell(*tester.state);
        std::string names;
        for (const auto& id : tester.groupIds) {
            auto found = groups.find(id);
            // A group ID the map doesn't hold is skipped, so the column names only known groups
            // and can be empty.
            if (found == groups.end()) continue;
            names += (names.empty() ? "" : ", ") + cell(found->second);
        }
        table.push_back({testerTextDetail::stateDot(tester.state, style) + " " + address, name, state, names});
    }
    return rows(table);
}

std::string invited(const std::vector<std::string>& emails, const std::vector<std::string>& groupNames) {
    std::vector<std::string> quoted;
    quoted.reserve(groupNames.size());
    for (const auto& name : groupNames) quoted.push_back("\"" + testerTextDetail::cell(name) + "\"");
    const std::string to = Format::list(quoted, false);
    // One address is written out here rather than through who because the sentence ends
    // differently: "the invite" against "each their invite".
    if (emails.size() == 1)
        return "\u2713 Invited " + testerTextDetail::cell(emails.front()) + " to " + to + ". Apple emails the invite.";
    return "\u2713 Invited " + testerTextDetail::who(emails) + " to " + to + ". Apple emails each their invite.";
}

std::string removed(const std::vector<std::string>& emails, const TextStyle& style) {
    return "\u2713 Removed " + testerTextDetail::who(emails) + " from every group of this app's TestFlight.\n" +
           style.dim("Their testing of your other apps stays.");
}

std::string invitedAgain(const std::vector<std::string>& emails) {
    // The noun follows the count: exactly one address reads "invite", every other count "invites".
    return "\u2713 Asked Apple to email " + testerTextDetail::who(emails) + " their " +
           (emails.size() == 1 ? "invite" : "invites") + " again.";
}

std::string refused(const Invited::Refused& refusal) {
    return "\u2717 " + testerTextDetail::cell(refusal.email) + ": " + testerTextDetail::cell(refusal.reason);
}

} // namespace morvu::TestFlightText
