// The log of what printer device contexts are asked to do. Print jobs write
// it from their own threads, so it is kept under a lock, and it ends only
// after they have.
#include <mutex>

#include "pm/base/dosthread.h"
#include "pm/test/driver.h"

namespace pmtest {

struct PrintLog::Shared {
  mutable std::mutex lock;
  std::vector<pm::PrintRecord> records;
};

PrintLog::PrintLog() : shared_(new Shared) {
  pm::PrinterTestHooks().printed = [s = shared_](const pm::PrintRecord& r) {
    const std::lock_guard hold(s->lock);
    s->records.push_back(r);
  };
}

PrintLog::~PrintLog() {
  DosWaitAllThreads();  // no print job may write to it any more
  pm::PrinterTestHooks().printed = nullptr;
  delete shared_;
}

std::vector<pm::PrintRecord> PrintLog::records() const {
  const std::lock_guard hold(shared_->lock);
  return shared_->records;
}

}  // namespace pmtest
