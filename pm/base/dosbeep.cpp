// Tones through the sound server (PulseAudio's simple API, which PipeWire
// also serves), on a thread of their own so that nobody waits for them.
#include <errno.h>
#include <pulse/simple.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "pm/base/dosbeep.h"

namespace {

void PlayOnSoundServer(const std::vector<std::int16_t>& samples) {
  const pa_sample_spec format{PA_SAMPLE_S16LE, BEEP_SAMPLE_RATE, 1};
  int error = 0;
  pa_simple* stream = pa_simple_new(nullptr, program_invocation_short_name, PA_STREAM_PLAYBACK, nullptr, "Ton",
                                    &format, nullptr, nullptr, &error);
  if (stream == nullptr) return;  // no sound server: silent
  pa_simple_write(stream, samples.data(), samples.size() * sizeof samples[0], &error);
  pa_simple_drain(stream, &error);
  pa_simple_free(stream);
}

// The tones waiting to be played, and the thread that plays them one after
// another. It starts with the first tone; at the end of the program it plays
// what is queued and stops.
class Tones {
 public:
  ~Tones() {
    {
      const std::lock_guard hold(lock_);
      stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  void Push(std::vector<std::int16_t> samples) {
    {
      const std::lock_guard hold(lock_);
      queue_.push_back(std::move(samples));
      if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
  }

  void Wait() {
    std::unique_lock hold(lock_);
    done_.wait(hold, [this] { return queue_.empty() && !playing_; });
  }

  PFNTONEPLAYER SetPlayer(PFNTONEPLAYER player) {
    const std::lock_guard hold(lock_);
    const PFNTONEPLAYER old = player_;
    player_ = player;
    return old;
  }

 private:
  void Run() {
    std::unique_lock hold(lock_);
    for (;;) {
      wake_.wait(hold, [this] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopped with nothing left to play
      const std::vector<std::int16_t> samples = std::move(queue_.front());
      queue_.pop_front();
      const PFNTONEPLAYER player = player_;
      playing_ = true;
      hold.unlock();
      if (player)
        player(samples);
      else
        PlayOnSoundServer(samples);
      hold.lock();
      playing_ = false;
      done_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_, done_;
  std::deque<std::vector<std::int16_t>> queue_;
  bool playing_ = false, stop_ = false;
  PFNTONEPLAYER player_ = nullptr;
  std::thread worker_;
};

Tones& TheTones() {
  static Tones tones;
  return tones;
}

}  // namespace

APIRET DosBeep(ULONG frequency, ULONG duration) {
  if (frequency < BEEP_MIN_FREQUENCY || frequency > BEEP_MAX_FREQUENCY) return ERROR_INVALID_FREQUENCY;
  std::vector<std::int16_t> samples = DosBeepSamples(frequency, duration, BEEP_SAMPLE_RATE);
  if (!samples.empty()) TheTones().Push(std::move(samples));
  return NO_ERROR;
}

void DosBeepWait() { TheTones().Wait(); }

PFNTONEPLAYER DosSetTonePlayer(PFNTONEPLAYER player) { return TheTones().SetPlayer(player); }
