/*
 * Checks PlistLimits, which judges a property list before it is parsed. isBinary tells a binary
 * list by its header. within refuses XML whose elements nest deeper than `deepest`, and binary
 * lists whose references reach deeper than `deepest`, count `mostValues` values or more, or can't
 * be followed. Binary cases are written by hand with Ipa::binaryPlist, so they can hold shapes the
 * library's writer never makes: loops, shared values and broken trailers.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MorvuCLI/TestFlight/PlistLimits.h"
#include "unit/TestFlight/IpaFiles.h"

namespace morvu::PlistLimitsTests {

namespace Ipa = test::IpaFiles;
using Ipa::BinaryObject;
using T = BinaryObject::Type;
using PlistLimits::deepest;
using PlistLimits::mostValues;

// <plist> holding arrays, `depth` elements deep in all, the innermost written as `innermost`.
std::string xmlOfDepth(std::size_t depth, const std::string& innermost = "<array></array>") {
    // The plist element is depth 1, the loop adds depth − 2 arrays, and an innermost
    // "<array></array>" adds the last. An innermost "<array><true/></array>" adds two, so
    // xmlOfDepth(deepest, it) is one over the limit.
    std::string out = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">";
    for (std::size_t i = 2; i < depth; ++i) out += "<array>";
    out += innermost;
    for (std::size_t i = 2; i < depth; ++i) out += "</array>";
    return out + "</plist>";
}

TEST(PlistLimits, TakesWhatTheLibrarysOwnWriterMakes) {
    for (Ipa::Form form : {Ipa::Form::xml, Ipa::Form::binary}) {
        const auto plist = Ipa::infoPlist("1.2", "45", {"iPhoneOS", "XROS"}, form);
        // "bplist0" is one byte short of the eight-byte header, so it isn't binary.
        EXPECT_EQ(PlistLimits::isBinary(plist), form == Ipa::Form::binary);
        EXPECT_TRUE(PlistLimits::within(plist));
    }
    EXPECT_FALSE(PlistLimits::isBinary("bplist0"));
}

TEST(PlistLimits, CountsXmlElementsOpenAtOnce) {
    struct Case {
        std::string what;
        std::string xml;
        bool within;
    };
    // A comment hiding markup five levels past the limit, used to show that depth counts only real
    // elements.
    const std::string deepComment = "<!--" + xmlOfDepth(deepest + 5) + "-->";
    const std::vector<Case> cases{
        {"at the limit", xmlOfDepth(deepest), true},
        {"one deeper", xmlOfDepth(deepest + 1), false},
        {"an empty element one deeper", xmlOfDepth(deepest, "<array><true/></array>"), false},
        {"an empty element at the limit", xmlOfDepth(deepest, "<true/>"), true},
        {"tags inside comments, sections and a declaration don't count",
         "<!DOCTYPE plist [<!ENTITY a \"<x>\">]>" + deepComment + "<?pi <array><array> ?>" +
             xmlOfDepth(deepest, "<string><![CDATA[<array><array>]]></string>"),
         true},
        {"a quoted '>' doesn't end a tag", "<plist version=\"1>0\"><dict/></plist>", true},
        {"an end tag that closes another element", "<plist><array></dict></plist>", false},
        {"stray end tags can't make room", xmlOfDepth(deepest, "<array></x><array></x><array></x>"), false},
        {"an end tag with nothing open", "</plist>", false},
        {"a comment that doesn't end", "<plist><!-- <array>", false},
        {"a tag that doesn't end", "<plist><array", false},
        {"a tag without a name", "<plist>< array></array></plist>", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PlistLimits::within(c.xml), c.within) << c.what;
}

TEST(PlistLimits, FollowsBinaryReferencesToTheDeepestValue) {
    // Ipa::nestedBinary's top dictionary is 1 deep and holds the arrays.
    EXPECT_TRUE(PlistLimits::within(Ipa::nestedBinary(deepest - 1)));
    EXPECT_FALSE(PlistLimits::within(Ipa::nestedBinary(deepest)));

    // An object met again by another path is judged at its depth on that path: here the deep
    // chain is reached first a level below the top, then again three levels further down.
    std::vector<BinaryObject> objects{{T::array, "", {1, 2}}, {T::array, "", {3}}, {T::array, "", {}},
                                      {T::array, "", {}}};
    const auto chain = static_cast<std::uint32_t>(objects.size());
    for (std::size_t level = 0; level + 2 < deepest; ++level) {
        const auto self = static_cast<std::uint32_t>(objects.size());
        objects.push_back({T::array, "", {self + 1}});
    }
    objects.push_back({T::string, "end", {}});
    // Top (1) → chain (2) … end (deepest): the limit exactly.
    objects[0].refs = {chain};
    EXPECT_TRUE(PlistLimits::within(Ipa::binaryPlist(objects)));
    // Top → 1 → 3 → chain: two deeper, after the shallow path was judged.
    objects[0].refs = {chain, 1};
    objects[3].refs = {chain};
    EXPECT_FALSE(PlistLimits::within(Ipa::binaryPlist(objects)));
}

TEST(PlistLimits, CountsASharedValueOnceForEachReference) {
    // One array referring to one string: the array and each reference are values.
    auto fanOut = [](std::size_t refs) {
        return Ipa::binaryPlist({{T::array, "", std::vector<std::uint32_t>(refs, 1)}, {T::string, "x", {}}});
    };
    // An array with n references counts n + 1 values, so mostValues − 1 references reach the limit
    // and mostValues references pass it.
    EXPECT_TRUE(PlistLimits::within(fanOut(mostValues - 1)));
    EXPECT_FALSE(PlistLimits::within(fanOut(mostValues)));
    // A dictionary's keys count too.
    EXPECT_FALSE(PlistLimits::within(
        Ipa::binaryPlist({{T::dict, "", std::vector<std::uint32_t>(mostValues, 1)}, {T::string, "k", {}}})));
    // 200 levels each holding the next twice: a few KB standing for 2^200 values, refused at once.
    EXPECT_FALSE(PlistLimits::within(Ipa::nestedBinary(200, 2)));
    // Twelve levels with a fan of 2 count 4,095 arrays, plus the top dictionary and its six keys
    // and values, which stays within the limit.
    EXPECT_TRUE(PlistLimits::within(Ipa::nestedBinary(12, 2)));
}

TEST(PlistLimits, RefusesABinaryListItCantFollow) {
    const std::string good = Ipa::binaryPlist({{T::array, "", {1}}, {T::string, "x", {}}});
    ASSERT_TRUE(PlistLimits::within(good));
    // Overwrites bytes counted from the end of `good`. Its last 32 bytes are the trailer: six
    // zeros, the offset size, the reference size, then eight-byte fields for the object count, the
    // top object and the offset table's position.
    auto patched = [&](std::size_t fromEnd, std::string bytes) {
        std::string out = good;
        out.replace(out.size() - fromEnd, bytes.size(), bytes);
        return out;
    };
    const std::string sevenZeros(7, '\0');
    struct Case {
        std::string what;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"a loop to itself", Ipa::binaryPlist({{T::array, "", {0}}})},
        {"a loop through another", Ipa::binaryPlist({{T::array, "", {1}}, {T::dict, "", {2, 0}}, {T::string, "k", {}}})},
        {"a reference past the last object", Ipa::binaryPlist({{T::array, "", {2}}, {T::string, "x", {}}})},
        {"no trailer", "bplist00"},
        {"a reference size of 0", patched(25, std::string(1, '\0'))},
        {"an offset size of 9", patched(26, "\x09")},
        {"no objects", patched(24, sevenZeros + '\0')},
        {"a top object past the last", patched(16, sevenZeros + '\x02')},
        {"an offset table past the trailer", patched(8, sevenZeros + '\x7f')},
        {"an offset table before the objects", patched(8, sevenZeros + '\x02')},
        {"members past the offset table", patched(good.size() - 8, "\xAF\x10\x7f")},
    };
    for (const auto& c : cases) EXPECT_FALSE(PlistLimits::within(c.bytes)) << c.what;
}

} // namespace morvu::PlistLimitsTests
