// When the message pump handles messages. The correction run calls the pump after every rewritten
// line, hundreds of thousands of times a second, and one pass over the window system's queue costs
// microseconds (a system call at least): far more than the rewrite of the line. So the pump does
// its pass only when kIntervaloNs has passed since its last one and otherwise returns at once; a
// click, a key, a menu command or a repaint then waits at most that long during a run.
//
// 10 ms: less than one frame of a 60 Hz screen (16.7 ms), so no one sees the window lag, and long
// enough that the passes cost well under a thousandth of the run. The clock is read on every call,
// so it must cost nanoseconds: see RelogioMonotonicoNs.
#pragma once

#include <cstdint>

namespace dravo {

// A monotonic clock in nanoseconds that needs no system call: the kernel's coarse monotonic clock
// on Linux (read in user space, ticking every 1 to 4 ms), the performance counter on Windows.
std::uint64_t RelogioMonotonicoNs() noexcept;

class RitmoDaBomba {
 public:
  using Relogio = std::uint64_t (*)() noexcept;
  static constexpr std::uint64_t kIntervaloNs = 10'000'000;

  explicit RitmoDaBomba(Relogio relogio = &RelogioMonotonicoNs, std::uint64_t intervaloNs = kIntervaloNs)
      : relogio_(relogio), intervalo_(intervaloNs) {}

  // True when the pump is to handle every pending message now: on the first call, and then once at
  // least the interval has passed since the last call that answered true. Passes nested inside a
  // pass (a command run from the pump) count from the outer pass's start.
  bool HoraDeProcessar() noexcept {
    const std::uint64_t agora = relogio_();
    if (!jaProcessou_ || agora - ultimaPassagem_ >= intervalo_) {
      jaProcessou_ = true;
      ultimaPassagem_ = agora;
      return true;
    }
    return false;
  }

 private:
  Relogio relogio_;
  std::uint64_t intervalo_;
  std::uint64_t ultimaPassagem_ = 0;
  bool jaProcessou_ = false;
};

}  // namespace dravo
