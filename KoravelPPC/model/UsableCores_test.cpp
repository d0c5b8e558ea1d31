/*
 * Checks UsableCores against the thread's own affinity mask, first as found, then narrowed to one
 * and two cores, and again after it is restored.
 */
#include "UsableCores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <vector>

namespace {

// Restricts the calling thread to `cores` of its allowed cores; the mask
// it had comes back at the end of the scope.
class RestrictedAffinity {
 public:
  explicit RestrictedAffinity(std::size_t cores) {
    CPU_ZERO(&m_before);
    m_ok = sched_getaffinity(0, sizeof m_before, &m_before) == 0;
    if (!m_ok) return;
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    std::size_t taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
      if (CPU_ISSET(cpu, &m_before)) {
        CPU_SET(cpu, &narrowed);
        ++taken;
      }
    // Fewer allowed cores than asked for counts as a failure, and the mask is then left as it was.
    m_ok = taken == cores && sched_setaffinity(0, sizeof narrowed, &narrowed) == 0;
  }
  ~RestrictedAffinity() { sched_setaffinity(0, sizeof m_before, &m_before); }
  bool Ok() const { return m_ok; }

 private:
  cpu_set_t m_before;
  bool m_ok = false;
};

TEST(UsableCores, CountsTheCoresTheAffinityAllows) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  const auto available = static_cast<std::size_t>(CPU_COUNT(&allowed));
  EXPECT_EQ(UsableCores(), available);
  for (std::size_t cores : {std::size_t{1}, std::size_t{2}}) {
    // A machine that allows one core skips the case of two.
    if (cores > available) continue;
    SCOPED_TRACE(cores);
    // Destroyed at the end of each pass, so the next one narrows the full mask again.
    RestrictedAffinity restricted(cores);
    ASSERT_TRUE(restricted.Ok());
    EXPECT_EQ(UsableCores(), cores);
  }
  EXPECT_EQ(UsableCores(), available);
}

}  // namespace
