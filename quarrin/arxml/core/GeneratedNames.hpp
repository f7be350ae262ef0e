#pragma once
// Telling the names the readers generate from the names a file gives. A generated name carries a
// random part, so two imports of one file give the same element two different names: whoever pairs
// elements across models must read such a name as no name at all.
#include <string_view>

namespace mmArplatform {

// Whether the name has the form of Utils::createArIdentifier(base, 32, true), the readers' generated
// names: with a base, at most 32 characters ending in "_" and 16 lowercase hex digits (the checksum
// that shortens base and random part to the limit); without one, 32 characters whose last 31 are
// lowercase hex digits.
bool isGeneratedName(std::u16string_view name);

} // namespace mmArplatform
