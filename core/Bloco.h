// One block of bytes read from a file, owned by whoever holds it.
#pragma once

#include <cstddef>
#include <memory>

namespace dravo {

// Blocks come from operator new (with the alignment of large pages when big), so a replaced
// operator new sees them too.
struct LiberarBloco {
  std::size_t alinhamento = 0;  // 0: plain operator new
  void operator()(char* p) const noexcept;
};

struct Bloco {
  std::unique_ptr<char[], LiberarBloco> dados;  // null for an empty block
  std::size_t tamanho = 0;
};

// A block of `tamanho` bytes, not initialised. Big blocks ask the system for large pages, which
// makes filling them several times cheaper. Raises std::bad_alloc.
Bloco NovoBloco(std::size_t tamanho);

}  // namespace dravo
