/*
 * Carries a board object through drag, contact and drop. The events of the mover on the same scene
 * object call SetStartetPosition and MoveObject; between the two, trigger contacts fill three
 * lists from which choose_targets picks an equal object, a cell and a sell control. The drop tries
 * a merge first, then a sale, then a landing. Contacts are cleared at both ends of a drag, so none
 * carries over into the next one.
 */
#include "merge/object.h"

#include <algorithm>

#include "audio/sound_controller.h"
#include "merge/merge_mechanic.h"
#include "merge/move_object.h"
#include "merge/parent_grid.h"
#include "merge/sell_button.h"

namespace {

// Removes dead references along with `gone`. A null `gone`, from a collider without that
// component, therefore removes no live contact.
template <class T>
void drop(std::vector<engine::Ref<T>>& list, const T* gone) {
    std::erase_if(list, [gone](const engine::Ref<T>& r) { return !r || r.get() == gone; });
}

// Contacts are appended as they begin, so after the dead ones are removed the last entry is the
// newest.
template <class T>
T* latest(std::vector<engine::Ref<T>>& list) {
    std::erase_if(list, [](const engine::Ref<T>& r) { return !r; });
    return list.empty() ? nullptr : list.back().get();
}

}  // namespace

void Object::Initialize(const std::string& Name, int Price, const std::string& Img) {
    _name = Name;
    _price = Price;
    _sprite = Img;
    object().name = Name;
    if (auto* image = object().get<engine::ui::Image>()) {
        image->sprite = _sprite;
        image->set_native_size();
        // A name the catalogue does not know has no picture: a faint tile still shows the price.
        image->color = _sprite.empty() ? engine::Vec4(0.85f, 0.8f, 0.7f, 0.8f) : engine::Vec4(1.f);
    }
    if (price_text) price_text->text = std::to_string(_price);
}

void Object::TurnOnParticles() {
    // Remembered even when `particle` has not been found yet; on_enable then starts the glow.
    glow_on_ = true;
    if (particle) particle->play();
}

bool Object::glowing() const {
    return particle && particle->is_playing();
}

void Object::on_enable() {
    if (!handlers_added_) {
        // Once for the whole life of the object: showing the panel again must not add them twice.
        if (auto* mover = object().get<::MoveObject>()) {
            // The handlers hold a reference they test before use, not a bare `this`, so a call
            // after the object is gone does nothing.
            engine::Ref<Object> self(this);
            start_handler_ = mover->onStartDrag.add([self] {
                if (self) self->SetStartetPosition();
            });
            end_handler_ = mover->onEndDrag.add([self] {
                if (self) self->MoveObject();
            });
            // Set only when a mover was found; without one, the next showing tries again.
            handlers_added_ = true;
        }
    }
    particle = object().get_in_children<engine::ui::ParticleEffect>(true);
    // A top-level object glows again when it is shown again.
    if (particle) {
        if (glow_on_)
            particle->play();
        else
            particle->stop();
    }
}

void Object::on_destroy() {
    if (auto* mover = object().get<::MoveObject>(); mover && handlers_added_) {
        mover->onStartDrag.remove(start_handler_);
        mover->onEndDrag.remove(end_handler_);
    }
}

void Object::SetStartetPosition() {
    isDraging = true;
    // Must be read before the object is lifted out below, since afterwards its parent is the drag
    // layer and the way back to the cell would be lost.
    _startPosition = transform().parent();
    _lastPosition = _startPosition;
    forget_contacts();
    if (auto* rect = object().get<engine::ui::UiRect>()) rect->set_parent(_parentWhenMoving.get(), true);
}

