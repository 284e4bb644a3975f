#include "RitmoDaBomba.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dravo {
namespace {

std::uint64_t relogioDoTeste = 0;
std::uint64_t LerRelogioDoTeste() noexcept { return relogioDoTeste; }

constexpr std::uint64_t kMs = 1'000'000;

// Each case: the clock's readings, one per pump call, in ms, and the calls that handle messages.
TEST(RitmoDaBomba, ProcessaNoPrimeiroEDepoisACadaIntervalo) {
  const struct {
    const char* nome;
    std::vector<std::uint64_t> leiturasMs;
    std::string processa;  // 'P' handles, '.' returns at once
  } casos[] = {
      {"a primeira chamada processa", {5}, "P"},
      {"antes do intervalo, nada", {0, 1, 9}, "P.."},
      {"no intervalo exato", {0, 10, 19, 20}, "PP.P"},
      {"conta da última passagem, não da última chamada", {0, 9, 10, 11, 19, 20}, "P.P..P"},
      {"uma pausa longa processa uma vez só", {0, 500, 501}, "PP."},
      {"relógio que começa alto", {1'000'000, 1'000'005, 1'000'010}, "P.P"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    RitmoDaBomba ritmo(&LerRelogioDoTeste);
    std::string processa;
    for (const std::uint64_t ms : caso.leiturasMs) {
      relogioDoTeste = ms * kMs;
      processa += ritmo.HoraDeProcessar() ? 'P' : '.';
    }
    EXPECT_EQ(processa, caso.processa);
  }
}

// The real clock never goes back and moves on.
TEST(RitmoDaBomba, RelogioMonotonico) {
  const std::uint64_t inicio = RelogioMonotonicoNs();
  std::uint64_t anterior = inicio, agora = inicio;
  for (long i = 0; i < 100'000'000 && agora - inicio < 50 * kMs; ++i) {
    agora = RelogioMonotonicoNs();
    ASSERT_GE(agora, anterior);
    anterior = agora;
  }
  EXPECT_GE(agora - inicio, 50 * kMs);
}

}  // namespace
}  // namespace dravo
