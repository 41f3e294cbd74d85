// Lists of records as JSON: the list is wrapped in an object whose only member, "Items", holds it
// (the shape of the board file).
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/json.h"

class JsonHelper {
  public:
    /// The object that carries a list.
    template <class T>
    struct Wrapper {
        std::vector<T> Items;
        static auto json_fields() { return std::tuple{engine::json::field("Items", &Wrapper::Items)}; }
    };

    /// The records of a wrapped list. Throws `engine::json::Error` when `json` is not JSON or not
    /// such a list; an object without "Items" is an empty list.
    template <class T>
    static std::vector<T> FromJson(const std::string& json) {
        return engine::json::read<Wrapper<T>>(json).Items;
    }

    /// The wrapped list written on one line.
    template <class T>
    static std::string ToJson(const std::vector<T>& array) {
        return ToJson(array, false);
    }

    /// The wrapped list, one member a line and indented when `prettyPrint` is true.
    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint) {
        return engine::json::write(Wrapper<T>{array}, prettyPrint);
    }
};
