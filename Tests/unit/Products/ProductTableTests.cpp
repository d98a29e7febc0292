/*
 * Checks that ProductTable::rows turns a decoded ProductList into a fixed six-column header plus
 * one row per product, kept in the products' order. A product's Group cell comes from the group
 * entries that share its groupId. A named entry gives its name, and when two entries share the id
 * the first one wins. An entry without a name gives the raw id. A product whose id matches no
 * group, or which has no groupId, gets an empty cell. Every absent optional field becomes an empty
 * string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Products/ProductTable.h"
#include "MorvuCLI/Products/Products.h"
#include "support/Decoding.h"

namespace ProductTableTests {

using namespace morvu;

TEST(ProductTable, NamesEachProductsGroupAndLeavesAbsentValuesEmpty) {
    auto list = test::read<ProductList>(R"({
        "products": [
            {"productId": "pro.monthly", "kind": "autorenewable", "name": "Pro", "state": "approved",
             "groupId": "g1", "period": "onemonth"},
            {"productId": "pro.yearly", "kind": "autorenewable", "groupId": "g2"},
            {"productId": "lost.one", "kind": "autorenewable", "groupId": "g9"},
            {"productId": "coins.100", "kind": "nonrenewingsubscription"}
        ],
        "groups": [
            {"groupId": "g1", "name": "Members"},
            {"groupId": "g1", "name": "Second name"},
            {"groupId": "g2"}
        ]})");
    auto table = ProductTable::rows(list);
    EXPECT_EQ(table.header, (std::vector<std::string>{"Product ID", "Name", "Kind", "State", "Group", "Period"}));
    EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{
                              {"pro.monthly", "Pro", "autorenewable", "approved", "Members", "onemonth"},
                              {"pro.yearly", "", "autorenewable", "", "g2", ""},
                              {"lost.one", "", "autorenewable", "", "", ""},
                              {"coins.100", "", "nonrenewingsubscription", "", "", ""},
                          }));
}

TEST(ProductTable, AnEmptyListIsTheHeaderAlone) {
    auto table = ProductTable::rows(test::read<ProductList>(R"({"products": [], "groups": []})"));
    // csv ends every line with a newline, so a table with no rows is the header line followed by a
    // single "\n".
    EXPECT_EQ(table.csv(), "Product ID,Name,Kind,State,Group,Period\n");
}

} // namespace ProductTableTests
