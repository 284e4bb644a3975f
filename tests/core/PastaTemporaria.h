// A fresh folder for one test, removed with everything in it afterwards, and small file helpers.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace dravo::teste {

class PastaTemporaria {
 public:
  PastaTemporaria() {
    std::string modelo = (std::filesystem::temp_directory_path() / "dravo-teste-XXXXXX").string();
    caminho_ = ::mkdtemp(modelo.data());
  }
  ~PastaTemporaria() {
    std::error_code e;
    // Give back write access first, so read-only subfolders do not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(caminho_, e);
         it != std::filesystem::recursive_directory_iterator(); it.increment(e)) {
      if (it->is_directory(e) && !it->is_symlink(e)) ::chmod(it->path().c_str(), 0700);
    }
    ::chmod(caminho_.c_str(), 0700);
    std::filesystem::remove_all(caminho_, e);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  const std::string& Caminho() const { return caminho_; }
  std::string operator/(std::string_view nome) const { return caminho_ + "/" + std::string(nome); }

  // Names of everything in the folder (or in its subfolder `sub`), sorted, hidden ones included, for
  // checking that nothing was left behind.
  std::string Conteudo(std::string_view sub = {}) const {
    std::string nomes;
    std::vector<std::string> v;
    const std::string onde = sub.empty() ? caminho_ : *this / sub;
    for (const auto& e : std::filesystem::directory_iterator(onde)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    for (const auto& n : v) nomes += n + " ";
    return nomes;
  }

 private:
  std::string caminho_;
};

inline void Escrever(const std::string& caminho, std::string_view bytes) {
  std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Ler(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace dravo::teste
