/* Replaces the memory manager's allocation hooks for the life of one object:
 * counts calls, remembers the sizes asked for and the areas handed out, and
 * can fail the k-th malloc. */
#ifndef ZEB_TESTS_SERVICE_ALLOC_SPY_H
#define ZEB_TESTS_SERVICE_ALLOC_SPY_H

#include "service/service.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace zeb_test {

class AllocSpy {
 public:
  AllocSpy() : saved_(zeb_serv_alloc_hooks) {
    instance() = this;
    zeb_serv_alloc_hooks.malloc = &AllocSpy::spy_malloc;
    zeb_serv_alloc_hooks.free = &AllocSpy::spy_free;
  }
  ~AllocSpy() {
    zeb_serv_alloc_hooks = saved_;
    instance() = nullptr;
  }
  AllocSpy(const AllocSpy&) = delete;
  AllocSpy& operator=(const AllocSpy&) = delete;

  // Fails the k-th malloc from now on (1 = the next one); 0 fails none.
  void fail_malloc(int k) { fail_at_ = k ? mallocs_.load() + k : 0; }
  void fail_all() { fail_every_ = true; }
  // Fills handed-out areas with this byte, to catch memory left uncleared.
  void fill_with(int byte) { fill_ = byte; }

  int mallocs() const { return mallocs_; }
  int frees() const { return frees_; }
  size_t last_size() { std::lock_guard<std::mutex> g(m_); return sizes_.empty() ? 0 : sizes_.back(); }
  void* last_raw() { std::lock_guard<std::mutex> g(m_); return raws_.empty() ? nullptr : raws_.back(); }
  std::vector<void*> raws() { std::lock_guard<std::mutex> g(m_); return raws_; }
  std::vector<void*> freed() { std::lock_guard<std::mutex> g(m_); return freed_; }

 private:
  static AllocSpy*& instance() { static AllocSpy* s = nullptr; return s; }

  static void* spy_malloc(size_t n) {
    AllocSpy* s = instance();
    const int k = ++s->mallocs_;
    if (s->fail_every_ || k == s->fail_at_) return nullptr;
    void* p = std::malloc(n);
    if (p && s->fill_ >= 0) std::memset(p, s->fill_, n);
    std::lock_guard<std::mutex> g(s->m_);
    s->sizes_.push_back(n);
    s->raws_.push_back(p);
    return p;
  }
  static void spy_free(void* p) {
    AllocSpy* s = instance();
    ++s->frees_;
    {
      std::lock_guard<std::mutex> g(s->m_);
      s->freed_.push_back(p);
    }
    std::free(p);
  }

  zeb_serv_alloc_hooks_t saved_;
  std::atomic<int> mallocs_{0}, frees_{0};
  int fail_at_ = 0;
  bool fail_every_ = false;
  int fill_ = -1;
  std::mutex m_;
  std::vector<size_t> sizes_;
  std::vector<void*> raws_, freed_;
};

// Runs f on a new thread, which starts without a buffer record of its own.
template <class F> void on_new_thread(F f) {
  std::thread t(f);
  t.join();
}

}  // namespace zeb_test

#endif
