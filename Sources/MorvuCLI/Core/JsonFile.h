#pragma once
// The one form of every JSON file the tool writes into a repository: listing files, App Review
// and release files, poster frames and pulled assets. The same data always gives the same
// bytes, so a file written twice in a row compares equal and git sees no change.
#include <string>
#include <type_traits>

#include "MorvuCLI/Core/Json.h"

namespace morvu::JsonFile {

// The file's text: pretty-printed with a two-space indent, the members of every object sorted by
// key, "/" written as itself, invalid UTF-8 replaced by U+FFFD, and exactly one "\n" at the end.
std::string text(const Json& value);

// The same, but a number that still holds the value it was read with is written as its text in
// `numbers` (JsonText::tryParseKeepingNumbers), so a file the tool rewrites keeps the user's
// 4.990 or 1e2 and the whole of a 20-digit number.
std::string text(const Json& value, const JsonText::NumberTexts& numbers);

// Any value the field lists encode (a ReviewInfo, ReleaseSettings, a map of texts, …), written
// the same way. Dates come out as ISO 8601 in UTC with "Z" (2026-11-02T09:00:00Z); members that
// are not set are left out.
template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, Json>)
std::string text(const T& value) {
    return text(Json(encodeValue(value)));
}

} // namespace morvu::JsonFile
