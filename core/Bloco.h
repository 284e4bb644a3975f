// One block of bytes read from a file, owned by whoever holds it.
#pragma once

#include <cstddef>
#include <memory>

namespace dravo {

struct Bloco {
  std::unique_ptr<char[]> dados;  // null for an empty file
  std::size_t tamanho = 0;
};

}  // namespace dravo
