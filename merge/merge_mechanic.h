// The merge rule: two board objects with the same name of level 1, 2 or 3 become one object of
// the next level. Level 4 is the top. The rule tells the farm's events when two equal objects meet
// (`BoardObjectsMet`) and when they merge (`BoardObjectsMerged`).
#pragma once

#include "merge/type_of_objects.h"
#include "platform/scene.h"

namespace farm {

class Object;
struct FarmCore;

class MergeMechanic : public engine::Component {
  public:
    const TypeOfObjects* DB = nullptr;
    /// The farm whose events hear of the meetings and merges; set by the scene's author.
    FarmCore* core = nullptr;

    /// Copies of the two fields for the static rule; set when the component is created.
    inline static const TypeOfObjects* _objectType = nullptr;
    inline static FarmCore* _core = nullptr;

    void on_create() override;
    void on_destroy() override;

    /// `obj_1` is dragged onto `obj_2`. True when they merged: `obj_2` is being destroyed and `obj_1`,
    /// now of the next level, sits in `obj_2`'s cell (where it was let go; the caller moves it onto
    /// the cell). False changes nothing.
    static bool MergeObjects(Object& obj_1, Object& obj_2);
};

}  // namespace farm
