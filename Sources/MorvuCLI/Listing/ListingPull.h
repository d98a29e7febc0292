#pragma once
// `metadata pull` in the library: one store version's listing from App Store Connect into the
// repository's files. Every file is compared before any is written, so a refusal writes nothing;
// a file is only written over (or removed, for a field App Store Connect leaves empty) when it
// says nothing App Store Connect doesn't, or with force.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "MorvuCLI/Listing/ListingWriter.h"
#include "MorvuCLI/Listing/MetadataLayout.h"
#include "MorvuCLI/Listing/StoreListing.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu::ListingPull {

// The version's listing as the writer takes it: its texts, copyright, App Review information,
// release settings and the app's Content Rights, kept at the top level when the version's
// platform is the app's first; App Review information written on its own file with
// `appReviewInfo`.
Metadata::VersionListing of(const StoreListing& listing, const StoreVersion& pulled, bool appReviewInfo);

// What a pull wrote: the paths relative to the root, those that were new or carried nothing of
// their own first (in path order), then those written over with force; how many files were
// already the same; and the files it removed, in path order.
struct Written {
    std::vector<std::string> paths;
    std::int64_t unchanged = 0;
    std::vector<std::string> removed;
};

// Writes the listing's files in the layout below `root`, each whole, making the folders it needs
// one at a time and only inside the repository, then removes the files the layout keeps for what
// App Store Connect leaves empty (`Metadata::dropped`). A file that says something other than App
// Store Connect does (or can't be read as UTF-8 text), including such a file to remove that says
// anything at all, is written over or removed only with `force`; without it, nothing is written
// and CLIError names them. Something other than a folder where a folder of a file goes (a file
// named metadata, say) fails at once with CLIError naming both, forced or not, and writes
// nothing: no force can write there, and what stands there is the user's. Throws Files::WriteError when a folder or file can't be made inside
// the repository, or a file to remove lies outside it (judged before anything is written), and
// the writer's refusals.
Written write(MetadataLayout layout, const std::filesystem::path& root, const Metadata::VersionListing& listing,
              bool force);

} // namespace morvu::ListingPull
