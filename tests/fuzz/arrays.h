// The caller's arrays of a compute call: exactly the doubles a layout spans,
// between guard zones that are checked after every call (and poisoned while
// the library runs, when built with AddressSanitizer, so that reading them
// is reported too).
#ifndef ZEB_TESTS_FUZZ_ARRAYS_H
#define ZEB_TESTS_FUZZ_ARRAYS_H

#include <cstdint>
#include <memory>
#include <string>

namespace zeb_fuzz {

class GuardedArray {
 public:
  // `doubles` of data; the pointer passed is data + base.  `misalign` puts
  // the data 8 bytes off a 16-byte boundary.
  GuardedArray(int64_t doubles, int64_t base, bool misalign);
  ~GuardedArray();
  GuardedArray(const GuardedArray&) = delete;
  GuardedArray& operator=(const GuardedArray&) = delete;

  double* data() { return data_; }
  const double* data() const { return data_; }
  double* pointer() { return data_ + base_; }
  int64_t size() const { return size_; }
  int64_t base() const { return base_; }
  // Empty when both guard zones hold their pattern.
  std::string guard_damage() const;
  void poison();
  void unpoison();

 private:
  static constexpr int64_t kGuard = 8;  // doubles on each side
  std::unique_ptr<double[]> block_;
  double* data_;
  int64_t size_, base_;
};

}  // namespace zeb_fuzz

#endif