void Object::on_trigger_enter(engine::Collider& other) {
    // Only the dragged object collects contacts; the resting one it touches ignores the same
    // meeting.
    if (!isDraging) return;
    engine::SceneObject& o = other.object();
    // The scene object's name, set by Initialize, decides equality. An object with another name is
    // no merge partner and falls through to the other tests.
    if (auto* equal = o.get<Object>(); equal && equal != this && o.name == object().name) {
        touching_equal_.emplace_back(equal);
    } else if (o.get<ParentGrid>()) {
        touching_cells_.emplace_back(&o.transform());
    } else if (auto* sell = o.get<SellButton>()) {
        touching_sell_.emplace_back(sell);
    }
    choose_targets();
}

void Object::on_trigger_exit(engine::Collider& other) {
    engine::SceneObject& o = other.object();
    drop(touching_equal_, o.get<Object>());
    // No component test is needed here: a transform that is not in the list matches nothing.
    drop(touching_cells_, &o.transform());
    drop(touching_sell_, o.get<SellButton>());
    choose_targets();
}

void Object::choose_targets() {
    // Leaving a volume sends the drop back to the start cell unless the object still touches
    // another target of the same sort; the one entered last wins.
    _objectToMerge = latest(touching_equal_);
    engine::Transform* cell = latest(touching_cells_);
    // Entering cell A and then B targets B; leaving B falls back to A, and leaving A as well falls
    // back to the start cell.
    _lastPosition = cell ? engine::Ref<engine::Transform>(cell) : _startPosition;
    SellButton* was = _selling.get();
    _selling = latest(touching_sell_);
    // The old offer is cleared only when the control changed, and before the new one is shown, so
    // two controls that share a panel end with it visible.
    if (was && was != _selling.get()) was->ClearOffer();
    if (_selling && isDraging) _selling->ShowOffer(_price);
}

// Leaves _lastPosition alone, because SetStartetPosition sets it just before calling this and
// MoveObject has finished with it by then.
void Object::forget_contacts() {
    touching_equal_.clear();
    touching_cells_.clear();
    touching_sell_.clear();
    _objectToMerge = nullptr;
    if (_selling) _selling->ClearOffer();
    _selling = nullptr;
}

void Object::MoveObject() {
    auto* rect = object().get<engine::ui::UiRect>();
    Object* other = _objectToMerge.get();
    if (other && !other->object().destroy_pending()) {
        if (MergeMechanic::MergeObjects(*this, *other)) {
            if (SoundController::_instance) SoundController::_instance->Merging();
            // The object is centred on whatever cell is its parent once the merge is done.
            if (rect && transform().parent())
                if (auto* cell = transform().parent()->object().get<engine::ui::UiRect>())
                    rect->set_position(cell->position());
            if (MergeParticle) MergeParticle->play();
            isDraging = false;
            forget_contacts();
            return;
        }
        // A refused merge sends the object back to its start cell even if it also touches a free
        // one. A touched sell control can still take it below.
        _lastPosition = _startPosition;
    }
    if (SellButton* sell = _selling.get()) {
        // Gone first, so that the sale's save already leaves the object out.
        scene().destroy(object());
        sell->ClearOffer();
        // This call reaches CommitBoard through TurnOnParticle, so the board is written before it
        // returns.
        sell->Selling(_price);
        if (SoundController::_instance) SoundController::_instance->BuySometing();
    }
    // A cell holds one object: should the target have filled meanwhile, the drop goes back.
    if (_lastPosition && _lastPosition != _startPosition)
        if (auto* grid = _lastPosition->object().get<ParentGrid>(); grid && !grid->is_free())
            _lastPosition = _startPosition;
    if (rect && _lastPosition) {
        // The parent changes first and the position is set last, so the object ends exactly on the
        // cell.
        rect->set_parent(_lastPosition.get(), true);
        if (auto* cell = _lastPosition->object().get<engine::ui::UiRect>())
            rect->set_position(cell->position());
    }
    isDraging = false;
    forget_contacts();
}

// An object without a parent reports 0, the same as one in a cell whose sibling index is 0.
void Object::GetObjectInfo(std::string& name, int& price, int& parent) const {
    name = _name;
    price = _price;
    const engine::Transform* cell = transform().parent();
    parent = cell ? cell->sibling_index() : 0;
}
