/*
 * Unit tests for BuildUpload. fileSize must render byte counts in decimal units, powers of 1000,
 * with rounding at each unit edge. Decoding an UploadReservation must ignore unknown keys such as
 * "extra" and refuse a missing or mistyped required one.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MorvuCLI/TestFlight/BuildUpload.h"
#include "support/Decoding.h"

namespace morvu::BuildUploadTests {

TEST(BuildUpload, WritesAFileSizeInDecimalUnits) {
    struct Case {
        std::int64_t bytes;
        std::string text;
    };
    // The cases sit at unit edges. 1'499 rounds down and 1'500 rounds up, and 999'500 already
    // rolls over into MB. The decimals shown vary: 12'345'678 gives one ("12.3 MB"), while
    // 1'073'741'824 and the TB case give two.
    const std::vector<Case> cases{
        {1, "1 byte"},
        {999, "999 bytes"},
        {1'000, "1 KB"},
        {1'499, "1 KB"},
        {1'500, "2 KB"},
        {812'345, "812 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},
        {1'000'000, "1 MB"},
        {12'345'678, "12.3 MB"},
        {12'050'000, "12.1 MB"},
        {999'949'999, "999.9 MB"},
        {999'950'000, "1 GB"},
        {1'073'741'824, "1.07 GB"},
        {2'500'000'000, "2.5 GB"},
        {1'234'567'890'123, "1.23 TB"},
        {INT64_MAX, "9223.37 PB"},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildUpload::fileSize(c.bytes), c.text) << c.bytes;
}

TEST(BuildUpload, ReadsTheReservationStrictly) {
    auto reservation = test::read<UploadReservation>(
        R"({"uploadId": "up-1", "parts": [{"method": "PUT", "url": "https://apple.example/1", "offset": 0,
            "length": 10, "headers": {"Content-Type": "application/octet-stream"}}], "extra": true})");
    EXPECT_EQ(reservation.uploadId, "up-1");
    ASSERT_EQ(reservation.parts.size(), 1u);
    EXPECT_EQ(reservation.parts[0].headers.at("Content-Type"), "application/octet-stream");
    // An empty parts array decodes. The reservation is refused without uploadId, with a numeric
    // uploadId, or with a part that has only a method.
    EXPECT_TRUE(test::read<UploadReservation>(R"({"uploadId": "up-2", "parts": []})").parts.empty());
    test::expectRefused<UploadReservation>(R"({"parts": []})");
    test::expectRefused<UploadReservation>(R"({"uploadId": 7, "parts": []})");
    test::expectRefused<UploadReservation>(R"({"uploadId": "u", "parts": [{"method": "PUT"}]})");
}

} // namespace morvu::BuildUploadTests
