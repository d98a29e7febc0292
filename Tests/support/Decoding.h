#pragma once
// Reading answer models from JSON text in tests, through the tool's own strict reader.
#include <string_view>

#include <gtest/gtest.h>

#include "MorvuCLI/Core/Json.h"

namespace morvu::test {

// The model decoded from the text; a refusal throws DecodeError as it does for a real answer.
template <class T> T read(std::string_view text) { return decodeValue<T>(JsonText::parse(text)); }

// Expects the text to be refused as the model.
template <class T> void expectRefused(std::string_view text) {
    EXPECT_THROW(read<T>(text), DecodeError) << text;
}

} // namespace morvu::test
