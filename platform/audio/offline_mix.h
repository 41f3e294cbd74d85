// Mixing a null device's record into sound, offline: what a device would have played for the
// same calls at the same times, with the same clips. A headless run writes it as a WAV file, so
// what the game played can be heard (and measured) without a sound device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/null_audio.h"

namespace engine {

/// Mixes the record from `from` to `to` seconds of its clock into interleaved 16-bit stereo at
/// `AudioClip::kRate`. Outputs follow the device's rules (audio.h): disabled outputs play
/// nothing, a muted output's sounds run on unheard, `play` replaces the output's own clip and
/// `stop` ends all it plays.
std::vector<std::int16_t> mix_record(const std::vector<AudioEvent>& record, double from, double to);

/// Writes interleaved 16-bit stereo samples as a WAV file, through a temporary file renamed into
/// place. Returns false and fills `error` when it cannot.
bool write_wav(const std::string& path, const std::vector<std::int16_t>& stereo, int rate, std::string& error);

/// Reads a 16-bit PCM WAV file written by `write_wav` (for tests and tools). Returns false and
/// fills `error` when it cannot.
bool read_wav(const std::string& path, std::vector<std::int16_t>& stereo, int& rate, std::string& error);

}  // namespace engine
