#include <gtest/gtest.h>

#include <unicode/locid.h>

#include "MorvuCLI/Format/Format.h"

namespace MoneyTests {

namespace Format = morvu::Format;
using morvu::Decimal;

namespace {

// ICU writes a no-break space between an ISO code and the number.
const std::string nbsp = "\u00A0";

Decimal dec(const char* text) { return Decimal::parse(text).value(); }

// Sets ICU's default locale (the user's locale) for one test.
class UserLocale {
public:
    explicit UserLocale(const char* name) : saved_(icu::Locale::getDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    ~UserLocale() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved_, status);
    }

private:
    icu::Locale saved_;
};

} // namespace

TEST(FormatMoney, DecimalsOnlyWhenTheAmountIsNotWhole) {
    struct Case {
        const char* amount;
        const char* code;
        bool cents;
        std::string text;
    };
    for (const auto& c : std::vector<Case>{
             {"5", "USD", false, "$5"},
             {"4.5", "USD", false, "$4.50"},
             {"4.50", "USD", false, "$4.50"},
             {"5.00", "USD", false, "$5"},
             {"1000", "USD", false, "$1,000"},
             {"5", "USD", true, "$5.00"},
             {"0.5", "USD", false, "$0.50"},
             {"-5", "USD", false, "-$5"},
             {"1234567.891", "USD", false, "$1,234,567.89"},
             // more places than shown: rounded half to even from the exact digits
             {"2.485", "USD", true, "$2.48"},
             {"2.495", "USD", true, "$2.50"},
             {"4.995", "USD", false, "$5.00"},
             {"12", "EUR", false, "€12"},
             {"12.5", "EUR", false, "€12.50"},
             {"1234", "JPY", false, "¥1,234"},
             {"1234", "JPY", true, "¥1,234.00"},
             {"9.99", "GBP", false, "£9.99"},
             {"59", "SEK", false, "59 kr"},
             {"1234.5", "SEK", false, "1,234.50 kr"},
             {"-5", "SEK", false, "-5 kr"},
             {"59", "NOK", false, "kr59"},
             {"59", "DKK", false, "59 kr"},
             {"5", "CHF", false, "CHF" + nbsp + "5"},
             {"5", "XYZ", false, "XYZ" + nbsp + "5"},
             {"1000", "", false, "1,000"},
             {"5", "US", true, "US" + nbsp + "5.00"},
         }) {
        EXPECT_EQ(Format::money(dec(c.amount), c.code, c.cents), c.text) << c.amount << " " << c.code;
    }
}

TEST(FormatMoney, ExactBeyondWhatADoubleCarries) {
    EXPECT_EQ(Format::money(dec("12345678901234567.89"), "USD", false), "$12,345,678,901,234,567.89");
}

TEST(FormatWithOwnSign, PutsTheSignWhereItsHomeWritesIt) {
    struct Case {
        std::string text;
        const char* code;
        std::string result;
    };
    for (const auto& c : std::vector<Case>{
             // home writes the sign after the number (sv: "1,00 kr"; da: "1,00 kr.")
             {"SEK" + nbsp + "59.00", "SEK", "59.00 kr"},
             {"SEK 59.00", "SEK", "59.00 kr"},
             {"59.00 SEK", "SEK", "59.00 kr"},
             {"DKK" + nbsp + "59.00", "DKK", "59.00 kr"},
             {"PLN" + nbsp + "5.00", "PLN", "5.00 zł"},
             // home writes the sign first (nb: "kr 1,00"; tr: "₺1,00")
             {"NOK" + nbsp + "59.00", "NOK", "kr59.00"},
             {"TRY" + nbsp + "5.00", "TRY", "₺5.00"},
             // the code does not occur: texts en_US writes with a sign stay as they are
             {"$5.00", "USD", "$5.00"},
             {"€5.00", "EUR", "€5.00"},
             {"SEK" + nbsp + "59.00", "sek", "SEK" + nbsp + "59.00"},
             // the narrow sign is the code itself
             {"CHF" + nbsp + "5.00", "CHF", "CHF" + nbsp + "5.00"},
             // the narrow sign holds "$"
             {"SGD" + nbsp + "5.00", "SGD", "SGD" + nbsp + "5.00"},
             {"COP" + nbsp + "5.00", "COP", "COP" + nbsp + "5.00"},
             // no narrow sign at all: not a currency code
             {"X1 5.00", "X1", "X1 5.00"},
             {"5.00", "", "5.00"},
         }) {
        EXPECT_EQ(Format::withOwnSign(c.text, c.code), c.result) << c.text;
    }
}

TEST(FormatWithOwnSign, TheSignComesFromTheUsersLocale) {
    // The Romanian leu is "lei" to an English reader and "L" to a German one; Romania writes
    // its sign after the number either way.
    EXPECT_EQ(Format::withOwnSign("RON" + nbsp + "5.00", "RON"), "5.00 lei");
    UserLocale german("de_DE");
    EXPECT_EQ(Format::withOwnSign("RON" + nbsp + "5.00", "RON"), "5.00 L");
    // Everything else stays en_US.
    EXPECT_EQ(Format::money(dec("1234.5"), "SEK", false), "1,234.50 kr");
}

} // namespace MoneyTests
