/*
 * Flattens the product list into a table for CSV or Markdown output, naming each product's group
 * through a map built from the answer's groups.
 */
#include "MorvuCLI/Products/ProductTable.h"

namespace morvu::ProductTable {

std::map<std::string, std::string> groupNames(const std::vector<StoreGroup>& groups) {
    std::map<std::string, std::string> names;
    // emplace leaves an existing key alone, so of duplicate group IDs the first one wins.
    for (const auto& group : groups) names.emplace(group.groupId, group.name.value_or(group.groupId));
    return names;
}

Table rows(const ProductList& list) {
    const auto names = groupNames(list.groups);
    Table table;
    table.header = {"Product ID", "Name", "Kind", "State", "Group", "Period"};
    for (const auto& product : list.products) {
        std::string group;
        // A product with no group ID, or one whose group the answer doesn't list, gets an empty
        // Group cell.
        if (product.groupId)
            if (auto found = names.find(*product.groupId); found != names.end()) group = found->second;
        table.rows.push_back({product.productId, product.name.value_or(""), product.kind, product.state.value_or(""),
                              group, product.period.value_or("")});
    }
    return table;
}

} // namespace morvu::ProductTable
