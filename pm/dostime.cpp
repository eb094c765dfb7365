/*
 * Reads the local wall clock into a DATETIME and computes the samples of a sine beep. The two
 * functions share no state, and playing the samples is left to the caller.
 */
#include "pm/dostime.h"

#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <numbers>

APIRET DosGetDateTime(DATETIME* pdt) {
  if (pdt == nullptr) return ERROR_INVALID_PARAMETER;
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  pdt->hours = static_cast<UCHAR>(local.tm_hour);
  pdt->minutes = static_cast<UCHAR>(local.tm_min);
  pdt->seconds = static_cast<UCHAR>(local.tm_sec);
  pdt->hundredths = static_cast<UCHAR>(now.tv_usec / 10000);
  pdt->day = static_cast<UCHAR>(local.tm_mday);
  pdt->month = static_cast<UCHAR>(local.tm_mon + 1);
  pdt->year = static_cast<USHORT>(local.tm_year + 1900);
  // tm_gmtoff counts seconds east of UTC, this field minutes west of it: 3600 becomes -60.
  pdt->timezone = static_cast<SHORT>(-local.tm_gmtoff / 60);
  pdt->weekday = static_cast<UCHAR>(local.tm_wday);
  return NO_ERROR;
}

std::vector<std::int16_t> DosBeepSamples(ULONG frequency, ULONG duration, ULONG rate) {
  const std::size_t count = static_cast<std::size_t>(std::uint64_t{rate} * duration / 1000);
  // Half the count at most, so that the two ramps never overlap in a short beep. At rate 44100,
  // 100 ms give 4410 samples with a ramp of 220 at each end.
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
