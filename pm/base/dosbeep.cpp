// Tones through the sound server (PulseAudio's simple API, which PipeWire
// also serves).
#include <errno.h>
#include <pulse/simple.h>

#include "pm/base/dosbeep.h"

APIRET DosBeep(ULONG frequency, ULONG duration) {
  if (frequency < BEEP_MIN_FREQUENCY || frequency > BEEP_MAX_FREQUENCY) return ERROR_INVALID_FREQUENCY;
  const std::vector<std::int16_t> samples = DosBeepSamples(frequency, duration, BEEP_SAMPLE_RATE);
  if (samples.empty()) return NO_ERROR;
  const pa_sample_spec format{PA_SAMPLE_S16LE, BEEP_SAMPLE_RATE, 1};
  int error = 0;
  pa_simple* stream =
      pa_simple_new(nullptr, program_invocation_short_name, PA_STREAM_PLAYBACK, nullptr, "Ton", &format, nullptr, nullptr, &error);
  if (stream == nullptr) return NO_ERROR;  // no sound server: silent
  pa_simple_write(stream, samples.data(), samples.size() * sizeof samples[0], &error);
  pa_simple_drain(stream, &error);
  pa_simple_free(stream);
  return NO_ERROR;
}
