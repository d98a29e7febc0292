#pragma once
// The rows of sales and payouts for other programs (CSV and Markdown): the days of the sales and
// the months of the payouts, each with the answer's currency, the amounts rounded to cents.
#include "MorvuCLI/Sales/Payouts.h"
#include "MorvuCLI/Sales/Sales.h"
#include "MorvuCLI/Terminal/Table.h"

namespace morvu::MoneyRows {

// Day, Downloads, Proceeds, Sales, Currency: one row a day, in the answer's order. Totals,
// countries and amounts left out of the proceeds are not rows.
Table sales(const AppSales& sales);
// Earnings Month, Pay Day, Amount, Estimate, Currency: one row a month, in the answer's order.
Table payouts(const Payouts& payouts);

} // namespace morvu::MoneyRows
