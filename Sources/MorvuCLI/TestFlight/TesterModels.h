#pragma once
// What the service answers about an app's TestFlight testers and groups: one page of the testers
// read (its groups and its testers) and the result of an invite. These records are only read;
// where a command prints one as JSON it prints the service's own body, so keys left out here
// still reach JSON output.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

// A group's automatic distribution: present while the group gets each new build.
struct AutoDistribution {
    Moment since;
    std::optional<std::string> refused; // kept for JSON only; no text shows it

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"since", &AutoDistribution::since},
            Field{"refused", &AutoDistribution::refused},
        };
    }
};

// One TestFlight group with its tester count.
struct TesterGroup {
    std::string groupId;
    std::optional<std::string> name; // listings show the ID where it is missing
    WhenTrue internal;               // false: an external group
    WhenTrue morvu;                  // the service's own group
    std::int64_t testers = 0;        // a count, not the testers
    WhenTrue publicLink;
    std::optional<AutoDistribution> autoDistribution; // wire key "auto"

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"groupId", &TesterGroup::groupId},
            Field{"name", &TesterGroup::name},
            Field{"internal", &TesterGroup::internal},
            Field{"morvu", &TesterGroup::morvu},
            Field{"testers", &TesterGroup::testers},
            Field{"publicLink", &TesterGroup::publicLink},
            Field{"auto", &TesterGroup::autoDistribution},
        };
    }
};

// One TestFlight tester of the app.
struct Tester {
    std::string testerId;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> email; // none for a tester who came through a public link
    WhenTrue publicLink;
    std::optional<std::string> state; // installed, accepted, invited, notinvited, revoked; others pass
    std::vector<std::string> groupIds;
    std::optional<std::int64_t> sessions;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"testerId", &Tester::testerId},
            Field{"firstName", &Tester::firstName},
            Field{"lastName", &Tester::lastName},
            Field{"email", &Tester::email},
            Field{"publicLink", &Tester::publicLink},
            Field{"state", &Tester::state},
            Field{"groupIds", &Tester::groupIds},
            Field{"sessions", &Tester::sessions},
        };
    }
};

// One page of GET /v1/apps/<id>/testflight/testers; `next` is the cursor of the following page.
struct TestersPart {
    std::optional<std::string> filter;
    std::vector<TesterGroup> groups;
    std::vector<Tester> testers;
    std::optional<std::string> next;
    std::int64_t total = 0;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"filter", &TestersPart::filter},
            Field{"groups", &TestersPart::groups},
            Field{"testers", &TestersPart::testers},
            Field{"next", &TestersPart::next},
            Field{"total", &TestersPart::total},
        };
    }
};

// The result of an applied invite: who was invited and who was not, with the reason.
struct Invited {
    struct Refused {
        std::string email;
        std::string reason; // a sentence for people

        static constexpr auto wireFields() {
            return std::tuple{
                Field{"email", &Refused::email},
                Field{"reason", &Refused::reason},
            };
        }
    };

    std::optional<std::vector<std::string>> invited;
    std::optional<std::vector<Refused>> refused;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"invited", &Invited::invited},
            Field{"refused", &Invited::refused},
        };
    }
};

} // namespace morvu
