#pragma once
#include <string>

#include "tools/soundgen/Dsp.h"

namespace soundgen {

// Writes 16-bit PCM at the tool's sample rate: one channel when `right` is empty, else two.
void WriteWav(const std::string& path, const Samples& left, const Samples& right = {});

// Reads an Ogg Vorbis file as mono at the tool's sample rate. False (with `error` set) when
// the file is missing or cannot be decoded.
bool ReadOgg(const std::string& path, Samples& out, std::string& error);

} // namespace soundgen
