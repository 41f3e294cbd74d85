// Animation controllers: named bool parameters and triggers that game code sets and that the
// controller's states read. States, clips and end-of-clip events build on these parameters.
#pragma once

#include <map>
#include <string>

#include "platform/scene.h"

namespace engine {

class Animator : public Component {
public:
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

protected:
    /// Consumes a pending trigger; true when it was set.
    bool consume_trigger(const std::string& name) {
        auto it = triggers_.find(name);
        if (it == triggers_.end() || !it->second) return false;
        it->second = false;
        return true;
    }

private:
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::map<std::string, int> fired_;
};

}  // namespace engine
