// Lists of records as JSON: the list is wrapped in an object whose only member, "Items", holds it
// (the shape of the board file).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/json.h"

namespace farm {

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

    /// What `FromJsonEach` made of a wrapped list.
    template <class T>
    struct Read {
        std::vector<T> records;       ///< every element that is a whole record, in the file's order
        std::size_t rejected = 0;     ///< the elements that are not
        std::string first_rejection;  ///< why the first of them is not
    };

    /// The records of a wrapped list, element by element: an element that is not a record (a
    /// member of the wrong type, a number out of range) is left out and counted, and the others
    /// still load. Bytes that are not UTF-8 are read as U+FFFD, so a name holding them cannot
    /// match any other. Throws `engine::json::Error` only when the text as a whole is not JSON or
    /// not an object whose "Items" (when present) is a list.
    template <class T>
    static Read<T> FromJsonEach(std::string_view json) {
        engine::json::Document doc = engine::json::parse_document(engine::json::valid_utf8(json));
        if (!doc.is_object()) throw engine::json::Error("the document: expected an object");
        Read<T> read;
        if (!doc.contains("Items")) return read;
        const engine::json::Document& items = doc["Items"];
        if (!items.is_array()) throw engine::json::Error("Items: expected an array");
        for (std::size_t i = 0; i < items.size(); ++i) {
            try {
                read.records.push_back(
                    engine::json::from_document<T>(items[i], "Items[" + std::to_string(i) + "]"));
            } catch (const engine::json::Error& e) {
                if (read.rejected++ == 0) read.first_rejection = e.what();
            }
        }
        return read;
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

}  // namespace farm
