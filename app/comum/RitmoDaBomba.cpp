#include "RitmoDaBomba.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <time.h>
#endif

namespace dravo {

#if defined(_WIN32)

// On current Windows the performance counter is read in user mode (the processor's time-stamp
// counter), in nanoseconds; the tick count would be cheaper still, but it moves in steps of up to
// 16 ms, as long as the whole interval.
std::uint64_t RelogioMonotonicoNs() noexcept {
  static const std::uint64_t frequencia = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<std::uint64_t>(f.QuadPart);
  }();
  LARGE_INTEGER contador;
  QueryPerformanceCounter(&contador);
  const auto c = static_cast<std::uint64_t>(contador.QuadPart);
  // Split so the product cannot overflow for any uptime.
  return c / frequencia * 1'000'000'000u + c % frequencia * 1'000'000'000u / frequencia;
}

#else

std::uint64_t RelogioMonotonicoNs() noexcept {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(t.tv_nsec);
}

#endif

}  // namespace dravo
