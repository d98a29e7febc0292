#pragma once
// Which of the repository's asset sets a push sends: the kinds that have a folder, narrowed to the
// languages and displays asked for, each file measured against Apple's catalog and digested.
// Anything Apple would turn down refuses the whole push, every problem at once.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/AssetScan.h"
#include "MorvuCLI/Assets/VideoProbe.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu {

struct PushSelection {
    std::vector<AssetSet> sets;     // kind by kind in the order asked, each kind's sets as scanned
    std::vector<std::string> notes; // the scans' notes, for the caller to say

    // The sets below the repository `root` for the version's `platform` ("ios"). Kinds without a
    // folder are left out without a word; when none is left nothing is fetched and the result is
    // empty. Otherwise the app's catalog is fetched once, each `displays` entry (a display name or
    // a placement group) is looked up among the kept kinds' displays, and every kept kind is
    // scanned with digests. An empty `locales` or `displays` keeps them all.
    //
    // Throws CLIError notFound "No display is called <name>: morvu assets sizes lists them." for a
    // display no kept kind knows (before any folder is read); CLIError failed "Apple wouldn't take
    // these, so nothing was sent:" with one indented line per problem, kind by kind; and the
    // catalog fetch's and the scans' errors unchanged.
    static PushSelection of(const Client& client, std::int64_t appId, const std::filesystem::path& root,
                            const std::string& platform, const std::vector<AssetKind>& kinds,
                            const std::vector<std::string>& locales, const std::vector<std::string>& displays,
                            const VideoProbe::Probe& probe = VideoProbe::system);
};

} // namespace morvu
