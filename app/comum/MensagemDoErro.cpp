/*
 * Rethrows the error being handled and sorts it by type; outside a catch block the bare rethrow
 * calls std::terminate.
 */
#include "MensagemDoErro.h"

#include <exception>
#include <new>

#include "Excecoes.h"

namespace dravo {

std::string MensagemDoErroAtual() {
  try {
    throw;
  } catch (const Exception& erro) {
    return std::string(erro.Message());
  } catch (const std::bad_alloc&) {
    return std::string(EOutOfMemory().Message());
  } catch (const std::exception& erro) {
    return erro.what();
  } catch (...) {
    return {};
  }
}

}  // namespace dravo
