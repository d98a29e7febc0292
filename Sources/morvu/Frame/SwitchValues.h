#pragma once
// A switch (an option that takes no value: --dry-run, --yes, --json, --wait) given a value after
// "=". The parser reads "--dry-run=false" as a no, and "-n=false" as -n and a stray word, so a
// change the user meant to try could be sent for real; every such word is refused (exit 2) before
// any command runs, for every switch of every command, named as typed. A word another option took
// as its value is that option's text, whatever it looks like.
#include <vector>

#include "morvu/Frame/TypedWords.h"

namespace morvu::SwitchValues {

// After the parse, with the words as it read them. Throws CLI::ValidationError naming the first
// switch given a value.
void refuse(const std::vector<TypedWords::Word>& words);

} // namespace morvu::SwitchValues
