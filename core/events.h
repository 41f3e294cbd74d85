// A small typed event hub: what changed on the farm, told to whoever wants to know.
//
// What it holds: one list of handlers per event type (`Channel<E>`), and `EventHub<E...>`, which
// keeps one channel for each of the types it is made with. `FarmEvents` is the farm's hub, with the
// events the farm's commands publish (gold changed, a kind or an animal bought, ...).
// Who owns it: the component that owns the farm's state owns its hub (the game controller). A
// subscriber owns its `Subscription` and nothing else.
// How to use it:
//   Subscription s = hub.subscribe<GoldChanged>([](const GoldChanged& e) { ... });
//   hub.publish(GoldChanged{gold});
// Handlers run at once, on the thread that publishes (the main thread), in the order they
// subscribed. Dropping the subscription (or `reset()`) unsubscribes; that is safe from inside a
// handler, during a publish, and after the hub itself is gone. A handler subscribed during a
// publish first hears the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "core/farm_state.h"
#include "core/kinds.h"

namespace farm {

/// Keeps a handler subscribed while it lives; move-only.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    /// Unsubscribes now; later calls do nothing.
    void reset() {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }
    explicit operator bool() const { return static_cast<bool>(cancel_); }

  private:
    std::function<void()> cancel_;
};

/// The handlers of one event type.
template <class E>
class Channel {
  public:
    using Handler = std::function<void(const E&)>;

    Subscription subscribe(Handler handler) {
        const std::uint64_t id = list_->next_id++;
        list_->slots.push_back({id, std::move(handler)});
        // The subscription holds the list weakly: a hub that is gone leaves nothing to cancel.
        std::weak_ptr<List> weak = list_;
        return Subscription([weak, id] {
            if (std::shared_ptr<List> list = weak.lock()) list->cancel(id);
        });
    }

    void publish(const E& event) {
        // The list is kept alive for the publish: a handler may drop the hub itself.
        std::shared_ptr<List> list = list_;
        ++list->publishing;
        const std::size_t count = list->slots.size();  // who subscribed before this publish
        for (std::size_t i = 0; i < count; ++i) {
            // A copy: the handler may subscribe (growing the list) or cancel itself.
            Handler handler = list->slots[i].handler;
            if (handler) handler(event);
        }
        if (--list->publishing == 0) list->sweep();
    }

  private:
    struct Slot {
        std::uint64_t id;
        Handler handler;  // empty once cancelled
    };
    struct List {
        std::vector<Slot> slots;
        std::uint64_t next_id = 1;
        int publishing = 0;

        void cancel(std::uint64_t id) {
            for (Slot& s : slots)
                if (s.id == id) s.handler = nullptr;
            if (publishing == 0) sweep();
        }
        // Cancelled slots leave only between publishes, so a publish's indices stay valid.
        void sweep() {
            std::erase_if(slots, [](const Slot& s) { return !s.handler; });
        }
    };
    std::shared_ptr<List> list_ = std::make_shared<List>();
};

/// One channel for each of the event types `Events...`.
template <class... Events>
class EventHub {
  public:
    template <class E>
    Subscription subscribe(typename Channel<E>::Handler handler) {
        return std::get<Channel<E>>(channels_).subscribe(std::move(handler));
    }
    template <class E>
    void publish(const E& event) {
        std::get<Channel<E>>(channels_).publish(event);
    }

  private:
    std::tuple<Channel<Events>...> channels_;
};

// --- the farm's events -------------------------------------------------------------------------

