// Win32 calls that fail on demand: counts every call by name and makes a chosen one fail with a
// chosen error code (left for GetLastError), leaving all others to the real system.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "win32/ChamadasWin32.h"
#include "win32/Utf16.h"

namespace dravo::teste {

class ChamadasWin32ComFalha : public ChamadasWin32 {
 public:
  // The `vez`-th call named `nome` (1 = the first) fails with `erro`.
  void FalharEm(const std::string& nome, DWORD erro, int vez = 1) { falhas_[nome] = {vez, erro}; }
  // The `vez`-th call of any name (1 = the first) fails with `erro`.
  void FalharNaChamada(int vez, DWORD erro) {
    vezGlobal_ = vez;
    erroGlobal_ = erro;
  }
  // Each read and each write moves at most `bytes` bytes (0: no limit), as the system may.
  void LimitarTransferencia(DWORD bytes) { limite_ = bytes; }
  void Limpar() {
    falhas_.clear();
    vezGlobal_ = 0;
    limite_ = 0;
    registro.clear();
    caminhos.clear();
    contagem_.clear();
  }
  // Names of the calls made, in order, and beside each the path it was given in UTF-8 ("" for none).
  std::vector<std::string> registro;
  std::vector<std::string> caminhos;

  HANDLE CreateFileW(LPCWSTR c, DWORD a, DWORD p, LPSECURITY_ATTRIBUTES s, DWORD d, DWORD t, HANDLE m) override {
    if (Falha("CreateFileW", c)) return INVALID_HANDLE_VALUE;
    return ChamadasWin32::CreateFileW(c, a, p, s, d, t, m);
  }
  DWORD GetFileType(HANDLE h) override { return Falha("GetFileType") ? FILE_TYPE_UNKNOWN : ChamadasWin32::GetFileType(h); }
  BOOL GetFileSizeEx(HANDLE h, PLARGE_INTEGER t) override {
    return Falha("GetFileSizeEx") ? FALSE : ChamadasWin32::GetFileSizeEx(h, t);
  }
  BOOL GetFileInformationByHandle(HANDLE h, LPBY_HANDLE_FILE_INFORMATION i) override {
    return Falha("GetFileInformationByHandle") ? FALSE : ChamadasWin32::GetFileInformationByHandle(h, i);
  }
  DWORD GetFinalPathNameByHandleW(HANDLE h, LPWSTR c, DWORD t, DWORD f) override {
    return Falha("GetFinalPathNameByHandleW") ? 0 : ChamadasWin32::GetFinalPathNameByHandleW(h, c, t, f);
  }
  DWORD GetFileAttributesW(LPCWSTR c) override {
    return Falha("GetFileAttributesW", c) ? INVALID_FILE_ATTRIBUTES : ChamadasWin32::GetFileAttributesW(c);
  }
  BOOL SetFileAttributesW(LPCWSTR c, DWORD a) override {
    return Falha("SetFileAttributesW", c) ? FALSE : ChamadasWin32::SetFileAttributesW(c, a);
  }
  BOOL ReadFile(HANDLE h, LPVOID b, DWORD n, LPDWORD lidos, LPOVERLAPPED o) override {
    if (Falha("ReadFile")) return FALSE;
    return ChamadasWin32::ReadFile(h, b, limite_ != 0 && n > limite_ ? limite_ : n, lidos, o);
  }
  BOOL WriteFile(HANDLE h, LPCVOID b, DWORD n, LPDWORD escritos, LPOVERLAPPED o) override {
    if (Falha("WriteFile")) return FALSE;
    return ChamadasWin32::WriteFile(h, b, limite_ != 0 && n > limite_ ? limite_ : n, escritos, o);
  }
  BOOL FlushFileBuffers(HANDLE h) override {
    return Falha("FlushFileBuffers") ? FALSE : ChamadasWin32::FlushFileBuffers(h);
  }
  BOOL CloseHandle(HANDLE h) override {
    // A failed close still releases the handle, as the system does.
    const bool falha = Falha("CloseHandle");
    const BOOL r = ChamadasWin32::CloseHandle(h);
    if (falha) {
      ::SetLastError(ultimo_);
      return FALSE;
    }
    return r;
  }
  BOOL ReplaceFileW(LPCWSTR a, LPCWSTR b, LPCWSTR c, DWORD f, LPVOID e, LPVOID r) override {
    return Falha("ReplaceFileW", a) ? FALSE : ChamadasWin32::ReplaceFileW(a, b, c, f, e, r);
  }
  BOOL MoveFileExW(LPCWSTR de, LPCWSTR para, DWORD f) override {
    return Falha("MoveFileExW", para) ? FALSE : ChamadasWin32::MoveFileExW(de, para, f);
  }
  BOOL DeleteFileW(LPCWSTR c) override { return Falha("DeleteFileW", c) ? FALSE : ChamadasWin32::DeleteFileW(c); }
  DWORD GetFullPathNameW(LPCWSTR c, DWORD t, LPWSTR b, LPWSTR* p) override {
    return Falha("GetFullPathNameW", c) ? 0 : ChamadasWin32::GetFullPathNameW(c, t, b, p);
  }
  DWORD FormatMessageW(DWORD f, LPCVOID o, DWORD c, DWORD i, LPWSTR b, DWORD t, va_list* a) override {
    return Falha("FormatMessageW") ? 0 : ChamadasWin32::FormatMessageW(f, o, c, i, b, t, a);
  }

 private:
  struct Falhar {
    int vez;
    DWORD erro;
  };

  bool Falha(const char* nome, LPCWSTR caminho = nullptr) {
    registro.emplace_back(nome);
    caminhos.push_back(caminho != nullptr ? ParaUtf8(caminho) : std::string());
    const int n = ++contagem_[nome];
    DWORD erro = 0;
    if (vezGlobal_ != 0 && static_cast<int>(registro.size()) == vezGlobal_) erro = erroGlobal_;
    auto f = falhas_.find(nome);
    if (f != falhas_.end() && f->second.vez == n) erro = f->second.erro;
    if (erro == 0) return false;
    ultimo_ = erro;
    ::SetLastError(erro);
    return true;
  }

  std::map<std::string, Falhar> falhas_;
  std::map<std::string, int> contagem_;
  int vezGlobal_ = 0;
  DWORD erroGlobal_ = 0;
  DWORD ultimo_ = 0;
  DWORD limite_ = 0;
};

}  // namespace dravo::teste
