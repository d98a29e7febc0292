#pragma once
// Whether a property list's bytes stay within what the property-list parser can take, judged from
// the bytes alone, before the parser sees them. The parser follows nesting by recursion, so a list
// nested many thousands deep overflows its stack; and in the binary form it copies a value shared
// by reference wherever it is referred to, so a few hundred bytes can stand for a tree of
// millions of values. An app's Info.plist nests a few levels and holds a few hundred values.
#include <cstddef>
#include <string_view>

namespace morvu::PlistLimits {

// The deepest nesting taken. In XML, the depth of an element is the number of elements open
// around it, itself included (<plist> is 1); in the binary form the top object is 1 and each
// array's, set's or dictionary's members are one deeper than it.
inline constexpr std::size_t deepest = 256;

// The most values a binary list may stand for, counting a shared value once for each reference to
// it, keys included: about as many as the largest XML list taken could hold.
inline constexpr std::size_t mostValues = std::size_t{1} << 17;

// Whether the bytes are a binary property list (they start "bplist00"), else they are read as XML.
bool isBinary(std::string_view bytes);

// Whether the list nests no deeper than `deepest` and, binary, stands for no more than
// `mostValues` values. False as well for what can't be followed: XML whose comments, tags or
// sections don't end or whose end tags don't match, a binary list whose trailer, offsets or
// references point outside it, or whose references loop. The parser refuses those too; the check
// asks nothing else of well-formedness.
bool within(std::string_view bytes);

} // namespace morvu::PlistLimits
