// The samples of a tone: a sine with a short fade at both ends.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "pm/base/dosbeep.h"

std::vector<std::int16_t> DosBeepSamples(ULONG frequency, ULONG duration, ULONG rate) {
  const std::size_t count = static_cast<std::size_t>(std::uint64_t{rate} * duration / 1000);
  const std::size_t fade = std::min<std::size_t>(rate / 200, count / 2);  // 5 ms
  std::vector<std::int16_t> samples(count);
  const double step = 2 * std::numbers::pi * frequency / rate;
  for (std::size_t i = 0; i < count; ++i) {
    double gain = 0.3;
    if (i < fade) gain *= static_cast<double>(i) / fade;
    if (count - 1 - i < fade) gain *= static_cast<double>(count - 1 - i) / fade;
    samples[i] = static_cast<std::int16_t>(std::lround(32767 * gain * std::sin(step * i)));
  }
  return samples;
}
