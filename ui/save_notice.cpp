#include "ui/save_notice.h"

#include "platform/engine.h"
#include "platform/text_table.h"

namespace farm {

void Save_notice::on_update() {
    engine::Engine& e = engine();
    bool waiting = e.prefs().write_pending() || e.storage.any_pending();
    // Real seconds: a paused game still retries.
    double now = clock().unscaled_time;
    if (e.prefs().write_pending() && now >= next_retry_) {
        next_retry_ = now + kRetryEvery;
        e.prefs().flush();
        waiting = e.prefs().write_pending() || e.storage.any_pending();
    }
    bool show = waiting || !e.storage.cannot_save.empty() || !e.storage.board_read_only.empty();
    if (panel && panel->active_self() != show) panel->set_active(show);
    if (!show || !message) return;
    // A run that cannot save at all says so; otherwise the waiting write is what to tell.
    // Both are kept as the table's ids: the notice reads in the language in use.
    if (!e.storage.cannot_save.empty()) {
        if (std::string told = engine::text(e.storage.cannot_save); message->text != told) message->text = told;
    } else if (!e.storage.board_read_only.empty()) {
        if (std::string told = engine::text(e.storage.board_read_only); message->text != told) message->text = told;
    } else if (std::string failed = engine::text(kWriteFailedId); message->text != failed) {
        message->text = failed;
    }
}

}  // namespace farm
