/*
 * Allocates uninitialised byte blocks through operator new: plain for sizes under 4 MiB, aligned
 * to 2 MiB and rounded up for larger ones; the deleter stores that alignment so the matching
 * delete form is used.
 */
#include "Bloco.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace dravo {

namespace {
constexpr std::size_t kPaginaGrande = std::size_t{2} << 20;
}

void LiberarBloco::operator()(char* p) const noexcept {
  if (alinhamento == 0) {
    ::operator delete(p);
  } else {
    ::operator delete(p, std::align_val_t{alinhamento});
  }
}

Bloco NovoBloco(std::size_t tamanho) {
  Bloco b;
  b.tamanho = tamanho;
  if (tamanho == 0) return b;
  if (tamanho < 2 * kPaginaGrande) {
    b.dados = std::unique_ptr<char[], LiberarBloco>(static_cast<char*>(::operator new(tamanho)), LiberarBloco{});
    return b;
  }
  // Rounds up to a whole large page, so 5 MiB becomes 6 MiB; a sum that wraps past the top of
  // size_t gives less than tamanho, which the next line catches.
  const std::size_t arredondado = (tamanho + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande;
  if (arredondado < tamanho) throw std::bad_alloc();
  void* p = ::operator new(arredondado, std::align_val_t{kPaginaGrande});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  ::madvise(p, arredondado, MADV_HUGEPAGE);  // only a hint
#endif
  b.dados = std::unique_ptr<char[], LiberarBloco>(static_cast<char*>(p), LiberarBloco{kPaginaGrande});
  return b;
}

}  // namespace dravo
