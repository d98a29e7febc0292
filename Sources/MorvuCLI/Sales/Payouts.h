#pragma once
// Apple's payouts for all of an account's apps, month by month, as the service answers them.
// Only read; a command's JSON output is the answer's own body.
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Sales/SalesAmount.h"

namespace morvu {

// One earnings month: an amount once Apple's report is out, an estimate until then, both or
// neither.
struct PayoutMonth {
    std::string month;  // as the service writes it
    std::string payDay; // YYYY-MM-DD as sent
    std::optional<Decimal> amount;
    std::optional<Decimal> estimate;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"month", &PayoutMonth::month},
            Field{"payDay", &PayoutMonth::payDay},
            FieldWith{"amount", &PayoutMonth::amount, SalesAmount::read},
            FieldWith{"estimate", &PayoutMonth::estimate, SalesAmount::read},
        };
    }
};

struct Payouts {
    std::string currency; // of every amount in `months`
    std::vector<PayoutMonth> months; // paid ones and the next ones, in the service's order

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"currency", &Payouts::currency},
            Field{"months", &Payouts::months},
        };
    }
};

} // namespace morvu
