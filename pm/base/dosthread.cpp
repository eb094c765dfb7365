// Threads on std::thread. Every thread stays known until it has ended and
// been joined, so that the process can wait for all of them before it goes.
#include "pm/base/dosthread.h"

#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

class Threads {
 public:
  ~Threads() { WaitAll(); }

  APIRET Create(PTID ptid, PFNTHREAD pfn, PVOID param) {
    std::vector<std::thread> ended;
    std::unique_lock hold(lock_);
    TakeEnded(ended);
    const TID tid = ++last_;
    try {
      running_[tid] = std::thread([this, tid, pfn, param] {
        pfn(param);
        const std::lock_guard done(lock_);
        ended_.push_back(tid);
      });
    } catch (const std::system_error&) {
      running_.erase(tid);
      return ERROR_MAX_THRDS_REACHED;
    }
    *ptid = tid;
    hold.unlock();
    Join(ended);
    return NO_ERROR;
  }

  APIRET Wait(TID tid, ULONG option) {
    std::unique_lock hold(lock_);
    auto it = running_.find(tid);
    if (it == running_.end() || it->second.get_id() == std::this_thread::get_id()) return ERROR_INVALID_THREADID;
    if (option == DCWW_NOWAIT && !HasEnded(tid)) return ERROR_THREAD_NOT_TERMINATED;
    std::thread t = std::move(it->second);
    running_.erase(it);
    hold.unlock();
    t.join();
    hold.lock();
    std::erase(ended_, tid);
    return NO_ERROR;
  }

  void WaitAll() {
    for (;;) {
      std::vector<std::thread> all;
      {
        const std::lock_guard hold(lock_);
        for (auto& [tid, t] : running_)
          if (t.get_id() != std::this_thread::get_id()) all.push_back(std::move(t));
        std::erase_if(running_, [](const auto& entry) { return !entry.second.joinable(); });
        ended_.clear();
      }
      if (all.empty()) return;
      Join(all);  // a thread may have started another one meanwhile: look again
    }
  }

 private:
  bool HasEnded(TID tid) const {
    for (TID t : ended_)
      if (t == tid) return true;
    return false;
  }
  // Moves the threads that have ended out of the table (lock held).
  void TakeEnded(std::vector<std::thread>& out) {
    for (TID tid : ended_) {
      auto it = running_.find(tid);
      if (it == running_.end()) continue;
      out.push_back(std::move(it->second));
      running_.erase(it);
    }
    ended_.clear();
  }
  static void Join(std::vector<std::thread>& threads) {
    for (std::thread& t : threads)
      if (t.joinable()) t.join();
  }

  std::mutex lock_;
  std::map<TID, std::thread> running_;
  std::vector<TID> ended_;  // threads whose function has returned
  TID last_ = 0;
};

Threads& TheThreads() {
  static Threads threads;
  return threads;
}

}  // namespace

APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, PVOID param, ULONG, ULONG) {
  if (ptid == nullptr || pfn == nullptr) return ERROR_INVALID_PARAMETER;
  return TheThreads().Create(ptid, pfn, param);
}

APIRET DosWaitThread(PTID ptid, ULONG option) {
  if (ptid == nullptr || (option != DCWW_WAIT && option != DCWW_NOWAIT)) return ERROR_INVALID_PARAMETER;
  return TheThreads().Wait(*ptid, option);
}

void DosWaitAllThreads() { TheThreads().WaitAll(); }
