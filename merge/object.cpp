#include "merge/object.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "merge/merge_mechanic.h"
#include "merge/move_object.h"
#include "merge/parent_grid.h"
#include "merge/sell_button.h"
#include "platform/physics/physics.h"

namespace farm {

namespace {

template <class T>
bool holds(const std::vector<engine::Ref<T>>& list, const T* thing) {
    return std::any_of(list.begin(), list.end(), [thing](const engine::Ref<T>& r) { return r.get() == thing; });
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
        if (auto* mover = object().get<farm::MoveObject>()) {
            engine::Ref<Object> self(this);
            start_handler_ = mover->onStartDrag.add([self] {
                if (self) self->SetStartetPosition();
            });
            end_handler_ = mover->onEndDrag.add([self] {
                if (self) self->MoveObject();
            });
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
    if (auto* mover = object().get<farm::MoveObject>(); mover && handlers_added_) {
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

void Object::on_late_update() {
    // After every update of the frame, the pointer's move included: the targets stand as the
    // object now does, not as the last physics step saw it.
    if (isDraging) refresh_targets();
}

void Object::refresh_targets() {
    auto* own = object().get<engine::RectCollider>();
    // What the box is in contact with at this moment (the contacts' own rules and shapes), with
    // how far each one's middle is from its own.
    std::vector<std::pair<float, engine::SceneObject*>> under;
    if (own && own->volume().valid()) {
        const engine::Vec3 here = own->shape().center;
        for (engine::Collider* other : engine::Physics::of(scene()).contacts_now(*own))
            if (auto* volume = dynamic_cast<engine::RectCollider*>(other))
                under.emplace_back(glm::length(volume->shape().center - here), &volume->object());
    }
    auto left = [&under](const engine::SceneObject& o) {
        return std::none_of(under.begin(), under.end(), [&o](const auto& u) { return u.second == &o; });
    };
    std::erase_if(touching_equal_, [&](const engine::Ref<Object>& r) { return !r || left(r->object()); });
    std::erase_if(touching_cells_, [&](const engine::Ref<engine::Transform>& r) { return !r || left(r->object()); });
    std::erase_if(touching_sell_, [&](const engine::Ref<SellButton>& r) { return !r || left(r->object()); });
    // Entered since the last look, the farthest first: of several entered at once, the one
    // nearest the object's middle counts as entered last.
    std::sort(under.begin(), under.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, o] : under) {
        if (auto* equal = o->get<Object>(); equal && equal != this && o->name == object().name) {
            if (!holds(touching_equal_, equal)) touching_equal_.emplace_back(equal);
        } else if (o->get<ParentGrid>()) {
            if (!holds(touching_cells_, &o->transform())) touching_cells_.emplace_back(&o->transform());
        } else if (auto* sell = o->get<SellButton>()) {
            if (!holds(touching_sell_, sell)) touching_sell_.emplace_back(sell);
        }
    }
    choose_targets();
}

void Object::choose_targets() {
    // Leaving a volume sends the drop back to the start cell unless the object still overlaps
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
    // The drop goes to what lies under the object as it is let go. A release the window never
    // saw lets go nowhere: the object goes back to its cell.
    if (auto* mover = object().get<farm::MoveObject>(); mover && mover->canceled()) {
        forget_contacts();
        _lastPosition = _startPosition;
    } else {
        refresh_targets();
    }
    Object* other = _objectToMerge.get();
    if (other && !other->object().destroy_pending()) {
        if (MergeMechanic::MergeObjects(*this, *other)) {
            if (rect && transform().parent())
                if (auto* cell = transform().parent()->object().get<engine::ui::UiRect>())
                    rect->set_position(cell->position());
            if (MergeParticle) MergeParticle->play();
            isDraging = false;
            forget_contacts();
            return;
        }
        _lastPosition = _startPosition;
    }
    if (SellButton* sell = _selling.get()) {
        // Gone first, so that the sale's save already leaves the object out.
        scene().destroy(object());
        sell->ClearOffer();
        sell->Selling(_price);
    }
    // A cell holds one object: should the target have filled meanwhile, the drop goes back.
    if (_lastPosition && _lastPosition != _startPosition)
        if (auto* grid = _lastPosition->object().get<ParentGrid>(); grid && !grid->is_free())
            _lastPosition = _startPosition;
    if (rect && _lastPosition) {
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

}  // namespace farm
