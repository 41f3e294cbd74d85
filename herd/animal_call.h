// An animal's call: the sound it makes when a tap reaches it. Until the audio outputs exist this
// only counts how often the call was played, which is what tests and the snapshot read.
#pragma once

#include <string>

#include "platform/scene.h"

class AnimalCall : public engine::Component {
  public:
    /// The clip the call plays.
    std::string clip;
    /// How many times the call has been played.
    int plays = 0;

    void Play();
};
