#include "herd/state.h"

namespace farm {

// A bare state does nothing; each real state fills in what it needs.
void State::Enter() {}
void State::Exit() {}
void State::Update() {}

}  // namespace farm
