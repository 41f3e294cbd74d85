// One record of a board object kept in a file of its own beside the installed content. Nothing in
// the game calls it; its two operations can be bound to controls.
#pragma once

#include <string>
#include <tuple>

#include "platform/json.h"
#include "platform/scene.h"

namespace farm {

class MergeSaver : public engine::Component {
  public:
    struct Object {
        std::string name;
        int price = 0;
        static auto json_fields() {
            return std::tuple{engine::json::field("name", &Object::name),
                              engine::json::field("price", &Object::price)};
        }
    };

    Object _object;

    /// Reads the record back from its file. Throws when the file cannot be read or is not the record.
    void LoadField();
    /// Writes the record to its file, on one line. Throws when the file cannot be written.
    void SaveField();

    /// The record's file: the content folder's path followed directly by "SaveMergeObjects".
    static std::string Path();
};

}  // namespace farm
