#pragma once
// An app's feature flags for people (a table with a status mark a flag) and as rows for CSV or
// Markdown.
#include <string>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Kit/Kit.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::MorvuKitText {

// "No flags yet." and a dim hint; else a dim header "  Flag  Type  App Store  TestFlight" over
// one aligned row a flag, in the service's order.
std::vector<std::string> flags(const FlagList& list, const TextStyle& style, Clock::Moment now);

// Key, Type, Off, App Store, Percent, Otherwise, TestFlight, Default: the values as the
// service sent them, never styled.
Table flagsTable(const FlagList& list);

} // namespace morvu::MorvuKitText
