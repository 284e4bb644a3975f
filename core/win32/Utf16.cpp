/*
 * Converts between UTF-8 and UTF-16 by hand, one code point at a time. ParaUtf16 checks the lead
 * byte's range, each continuation byte and the value's limits, and gives nothing at the first bad
 * sequence. ParaUtf8 writes any 16-bit unit that is not part of a valid pair as a value of its
 * own.
 */
#include "win32/Utf16.h"

#include <cstdint>

namespace dravo {

std::optional<std::wstring> ParaUtf16(std::string_view utf8) {
  std::wstring w;
  w.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    std::uint32_t ponto = 0;
    std::size_t seguintes = 0;
    std::uint32_t minimo = 0;
    if (b < 0x80) {
      ponto = b;
    } else if (b >= 0xC2 && b < 0xE0) {
      ponto = b & 0x1Fu;
      seguintes = 1;
      minimo = 0x80;
    } else if (b >= 0xE0 && b < 0xF0) {
      ponto = b & 0x0Fu;
      seguintes = 2;
      minimo = 0x800;
    } else if (b >= 0xF0 && b < 0xF5) {
      ponto = b & 0x07u;
      seguintes = 3;
      minimo = 0x10000;
    } else {
      return std::nullopt;
    }
    // Counts the lead too, so it needs size - i > seguintes; for example, "E2 82" at the end gives
    // 2 >= 2 and fails.
    if (seguintes >= utf8.size() - i) return std::nullopt;
    for (std::size_t k = 1; k <= seguintes; ++k) {
      const auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0u) != 0x80u) return std::nullopt;
      ponto = (ponto << 6) | (c & 0x3Fu);
    }
    // Rejects longer-than-needed forms and values past the top, e.g. E0 80 80 decodes to 0, which
    // is below 0x800.
    if (ponto < minimo || ponto > 0x10FFFF) return std::nullopt;
    i += seguintes + 1;
    if (ponto >= 0x10000) {
      // Example: U+1F600 becomes 0xF600, giving the high unit 0xD800 + 0x3D = 0xD83D and the low
      // unit 0xDC00 + 0x200 = 0xDE00.
      ponto -= 0x10000;
      w.push_back(static_cast<wchar_t>(0xD800 + (ponto >> 10)));
      w.push_back(static_cast<wchar_t>(0xDC00 + (ponto & 0x3FFu)));
    } else {
      w.push_back(static_cast<wchar_t>(ponto));
    }
  }
  return w;
}

std::string ParaUtf8(std::wstring_view utf16) {
  std::string s;
  s.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    std::uint32_t ponto = static_cast<std::uint16_t>(utf16[i]);
    // A high surrogate joins only an immediately following low one; otherwise it goes on alone and
    // becomes three bytes.
    if (ponto >= 0xD800 && ponto < 0xDC00 && i + 1 < utf16.size()) {
      const std::uint32_t baixo = static_cast<std::uint16_t>(utf16[i + 1]);
      if (baixo >= 0xDC00 && baixo < 0xE000) {
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the pair's second
        // unit is skipped.
        ponto = 0x10000 + ((ponto - 0xD800) << 10) + (baixo - 0xDC00);
        ++i;
      }
    }
    if (ponto < 0x80) {
      s.push_back(static_cast<char>(ponto));
    } else if (ponto < 0x800) {
      s.push_back(static_cast<char>(0xC0 | (ponto >> 6)));
      s.push_back(static_cast<char>(0x80 | (ponto & 0x3F)));
    } else if (ponto < 0x10000) {
      s.push_back(static_cast<char>(0xE0 | (ponto >> 12)));
      s.push_back(static_cast<char>(0x80 | ((ponto >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (ponto & 0x3F)));
    } else {
      s.push_back(static_cast<char>(0xF0 | (ponto >> 18)));
      s.push_back(static_cast<char>(0x80 | ((ponto >> 12) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | ((ponto >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (ponto & 0x3F)));
    }
  }
  return s;
}

}  // namespace dravo
