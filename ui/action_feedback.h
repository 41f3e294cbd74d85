// Short effects that show what the player's actions did. A purchase throws coins from the gold
// counter, bounces the sign it was made at and pops in what it bought (the animal, or the
// paddock's fence); a refused one shows a "Not enough gold" note and shakes the gold counter and
// the sign; gold granted throws coins and swells the counter. Every effect is over in under
// 0.6 s (the note stays a moment longer, so it can be read), none holds up play or takes a tap,
// and each gives the sound controller its cue.
// The scene's author sets `core`; the effects then follow the farm's purchase events (bought,
// refused) once `listen()` is called, after the paddocks listen (an animal bought grows in where
// its paddock has just put it).
#pragma once

#include <optional>
#include <vector>

#include "core/events.h"
#include "core/kinds.h"
#include "platform/scene.h"
#include "ui/paddock_lookup.h"

namespace engine {
class ScreenSizeFloor;
namespace ui {
class ParticleEffect;
class UiRect;
}  // namespace ui
}  // namespace engine

namespace farm {

class SoundController;
struct FarmCore;

class ActionFeedback : public engine::Component {
  public:
    template <class T>
    using Ref = engine::Ref<T>;

    /// The paddocks and their animals (an animal bought grows in where it appears).
    PaddockLookup paddock_of;
    Ref<SoundController> sounds;
    /// The farm whose purchases the effects show.
    FarmCore* core = nullptr;
    /// Coins thrown from the gold counter.
    Ref<engine::ui::ParticleEffect> coins;
    /// The gold counter, shaken at a refusal and swollen at a grant.
    Ref<engine::ui::UiRect> counter;
    /// The note a refusal shows ("Not enough gold"): an interface element that takes no taps.
    Ref<engine::SceneObject> note;
    /// Per kind, the sign a purchase is made at (it bounces, or shakes at a refusal) and the parts
    /// of the paddock that pop when it is bought.
    PerKind<Ref<engine::SceneObject>> signs;
    PerKind<std::vector<Ref<engine::Transform>>> paddock_parts;

    /// How long the effects last, seconds.
    static constexpr float kEffect = 0.45f;
    static constexpr float kNoteShown = 1.4f;

    /// A paddock or an animal of `kind` was bought at its sign.
    void Bought(AnimalKind kind, bool paddock);
    /// A booster was bought in the shop.
    void BoughtBooster();
    /// A purchase was refused for want of gold, at the sign of `kind` if it was made there.
    void Refused(std::optional<AnimalKind> kind);
    /// Gold was granted (a reward).
    void Granted();

    /// Shows the purchases on `core`. Called once by the scene's author.
    void listen();
    void on_update() override;

    /// Seconds since the note was last shown, or a negative number when it never was.
    float note_age() const { return note_age_; }

  private:
    /// A transform scaled or turned for a moment, then put back as it was.
    struct Motion {
        Ref<engine::Transform> target;
        enum class Kind { Pop, Bounce, Shake } kind = Kind::Pop;
        engine::Vec3 rest_scale{1.f};
        engine::Quat rest_rotation{1.f, 0.f, 0.f, 0.f};
        float age = 0.f;
    };
    void start(engine::Transform* target, Motion::Kind kind);
    void run(Motion& m, float u);
    void show_note();
    void shake_counter(bool swell);

    std::vector<Subscription> heard_;
    std::vector<Motion> motions_;
    float note_age_ = -1.f;
    float counter_age_ = -1.f;
    bool counter_swells_ = false;
};

}  // namespace farm
