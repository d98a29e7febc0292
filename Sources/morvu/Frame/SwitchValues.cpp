/*
 * Refuses the first word read as an option that gave a switch an inline value, quoting the switch
 * and the value typed.
 */
#include "morvu/Frame/SwitchValues.h"

#include <CLI/CLI.hpp>

namespace morvu::SwitchValues {

void refuse(const std::vector<TypedWords::Word>& words) {
    for (const auto& word : words) {
        if (word.role != TypedWords::Role::option || !word.switchName) continue;
        throw CLI::ValidationError(*word.switchName + " takes no value: give it alone, without =" + word.switchValue + ".");
    }
}

} // namespace morvu::SwitchValues