/// The gold owned changed; `gold` is what is owned now.
struct GoldChanged {
    int gold;
};
/// A kind's paddock was bought: the kind can now be kept.
struct KindBought {
    AnimalKind kind;
};
/// An animal of `kind` was bought; `count` is how many of the kind are owned now.
struct AnimalBought {
    AnimalKind kind;
    int count;
};
/// The two boosters the shop sells.
enum class Booster { Feed, Time };
/// A booster pack was bought; `stock` is the booster's stock now.
struct BoosterBought {
    Booster booster;
    int stock;
};
/// The day `day` (the saved day counter) started.
struct DayStarted {
    int day;
};
/// The saved herd was read at start-up: each paddock makes the animals the farm owns of its kind.
struct HerdLoaded {};
/// The farm opened with its loaded figures on the screens: the gates rest, the herd plans through them.
struct FarmOpened {};
/// A purchase was refused: for want of gold (`no_gold`) or because the stock is full; at the sign
/// of `kind` when it was made at one.
struct PurchaseRefused {
    std::optional<AnimalKind> kind;
    bool no_gold;
};
/// The start-day press: the banner plays, every bought paddock opens its gate and sends its herd
/// out, and the gates may be touched; the day's screens change after it (`ModeChanged`, `DayStarted`).
struct StartDayPressed {};
/// A day ended; `day` is the counter after it (the days played to their end).
struct DayEnded {
    int day;
};
/// The day's end made products: `made` per kind, added to those waiting for the board.
struct ProductsMade {
    PerKind<int> made;
};
/// The merge board closed: its write and the progress reached the store.
struct BoardClosed {};
/// The day's light comes, a second after the day started, as the day screens replace the manager's.
struct DaylightCame {};
/// The day's run is over: its time ran out or every paddock closed; its end is shown soon after.
struct DayRunEnded {};
/// The day that just ended is about to be shown on the finish screen.
struct FinishShown {};
/// The night begins: the manager screens come back after the day's results.
struct NightFell {};
/// The farm turned to `mode`; each screen shows or hides itself for it and fills its figures from
/// the farm's state. The day's own screens replace the manager's later, when its light comes.
struct ModeChanged {
    FarmMode mode;
};
/// The day's clock moved on: the day screen shows the time left.
struct DayClockMoved {};
/// The booster stocks as the game counts them now (bought, taken back from the day, loaded).
struct BoosterStocksCounted {
    int feed;
    int time;
};
/// The shop's booster prices, for the screens that show them.
struct BoosterPricesSet {
    int feed;
    int time;
};
/// The animals owned per kind (kind order), for the screens that count them.
struct HerdCounted {
    PerKind<int> count;
};
/// The result screen's figures: the products the day's end granted, per kind (kind order).
struct ResultsCounted {
    PerKind<int> products;
};
/// A kind's paddock sign may show another view (bought, full, the paddock bought) or figures.
struct PaddockSignChanged {
    AnimalKind kind;
};

/// The night's view has opened and its hints show; `welcome` on a new farm (no animal, no paddock).
struct NightViewOpened {
    bool welcome;
};
/// The booster shop was opened or closed from the manager screen; `open` says which.
struct ShopToggled {
    bool open;
};
/// One of the first night's two grants was taken (paid and counted).
struct FirstNightGrantTaken {};
/// The booster panel was brought out in the day.
struct BoosterPanelShown {};
/// A time booster was used in the day.
struct TimeBoosterUsed {};
/// A feed booster was set down on the field.
struct FeedDropped {};
/// The merge button was pressed while the first days hold the board back: its introduction shows.
struct MergeIntroAsked {};
/// A walkthrough panel or page let the day's timer run.
struct DayTimerReleased {};
/// The board's write ended with the store holding the board's products and gold (written now, or
/// nothing new to write): the farm reads its figures back from the saved progress.
struct BoardSaved {};
/// An object of the board was sold for `price` gold (whether or not the sale reached the disk yet).
struct ProductSold {
    int price;
};
/// Two equal objects met on the board as one was let go on the other, merged or not.
struct BoardObjectsMet {};
/// Two board objects merged into one of the next level.
struct BoardObjectsMerged {};
/// No product waits to be placed on the board: the products panel's counts reached 0, or the farm
/// starts with none.
struct ProductsAllPlaced {};
/// A tap in the day scared the animals around the point it met on the field.
struct ScareTapped {};

using FarmEvents = EventHub<GoldChanged, KindBought, AnimalBought, BoosterBought, PurchaseRefused, HerdLoaded,
                            FarmOpened, StartDayPressed, DayStarted, DayEnded, ProductsMade, BoardClosed, DaylightCame, DayRunEnded, FinishShown, NightFell,
                            ModeChanged, DayClockMoved, BoosterStocksCounted, BoosterPricesSet, HerdCounted,
                            PaddockSignChanged, ResultsCounted,
                            NightViewOpened, ShopToggled, FirstNightGrantTaken, BoosterPanelShown,
                            TimeBoosterUsed, FeedDropped, MergeIntroAsked, DayTimerReleased, BoardSaved,
                            ProductSold, BoardObjectsMet, BoardObjectsMerged, ProductsAllPlaced,
                            ScareTapped>;

}  // namespace farm
