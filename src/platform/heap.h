#pragma once
// DOS measured free heap; here an honest budget stands in. Everything the programs count
// (line blocks, saved screen regions, dialog buffers, formatting buffers, the page cache)
// is charged against it. TAVRIN_HEAP (bytes) sets the budget, so that the memory
// messages can be reached.

#include <cstddef>
#include <cstdint>

namespace platform {

class HeapBudget {
 public:
  static constexpr std::int64_t DefaultBudget = 2 * 1024 * 1024;

  explicit HeapBudget(std::int64_t budget = DefaultBudget) : budget_(budget) {}
  // Charges n bytes; false (and nothing charged) when they do not fit.
  bool take(std::int64_t bytes);
  void give(std::int64_t bytes);
  std::int64_t totalFree() const { return budget_ - used_; }
  std::int64_t largestFreeBlock() const { return budget_ - used_; }
  std::int64_t budget() const { return budget_; }
  void setBudget(std::int64_t budget) { budget_ = budget; }
  std::int64_t used() const { return used_; }

 private:
  std::int64_t budget_;
  std::int64_t used_ = 0;
};

// The program's heap; its budget comes from TAVRIN_HEAP when set.
HeapBudget& Heap();

}  // namespace platform
