// The state hasher: equal values hash alike, and any change of a value, of its bits or of the order shows.
#include "platform/core/StateHash.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "platform/io/Random.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::StateHasher;

// Feeds a fresh hasher in a fixed order, so two results can differ only through the arguments and
// not through anything left from an earlier call.
std::uint64_t HashOf(float a, int b, std::string_view c) {
    StateHasher h;
    h.Add(a);
    h.Add(b);
    h.Add(c);
    return h.Value();
}

TEST(StateHashTest, EqualValuesHashAlikeAndEveryChangeShows) {
    const std::uint64_t base = HashOf(1.5f, 7, "Spw_1");
    EXPECT_EQ(HashOf(1.5f, 7, "Spw_1"), base);
    // The neighbouring float is the smallest change there is: 1.5f has the bits 0x3FC00000 and the
    // next value up 0x3FC00001.
    EXPECT_NE(HashOf(std::nextafter(1.5f, 2.0f), 7, "Spw_1"), base) << "one bit of a float";
    EXPECT_NE(HashOf(1.5f, 8, "Spw_1"), base);
    EXPECT_NE(HashOf(1.5f, 7, "Spw_2"), base);
    // The two zeros compare equal with ==, so only the sign bit can tell them apart here.
    EXPECT_NE(HashOf(-0.0f, 7, "Spw_1"), HashOf(0.0f, 7, "Spw_1")) << "floats go in by their bits";
}

TEST(StateHashTest, TheOrderOfTheValuesCounts) {
    StateHasher ab;
    ab.Add(1);
    ab.Add(2);
    StateHasher ba;
    ba.Add(2);
    ba.Add(1);
    EXPECT_NE(ab.Value(), ba.Value());
    // Both hashers receive the letters a and b in the same order. Only the lengths, 2 against 1
    // and 1, separate one text from two.
    StateHasher joined;
    joined.Add(std::string_view("ab"));
    StateHasher split;
    split.Add(std::string_view("a"));
    split.Add(std::string_view("b"));
    EXPECT_NE(joined.Value(), split.Value()) << "a text goes in with its length";
}

TEST(StateHashTest, TheClockAndTheRandomSourceAreHashed) {
    testsupport::HeadlessWorld headless;
    platform::World& world = headless.world();
    platform::Random& random = platform::Random::Shared();
    // AddClock is given only the world, yet a draw must change its result, so the random state it
    // reads is this shared one. Seeding first gives the test a known start.
    random.Seed(3);
    const auto hashNow = [&world] {
        StateHasher h;
        h.AddClock(world);
        return h.Value();
    };
    const std::uint64_t start = hashNow();
    // Hashing again must give the same value, so taking a hash may neither draw a number nor move
    // the clock.
    EXPECT_EQ(hashNow(), start);
    random.NextU32();
    const std::uint64_t drawn = hashNow();
    EXPECT_NE(drawn, start) << "a draw moves the random state";
    world.Step();
    EXPECT_NE(hashNow(), drawn) << "a frame moves the clock";
    // The shared source outlives this test, so it is seeded again rather than left where the draw
    // put it.
    random.Seed(1);
}

TEST(StateHashTest, AnObjectsPlaceIsItsNameActivityPositionAndRotation) {
    testsupport::HeadlessWorld headless;
    platform::GameObject& unit = headless.world().CreateObject("Unit");
    const auto placeHash = [&unit] {
        StateHasher h;
        h.AddPlace(unit);
        return h.Value();
    };
    const std::uint64_t start = placeHash();
    unit.GetTransform().SetPosition({0.0f, 0.0f, 0.001f});
    // Kept as the base of the next check, so that only the change of activity lies between the two
    // hashes.
    const std::uint64_t moved = placeHash();
    EXPECT_NE(moved, start);
    unit.SetActive(false);
    EXPECT_NE(placeHash(), moved);
}

TEST(StateHashTest, TheTextIsSixteenHexDigits) {
    // Leading zeros are kept, so the text has one width for small and large values alike.
    EXPECT_EQ(platform::HashText(0), "0000000000000000");
    EXPECT_EQ(platform::HashText(0xfedcba9876543210ull), "fedcba9876543210");
}

}  // namespace
