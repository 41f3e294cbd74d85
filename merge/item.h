// The record under which one board object is kept in the board file.
#pragma once

#include <string>
#include <tuple>

#include "platform/json.h"

namespace farm {

class Object;

class Item {
  public:
    std::string name;
    int price = 0;
    /// The sibling index of the cell that holds the object.
    int parrentIndex = 0;

    /// The record of a board object, as `Object::GetObjectInfo` gives it.
    explicit Item(const Object& obj);
    /// An empty record, for reading the file back.
    Item() = default;

    /// The members in the order the board file lists them.
    static auto json_fields() {
        return std::tuple{engine::json::field("name", &Item::name),
                          engine::json::field("price", &Item::price),
                          engine::json::field("parrentIndex", &Item::parrentIndex)};
    }
};

}  // namespace farm
