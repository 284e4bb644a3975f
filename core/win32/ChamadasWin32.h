// The Win32 calls that SistemaWin32 makes, one virtual function each with the Win32 meaning (the
// failure value, and the cause left for GetLastError). The real ones by default; a test replaces
// single calls to make them fail on demand.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace dravo {

class ChamadasWin32 {
 public:
  virtual ~ChamadasWin32() = default;

  virtual HANDLE CreateFileW(LPCWSTR caminho, DWORD acesso, DWORD partilha, LPSECURITY_ATTRIBUTES seguranca,
                             DWORD disposicao, DWORD atributos, HANDLE modelo);
  virtual DWORD GetFileType(HANDLE arquivo);
  virtual BOOL GetFileSizeEx(HANDLE arquivo, PLARGE_INTEGER tamanho);
  virtual BOOL GetFileInformationByHandle(HANDLE arquivo, LPBY_HANDLE_FILE_INFORMATION informacao);
  virtual DWORD GetFinalPathNameByHandleW(HANDLE arquivo, LPWSTR caminho, DWORD tamanho, DWORD flags);
  virtual DWORD GetFileAttributesW(LPCWSTR caminho);
  virtual BOOL SetFileAttributesW(LPCWSTR caminho, DWORD atributos);
  virtual BOOL ReadFile(HANDLE arquivo, LPVOID buffer, DWORD pedido, LPDWORD lidos, LPOVERLAPPED sobreposto);
  virtual BOOL WriteFile(HANDLE arquivo, LPCVOID buffer, DWORD pedido, LPDWORD escritos, LPOVERLAPPED sobreposto);
  virtual BOOL FlushFileBuffers(HANDLE arquivo);
  virtual BOOL CloseHandle(HANDLE arquivo);
  virtual BOOL ReplaceFileW(LPCWSTR substituido, LPCWSTR substituto, LPCWSTR copia, DWORD flags, LPVOID excluir,
                            LPVOID reservado);
  virtual BOOL MoveFileExW(LPCWSTR de, LPCWSTR para, DWORD flags);
  virtual BOOL DeleteFileW(LPCWSTR caminho);
  virtual DWORD GetFullPathNameW(LPCWSTR caminho, DWORD tamanho, LPWSTR buffer, LPWSTR* parteDoNome);
  virtual DWORD FormatMessageW(DWORD flags, LPCVOID origem, DWORD codigo, DWORD idioma, LPWSTR buffer, DWORD tamanho,
                               va_list* argumentos);
};

}  // namespace dravo
