// Field codecs: each writes the JSON its value converts to (kind included) and reads only its own kinds.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Layers.h"
#include "platform/ui/UiTypes.h"

namespace {

using nlohmann::json;
using platform::ApplyContext;
using platform::FieldCodec;
using platform::WriteContext;

// The two enums differ in sign and width. Low must stay negative, and Top, 250, is more than a
// signed byte can hold, so passing it through one would change it.
enum class SignedKind : int { Low = -3, High = 7 };
enum class SmallKind : std::uint8_t { Zero = 0, Top = 250 };

template <class V>
json Written(const V& value) {
    // Starting from a string shows whether Write replaces the old value in full. An empty list,
    // for one, must turn it into [] and not leave it as it was.
    json out = "left over";
    FieldCodec<V>::Write(value, out, WriteContext{});
    return out;
}

// The world and the context live only for this call, so work put off until later is never run.
// That suits plain values; references need a context that stays alive, as the last test has.
template <class V>
bool ReadInto(const json& j, V& out) {
    platform::World world;
    ApplyContext ctx(world, nullptr);
    return FieldCodec<V>::Read(j, out, ctx);
}

/// The value written is the one the value itself converts to, of the same JSON kind, and it reads back.
template <class V>
void ExpectRoundTrip(const V& value, const json& expected) {
    const json written = Written(value);
    // The kind is compared besides the text because a signed and an unsigned 42 both print as 42.
    EXPECT_EQ(written.type(), expected.type()) << written.dump();
    EXPECT_EQ(written.dump(), expected.dump());
    V back{};
    ASSERT_TRUE(ReadInto(written, back)) << written.dump();
    EXPECT_EQ(back, value);
}

TEST(FieldCodec, PlainValuesWriteTheJsonTheyConvertTo) {
    ExpectRoundTrip(true, json(true));
    ExpectRoundTrip(-42, json(-42));
    ExpectRoundTrip(42u, json(42u));
    // The smallest signed and largest unsigned 64-bit numbers would lose digits if a codec passed
    // them through a double.
    ExpectRoundTrip(std::numeric_limits<long long>::min(), json(std::numeric_limits<long long>::min()));
    ExpectRoundTrip(std::numeric_limits<unsigned long long>::max(),
                    json(std::numeric_limits<unsigned long long>::max()));
    ExpectRoundTrip(std::uint8_t{200}, json(std::uint8_t{200}));
    ExpectRoundTrip(0.1f, json(0.1f));
    ExpectRoundTrip(2.5, json(2.5));
    ExpectRoundTrip(std::string("Arrow"), json("Arrow"));
    ExpectRoundTrip(std::string(), json(""));
}

TEST(FieldCodec, EnumsKeepTheirUnderlyingNumber) {
    ExpectRoundTrip(SignedKind::Low, json(-3));
    ExpectRoundTrip(SmallKind::Top, json(std::uint8_t{250}));
    EXPECT_EQ(Written(SmallKind::Top).type(), json::value_t::number_unsigned);
    EXPECT_EQ(Written(SignedKind::High).type(), json::value_t::number_integer);
}

TEST(FieldCodec, NamedEnumsWriteTheirNameAndReadNameOrNumber) {
    using platform::ui::TextAnchor;
    ExpectRoundTrip(TextAnchor::LowerRight, json("lowerRight"));
    TextAnchor byNumber = TextAnchor::UpperLeft;
    // The number is the enum's own value, so both spellings must lead to the same anchor.
    ASSERT_TRUE(ReadInto(json(static_cast<int>(TextAnchor::MiddleCenter)), byNumber));
    EXPECT_EQ(byNumber, TextAnchor::MiddleCenter);
    TextAnchor untouched = TextAnchor::UpperLeft;
    // An unknown name, a number beyond the last anchor and a floating-point 1.0 are all refused,
    // the last although its value is whole. One variable serves all three, so a write by any
    // refused read shows in the final check.
    EXPECT_FALSE(ReadInto(json("sideways"), untouched));
    EXPECT_FALSE(ReadInto(json(99), untouched));
    EXPECT_FALSE(ReadInto(json(1.0), untouched));
    EXPECT_EQ(untouched, TextAnchor::UpperLeft);
}

TEST(FieldCodec, GeometryColoursListsAndMasks) {
    // Braces with several plain values build a JSON array, so the expected text is
    // [1.5,-2.0,0.25].
    ExpectRoundTrip(platform::Vector3{1.5f, -2.0f, 0.25f}, json{1.5f, -2.0f, 0.25f});
    ExpectRoundTrip(platform::Vector2{3.0f, 4.0f}, json{3.0f, 4.0f});
    ExpectRoundTrip(platform::Color{0.5f, 0.25f, 1.0f, 0.75f}, json{0.5f, 0.25f, 1.0f, 0.75f});
    ExpectRoundTrip(std::vector<int>{4, -1, 9}, json{4, -1, 9});
    ExpectRoundTrip(std::vector<std::string>{}, json::array());
    ExpectRoundTrip(std::vector<std::vector<int>>{{1}, {2, 3}}, json{{1}, {2, 3}});
    // 0x300 is 768, with bits 8 and 9 set. A mask is written as one unsigned number, not as a list
    // of layers.
    EXPECT_EQ(Written(platform::LayerMask(0x300u)).dump(), json(std::uint32_t{0x300}).dump());
    EXPECT_EQ(Written(platform::LayerMask(0x300u)).type(), json::value_t::number_unsigned);
}

TEST(FieldCodec, QuaternionsWriteTheirEulerDegrees) {
    const json written = Written(platform::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    ASSERT_TRUE(written.is_array());
    ASSERT_EQ(written.size(), 3u);
    // The angle has gone into a quaternion and back, so it is compared with a tolerance. Index 1
    // is the turn about y.
    EXPECT_NEAR(written[1].get<float>(), 90.0f, 1e-3f);
}

TEST(FieldCodec, ValuesOfAnotherKindAreRefusedAndLeaveTheFieldAlone) {
    struct Case {
        const char* what;
        json value;
        bool asFlag, asNumber, asText;
    };
    // The three flags say which of a bool, an int and a string field accepts the value. An int
    // field accepts 2.5 too; the table does not say which number it then holds. Digits in a string
    // are not taken as a number, and 1 is not taken as a flag.
    const Case cases[] = {
        {"a whole number", json(1), false, true, false},
        {"a fraction", json(2.5), false, true, false},
        {"a flag", json(false), true, false, false},
        {"a string of digits", json("3"), false, false, true},
        {"null", json(nullptr), false, false, false},
        {"an object", json::object(), false, false, false},
        {"a list", json{"a", 1}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool flag = true;
        int number = 5;
        std::string text = "kept";
        std::vector<int> list{1};
        EXPECT_EQ(ReadInto(c.value, flag), c.asFlag);
        EXPECT_EQ(ReadInto(c.value, number), c.asNumber);
        EXPECT_EQ(ReadInto(c.value, text), c.asText);
        // No row is a list of whole numbers only: the one list starts with a string, so the int
        // list must refuse them all.
        EXPECT_FALSE(ReadInto(c.value, list));
        // A field is checked for its starting value only where the read was refused, since an
        // accepted value may replace it.
        if (!c.asFlag) {
            EXPECT_TRUE(flag);
        }
        if (!c.asNumber) {
            EXPECT_EQ(number, 5);
        }
        if (!c.asText) {
            EXPECT_EQ(text, "kept");
        }
        // A list of the wrong elements fails the document, so only other kinds promise to leave it alone.
        if (!c.value.is_array()) {
            EXPECT_EQ(list, std::vector<int>{1});
        }
    }
}

TEST(FieldCodec, ANullReferenceWritesNullAndAPathReadsLater) {
    EXPECT_TRUE(Written(platform::Ref<platform::GameObject>()).is_null());
    // The context is made here because ReadInto drops its own on return, before a put-off path
    // could be looked up.
    platform::World world;
    ApplyContext ctx(world, nullptr);
    platform::Ref<platform::GameObject> ref;
    EXPECT_FALSE(FieldCodec<platform::Ref<platform::GameObject>>::Read(json(3), ref, ctx));
    EXPECT_TRUE(FieldCodec<platform::Ref<platform::GameObject>>::Read(json(nullptr), ref, ctx));
    // Reading a path succeeds even though no object has that name: Read only notes it, since the
    // object may not be built yet.
    ASSERT_TRUE(FieldCodec<platform::Ref<platform::GameObject>>::Read(json("/Nowhere"), ref, ctx));
    EXPECT_TRUE(ctx.Error().empty()) << "paths resolve only once the tree exists";
    // The lookup happens here, so a path that names nothing shows up in Error() and not in the
    // result of Read.
    ctx.RunDeferred();
    EXPECT_EQ(ctx.Error(), "reference '/Nowhere' names no object");
}

}  // namespace
