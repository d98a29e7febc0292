// Sales and payouts as the service sends them: exact amounts, strict types, optional parts.
#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Sales/Payouts.h"
#include "MorvuCLI/Sales/Sales.h"
#include "support/Decoding.h"

namespace SalesModelTests {

using namespace morvu;
using test::expectRefused;
using test::read;

// Parses decimal text into the exact value expected, so comparisons rest on the digits rather than
// on any floating-point rounding.
Decimal exactly(const char* text) { return Decimal::parse(text).value(); }

TEST(SalesModels, ReadsAFullAnswerInTheServicesOrder) {
    // Members the model does not know, such as "extra" and "note", are passed over; every known
    // member is read, including the optional days and unconverted lists.
    const auto sales = read<AppSales>(R"({"source": "1", "to": "2026-03-09", "extra": {"any": [1, 2]},
        "days": [{"day": "2026-03-08", "downloads": 3, "proceeds": 1.05, "sales": 1.5, "note": "x"},
                 {"day": "2026-03-09", "downloads": 0, "proceeds": 0, "sales": 0}],
        "downloads": 3, "redownloads": 1, "updates": 9, "proceeds": 1.05, "currency": "EUR",
        "unconverted": [{"currency": "SEK", "amount": 59}, {"currency": "GBP", "amount": 0.99}],
        "countries": [{"storefront": "se", "downloads": 2, "proceeds": 0.7}, {"storefront": "no", "downloads": 1}]})");
    EXPECT_EQ(sales.source, "1");
    EXPECT_EQ(sales.to, "2026-03-09");
    ASSERT_TRUE(sales.days);
    ASSERT_EQ(sales.days->size(), 2u);
    EXPECT_EQ(sales.days->at(0).day, "2026-03-08");
    EXPECT_EQ(sales.days->at(0).sales, exactly("1.5"));
    EXPECT_EQ(sales.proceeds, exactly("1.05"));
    ASSERT_EQ(sales.unconverted->size(), 2u);
    EXPECT_EQ(sales.unconverted->at(1).currency, "GBP");
    EXPECT_EQ(sales.unconverted->at(1).amount, exactly("0.99"));
    ASSERT_EQ(sales.countries.size(), 2u);
    EXPECT_EQ(sales.countries[0].storefront, "se") << "kept as sent, and in the order sent";
    EXPECT_EQ(sales.countries[1].storefront, "no");
    // A country sent without proceeds leaves that optional empty rather than zero.
    EXPECT_FALSE(sales.countries[1].proceeds);
}

TEST(SalesModels, TheLeastAnAnswerMayHold) {
    // Only the six required members are present; the optional ones come out empty and countries is
    // an empty list.
    const auto sales = read<AppSales>(
        R"({"downloads": 0, "redownloads": 0, "updates": 0, "proceeds": 0, "currency": "USD", "countries": []})");
    EXPECT_FALSE(sales.source);
    EXPECT_FALSE(sales.to);
    EXPECT_FALSE(sales.days);
    EXPECT_FALSE(sales.unconverted);
    EXPECT_TRUE(sales.countries.empty());

    // An explicit null reads the same as a missing optional member, also inside a country.
    const auto nulls = read<AppSales>(R"({"source": null, "to": null, "days": null, "unconverted": null,
        "downloads": 0, "redownloads": 0, "updates": 0, "proceeds": 0, "currency": "USD",
        "countries": [{"storefront": "se", "downloads": 1, "proceeds": null}]})");
    EXPECT_FALSE(nulls.days);
    EXPECT_FALSE(nulls.unconverted);
    EXPECT_FALSE(nulls.countries.at(0).proceeds);
}

TEST(SalesModels, AmountsAreTheDecimalsTheServiceWrote) {
    const auto sales = read<AppSales>(R"({"downloads": 1, "redownloads": 0, "updates": 0, "proceeds": 0.1,
        "currency": "USD", "countries": [{"storefront": "us", "downloads": 1, "proceeds": 0.2}]})");
    EXPECT_EQ(sales.proceeds, exactly("0.1"));
    // text() gives back the digits as the service wrote them, "0.1", with no trailing zeros or
    // rounding.
    EXPECT_EQ(sales.proceeds.text(), "0.1");
    // One tenth and two tenths make three tenths exactly, as no binary floating point would.
    EXPECT_EQ(sales.proceeds + *sales.countries[0].proceeds, exactly("0.3"));
}

