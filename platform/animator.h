// Animation controllers: named bool parameters and triggers that game code sets, states that
// play clips, transitions between states on those parameters, and events at the end of a clip
// that call an operation of a component.
//
// A clip has a duration and tracks. A track is either keyframes that drive a transform's
// position, rotation or scale, or a curve function of the clip's time (colours, lights, widget
// offsets). While the controller is enabled it advances its current state's clip every frame
// (on the scaled clock) and applies the tracks; disabling it stops the driving where it is.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace engine {

/// Keyframes of a 3-vector, linearly blended (rotations as Euler degrees, blended as rotations).
struct VectorKeys {
    enum class Property { Position, Rotation, Scale };
    Ref<Transform> target;
    Property property = Property::Position;
    std::vector<std::pair<float, Vec3>> keys;  ///< (seconds, value), in time order
    /// Eases in and out between keys instead of moving at a constant rate.
    bool smooth = true;
    Vec3 sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float duration = 1.f;  ///< seconds
    bool loop = false;
    std::vector<VectorKeys> tracks;
    /// Other driven properties: called with the clip's time in seconds each frame.
    std::vector<std::function<void(float)>> curves;
    /// Called once when a non-looping clip reaches its end.
    std::function<void()> on_end;
};

/// A move from one state to another when a trigger fires or a bool takes a value.
struct Transition {
    std::string from;       ///< state name; empty: from any state
    std::string to;
    std::string trigger;    ///< fires when this trigger is pending (consumed), or
    std::string bool_name;  ///< when this bool equals `bool_value`
    bool bool_value = true;
    /// Only once the current clip has played to its end.
    bool after_end = false;
};

class Animator : public Component {
public:
    // --- parameters ------------------------------------------------------------------------
    void set_bool(const std::string& name, bool value) { bools_[name] = value; }
    bool get_bool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    /// Fires a trigger: it stays set until a transition consumes it (or `reset_trigger`).
    void set_trigger(const std::string& name) {
        triggers_[name] = true;
        ++fired_[name];
    }
    void reset_trigger(const std::string& name) { triggers_[name] = false; }
    bool trigger_pending(const std::string& name) const {
        auto it = triggers_.find(name);
        return it != triggers_.end() && it->second;
    }
    /// How often a trigger has been fired since the controller was made (for tests and snapshots).
    int times_fired(const std::string& name) const {
        auto it = fired_.find(name);
        return it == fired_.end() ? 0 : it->second;
    }
    const std::map<std::string, bool>& bools() const { return bools_; }

    // --- states ----------------------------------------------------------------------------
    /// Adds a state playing `clip`; the first state added is where the controller starts.
    void add_state(const std::string& name, AnimationClip clip);
    void add_transition(Transition t) { transitions_.push_back(std::move(t)); }
    const std::string& current_state() const { return current_; }
    float state_time() const { return time_; }
    /// Jumps to a state and plays its clip from the start.
    void play(const std::string& state);

    void on_update() override;

private:
    struct State {
        AnimationClip clip;
    };
    bool consume_trigger(const std::string& name);
    void apply(const State& s, float t);

    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::map<std::string, int> fired_;
    std::map<std::string, State> states_;
    std::vector<Transition> transitions_;
    std::string current_;
    float time_ = 0.f;
    bool ended_ = false;
};

}  // namespace engine
