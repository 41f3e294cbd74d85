#include "services/start_analytics.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/analytics.h"

namespace farm {

engine::Ref<StartAnalytics> StartAnalytics::_instance;

void StartAnalytics::on_create() {
    // A first scene loaded a second time brings a second copy: the service is already started.
    if (_instance && _instance.get() != this) {
        scene().destroy(object());
        return;
    }
    _instance = this;
    if (engine::AnalyticsService* analytics = engine().analytics)
        analytics->initialise();
    else
        engine::log_line("analytics: no service in this run");
    scene().keep_across_loads(object());
}

}  // namespace farm
