// A JSON value kept by a record whose header should not need the whole JSON library.
#include "platform/io/JsonBox.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace platform {

// Defines the members of JsonBox where the full nlohmann library is visible, so the header can do
// with forward declarations. Constructors allocate a new Json and assignments write into the
// existing one, which keeps the pointer non-null throughout.
template <class Json>
JsonBox<Json>::JsonBox() : mValue(std::make_unique<Json>()) {}

template <class Json>
JsonBox<Json>::JsonBox(Json value) : mValue(std::make_unique<Json>(std::move(value))) {}

template <class Json>
JsonBox<Json> JsonBox<Json>::EmptyObject() {
    return JsonBox(Json::object());
}

template <class Json>
JsonBox<Json>::JsonBox(const JsonBox& other) : mValue(std::make_unique<Json>(*other.mValue)) {}

// Moves the value, not the pointer: taking the pointer would leave the other box null, and its
// next use would dereference it.
template <class Json>
JsonBox<Json>::JsonBox(JsonBox&& other) : mValue(std::make_unique<Json>(std::move(*other.mValue))) {}

template <class Json>
JsonBox<Json>& JsonBox<Json>::operator=(const JsonBox& other) {
    *mValue = *other.mValue;
    return *this;
}

template <class Json>
JsonBox<Json>& JsonBox<Json>::operator=(JsonBox&& other) {
    *mValue = std::move(*other.mValue);
    return *this;
}

template <class Json>
JsonBox<Json>::~JsonBox() = default;

template <class Json>
bool JsonBox<Json>::operator==(const JsonBox& other) const {
    return *mValue == *other.mValue;
}

// These match the extern declarations in the header; a box of another Json type would need its own
// line here to link.
template class JsonBox<nlohmann::json>;
template class JsonBox<nlohmann::ordered_json>;

}  // namespace platform
