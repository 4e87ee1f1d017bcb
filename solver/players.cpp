#include "solver/players.h"

namespace qrk {

Players::Players(const GameState& room, const HeadlessOptions& options, int count) {
  for (int i = 0; i < count; ++i) {
    runs_.push_back(std::make_unique<HeadlessPlay>(room, options));
    runs_.back()->Start();
  }
  for (size_t w = 1; w < runs_.size(); ++w) threads_.emplace_back(&Players::Wait, this, w);
}

Players::~Players() {
  ending_ = true;
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void Players::Run() {
  cursor_.store(0, std::memory_order_relaxed);
  working_.store(threads_.size(), std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  Drain(0);
  for (size_t left; (left = working_.load(std::memory_order_acquire)) != 0;) working_.wait(left);
}

void Players::Drain(size_t worker) {
  HeadlessPlay& run = *runs_[worker];
  for (size_t i; (i = cursor_.fetch_add(1, std::memory_order_relaxed)) < job_.count;) {
    job_.call(job_.work, run, worker, i);
  }
}

// A thread's life: each job as it comes, until the end.
void Players::Wait(size_t worker) {
  uint32_t seen = 0;
  for (;;) {
    generation_.wait(seen, std::memory_order_acquire);
    seen = generation_.load(std::memory_order_acquire);
    if (ending_) return;
    Drain(worker);
    if (working_.fetch_sub(1, std::memory_order_acq_rel) == 1) working_.notify_one();
  }
}

}  // namespace qrk
