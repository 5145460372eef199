// A boxed JSON value behaves as a plain member would: copies are deep, moves leave null, equality by value.
#include <gtest/gtest.h>

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/io/JsonBox.h"

namespace {

using platform::OrderedJsonBox;
using Json = nlohmann::ordered_json;

TEST(JsonBox, StartsNullOrAsAnEmptyObject) {
    EXPECT_TRUE(OrderedJsonBox()->is_null());
    const OrderedJsonBox keys = OrderedJsonBox::EmptyObject();
    EXPECT_TRUE(keys->is_object());
    EXPECT_TRUE(keys->empty());
}

TEST(JsonBox, CopiesAreDeepAndKeepKeyOrder) {
    OrderedJsonBox original = Json{{"z", 1}, {"a", 2}};
    OrderedJsonBox copy = original;
    (*copy)["z"] = 9;
    EXPECT_EQ((*original)["z"], 1);
    EXPECT_EQ(copy->dump(), R"({"z":9,"a":2})");
    OrderedJsonBox assigned;
    assigned = original;
    EXPECT_EQ(assigned, original);
    EXPECT_NE(assigned, copy);
}

TEST(JsonBox, AMovedFromBoxHoldsNullLikeAMovedFromValue) {
    Json plain = {{"k", 1}};
    Json plainTaken = std::move(plain);
    OrderedJsonBox box = Json{{"k", 1}};
    OrderedJsonBox taken = std::move(box);
    EXPECT_EQ(*taken, plainTaken);
    EXPECT_EQ(*box, plain);  // the moved-from state is what is checked
    OrderedJsonBox target = Json(3);
    target = std::move(taken);
    EXPECT_EQ(*target, plainTaken);
    EXPECT_TRUE(taken->is_null());
}

}  // namespace
