#pragma once
#include <string>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/Score.h"

namespace soundgen {

struct StereoLoop {
    Samples left, right;
};

// Plays the piece once through with its own instruments: a santur (hammered dulcimer) lead
// with tremolo on long notes, a plucked tar bass and a daf (frame drum with jingles). The
// result is exactly one pass long; the notes and the reverb still ringing at its end are
// wrapped round onto its start, so that played in a loop it runs on without a seam.
StereoLoop RenderPiece(const Piece& piece);

// The same piece as a standard MIDI file (dulcimer, sitar and percussion of General MIDI;
// quarter tones as pitch bends), for any MIDI player.
void WriteMidi(const Piece& piece, const std::string& path);

} // namespace soundgen
