/*
 * Keeps a running count of charged bytes against a budget and offers one shared instance, whose
 * budget is read from the environment on first use.
 */
#include "platform/heap.h"

#include <cerrno>
#include <cstdlib>

namespace platform {

bool HeapBudget::take(std::int64_t bytes) {
  if (bytes < 0) return false;
  // Comparing with the room left, not with used_ + bytes, keeps a huge request from overflowing
  // the sum.
  if (bytes > budget_ - used_) return false;
  used_ += bytes;
  return true;
}

void HeapBudget::give(std::int64_t bytes) {
  if (bytes <= 0) return;
  used_ = bytes > used_ ? 0 : used_ - bytes;
}

namespace {
std::int64_t BudgetFromEnvironment() {
  const char* text = std::getenv("TAVRIN_HEAP");
  if (text == nullptr || *text == '\0') return HeapBudget::DefaultBudget;
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 0) return HeapBudget::DefaultBudget;
  return value;
}
}  // namespace

HeapBudget& Heap() {
  static HeapBudget heap(BudgetFromEnvironment());
  return heap;
}

}  // namespace platform
