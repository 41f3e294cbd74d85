// The analytics service the game starts when it runs. The game sends it no events of its own:
// starting it is all it asks for.
#pragma once

namespace engine {

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    /// Starts the service. A service already started ignores the call.
    virtual void initialise() = 0;
    /// Whether `initialise` has run in this process.
    virtual bool initialised() const = 0;
};

}  // namespace engine
