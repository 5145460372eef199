// Base64 encoding round trips and the texts the strict decoder refuses.
#include <gtest/gtest.h>

#include "platform/io/Base64.h"

namespace {

using platform::base64::Decode;
using platform::base64::Encode;

// The lengths cover the three possible endings: one byte left over gives two padding characters,
// two give one, none gives none. For "f", 01100110 splits into 011001 (25, 'Z') and 10 filled up
// to 100000 (32, 'g'), hence "Zg==".
TEST(Base64Test, EncodesKnownVectorsAndDecodesThemBack) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
        {"{\"k\":\"\xc3\xa9\"}", "eyJrIjoiw6kifQ=="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encode(c.bytes), c.text);
        // Decode returns an optional, and an empty one equals no string. The empty text must
        // therefore decode to an empty string and not be refused.
        EXPECT_EQ(Decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64Test, EveryByteValueSurvivesARoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    // 37 leaves a remainder of 1 when divided by 3, so the lengths 0, 37, 74, 111 and so on pass
    // through each kind of padding in turn.
    for (std::size_t length = 0; length <= bytes.size(); length += 37) {
        const std::string part = bytes.substr(0, length);
        EXPECT_EQ(Decode(Encode(part)), part) << length;
    }
}

TEST(Base64Test, SkipsTheWhitespaceOfHandEditedFiles) {
    EXPECT_EQ(Decode("Zm9v\r\nYmFy\n"), "foobar");
    // Whitespace may also split a group of four or surround the padding, so group lengths count
    // only the characters that remain.
    EXPECT_EQ(Decode("  Zm9v Ym\tE=  "), "fooba");
    EXPECT_EQ(Decode(" \n "), "");
}

// Canonical means one text per byte string. In "Zh==" the 'h' is 33, 100001: its top two bits
// finish the byte and the other four must be zero. If they were ignored, "Zh==" and "Zg==" would
// both decode to "f".
TEST(Base64Test, RefusesAnythingNotCanonical) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"Zg", "missing padding"},
        {"Zg=", "wrong length"},
        {"Zm9vY", "wrong length"},
        {"Z===", "three padding characters"},
        {"====", "padding only"},
        {"Zg==Zg==", "padding in the middle"},
        {"Zm=v", "padding inside a group"},
        {"Zh==", "unused bits set after one byte"},
        {"Zm9=", "unused bits set after two bytes"},
        {"Zm9v!A==", "character outside the alphabet"},
        {"-_8=", "URL-safe alphabet"},
        {"Zm9v\vYmFy", "vertical tab is not skipped"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Decode(c.text).has_value()) << c.text << ": " << c.why;
    }
    // The explicit length of 5 keeps the NUL in the string. Without it the text would end at
    // "Zm9v", which is valid.
    EXPECT_FALSE(Decode(std::string("Zm9v\0", 5)).has_value()) << "NUL byte";
}

}  // namespace
