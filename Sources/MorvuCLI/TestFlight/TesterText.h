#pragma once
// An app's testers put into words for people: the testers list, and the lines after an invite, a
// removal and a second invite. Pure: nothing here prints or fails. Names, addresses, states and
// group names come from testers and the service, so each is shown without control characters.
#include <map>
#include <string>
#include <vector>

#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/TesterModels.h"

namespace morvu::TestFlightText {

// One aligned line per tester, in the order given: a state dot and the address (a dim "public
// link" without one), the name (a dim "–" without one), the state in words, and the names of the
// tester's groups that `groups` holds, joined by ", ".
std::vector<std::string> testers(const std::vector<Tester>& testers, const std::map<std::string, std::string>& groups,
                                 const TextStyle& style);

// "✓ Invited ada@example.com to "Beta". Apple emails the invite." for one address, else
// "✓ Invited 3 testers to "A" and "B". Apple emails each their invite.".
std::string invited(const std::vector<std::string>& emails, const std::vector<std::string>& groupNames);

// "✓ Removed 2 testers from every group of this app's TestFlight." and, on a second line, a dim
// "Their testing of your other apps stays.".
std::string removed(const std::vector<std::string>& emails, const TextStyle& style);

// "✓ Asked Apple to email ada@example.com their invite again.", or "… 2 testers their invites again.".
std::string invitedAgain(const std::vector<std::string>& emails);

// "✗ ada@example.com: Already a tester.": one address the service refused to invite.
std::string refused(const Invited::Refused& refusal);

} // namespace morvu::TestFlightText
