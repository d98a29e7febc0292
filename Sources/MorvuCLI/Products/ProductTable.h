#pragma once
// The products list as rows for other programs (CSV or Markdown): one row a product, its group
// named.
#include <map>
#include <string>
#include <vector>

#include "MorvuCLI/Products/Products.h"
#include "MorvuCLI/Terminal/Table.h"

namespace morvu::ProductTable {

// Each group's ID to its name, or to the ID itself when it has none; of a group listed twice
// the first entry stays.
std::map<std::string, std::string> groupNames(const std::vector<StoreGroup>& groups);

// "Product ID", "Name", "Kind", "State", "Group", "Period": the answer's words as they came, an
// absent value (or a group the answer doesn't list) an empty cell.
Table rows(const ProductList& list);

} // namespace morvu::ProductTable
