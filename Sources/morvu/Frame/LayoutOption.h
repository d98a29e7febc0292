#pragma once
// --layout: which of the three listing layouts a command reads or writes. Left out, the layout is
// the one the repository's folders show; a named layout always wins over what they show.
#include <optional>
#include <string>

#include "MorvuCLI/Listing/MetadataLayout.h"
#include "MorvuCLI/Listing/RepoListing.h"

namespace CLI {
class App;
}

namespace morvu {

struct LayoutOption {
    std::optional<MetadataLayout> layout;

    // `--layout <layout>`: exactly morvu, fastlane or json, in lower case; another word is the
    // parser's validation error (exit 2).
    void add(CLI::App& app);

    // The layout named with --layout, else the one found below the repository root of the current
    // folder, else none.
    std::optional<MetadataLayout> existing() const;

    // The repository's listing in that layout, for the version's release files (as "1.2") and the
    // platform's own values (as "ios"; without one, none are read). None when no layout was named
    // and the repository holds no listing. The reader's refusals pass through unchanged.
    std::optional<RepoListing> read(const std::optional<std::string>& version,
                                    const std::optional<std::string>& platform) const;
};

} // namespace morvu
