#pragma once
// The store text that every store family shares: suggested commands wrapped for a terminal and
// dimmed, and a store job's card. Nothing here prints or keeps state; every renderer takes decoded
// models and a style and returns lines (no line breaks inside an entry) or one text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Store/StoreJobs.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::StoreText {

using Lines = std::vector<std::string>;

// The list without its trailing empty entries (only entries of zero characters count as empty).
Lines withoutEmptyEnd(Lines lines);

// A suggested command line wrapped for a terminal. The command is split into shell words at
// spaces outside single quotes (a backslash escapes the next character; quotes and backslashes
// stay in their words so the lines paste back into a shell); each word starting with "--" begins
// a new group and the other words join the group before them. Groups are added to the line while
// they fit in `width` characters, keeping room for a later " \" when more groups follow; a line
// that is full ends in " \" and the next starts with `then`. The first line starts with `first`.
// A group longer than the width gets a line of its own and is never cut.
std::vector<std::string> runnable(std::string_view command, std::string_view first, std::string_view then,
                                  std::int64_t width);
// The text dimmed after its leading spaces, so dimmed continuation lines keep a plain indent.
std::string dim(std::string_view text, TextStyle style);
// "Next: morvu …" wrapped at 80 characters with continuation lines indented by eight spaces,
// each line dimmed after its indent, joined by line feeds.
std::string hint(std::string_view label, std::string_view command, TextStyle style);
// The same lines one by one, for a page's layout, which keeps each line it is given on one line.
std::vector<std::string> hintLines(std::string_view label, std::string_view command, TextStyle style);

// A job's title: "Pro Monthly's price change", "MyApp's availability", …
std::string subject(const StoreJob& job);
// A job's card: its facts, its progress and, for a finished job that can still be undone, the
// command that undoes it (`command` is the job family's word: prices, availability, intro-offers).
Lines job(const StoreJob& job, std::string_view command, TextStyle style, Clock::Moment now);

} // namespace morvu::StoreText
