// A JSON value kept by a record whose header should not need the whole JSON library.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace platform {

/// Holds one JSON value (of type Json: nlohmann::json or nlohmann::ordered_json) by value, the way a
/// plain member would: copies copy the value, a moved-from box holds null like a moved-from value, and
/// two boxes are equal when their values are. Its header needs only the JSON forward declarations;
/// reaching the value (`*box`, `box->`) needs the whole library.
template <class Json>
class JsonBox {
  public:
    JsonBox();  ///< null
    JsonBox(Json value);
    /// A box holding an empty object, the usual start of a record's kept keys.
    static JsonBox EmptyObject();

    JsonBox(const JsonBox& other);
    JsonBox(JsonBox&& other);
    JsonBox& operator=(const JsonBox& other);
    JsonBox& operator=(JsonBox&& other);
    ~JsonBox();

    Json& operator*() { return *mValue; }
    const Json& operator*() const { return *mValue; }
    Json* operator->() { return mValue.get(); }
    const Json* operator->() const { return mValue.get(); }

    bool operator==(const JsonBox& other) const;

  private:
    std::unique_ptr<Json> mValue;  ///< never null
};

using JsonValueBox = JsonBox<nlohmann::json>;
using OrderedJsonBox = JsonBox<nlohmann::ordered_json>;

extern template class JsonBox<nlohmann::json>;
extern template class JsonBox<nlohmann::ordered_json>;

}  // namespace platform
