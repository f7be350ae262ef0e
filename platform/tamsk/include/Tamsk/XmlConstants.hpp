#pragma once
// Constant names of the XML vocabulary. A constant array, so that it is usable during static
// initialisation of other libraries and converts to std::u16string, std::u16string_view or any
// string type built from UTF-16 characters.
namespace Tamsk {

struct XmlConstants {
    // The empty namespace.
    static constexpr char16_t NULL_NS_URI[1] = u"";
    static constexpr char16_t XSI_NS_URI[] = u"http://www.w3.org/2001/XMLSchema-instance";
    static constexpr char16_t XML_NS_URI[] = u"http://www.w3.org/XML/1998/namespace";
};

} // namespace Tamsk
