/*
 * Hands out the referenced text as UTF-16, either as a new string or appended.
 */
#include "Tamsk/XmlStringRef.hpp"

#include "bx/i18n.hpp"

namespace Tamsk {

std::u16string XmlStringRef::toUString() const { return bx::i18n::to_ustring(view()); }

void XmlStringRef::appendUString(std::u16string& out) const { bx::i18n::append_utf16(out, view()); }

} // namespace Tamsk
