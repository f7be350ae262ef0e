#pragma once
// A view of a UTF-8 name or text inside the XML reader's buffers. It stays valid until the next
// call to XmlReader::next() (hasNext() never invalidates it); copy it with toString()/toUString()
// to keep it longer.
#include <cstddef>
#include <string>
#include <string_view>

namespace Tamsk {

class XmlStringRef {
public:
    constexpr XmlStringRef() = default;
    constexpr XmlStringRef(const char* data, std::size_t size) : fData(data), fSize(size) {}
    constexpr XmlStringRef(std::string_view text) : fData(text.data()), fSize(text.size()) {}

    constexpr const char* data() const { return fData; }
    constexpr std::size_t size() const { return fSize; }
    constexpr bool empty() const { return fSize == 0; }
    constexpr std::string_view view() const { return std::string_view(fData, fSize); }
    constexpr operator std::string_view() const { return view(); }

    // UTF-8 copy.
    std::string toString() const { return std::string(fData, fSize); }
    // UTF-16 copy.
    std::u16string toUString() const;
    // Appends the UTF-16 form to `out` without a temporary.
    void appendUString(std::u16string& out) const;

    friend bool operator==(XmlStringRef a, std::string_view b) { return a.view() == b; }
    friend bool operator==(std::string_view a, XmlStringRef b) { return a == b.view(); }
    friend bool operator==(XmlStringRef a, XmlStringRef b) { return a.view() == b.view(); }
    friend bool operator!=(XmlStringRef a, std::string_view b) { return a.view() != b; }
    friend bool operator!=(std::string_view a, XmlStringRef b) { return a != b.view(); }
    friend bool operator!=(XmlStringRef a, XmlStringRef b) { return a.view() != b.view(); }

private:
    const char* fData = "";
    std::size_t fSize = 0;
};

} // namespace Tamsk
