/*
 * Normalizes typed release-type words and encodes the bodies that make and change a version as
 * JSON objects, with one put per field.
 */
#include "MorvuCLI/Versions/VersionBodies.h"
#include "MorvuCLI/Core/Unicode.h"

#include <cctype>

namespace morvu {

namespace ReleaseType {

// Drops every '-' and lowers each remaining character before the exact match, so "After-Approval"
// gives "afterapproval". A blank or any other character is kept and makes the match fail. The
// result is the normalized word, not the text as typed.
std::optional<std::string> parse(std::string_view text) {
    std::string word;
    for (char c : text)
        if (c != '-') word += Unicode::asciiLower(c);
    for (auto known : words)
        if (word == known) return word;
    return std::nullopt;
}

} // namespace ReleaseType

Body NewVersion::encode() const {
    Body j = Body::object();
    put(j, "platform", platform);
    put(j, "version", version);
    put(j, "releaseType", releaseType);
    put(j, "earliestReleaseDate", earliestReleaseDate);
    put(j, "copyright", copyright);
    return j;
}

Body VersionChange::encode() const {
    Body j = Body::object();
    put(j, "version", version);
    put(j, "releaseType", releaseType);
    put(j, "earliestReleaseDate", earliestReleaseDate);
    put(j, "copyright", copyright);
    put(j, "build", build);
    return j;
}

} // namespace morvu
