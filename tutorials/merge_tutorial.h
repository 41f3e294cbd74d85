// The merge board's walkthrough, once, in the night after the first day when two eggs wait: four
// steps on the merge panel. Place both products (step 0), drag one onto the other (step 1), sell
// the pair (step 2), and close the board (step 3). While steps 1 and 2 show, only the board's
// first two cells take part, the object in the first cell cannot be moved, and the panel's other
// controls are off.
//
// It advances no step by itself: it hears the farm's events of the board (`core`, handed over by
// the scene's author) and calls `SwitchAnimation` when the products are all placed, and, while the
// first days' script guides the merge's steps, when two equal objects meet and when something is
// sold; each call moves on by one step. The board's close closes the walkthrough, and gives back
// everything it switched off.
#pragma once

#include <vector>

#include "core/events.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class CreateObject;
class MoveObject;
struct FarmCore;

class Merge_Tutorial : public engine::Component {
  public:
    template <class T>
    using Ref = engine::Ref<T>;

    static inline Merge_Tutorial* _instanse = nullptr;
    /// The four steps, 0 to 3.
    std::vector<Ref<engine::SceneObject>> tutorials;
    /// The cell whose object is locked in step 1 (the board's first cell).
    Ref<engine::SceneObject> parentImage;
    /// The drag handler of the locked object.
    Ref<MoveObject> img;
    /// The board; its cells are switched.
    Ref<CreateObject> _createObject;
    /// The walkthrough's own OK button; off until step 3.
    Ref<engine::ui::Button> okButton;
    /// The panel's other controls, off during steps 1 and 2.
    std::vector<Ref<engine::ui::Button>> otherButton;
    /// The farm whose board events move the walkthrough on.
    FarmCore* core = nullptr;

    /// Registers the instance, shows the first step and starts listening to the board.
    void on_create() override;
    void on_destroy() override;

    /// Moves on by one step (step 3 stays).
    void SwitchAnimation();
    /// Closes the walkthrough, giving back the cells, the controls and the locked object.
    void CloseTutorial();

    /// The step on show (0 to 3), or -1.
    int step() const;

  private:
    /// Locks the object in `parentImage`.
    void OffRaycastImage();
    /// Switches the cells from the third on.
    void SwitchMoveGrid(bool isEnable);
    /// Switches the first cell.
    void SwitchFirstCell(bool isEnable);
    void SwitchButtons(bool isEnable);
    bool Shown(int index) const;
    void Show(int index, bool on);
    /// Moves on by one step while the first days' script guides the merge's steps.
    void SwitchWhileGuided();

    std::vector<Subscription> board_events_;
};

}  // namespace farm
