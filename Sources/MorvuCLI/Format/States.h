#pragma once
// The service's wire words for platforms, App Store version states, release types, phased
// releases and TestFlight build states, put into English.
// A word no table lists comes back as it is, so a state the service adds later still shows,
// though on one line and without control characters (Unicode::onOneLine), as it stands inside
// a phrase.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Core/Unicode.h"

namespace morvu::Format {

// "ios" → "iOS", "appletv" → "Apple TV".
std::string platform(std::string_view word);
// "iOS 1.2 (45)": the platform, the version and the build number in parentheses, each when given.
// One line: a line break or a tab in the version or the number shows as a space.
std::string version(std::string_view platform, const std::optional<std::string>& version,
                    const std::optional<std::string>& build);
// "waitingforreview" → "waiting for review".
std::string storeState(std::string_view state);
// How an approved version reaches users: "you release it", "out once approved", "out on its
// day", "out Tue 3:42 PM"; empty without a release type or with one no rule knows.
std::string goesOut(const std::optional<std::string>& releaseType, const std::optional<Clock::Moment>& date,
                    Clock::Moment now);
// "active" → "phased release under way"; an unknown word → "phased release <word>".
std::string phased(std::string_view state);
// "testing" → "ready to test".
std::string buildState(std::string_view state);

// Service text made safe to show on a terminal: every line break (CR LF as one) becomes a line
// feed, and the other control characters but tab (C0, DEL and C1) are removed, so a name can't
// move the cursor or restyle the page, and no break vanishes and runs two words together.
std::string shown(std::string_view text);

namespace shownTextsDetail {
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

template <class T> void makeShown(T& value, std::string (*show)(std::string_view)) {
    if constexpr (std::is_same_v<T, std::string>) {
        value = show(value);
    } else if constexpr (json_detail::IsOptional<T>::value) {
        if (value) makeShown(*value, show);
    } else if constexpr (IsVector<T>::value) {
        for (auto& item : value) makeShown(item, show);
    } else if constexpr (FieldListed<T>) {
        forEachField<T>([&value, show](const auto& entry) { makeShown(value.*(entry.member), show); });
    }
}
} // namespace shownTextsDetail

// A copy of a field-listed answer model with every text in it (in nested models and lists too)
// passed through `shown`, for a renderer that builds its lines from the whole model. The model
// itself, and JSON printed from the answer's bytes, keep the texts as sent.
template <FieldListed T> T shownTexts(T model) {
    shownTextsDetail::makeShown(model, &shown);
    return model;
}

// The same with every text on one line (Unicode::onOneLine: each line break and tab a space, no
// control character at all), for a card whose texts (names, codes, words, days) each stand inside
// one of its lines.
template <FieldListed T> T oneLineTexts(T model) {
    shownTextsDetail::makeShown(model, &Unicode::onOneLine);
    return model;
}

} // namespace morvu::Format
