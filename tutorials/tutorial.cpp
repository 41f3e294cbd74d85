/*
 * Turns the how-to-play pages by activating one page object at a time, with `pageIndex` naming it.
 * `OpenTutorial` resets the pages and freezes input and camera, the arrows and OK move the index
 * within bounds, and OK on the last page and Exit both end in `Close`. `firstTime` decides whether
 * the pause panel is hidden and brought back.
 */
#include "tutorials/tutorial.h"

#include "input/camera_move.h"
#include "input/input_detect.h"
#include "platform/engine.h"
#include "save/saved_keys.h"

namespace farm {

namespace {
void show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (o) o->set_active(on);
}
}  // namespace

void Tutorial::on_create() {
    if (!firstTimeRead_) ReadFirstTime();
    pageIndex = 0;
}

void Tutorial::ReadFirstTime() {
    firstTime = !saved_keys::has(engine().prefs(), saved_keys::TutorialEnded);
    firstTimeRead_ = true;
}

bool Tutorial::is_open() const {
    return TutorialPanel && TutorialPanel->active_self();
}

void Tutorial::ShowPage(int index, bool on) {
    if (index >= 0 && index < static_cast<int>(Pages.size())) show(Pages[static_cast<std::size_t>(index)], on);
}

bool Tutorial::OnLastPage() const {
    // Without pages there is nothing to turn: the first "page" is the last.
    return pageIndex + 1 >= static_cast<int>(Pages.size());
}

void Tutorial::Freeze(bool on) {
    if (cam) cam->IsStoped = on;
    if (input) input->TutorialIsActive = on;
}

void Tutorial::MarkRead() {
    saved_keys::write(engine().prefs(), saved_keys::TutorialEnded, 1);
}

void Tutorial::OpenTutorial() {
    show(LeftButton, true);
    show(RightButton, true);
    Freeze(true);
    pageIndex = 0;
    // `Close` hides only the panel, so the page last read is still active and must be cleared
    // before page 0 shows.
    for (int i = 0; i < static_cast<int>(Pages.size()); ++i) ShowPage(i, false);
    ShowPage(0, true);
    show(LeftButton, false);
    show(TutorialPanel, true);
    if (!firstTime) show(pausePanel, false);
}

void Tutorial::LeftPage() {
    show(RightButton, true);
    if (pageIndex >= 1) {
        ShowPage(pageIndex, false);
        --pageIndex;
        ShowPage(pageIndex, true);
    }
    if (pageIndex == 0) show(LeftButton, false);
}

void Tutorial::NextPage() {
    if (pageIndex + 1 <= static_cast<int>(Pages.size()) - 1) {
        ShowPage(pageIndex, false);
        ++pageIndex;
        ShowPage(pageIndex, true);
    }
}

void Tutorial::RightPage() {
    show(LeftButton, true);
    NextPage();
    if (OnLastPage()) {
        show(RightButton, false);
        // Reaching the last page by the arrow already counts as read, before the panel is closed.
        MarkRead();
    }
}

void Tutorial::OkButton() {
    show(LeftButton, true);
    // Tested before turning, so the press that reaches the last page leaves it open: with two
    // pages, the first OK shows page 1 and the second closes.
    if (OnLastPage()) {
        Close();
        return;
    }
    NextPage();
    if (OnLastPage()) show(RightButton, false);
}

void Tutorial::Exit() {
    Close();
}

void Tutorial::Close() {
    show(TutorialPanel, false);
    MarkRead();
    // Has to come before `Freeze` below, which reads whether the pause panel is active.
    if (!firstTime) show(pausePanel, true);
    // Back on the pause screen the game stays paused: the field and the camera stay still until
    // it is resumed.
    Freeze(pausePanel && pausePanel->active_self());
}

}  // namespace farm
