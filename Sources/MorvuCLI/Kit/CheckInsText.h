#pragma once
// The SDK's check-ins from an app, for people: one line a product of MorvuKit, whether and when
// it last checked in, and what it reported.
#include <string>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Kit/Kit.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::MorvuKitText {

// Five aligned lines, always in this order: Updates, Experiments, Analytics, Purchases, Flags.
std::vector<std::string> products(const MorvuKitApp& app, const TextStyle& style, Clock::Moment now);

// "iPhone latest 2.1, minimum 2.0; Mac 1.4; visionOS minimum 1.0": the word "latest" once in
// the whole text; platforms with neither version are left out.
std::string policies(const std::vector<UpdatePlatform>& platforms);

} // namespace morvu::MorvuKitText
