#include "ui/save_notice.h"

#include "platform/engine.h"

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
    const std::string& text = e.storage.cannot_save.empty() ? std::string(kWriteFailed) : e.storage.cannot_save;
    bool show = waiting || !e.storage.cannot_save.empty();
    if (message && message->text != text) message->text = text;
    if (panel && panel->active_self() != show) panel->set_active(show);
}
