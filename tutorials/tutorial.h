// The how-to-play pages: one page at a time in a panel, with a left and a right arrow, an OK that
// turns the page (and closes the pages on the last one) and an exit. They open from the pause
// screen; while they are open the field input and the camera stand still.
//
// The store remembers that the pages have been read (its key in save/saved_keys.h). When the key was there
// as the scene started, the pages were opened from the pause screen, which they hide while open
// and bring back when closed; on a first reading they leave it as it is.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace farm {

class CameraMove;
class InputDetect;

class Tutorial : public engine::Component {
  public:
    template <class T>
    using Ref = engine::Ref<T>;

    /// The panel with the pages and the buttons.
    Ref<engine::SceneObject> TutorialPanel;
    /// The pages, in reading order.
    std::vector<Ref<engine::SceneObject>> Pages;
    Ref<engine::SceneObject> LeftButton;
    Ref<engine::SceneObject> RightButton;
    /// The pause screen's panel.
    Ref<engine::SceneObject> pausePanel;
    Ref<InputDetect> input;
    Ref<CameraMove> cam;
    /// The store had not recorded the pages as read when the game started.
    bool firstTime = false;
    /// The page on show, from 0.
    int pageIndex = 0;

    void on_create() override;

    /// Reads `firstTime` from the store. The scene calls it as it is built: the pages start hidden,
    /// and a hidden component is created only when it first shows, by which time the key may
    /// have been written. Creation reads the store only when the scene did not.
    void ReadFirstTime();

    void OpenTutorial();
    void LeftPage();
    void RightPage();
    void OkButton();
    void Exit();

    /// Whether the pages are open.
    bool is_open() const;

  private:
    /// Turns to the next page, if there is one.
    void NextPage();
    /// The page on show is the last (or there are none).
    bool OnLastPage() const;
    void Close();
    void ShowPage(int index, bool on);
    void Freeze(bool on);
    void MarkRead();

    bool firstTimeRead_ = false;
};

}  // namespace farm
