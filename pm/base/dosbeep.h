// Tones of the Dos* services. The samples are plain C++ (library
// lexi_pm_base); playing them needs the sound server (library lexi_pm_sound).
#pragma once

#include <cstdint>
#include <vector>

#include "pm/base/os2def.h"

constexpr APIRET ERROR_INVALID_FREQUENCY = 395;
constexpr ULONG BEEP_MIN_FREQUENCY = 37;
constexpr ULONG BEEP_MAX_FREQUENCY = 32767;
constexpr ULONG BEEP_SAMPLE_RATE = 44100;

// Sounds a sine tone of frequency Hz for duration ms. The call returns at
// once: the tones play one after another on a thread of their own, so the
// caller never waits for the sound server. Where no sound device can be had
// they are dropped silently. ERROR_INVALID_FREQUENCY outside 37..32767 Hz.
APIRET DosBeep(ULONG frequency, ULONG duration);
// Waits until every tone asked for so far has been played (or dropped).
void DosBeepWait();

// What plays a tone's samples, on the tone thread: the sound server, unless
// a test sets a player of its own (nullptr: the sound server again).
// Returns the player set before.
using PFNTONEPLAYER = void (*)(const std::vector<std::int16_t>& samples);
PFNTONEPLAYER DosSetTonePlayer(PFNTONEPLAYER player);

// The mono 16-bit samples of such a tone at the given sample rate, with a
// short fade at both ends so that it starts and stops without a click.
std::vector<std::int16_t> DosBeepSamples(ULONG frequency, ULONG duration, ULONG rate);
