// What the Win32 tests do to files beside the seam under test: everything in UTF-8 paths of any
// length, and a second process that holds a file open.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstring>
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

// Under wine: the host's path of a file.
inline bool SobWine() { return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }
inline std::string CaminhoDoHospedeiro(const std::string& caminho) {
  using Converter = char* (*)(LPCWSTR);
  const FARPROC endereco = ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  if (endereco == nullptr) return {};
  Converter converter;
  static_assert(sizeof converter == sizeof endereco);
  std::memcpy(&converter, &endereco, sizeof converter);
  char* unix = converter(Longo(caminho).c_str());
  if (unix == nullptr) return {};
  std::string s = unix;
  ::HeapFree(::GetProcessHeap(), 0, unix);
  return s;
}
// Starts a host program; wine gives no handle to wait on, so the caller watches for its effect.
inline bool IniciarNoHospedeiro(const std::string& programa, const std::string& argumentos) {
  std::wstring linha = *ParaUtf16(programa + " " + argumentos);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW((L"Z:" + *ParaUtf16(programa)).c_str(), linha.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi)) {
    return false;
  }
  if (pi.hProcess != nullptr) ::CloseHandle(pi.hProcess);
  if (pi.hThread != nullptr) ::CloseHandle(pi.hThread);
  return true;
}

// Whether `caminho` is a symbolic link: a reparse point, or a name whose file the system knows
// under another name (how wine shows a link of the host).
inline bool ELink(const std::string& caminho) {
  const DWORD a = Atributos(caminho);
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  if ((a & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return true;
  const HANDLE h = ::CreateFileW(Longo(caminho).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::vector<wchar_t> buf(32768);
  const DWORD n = ::GetFinalPathNameByHandleW(h, buf.data(), 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  ::CloseHandle(h);
  return n != 0 && ::CompareStringOrdinal(buf.data(), static_cast<int>(n), Longo(caminho).c_str(), -1, TRUE) != CSTR_EQUAL;
}

// Makes `elo` a symbolic link to the file `alvo` (relative to the link's folder, '\\' between
// names). Wine 8 says it made one and did not, so there the host's own link is made, which wine
// follows as Windows follows its links. False where no link can be made (no privilege, no
// developer mode).
inline bool CriarLink(const std::string& elo, const std::string& alvo) {
  if (::CreateSymbolicLinkW(Longo(elo).c_str(), ParaUtf16(alvo)->c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
      ELink(elo)) {
    return true;
  }
  if (!SobWine()) return false;
  ::RemoveDirectoryW(Longo(elo).c_str());
  ::DeleteFileW(Longo(elo).c_str());
  std::string destino = alvo;
  std::replace(destino.begin(), destino.end(), '\\', '/');
  if (!IniciarNoHospedeiro("/bin/ln", "-s \"" + destino + "\" \"" + CaminhoDoHospedeiro(elo) + "\"")) return false;
  for (int i = 0; i < 500 && Atributos(elo) == INVALID_FILE_ATTRIBUTES; ++i) ::Sleep(10);
  return ELink(elo);
}

// Whether the folder holds an entry of that name, whatever it leads to.
inline bool Existe(const std::string& caminho) {
  WIN32_FIND_DATAW d;
  const HANDLE h = ::FindFirstFileW(Longo(caminho).c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::FindClose(h);
  return true;
}

// Removes a link on every way out of a test. Under wine a host link is removed by the host: wine
// removes the file it leads to instead, and the standard library's removal of a folder does not
// end while a link in it leads nowhere.
struct ApagarAoSair {
  std::string caminho;
  ~ApagarAoSair() {
    if (!SobWine()) {
      ::DeleteFileW(Longo(caminho).c_str());
      return;
    }
    if (!Existe(caminho) || !IniciarNoHospedeiro("/bin/rm", "-f \"" + CaminhoDoHospedeiro(caminho) + "\"")) return;
    for (int i = 0; i < 500 && Existe(caminho); ++i) ::Sleep(10);
  }
};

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
