#include "morvu/Frame/InformationGroup.h"

#include <CLI/CLI.hpp>

namespace morvu {

CLI::App* addInformationGroup(CLI::App& parent, const std::string& name, const std::string& about,
                              const std::string& discussion, const InformationCommand& view,
                              const InformationCommand& set) {
    const auto [node, group] =
        addFamilyWithDefault(parent, name, about, view.command, view.options);

    CLI::App* viewNode = addCommand(*node, "view", view.about, view.command);
    viewNode->group(""); // the default: not listed among the subcommands
    view.options(*viewNode);
    if (!view.discussion.empty()) viewNode->footer(view.discussion);
    CLI::App* setNode = addCommand(*node, "set", set.about, set.command);
    set.options(*setNode);
    if (!set.discussion.empty()) setNode->footer(set.discussion);

    // Set last: subcommands made after it would show the group's discussion as their own.
    node->footer(discussion);
    group->subcommands = {{viewNode, view.command}, {setNode, set.command}};
    return node;
}

} // namespace morvu
