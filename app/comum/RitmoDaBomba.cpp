#include "RitmoDaBomba.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <time.h>
#endif

namespace dravo {

#if defined(_WIN32)

// The tick count is read from memory the system keeps up to date, with no call into the kernel;
// the performance counter can need one (it does under wine, at over 100 ns a reading).
std::uint64_t RelogioMonotonicoNs() noexcept { return GetTickCount64() * 1'000'000u; }

#else

std::uint64_t RelogioMonotonicoNs() noexcept {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(t.tv_nsec);
}

#endif

}  // namespace dravo
