// A text handed out as one single piece: what a program writes that holds the whole file in one
// block and changes nothing in it.
#pragma once

#include <cstdint>
#include <string_view>

#include "Sistema.h"

namespace dravo::bench {

class UmPedaco final : public Conteudo {
 public:
  explicit UmPedaco(std::string_view texto) : texto_(texto) {}
  std::uint64_t Tamanho() const override { return texto_.size(); }
  void Reiniciar() override { entregue_ = false; }
  std::size_t Proximos(std::string_view* pedacos, std::size_t maximo) override {
    if (entregue_ || maximo == 0 || texto_.empty()) return 0;
    pedacos[0] = texto_;
    entregue_ = true;
    return 1;
  }

 private:
  std::string_view texto_;
  bool entregue_ = false;
};

}  // namespace dravo::bench
