#pragma once
// Which file and folder names stand for a language: the listing's texts and the asset folders are
// kept per locale, under the locale's own name.
#include <string_view>

namespace morvu {

// What a file or folder name must look like to be read as a locale: two or three letters, then
// at most three parts of a hyphen and two to eight letters or digits (en, en-US, zh-Hans,
// es-419, sr-Latn-RS). Letter case is free; "default" does not match.
inline constexpr std::string_view localeNameShape = "^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8}){0,3}$";

// Whether the whole name has the locale shape.
bool isLocaleName(std::string_view name);

} // namespace morvu
