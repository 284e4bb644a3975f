/*
 * Checks that MensagemDoErroAtual, called inside a catch block, turns each thrown value into its
 * message: the program's exception, bad_alloc, another std::exception's what(), and an empty text
 * for anything else.
 */
#include "MensagemDoErro.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "Excecoes.h"

namespace dravo {
namespace {

std::string MensagemDe(const std::function<void()>& lancar) {
  try {
    lancar();
  } catch (...) {
    return MensagemDoErroAtual();
  }
  // A marker text when nothing is thrown, so that case fails against its expected message.
  return "(nada lançado)";
}

TEST(MensagemDoErro, CadaTipoDeErro) {
  const struct {
    const char* nome;
    std::function<void()> lancar;
    std::string mensagem;
  } casos[] = {
      {"erro do programa", [] { throw EWriteError(); }, "Stream write error"},
      {"memória esgotada", [] { throw std::bad_alloc(); }, "Out of memory"},
      {"outro erro padrão", [] { throw std::runtime_error("falhou"); }, "falhou"},
      {"qualquer outra coisa", [] { throw 42; }, ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(MensagemDe(caso.lancar), caso.mensagem);
  }
}

}  // namespace
}  // namespace dravo
