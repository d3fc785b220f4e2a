// Tuning constants of the music players: the stream DUMB renders into, the
// volume scale and the bounds that keep a bad play list harmless. Each value
// carries its unit and the reason it has this value.
#pragma once

namespace PlayerTuning {
// Modules play in stereo: both tunes of the game pan their channels.
constexpr int streamChannels = 2;
// Samples per stream buffer: 2048 at 22050 Hz is about 93 ms of music, far
// longer than the few milliseconds between two idle passes of the loop, so
// the buffer is always refilled in time even while a dialog redraws.
constexpr long streamBufferSamples = 2048;
// Samples per second of the stream: enough for the game's tunes at half the
// mixing cost of CD rate.
constexpr int streamRate = 22050;
// A module starts at its beginning (DUMB time units, 65536 per second).
constexpr long startPosition = 0;

// Volumes are bytes: 0 (silent) .. maxVolume, played at volume / volumeScale
// of DUMB's nominal level, so 255 is just below the level at which a well-made
// module starts to clip. Values outside 0..maxVolume are clamped.
constexpr int maxVolume = 255;
constexpr float volumeScale = 256.0f;
// The volume of a player nobody has set a volume on (DUMB's nominal level).
constexpr float initialVolume = 1.0f;

// A play list names at most this many pieces: far more than anyone keeps in
// one list, and a bound on the reading loop when "NumberOfEntries" is absurd.
constexpr int maxPlaylistEntries = 10000;
// Bytes of the key name "File<n>" of a play list entry (with the terminator).
constexpr int playlistKeyBytes = 32;
} // namespace PlayerTuning
