// What the Win32 tests do to files beside the seam under test: everything in UTF-8 paths of any
// length, and a second process that holds a file open.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "win32/Utf16.h"

namespace dravo::teste {

// The \\?\ form of a path, which any length and every name take.
inline std::wstring Longo(const std::string& utf8) {
  const std::wstring w = *ParaUtf16(utf8);
  if (w.rfind(L"\\\\", 0) == 0) return w;
  std::vector<wchar_t> buf(32768);
  const DWORD n = ::GetFullPathNameW(w.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
  return L"\\\\?\\" + std::wstring(buf.data(), n);
}

inline bool CriarPasta(const std::string& caminho) { return ::CreateDirectoryW(Longo(caminho).c_str(), nullptr) != 0; }

inline bool EscreverLongo(const std::string& caminho, std::string_view bytes) {
  const HANDLE h = ::CreateFileW(Longo(caminho).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD n = 0;
  const BOOL ok = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  ::CloseHandle(h);
  return ok && n == bytes.size();
}

// The file's bytes, or "<missing>" when it cannot be read.
inline std::string LerLongo(const std::string& caminho) {
  const HANDLE h = ::CreateFileW(Longo(caminho).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string s;
  char buf[65536];
  DWORD n = 0;
  while (::ReadFile(h, buf, sizeof buf, &n, nullptr) && n != 0) s.append(buf, n);
  ::CloseHandle(h);
  return s;
}

inline DWORD Atributos(const std::string& caminho) { return ::GetFileAttributesW(Longo(caminho).c_str()); }

// Makes `elo` a symbolic link to the file `alvo` (relative to the link's folder). False where the
// system makes none: without the privilege or developer mode, and under wine, which says it made
// one and did not.
inline bool CriarLink(const std::string& elo, const std::string& alvo) {
  return ::CreateSymbolicLinkW(Longo(elo).c_str(), ParaUtf16(alvo)->c_str(),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
         Atributos(elo) != INVALID_FILE_ATTRIBUTES && (Atributos(elo) & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Names in a folder, sorted, hidden ones included.
inline std::string ListarLongo(const std::string& pasta) {
  WIN32_FIND_DATAW d;
  const HANDLE h = ::FindFirstFileW((Longo(pasta) + L"\\*").c_str(), &d);
  std::vector<std::string> nomes;
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring n = d.cFileName;
      if (n != L"." && n != L"..") nomes.push_back(ParaUtf8(n));
    } while (::FindNextFileW(h, &d));
    ::FindClose(h);
  }
  std::sort(nomes.begin(), nomes.end());
  std::string s;
  for (const auto& n : nomes) s += n + " ";
  return s;
}

// Another program holding a file open with the given access and share mode ("0", "r", "w", "rw"),
// for as long as the object lives: the suite's helper program, found beside the test program.
class OutroPrograma {
 public:
  OutroPrograma(const std::string& caminho, const char* acesso, const char* partilha) {
    wchar_t eu[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, eu, MAX_PATH);
    std::wstring programa(eu, n);
    programa = programa.substr(0, programa.find_last_of(L"\\/") + 1) + L"dravo_segurar_arquivo.exe";
    std::wstring linha = L"\"" + programa + L"\" " + *ParaUtf16(acesso) + L" " + *ParaUtf16(partilha) + L" \"" +
                         *ParaUtf16(caminho) + L"\"";
    SECURITY_ATTRIBUTES herdavel{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE entradaDele = nullptr;
    HANDLE saidaDele = nullptr;
    if (!::CreatePipe(&entradaDele, &entrada_, &herdavel, 0) || !::CreatePipe(&saida_, &saidaDele, &herdavel, 0)) return;
    ::SetHandleInformation(entrada_, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(saida_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = entradaDele;
    si.hStdOutput = saidaDele;
    si.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    if (::CreateProcessW(programa.c_str(), linha.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
      processo_ = pi.hProcess;
      ::CloseHandle(pi.hThread);
    }
    ::CloseHandle(entradaDele);
    ::CloseHandle(saidaDele);
    char c = '0';
    DWORD lidos = 0;
    if (processo_ != nullptr && ::ReadFile(saida_, &c, 1, &lidos, nullptr) && lidos == 1) aberto_ = c == '1';
  }
  OutroPrograma(const OutroPrograma&) = delete;
  OutroPrograma& operator=(const OutroPrograma&) = delete;
  ~OutroPrograma() {
    if (entrada_ != nullptr) ::CloseHandle(entrada_);
    if (processo_ != nullptr) {
      ::WaitForSingleObject(processo_, 30000);
      ::CloseHandle(processo_);
    }
    if (saida_ != nullptr) ::CloseHandle(saida_);
  }
  // The other program runs and holds the file.
  bool Aberto() const { return aberto_; }

 private:
  HANDLE entrada_ = nullptr;
  HANDLE saida_ = nullptr;
  HANDLE processo_ = nullptr;
  bool aberto_ = false;
};

}  // namespace dravo::teste
