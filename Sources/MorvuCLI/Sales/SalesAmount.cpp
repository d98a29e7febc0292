/*
 * Reads a money amount only from a JSON number, turning a Decimal decode failure into an error
 * that names the key.
 */
#include "MorvuCLI/Sales/SalesAmount.h"

namespace morvu::SalesAmount {

Decimal read(const Json& value, const char* key) {
    if (!isNumber(value)) json_detail::fail("a number", key);
    try {
        return Decimal::decode(value);
    } catch (const DecodeError&) {
        json_detail::fail("an amount", key);
    }
}

} // namespace morvu::SalesAmount
