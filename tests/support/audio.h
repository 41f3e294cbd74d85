// Reading what the null audio device heard: the plays of a clip or of an output in its record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/null_audio.h"

namespace testing_support {

inline bool is_play(const engine::AudioEvent& e) {
    using K = engine::AudioEvent::Kind;
    return e.kind == K::Play || e.kind == K::Loop || e.kind == K::PlayOnce;
}

/// How often a clip started and was heard (on an enabled, unmuted output).
inline int heard(const engine::NullAudio& audio, const engine::ClipRef& clip) {
    int n = 0;
    for (const auto& e : audio.record())
        if (is_play(e) && e.heard && e.clip == clip) ++n;
    return n;
}

/// How often a clip was started, heard or not.
inline int started(const engine::NullAudio& audio, const engine::ClipRef& clip) {
    int n = 0;
    for (const auto& e : audio.record())
        if (is_play(e) && e.clip == clip) ++n;
    return n;
}

/// The clips heard starting on the outputs named `output`, in order.
inline std::vector<std::string> heard_on(const engine::NullAudio& audio, std::string_view output) {
    std::vector<std::string> out;
    for (const auto& e : audio.record())
        if (is_play(e) && e.heard && e.output_name == output && e.clip) out.push_back(e.clip->name());
    return out;
}

/// A silent clip that only names itself in the record.
inline engine::ClipRef named_clip(std::string name, double seconds = 1.0) {
    return engine::make_clip(std::move(name), seconds, {});
}

}  // namespace testing_support
