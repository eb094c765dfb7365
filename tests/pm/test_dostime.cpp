#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "pm/base/dosbeep.h"
#include "pm/base/dostime.h"

TEST(DosGetDateTime, GivesTheLocalDate) {
  const std::time_t before = std::time(nullptr);
  DATETIME dt{};
  ASSERT_EQ(DosGetDateTime(&dt), NO_ERROR);
  const std::time_t after = std::time(nullptr);
  std::tm a{}, b{};
  localtime_r(&before, &a);
  localtime_r(&after, &b);
  // Midnight may pass between the calls: the result is one of the two days.
  const bool day_a = dt.day == a.tm_mday && dt.month == a.tm_mon + 1 && dt.year == a.tm_year + 1900;
  const bool day_b = dt.day == b.tm_mday && dt.month == b.tm_mon + 1 && dt.year == b.tm_year + 1900;
  EXPECT_TRUE(day_a || day_b);
  EXPECT_LT(dt.hours, 24);
  EXPECT_LT(dt.hundredths, 100);
  EXPECT_EQ(DosGetDateTime(nullptr), ERROR_INVALID_PARAMETER);
}

TEST(DosBeepSamples, HaveTheFrequencyAndLengthAsked) {
  struct {
    ULONG frequency, duration, rate;
  } cases[] = {{440, 200, 44100}, {1200, 100, 44100}, {37, 1000, 8000}, {3000, 50, 48000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frequency << " Hz for " << c.duration << " ms at " << c.rate << " Hz");
    const auto s = DosBeepSamples(c.frequency, c.duration, c.rate);
    EXPECT_EQ(s.size(), std::size_t{c.rate} * c.duration / 1000);
    if (s.empty()) continue;
    // A sine crosses zero upwards once per period.
    int rising = 0, peak = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
      if (s[i - 1] < 0 && s[i] >= 0) ++rising;
      peak = std::max(peak, std::abs(int{s[i]}));
    }
    const double periods = c.frequency * c.duration / 1000.0;
    EXPECT_NEAR(rising, periods, 1.5);
    EXPECT_GT(peak, 32767 * 0.25) << "audible";
    EXPECT_LE(peak, 32767 * 0.3 + 1) << "not clipped";
    // It fades in and out.
    EXPECT_LT(std::abs(int{s.front()}), 50);
    EXPECT_LT(std::abs(int{s.back()}), 50);
  }
  EXPECT_TRUE(DosBeepSamples(440, 0, 44100).empty());
}

TEST(DosBeep, RefusesFrequenciesOutOfRangeAndIsSilentWithoutADevice) {
  EXPECT_EQ(DosBeep(36, 10), ERROR_INVALID_FREQUENCY);
  EXPECT_EQ(DosBeep(32768, 10), ERROR_INVALID_FREQUENCY);
  // A sound server that does not exist: the call succeeds, and the tone is
  // dropped without sound.
  setenv("PULSE_SERVER", "unix:/nonexistent/lexitorium-test", 1);
  EXPECT_EQ(DosBeep(440, 50), NO_ERROR);
  DosBeepWait();
  unsetenv("PULSE_SERVER");
}

// A player that holds the first tone until the test lets it go.
struct HeldPlayer {
  std::mutex lock;
  std::condition_variable changed;
  bool release = false;
  std::vector<std::size_t> played;  // sample counts, in the order played
  std::thread::id thread;
};
HeldPlayer* g_held = nullptr;

TEST(DosBeep, ReturnsAtOnceAndPlaysTheTonesInOrderOnAThreadOfTheirOwn) {
  HeldPlayer held;
  g_held = &held;
  const PFNTONEPLAYER previous = DosSetTonePlayer([](const std::vector<std::int16_t>& samples) {
    std::unique_lock hold(g_held->lock);
    g_held->thread = std::this_thread::get_id();
    g_held->changed.wait(hold, [] { return g_held->release; });
    g_held->played.push_back(samples.size());
  });
  // Both calls come back while the player still holds the first tone.
  EXPECT_EQ(DosBeep(1000, 50), NO_ERROR);
  EXPECT_EQ(DosBeep(300, 100), NO_ERROR);
  {
    const std::lock_guard hold(held.lock);
    EXPECT_TRUE(held.played.empty());
    held.release = true;
  }
  held.changed.notify_all();
  DosBeepWait();
  EXPECT_EQ(held.played, (std::vector<std::size_t>{BEEP_SAMPLE_RATE * 50 / 1000, BEEP_SAMPLE_RATE * 100 / 1000}));
  EXPECT_NE(held.thread, std::this_thread::get_id());
  DosSetTonePlayer(previous);
  g_held = nullptr;
}
