// Checked JSON parsing: the size and depth limits and the reasons given for refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/io/Json.h"

namespace {

using platform::json::Limits;
using platform::json::ParseChecked;

std::string Nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonTest, ParsesAndKeepsKeyOrder) {
    const auto value = ParseChecked(R"({"zeta":1,"alpha":[true,null],"mid":{"x":"y"}})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->dump(), R"({"zeta":1,"alpha":[true,null],"mid":{"x":"y"}})");
}

TEST(JsonTest, RefusesTextLargerThanTheLimit) {
    const std::size_t limit = Limits{}.maxBytes;
    const std::string fits = "\"" + std::string(limit - 2, 'a') + "\"";
    EXPECT_TRUE(ParseChecked(fits).has_value());

    std::string error;
    EXPECT_FALSE(ParseChecked(fits + " ", &error).has_value());
    EXPECT_EQ(error, "larger than 1 MiB");

    EXPECT_FALSE(ParseChecked("[1,2,3]", &error, Limits{4, 64}).has_value());
    EXPECT_EQ(error, "larger than 4 bytes");
}

TEST(JsonTest, AcceptsNestingUpToTheLimitAndRefusesDeeper) {
    EXPECT_TRUE(ParseChecked(Nested(64)).has_value());
    EXPECT_TRUE(ParseChecked("{\"a\":" + Nested(63) + "}").has_value());

    std::string error;
    EXPECT_FALSE(ParseChecked(Nested(65), &error).has_value());
    EXPECT_EQ(error, "nesting deeper than 64");
    EXPECT_FALSE(ParseChecked("{\"a\":" + Nested(64) + "}", &error).has_value());
    EXPECT_FALSE(ParseChecked(Nested(3), &error, Limits{1u << 20, 2}).has_value());
    EXPECT_EQ(error, "nesting deeper than 2");
    // Far too deep for a recursive parser: refused by the scan before parsing starts.
    EXPECT_FALSE(ParseChecked(Nested(200000)).has_value());
}

TEST(JsonTest, BracketsInsideStringsAreNotNesting) {
    const std::string brackets(1000, '[');
    EXPECT_TRUE(ParseChecked("[\"" + brackets + "\"]").has_value());
    // An escaped quote does not end the string, so the brackets after it are still text.
    EXPECT_TRUE(ParseChecked("[\"\\\"" + brackets + "\"]").has_value());
    // An escaped backslash does end it: these brackets are real, and too deep.
    EXPECT_FALSE(ParseChecked("[\"\\\\\"," + Nested(64) + "]").has_value());
}

TEST(JsonTest, GivesShortReasonsForSyntaxErrors) {
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"{\n\"a\": 1,\n}", "line 3: unexpected '}'"},  {"[1, 2", "line 1: unexpected end of text"},
        {"", "line 1: unexpected end of text"},         {"{\"a\":1} x", "line 1: unexpected 'x'"},
        {"[\"\x01\"]", "line 1: unexpected byte 0x01"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseChecked(c.text, &error).has_value()) << c.text;
        EXPECT_EQ(error, c.reason) << c.text;
    }
}

TEST(JsonTest, NeverThrowsOnHostileText) {
    const std::string texts[] = {"\xff\xfe{}", "[\"\xc3\"]",         "1e999999",
                                 "{\"a\":}",   std::string("\0", 1), "]]]]"};
    for (const std::string& text : texts) {
        EXPECT_NO_THROW(ParseChecked(text)) << text;
    }
}

}  // namespace
