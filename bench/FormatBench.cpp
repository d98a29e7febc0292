// What Format::money and Format::moment cost per call once their formatters exist: renderers
// call them for every row of long listings.
#include <benchmark/benchmark.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"

namespace {

using morvu::Decimal;
namespace Format = morvu::Format;

void moneyIn(benchmark::State& state, const char* code, const char* amount) {
    Decimal value = *Decimal::parse(amount);
    benchmark::DoNotOptimize(Format::money(value, code, false)); // the first call loads ICU's data
    for (auto _ : state) benchmark::DoNotOptimize(Format::money(value, code, false));
}

void FormatMoneyUSD(benchmark::State& state) { moneyIn(state, "USD", "1234.5"); }
void FormatMoneySEK(benchmark::State& state) { moneyIn(state, "SEK", "59"); }

void FormatMoment(benchmark::State& state) {
    auto now = *morvu::IsoDate::parse("2025-03-05T23:42:00Z");
    auto earlier = *morvu::IsoDate::parse("2025-02-26T20:00:00Z");
    benchmark::DoNotOptimize(Format::moment(earlier, now));
    for (auto _ : state) benchmark::DoNotOptimize(Format::moment(earlier, now));
}

void FormatAgo(benchmark::State& state) {
    auto now = *morvu::IsoDate::parse("2025-03-05T23:42:00Z");
    auto earlier = *morvu::IsoDate::parse("2025-03-05T21:00:00Z");
    benchmark::DoNotOptimize(Format::ago(earlier, now));
    for (auto _ : state) benchmark::DoNotOptimize(Format::ago(earlier, now));
}

} // namespace

BENCHMARK(FormatMoneyUSD);
BENCHMARK(FormatMoneySEK);
BENCHMARK(FormatMoment);
BENCHMARK(FormatAgo);
