/*
 * At every late update, matches the rows to the paddocks bought, then lays out the shown ones
 * without gaps, so a purchase needs no call here.
 */
#include "ui/kind_rows.h"

#include <vector>

#include "herd/animal_paddock.h"
#include "platform/ui/ui.h"

namespace farm {

void KindRows::on_late_update() {
    std::vector<engine::SceneObject*> shown;
    for (AnimalKind k : kAllKinds) {
        engine::SceneObject* row = rows[kind_index(k)].get();
        if (!row) continue;
        AnimalPaddock* p = paddock_of ? paddock_of(k) : nullptr;
        bool kept = p && p->isActive;
        if (row->active_self() != kept) row->set_active(kept);
        if (kept) shown.push_back(row);
    }
    const int n = static_cast<int>(shown.size());
    const int columns = n > 4 ? 2 : 1;
    // Rounds up, so an odd last row gets its own line, in the left column.
    const int lines = (n + columns - 1) / columns;
    // Five rows make 3 lines; with step 100 they stand at +100, 0 and -100 from the middle.
    const float top = middle.y + step * static_cast<float>(lines - 1) * 0.5f;
    for (int i = 0; i < n; ++i) {
        auto* rect = shown[static_cast<std::size_t>(i)]->get<engine::ui::UiRect>();
        if (!rect) continue;
        int column = columns == 1 ? 0 : i % 2, line = columns == 1 ? i : i / 2;
        float x = columns == 1 ? 0.f : (column == 0 ? -0.5f : 0.5f) * columns_apart;
        rect->anchored_position = {middle.x + x, top - step * static_cast<float>(line)};
    }
}

}  // namespace farm
