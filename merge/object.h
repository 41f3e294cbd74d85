// One object on the merge board: a product of some kind and level. It rests in a cell; dragged, it
// follows what its box overlaps frame by frame and, when let go, merges with an equal object, is
// sold on the sell control, or lands in a cell, whichever is under it at that moment.
#pragma once

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/ui.h"

namespace farm {

class SellButton;

class Object : public engine::Component {
  public:
    /// The drag layer; set by the board when it creates the object.
    engine::Ref<engine::Transform> _parentWhenMoving;
    /// The cell the object lands in when the drag ends.
    engine::Ref<engine::Transform> _lastPosition;
    /// An object with the same name that the dragged object touches, if any.
    engine::Ref<Object> _objectToMerge;
    /// The burst played on the object after a merge; set in the template.
    engine::Ref<engine::ui::ParticleEffect> MergeParticle;
    /// The price shown on the object; set in the template.
    engine::Ref<engine::ui::Text> price_text;

    /// Gives the object its identity and picture; the object's scene object takes the name.
    void Initialize(const std::string& Name, int Price, const std::string& Img);
    /// Starts the glow of a top-level object.
    void TurnOnParticles();
    /// The drag begins: remember the cell and lift the object into the drag layer.
    void SetStartetPosition();
    /// The drag ends: merge, sell or land.
    void MoveObject();
    void GetObjectInfo(std::string& name, int& price, int& parent) const;

    const std::string& name() const { return _name; }
    int price() const { return _price; }
    const std::string& sprite() const { return _sprite; }
    bool dragging() const { return isDraging; }
    /// Whether the glow is playing.
    bool glowing() const;

    void on_enable() override;
    void on_destroy() override;
    void on_late_update() override;

  private:
    /// Brings the lists of what the dragged object's box overlaps up to date with where it stands
    /// now, and picks the drop targets from them.
    void refresh_targets();
    /// Picks the drop targets from what the object touches now (the latest one of each sort).
    void choose_targets();
    void forget_contacts();

    engine::Ref<engine::Transform> _startPosition;
    std::string _name;
    int _price = 0;
    std::string _sprite;
    engine::Ref<SellButton> _selling;
    engine::Ref<engine::ui::ParticleEffect> particle;
    bool isDraging = false;

    bool glow_on_ = false;         // the glow was turned on; it stays on through hiding and showing
    bool handlers_added_ = false;  // the drag handlers are added once, for the object's whole life
    int start_handler_ = 0, end_handler_ = 0;
    // What the dragged object's box overlaps now, the one entered first first.
    std::vector<engine::Ref<Object>> touching_equal_;
    std::vector<engine::Ref<engine::Transform>> touching_cells_;
    std::vector<engine::Ref<SellButton>> touching_sell_;
};

}  // namespace farm
