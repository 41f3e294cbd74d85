/*
 * Maps farm events to fixed patterns; every handler goes through feel, which alone decides whether
 * to vibrate.
 */
#include "ui/haptics.h"

#include "platform/engine.h"
#include "save/farm_core.h"
#include "save/saved_keys.h"

namespace farm {

void Haptics::listen() {
    // The core must be set before this call, since setting it afterwards subscribes nothing.
    if (!core) return;
    FarmEvents& events = core->events;
    heard_.push_back(events.subscribe<ScareTapped>([this](const ScareTapped&) { feel(kScare); }));
    heard_.push_back(events.subscribe<KindBought>([this](const KindBought&) { feel(kPurchase); }));
    heard_.push_back(events.subscribe<AnimalBought>([this](const AnimalBought&) { feel(kPurchase); }));
    heard_.push_back(events.subscribe<BoosterBought>([this](const BoosterBought&) { feel(kPurchase); }));
    heard_.push_back(events.subscribe<BoardObjectsMerged>([this](const BoardObjectsMerged&) { feel(kMerge); }));
    heard_.push_back(events.subscribe<ProductSold>([this](const ProductSold&) { feel(kSale); }));
    heard_.push_back(events.subscribe<PurchaseRefused>([this](const PurchaseRefused&) { feel(kRefusal); }));
}

void Haptics::feel(const std::vector<int>& pattern) {
    // An unset buzz is ruled out first, because calling an empty std::function throws.
    if (buzz && saved_keys::is_on(engine().prefs(), saved_keys::Haptics)) buzz(pattern);
}

}  // namespace farm
