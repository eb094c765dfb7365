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

// Sounds a sine tone of frequency Hz for duration ms and returns when it has
// been played. Where no sound device can be had the call is silent and
// returns at once. ERROR_INVALID_FREQUENCY outside 37..32767 Hz.
APIRET DosBeep(ULONG frequency, ULONG duration);

// The mono 16-bit samples of such a tone at the given sample rate, with a
// short fade at both ends so that it starts and stops without a click.
std::vector<std::int16_t> DosBeepSamples(ULONG frequency, ULONG duration, ULONG rate);
