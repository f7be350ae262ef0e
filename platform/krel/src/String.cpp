#include "Krel/String.hpp"

#include "bx/i18n.hpp"

namespace Krel {

namespace {
const std::u16string kEmpty;

internal::StringRep* newRep(std::u16string&& text) {
    if (text.empty())
        return nullptr;
    auto* rep = new internal::StringRep;
    rep->text = std::move(text);
    return rep;
}
} // namespace

namespace internal {
void destroyStringRep(StringRep* rep) noexcept {
    delete rep->utf8;
    delete rep;
}
} // namespace internal

String::String(const std::u16string& text) : fRep(newRep(std::u16string(text))) {}
String::String(std::u16string&& text) : fRep(newRep(std::move(text))) {}
String::String(const char16_t* text) : fRep(text ? newRep(std::u16string(text)) : nullptr) {}
String::String(const char16_t* text, size_type length) : fRep(newRep(std::u16string(text, length))) {}
String::String(std::u16string_view text) : fRep(newRep(std::u16string(text))) {}
String::String(const std::string& utf8) : fRep(newRep(bx::i18n::to_ustring(utf8))) {}
String::String(const char* utf8) : fRep(utf8 ? newRep(bx::i18n::to_ustring(utf8)) : nullptr) {}

String String::fromUtf8(std::string_view utf8) {
    String s;
    s.fRep = newRep(bx::i18n::to_ustring(utf8));
    return s;
}

const std::u16string& String::str() const noexcept { return fRep ? fRep->text : kEmpty; }

String String::substr(size_type pos, size_type n) const {
    return String(std::u16string(view().substr(pos, n)));
}

void String::makeUnique() {
    if (!fRep) {
        fRep = new internal::StringRep;
        return;
    }
    if (fRep->refs.load(std::memory_order_acquire) != 1) {
        auto* copy = new internal::StringRep;
        copy->text = fRep->text;
        internal::releaseString(fRep);
        fRep = copy;
    } else if (fRep->utf8) {
        delete fRep->utf8;
        fRep->utf8 = nullptr;
    }
}

String& String::operator+=(const String& s) {
    if (s.empty())
        return *this;
    if (empty())
        return *this = s;
    makeUnique();
    fRep->text.append(s.view());
    return *this;
}

String& String::operator+=(char16_t c) {
    makeUnique();
    fRep->text.push_back(c);
    return *this;
}

String& String::operator+=(const char16_t* s) {
    if (!s || !*s)
        return *this;
    makeUnique();
    fRep->text.append(s);
    return *this;
}

String& String::operator+=(const char* utf8) {
    if (!utf8 || !*utf8)
        return *this;
    makeUnique();
    bx::i18n::append_utf16(fRep->text, utf8);
    return *this;
}

bool String::equalsUtf8(std::string_view utf8) const noexcept {
    const std::u16string_view mine = view();
    // ASCII literals, by far the common case, compare without converting.
    bool ascii = true;
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        if (mine.size() != utf8.size())
            return false;
        for (std::size_t i = 0; i < utf8.size(); ++i)
            if (mine[i] != static_cast<char16_t>(static_cast<unsigned char>(utf8[i])))
                return false;
        return true;
    }
    return mine == std::u16string_view(bx::i18n::to_ustring(utf8));
}

std::string String::to_string() const { return bx::i18n::to_string(view()); }

const char* String::c_str() const {
    if (!fRep)
        return "";
    if (!fRep->utf8)
        fRep->utf8 = new std::string(bx::i18n::to_string(fRep->text));
    return fRep->utf8->c_str();
}

namespace {
template <class A, class B>
String concat(const A& a, const B& b) {
    String r(a);
    r += b;
    return r;
}
} // namespace

String operator+(const String& a, const String& b) { return concat(a, b); }
String operator+(const String& a, const char* b) { return concat(a, b); }
String operator+(const char* a, const String& b) { return concat(a, b); }
String operator+(const String& a, const char16_t* b) { return concat(a, b); }
String operator+(const char16_t* a, const String& b) { return concat(a, b); }
String operator+(const String& a, char16_t b) { return concat(a, b); }

} // namespace Krel
