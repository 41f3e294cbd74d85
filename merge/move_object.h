// The drag handler of a board object: it follows the pointer while the object is dragged, up to
// the place where it is let go, and tells whoever listens when a drag begins and ends.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class MoveObject : public engine::Component, public engine::ui::DragHandler {
  public:
    using StartDrag = std::function<void()>;
    using EndDrag = std::function<void()>;

    /// A multicast event: any number of handlers, each removed again by the id its adding gave.
    template <class Handler>
    class Event {
      public:
        int add(Handler h) {
            handlers_.emplace_back(++last_id_, std::move(h));
            return last_id_;
        }
        void remove(int id) {
            std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
        }
        int size() const { return static_cast<int>(handlers_.size()); }
        void raise() const {
            // A handler may add or remove handlers; the ones present at the call all run.
            auto list = handlers_;
            for (const auto& [id, h] : list)
                if (h) h();
        }

      private:
        std::vector<std::pair<int, Handler>> handlers_;
        int last_id_ = 0;
    };

    /// The rectangle onto whose plane the pointer is projected while dragging.
    engine::Ref<engine::ui::UiRect> m_DraggingPlane;
    Event<StartDrag> onStartDrag;
    Event<EndDrag> onEndDrag;
    /// When false the object stays where it is; the start and end events are still raised.
    bool CanMove = true;

    void on_begin_drag(const engine::ui::PointerEventData& data) override;
    void on_drag(const engine::ui::PointerEventData& data) override;
    void on_end_drag(const engine::ui::PointerEventData& data) override;

    /// Moves the object to where the pointer is seen on the plane of the element under it.
    void SetDraggedPosition(const engine::ui::PointerEventData& data);

    /// While `onEndDrag` is raised: the drag ends without being let go anywhere (the window was
    /// hidden and never saw the release), so the object stays where it was last seen.
    bool canceled() const { return canceled_; }

  private:
    bool canceled_ = false;
};

}  // namespace farm
