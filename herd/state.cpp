#include "herd/state.h"

// A bare state does nothing; each real state fills in what it needs.
void State::Enter() {}
void State::Exit() {}
void State::Update() {}
