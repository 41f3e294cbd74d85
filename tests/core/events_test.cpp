// The event hub: handlers hear their own event type in subscription order, and subscriptions end
// safely whenever they go (during a publish, or after the hub).
#include "core/events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace farm;

namespace {

struct Ping {
    int n;
};
struct Pong {};
using Hub = EventHub<Ping, Pong>;

}  // namespace

TEST(EventHub, HandlersHearTheirOwnTypeInSubscriptionOrder) {
    Hub hub;
    std::vector<std::string> heard;
    Subscription a = hub.subscribe<Ping>([&](const Ping& p) { heard.push_back("a" + std::to_string(p.n)); });
    Subscription pong = hub.subscribe<Pong>([&](const Pong&) { heard.push_back("pong"); });
    Subscription b = hub.subscribe<Ping>([&](const Ping& p) { heard.push_back("b" + std::to_string(p.n)); });
    hub.publish(Ping{1});
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1"}));

    a.reset();
    hub.publish(Ping{2});
    hub.publish(Pong{});
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "b2", "pong"}));

    // A moved subscription stays subscribed; the one moved from cancels nothing.
    Subscription moved = std::move(b);
    b.reset();
    hub.publish(Ping{3});
    EXPECT_EQ(heard.back(), "b3");
}

TEST(EventHub, SubscriptionsChangedDuringAPublishTakeEffectSafely) {
    Hub hub;
    std::vector<std::string> heard;
    Subscription first, second, third, late;
    first = hub.subscribe<Ping>([&](const Ping&) {
        heard.push_back("first");
        first.reset();  // itself
        third.reset();  // one still to come in this publish
        if (!late) late = hub.subscribe<Ping>([&](const Ping&) { heard.push_back("late"); });
    });
    second = hub.subscribe<Ping>([&](const Ping&) { heard.push_back("second"); });
    third = hub.subscribe<Ping>([&](const Ping&) { heard.push_back("third"); });

    hub.publish(Ping{1});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"})) << "one subscribed meanwhile waits";
    hub.publish(Ping{2});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "second", "late"}));
}

TEST(EventHub, ASubscriptionMayOutliveItsHub) {
    std::vector<std::string> heard;
    Subscription kept;
    {
        Hub hub;
        kept = hub.subscribe<Ping>([&](const Ping&) { heard.push_back("kept"); });
        hub.publish(Ping{1});
    }
    kept.reset();  // the hub is gone: nothing to cancel, nothing touched

    // A handler may drop the hub it is called from; the handlers after it still run.
    auto hub = std::make_unique<Hub>();
    Subscription dropper = hub->subscribe<Ping>([&](const Ping&) { hub.reset(); });
    Subscription after = hub->subscribe<Ping>([&](const Ping&) { heard.push_back("after"); });
    hub->publish(Ping{2});
    EXPECT_EQ(hub, nullptr);
    dropper.reset();
    after.reset();
    EXPECT_EQ(heard, (std::vector<std::string>{"kept", "after"}));
}
