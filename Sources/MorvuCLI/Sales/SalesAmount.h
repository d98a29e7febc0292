#pragma once
// The reading of an amount of money in the sales and payouts answers: a JSON number only, held
// exactly as the decimal its digits write. A string, even one of digits, is the wrong type here,
// so an answer that changed its shape is refused rather than read by luck.
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Decimal.h"

namespace morvu::SalesAmount {

// The amount of a JSON number; anything else throws DecodeError naming `key`.
Decimal read(const Json& value, const char* key);

} // namespace morvu::SalesAmount
