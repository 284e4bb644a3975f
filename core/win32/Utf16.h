// Paths and system texts cross the seam as UTF-8 above it and UTF-16 below it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dravo {

// The UTF-16 form of `utf8`, or nothing when it is not UTF-8. Surrogates written as three bytes
// each are taken as they stand, so a name NTFS holds with an unpaired one comes back whole.
std::optional<std::wstring> ParaUtf16(std::string_view utf8);

// The UTF-8 form of `utf16`; an unpaired surrogate becomes its own three bytes (see ParaUtf16).
std::string ParaUtf8(std::wstring_view utf16);

}  // namespace dravo
