/*
 * Tests the ranking of storefront codes among the twenty largest markets, the stable sort that
 * puts ranked codes first, and the shortening of long lists to only their ranked entries plus a
 * count of the rest. Every call takes a key function, so items of any type can be sorted by a code
 * they carry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Store/TopMarkets.h"

namespace TopMarketsTests {

using namespace morvu;

namespace {

// Makes codes of three or more characters, such as "xb27" for i = 27, so none of them can rank,
// since only two-letter codes do.
std::vector<std::string> unranked(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("x" + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i));
    return out;
}

// Key function for lists of plain codes, returning each item itself.
const auto byItself = [](const std::string& code) -> const std::string& { return code; };

} // namespace

TEST(TopMarkets, RanksTheTwentyLargestStorefrontsWhateverTheirCase) {
    struct Case {
        const char* code;
        std::optional<int> rank;
    };
    for (auto c : std::initializer_list<Case>{
             {"us", 0}, {"US", 0}, {"GB", 3}, {"dk", 19}, {"no", std::nullopt},
             {"USA", std::nullopt}, {"", std::nullopt}, {"u", std::nullopt}}) {
        EXPECT_EQ(TopMarkets::rank(c.code), c.rank) << c.code;
    }
    EXPECT_EQ(TopMarkets::bySize.size(), 20u);
}

TEST(TopMarkets, SortsTopMarketsFirstThenTheRestByTheirCode) {
    std::vector<std::string> codes{"fr", "zz", "us", "Ab", "aa"};
    // Unranked codes sort by byte value, so "Ab" comes before "aa".
    EXPECT_EQ(TopMarkets::sorted(codes, byItself), (std::vector<std::string>{"us", "fr", "Ab", "aa", "zz"}));
    EXPECT_EQ(TopMarkets::sorted(std::vector<std::string>{"SE", "se", "dk", "ZWE", "ALB"}, byItself),
              (std::vector<std::string>{"SE", "se", "dk", "ALB", "ZWE"}));
}

TEST(TopMarkets, KeepsTheOrderOfItemsWithTheSameCode) {
    struct Line {
        std::string storefront;
        int order;
    };
    std::vector<Line> lines{{"se", 1}, {"us", 2}, {"no", 3}, {"se", 4}, {"no", 5}, {"US", 6}};
    auto sorted = TopMarkets::sorted(lines, [](const Line& l) { return l.storefront; });
    std::vector<int> order;
    for (const auto& l : sorted) order.push_back(l.order);
    EXPECT_EQ(order, (std::vector<int>{2, 6, 1, 4, 3, 5}));
}

TEST(TopMarkets, ShortensOnlyListsLongerThanTheThreshold) {
    auto exactly = TopMarkets::shortened(unranked(25), false, 25, byItself);
    EXPECT_EQ(exactly.listed.size(), 25u);
    EXPECT_EQ(exactly.more, 0);

    // One item past the threshold lists nothing here because no item ranks, and more counts all
    // 26.
    auto over = TopMarkets::shortened(unranked(26), false, 25, byItself);
    EXPECT_TRUE(over.listed.empty());
    EXPECT_EQ(over.more, 26);

    auto all = TopMarkets::shortened(unranked(26), true, 25, byItself);
    EXPECT_EQ(all.listed, unranked(26));
    EXPECT_EQ(all.more, 0);
}

TEST(TopMarkets, AShortenedListKeepsItsTopMarketsInTheirGivenOrder) {
    auto items = unranked(23);
    items.insert(items.begin() + 5, "JP");
    items.insert(items.begin() + 1, "se");
    items.push_back("us");
    auto result = TopMarkets::shortened(items, false, 25, byItself);
    // Ranked items keep their input order rather than their rank order, so "us" stays last; the 23
    // unranked items are only counted.
    EXPECT_EQ(result.listed, (std::vector<std::string>{"se", "JP", "us"}));
    EXPECT_EQ(result.more, 23);
}

} // namespace TopMarketsTests
