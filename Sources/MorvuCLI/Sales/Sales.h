#pragma once
// One app's sales as the service answers them: downloads and proceeds over the days asked for,
// by day and by country. Only read; a command's JSON output is the answer's own body.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Sales/SalesAmount.h"

namespace morvu {

// One day of the sales; its amounts are in the currency of the whole answer.
struct SalesDay {
    std::string day; // YYYY-MM-DD as sent; only the texts read it as a day
    std::int64_t downloads = 0;
    Decimal proceeds;
    Decimal sales;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"day", &SalesDay::day},
            Field{"downloads", &SalesDay::downloads},
            FieldWith{"proceeds", &SalesDay::proceeds, SalesAmount::read},
            FieldWith{"sales", &SalesDay::sales, SalesAmount::read},
        };
    }
};

// One country's share of the sales.
struct SalesCountry {
    std::string storefront; // as the service writes it
    std::int64_t downloads = 0;
    std::optional<Decimal> proceeds; // none when the service has no figure for it

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"storefront", &SalesCountry::storefront},
            Field{"downloads", &SalesCountry::downloads},
            FieldWith{"proceeds", &SalesCountry::proceeds, SalesAmount::read},
        };
    }
};

// An amount in a currency of its own, left out of the proceeds until the service has an
// exchange rate for its day.
struct CurrencyAmount {
    std::string currency;
    Decimal amount;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"currency", &CurrencyAmount::currency},
            FieldWith{"amount", &CurrencyAmount::amount, SalesAmount::read},
        };
    }
};

struct AppSales {
    std::optional<std::string> source; // "1": Pacific Time days; anything else or none: UTC days
    std::optional<std::string> to;     // the last day the answer covers
    std::optional<std::vector<SalesDay>> days; // oldest first
    std::int64_t downloads = 0;
    std::int64_t redownloads = 0;
    std::int64_t updates = 0;
    Decimal proceeds; // Apple's estimate, after its commission and taxes
    std::string currency;
    std::optional<std::vector<CurrencyAmount>> unconverted;
    std::vector<SalesCountry> countries; // most downloads first, as the service orders them

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"source", &AppSales::source},
            Field{"to", &AppSales::to},
            Field{"days", &AppSales::days},
            Field{"downloads", &AppSales::downloads},
            Field{"redownloads", &AppSales::redownloads},
            Field{"updates", &AppSales::updates},
            FieldWith{"proceeds", &AppSales::proceeds, SalesAmount::read},
            Field{"currency", &AppSales::currency},
            Field{"unconverted", &AppSales::unconverted},
            Field{"countries", &AppSales::countries},
        };
    }
};

} // namespace morvu