TEST(SalesModels, RefusesAnAnswerOfAnotherShape) {
    // A complete answer that decodes; each change below breaks exactly one thing in it.
    const Json good = JsonText::parse(R"({"downloads": 1, "redownloads": 0, "updates": 0, "proceeds": 1,
        "currency": "USD", "days": [{"day": "2026-03-09", "downloads": 1, "proceeds": 1, "sales": 2}],
        "unconverted": [{"currency": "SEK", "amount": 5}],
        "countries": [{"storefront": "us", "downloads": 1, "proceeds": 1}]})");
    EXPECT_NO_THROW(decodeValue<AppSales>(good));
    // Each change makes the answer undecodable on its own.
    for (const char* change : {
             R"({"countries": null})",
             R"({"proceeds": "12.5"})",
             R"({"proceeds": null})",
             R"({"downloads": 3.5})",
             R"({"downloads": "3"})",
             R"({"downloads": 9223372036854775808})",
             R"({"currency": null})",
             R"({"source": 1})",
             R"({"to": 20260309})",
             R"({"days": [{"day": "2026-03-09", "downloads": 1, "proceeds": 1}]})",
             R"({"days": [{"day": "2026-03-09", "downloads": 1, "proceeds": "1", "sales": 2}]})",
             R"({"unconverted": [{"currency": "SEK", "amount": "5"}]})",
             R"({"unconverted": [{"amount": 5}]})",
             R"({"countries": [{"storefront": "us", "downloads": 1}, {"downloads": 1}]})",
             R"({"countries": [{"storefront": "us", "downloads": 1, "proceeds": "0.70"}]})",
             R"({"countries": {"us": 1}})",
         }) {
        Json changed = good;
        const Json patch = JsonText::parse(change);
        // Top-level members of the patch overwrite the good answer's, and a null is written in as
        // null rather than removing the member.
        for (const auto& [key, value] : patch.items()) changed[key] = value; // nulls kept
        EXPECT_THROW(decodeValue<AppSales>(changed), DecodeError) << change;
    }
    // Removing any one of these four members is enough for the answer to be refused.
    for (const char* required : {"countries", "proceeds", "downloads", "currency"}) {
        Json without = good;
        without.erase(required);
        EXPECT_THROW(decodeValue<AppSales>(without), DecodeError) << required;
    }
}

TEST(PayoutModels, MonthsWithAnAmountAnEstimateBothOrNeither) {
    // "team" is not a member of the model and is passed over; the four months cover amount only,
    // estimate with a null amount, both, and neither.
    const auto payouts = read<Payouts>(R"({"currency": "EUR", "team": "T1", "months": [
        {"month": "2026-01-01", "payDay": "2026-03-05", "amount": 1204.5},
        {"month": "2026-02-01", "payDay": "2026-04-02", "estimate": 980, "amount": null},
        {"month": "2026-03-01", "payDay": "2026-05-07", "amount": 10, "estimate": 9.99},
        {"month": "2026-04-01", "payDay": "2026-06-04"}]})");
    EXPECT_EQ(payouts.currency, "EUR");
    ASSERT_EQ(payouts.months.size(), 4u);
    EXPECT_EQ(payouts.months[0].amount, exactly("1204.5"));
    EXPECT_FALSE(payouts.months[0].estimate);
    // A null amount reads as absent, like a missing one.
    EXPECT_FALSE(payouts.months[1].amount);
    EXPECT_EQ(payouts.months[1].estimate, exactly("980"));
    EXPECT_EQ(payouts.months[2].estimate, exactly("9.99"));
    EXPECT_FALSE(payouts.months[3].amount);
    EXPECT_FALSE(payouts.months[3].estimate);

    // An empty months list is accepted, while a missing currency, missing months, a month without
    // payDay, a string amount or a numeric month makes the whole answer refused.
    EXPECT_TRUE(read<Payouts>(R"({"currency": "USD", "months": []})").months.empty());
    expectRefused<Payouts>(R"({"currency": "USD"})");
    expectRefused<Payouts>(R"({"months": []})");
    expectRefused<Payouts>(R"({"currency": "USD", "months": [{"month": "2026-01-01"}]})");
    expectRefused<Payouts>(R"({"currency": "USD", "months": [{"month": "2026-01-01", "payDay": "2026-03-05", "amount": "5"}]})");
    expectRefused<Payouts>(R"({"currency": "USD", "months": [{"month": 1, "payDay": "2026-03-05"}]})");
}

} // namespace SalesModelTests
