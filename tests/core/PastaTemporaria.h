// A fresh folder for one test, removed with everything in it afterwards, and small file helpers.
// Paths are UTF-8 on every system, as the core takes them.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace dravo::teste {

#ifdef _WIN32
inline constexpr char kSeparador = '\\';
#else
inline constexpr char kSeparador = '/';
#endif

// A path of the standard library as the bytes the core takes (UTF-8 on Windows), and back.
inline std::string Utf8(const std::filesystem::path& p) {
#ifdef _WIN32
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
#else
  return p.string();
#endif
}
inline std::filesystem::path Caminho(std::string_view bytes) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
#else
  return std::filesystem::path(std::string(bytes));
#endif
}

class PastaTemporaria {
 public:
  PastaTemporaria() {
    std::random_device aleatorio;
    std::error_code e;
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
      const std::filesystem::path p =
          std::filesystem::temp_directory_path() / ("dravo-teste-" + std::to_string(aleatorio()));
      if (std::filesystem::create_directory(p, e)) {
        caminho_ = Utf8(p);
        break;
      }
    }
  }
  ~PastaTemporaria() {
    std::error_code e;
    // Give back write access first, so read-only entries do not stop the clean-up.
    const auto todos = std::filesystem::perms::owner_all;
    for (auto it = std::filesystem::recursive_directory_iterator(teste::Caminho(caminho_), e);
         it != std::filesystem::recursive_directory_iterator(); it.increment(e)) {
      if (!it->is_symlink(e)) std::filesystem::permissions(it->path(), todos, std::filesystem::perm_options::add, e);
    }
    std::filesystem::permissions(teste::Caminho(caminho_), todos, std::filesystem::perm_options::add, e);
    std::filesystem::remove_all(teste::Caminho(caminho_), e);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  const std::string& Caminho() const { return caminho_; }
  // `nome` below the folder; its '/' become the system's separator.
  std::string operator/(std::string_view nome) const {
    std::string c = caminho_ + kSeparador + std::string(nome);
    std::replace(c.begin() + static_cast<std::ptrdiff_t>(caminho_.size()), c.end(), '/', kSeparador);
    return c;
  }

  // Names of everything in the folder (or in its subfolder `sub`), sorted, hidden ones included, for
  // checking that nothing was left behind.
  std::string Conteudo(std::string_view sub = {}) const {
    std::string nomes;
    std::vector<std::string> v;
    const std::string onde = sub.empty() ? caminho_ : *this / sub;
    for (const auto& e : std::filesystem::directory_iterator(teste::Caminho(onde))) v.push_back(Utf8(e.path().filename()));
    std::sort(v.begin(), v.end());
    for (const auto& n : v) nomes += n + " ";
    return nomes;
  }

 private:
  std::string caminho_;
};

inline void Escrever(const std::string& caminho, std::string_view bytes) {
  std::ofstream f(Caminho(caminho), std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Ler(const std::string& caminho) {
  std::ifstream f(Caminho(caminho), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace dravo::teste
