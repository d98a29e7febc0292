#pragma once
// What the three listing layouts' targets share: the input laid out as a repository's listing
// files, then read as the commands read it (metadata validate, push, release prepare): the
// layout's reader, the texts with the defaults filled in, and the checks of those texts.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "MorvuCLI/Listing/TextChecks.h"

namespace ListingFiles {

// The first byte says whether a version and a platform are given (bits 0 and 1); the rest is cut
// at each byte 01 into the contents of `paths`, in order. An empty part writes no file.
inline int read(morvu::MetadataLayout layout, const std::vector<const char*>& paths, const std::uint8_t* data,
                std::size_t size) {
    using namespace morvu;
    if (size == 0) return 0;
    const auto& root = FuzzSupport::Scratch::fresh();
    const auto contents = FuzzSupport::parts(FuzzSupport::text(data + 1, size - 1), "\x01", paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!contents[i].empty()) FuzzSupport::Scratch::put(root, paths[i], contents[i]);
    const std::optional<std::string> version = (data[0] & 1) ? std::optional<std::string>("1.2") : std::nullopt;
    const std::optional<std::string> platform = (data[0] & 2) ? std::optional<std::string>("ios") : std::nullopt;
    try {
        RepoListing listing = Metadata::read(layout, root, version, platform);
        TextChecks::texts(listing.resolved(), std::string("en-US"), version.has_value());
        Metadata::overridden(root, version);
    } catch (const CLIError&) {
        // a file the layout can't use, named
    } catch (const std::filesystem::filesystem_error&) {
        // a review file that can't be read at all
    }
    return 0;
}

} // namespace ListingFiles
