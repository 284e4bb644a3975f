// Win32 calls that fail on demand: counts every call by name and makes a chosen one fail with a
// chosen error code (left for GetLastError), leaving all others to the real system.
#pragma once

#include <string>

#include "FalhasSobEncomenda.h"
#include "win32/ChamadasWin32.h"
#include "win32/Utf16.h"

namespace dravo::teste {

// Paths are noted in UTF-8.
class ChamadasWin32ComFalha : public ChamadasWin32, public FalhasSobEncomenda<DWORD> {
 public:
  // Each read and each write moves at most `bytes` bytes (0: no limit), as the system may.
  void LimitarTransferencia(DWORD bytes) { limite_ = bytes; }
  // Drops all injected failures and the transfer limit, so later calls go straight to the system.
  void Limpar() {
    LimparFalhas();
    limite_ = 0;
  }

  HANDLE CreateFileW(LPCWSTR c, DWORD a, DWORD p, LPSECURITY_ATTRIBUTES s, DWORD d, DWORD t, HANDLE m) override {
    // The path is noted in UTF-8, so a failure can be chosen by path as well as by call name.
    if (Falha("CreateFileW", c)) return INVALID_HANDLE_VALUE;
    return ChamadasWin32::CreateFileW(c, a, p, s, d, t, m);
  }
  // FILE_TYPE_UNKNOWN is also a normal result. The injected code left for GetLastError is what
  // marks this case as a failure.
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
    // Only the requested size is capped. The count actually moved comes back through `lidos`, so
    // callers see a short transfer and must loop.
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
    // The real close always runs, so a failing close still releases the handle and nothing leaks
    // across cases.
    const BOOL r = ChamadasWin32::CloseHandle(h);
    if (falha) {
      ::SetLastError(ultimo_);
      return FALSE;
    }
    return r;
  }
  BOOL ReplaceFileW(LPCWSTR a, LPCWSTR b, LPCWSTR c, DWORD f, LPVOID e, LPVOID r) override {
    // Failures are keyed by the file being replaced, and `MoveFileExW` by its destination. A
    // failure can therefore be aimed at the final step for one path.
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
  bool Falha(const char* nome, LPCWSTR caminho = nullptr) {
    // A call with no path is noted with an empty path. A nonzero code from `Anotar` means this
    // call must fail.
    const DWORD erro = Anotar(nome, caminho != nullptr ? ParaUtf8(caminho) : std::string());
    if (erro == 0) return false;
    ultimo_ = erro;
    ::SetLastError(erro);
    return true;
  }

  // The last injected code, kept so `CloseHandle` can restore it after the real close.
  DWORD ultimo_ = 0;
  // The cap on each read and write in bytes. Zero means no cap.
  DWORD limite_ = 0;
};

}  // namespace dravo::teste
