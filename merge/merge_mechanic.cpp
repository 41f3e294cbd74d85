/*
 * Merges equal-named board objects by looking their name up in the catalogue. The static rule
 * works on pointers an instance copies in at creation, so before that even equal names return
 * false.
 */
#include "merge/merge_mechanic.h"

#include "merge/object.h"
#include "save/farm_core.h"

namespace farm {

void MergeMechanic::on_create() {
    _objectType = DB;
    _core = core;
}

void MergeMechanic::on_destroy() {
    // Another instance may have put its own catalogue here since; the pointers are then left to
    // it.
    if (_objectType == DB) {
        _objectType = nullptr;
        _core = nullptr;
    }
}

bool MergeMechanic::MergeObjects(Object& obj_1, Object& obj_2) {
    if (obj_1.object().name != obj_2.object().name) return false;
    if (_core) _core->events.publish(BoardObjectsMet{});
    if (!_objectType) return false;
    const TypeOfObjects& db = *_objectType;
    // Levels 1 to 3 of each kind, in the catalogue's order: the top level never merges.
    for (Type kind : kAllTypes) {
        for (int n = 1; n < kLevelCount; ++n) {
            if (obj_1.object().name != db.name(kind, n)) continue;
            engine::Transform* cell = obj_2.transform().parent();
            obj_2.scene().destroy(obj_2.object());
            if (auto* rect = obj_1.object().get<engine::ui::UiRect>()) rect->set_parent(cell, true);
            obj_1.Initialize(db.name(kind, n + 1), db.price(kind, n + 1), db.sprite(kind, n + 1));
            if (n + 1 == kLevelCount) obj_1.TurnOnParticles();
            if (_core) _core->events.publish(BoardObjectsMerged{});
            return true;
        }
    }
    // Two top-level objects end here: their meeting was published, but no lower level matched.
    return false;
}

}  // namespace farm
