/*
 * Turns sales days and payout months into Table rows for other programs, one row per entry in the
 * answer's order. Each amount goes through CSV::money, and each row repeats the currency the whole
 * answer gives.
 */
#include "MorvuCLI/Sales/MoneyRows.h"

#include <string>

namespace morvu::MoneyRows {

Table sales(const AppSales& sales) {
    Table table{{"Day", "Downloads", "Proceeds", "Sales", "Currency"}, {}};
    // An answer without days still gives the table, as its header alone.
    if (!sales.days) return table;
    table.rows.reserve(sales.days->size());
    for (const auto& day : *sales.days)
        table.rows.push_back({day.day, std::to_string(day.downloads), CSV::money(day.proceeds), CSV::money(day.sales),
                              sales.currency});
    return table;
}

// Payout months are a plain list, so every call gives one row per month.
Table payouts(const Payouts& payouts) {
    Table table{{"Earnings Month", "Pay Day", "Amount", "Estimate", "Currency"}, {}};
    table.rows.reserve(payouts.months.size());
    for (const auto& month : payouts.months)
        table.rows.push_back(
            {month.month, month.payDay, CSV::money(month.amount), CSV::money(month.estimate), payouts.currency});
    return table;
}

} // namespace morvu::MoneyRows
