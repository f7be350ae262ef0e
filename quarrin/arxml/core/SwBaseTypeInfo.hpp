#pragma once
// The attributes of a SW-BASE-TYPE that import keeps as the base type's external tool information of
// kind "SwBaseTypeInfo" (the model holds only its name), with the key each is stored under, in the
// order the schema gives the elements. The reader stores what a file held under these keys; the
// writer writes a model base type back from them.
#include "arxml/core/ArxmlTags.hpp"

namespace mmArplatform {

struct SwBaseTypeAttribute {
    const Krel::String& tag;
    const char16_t* key;
};

inline const Krel::String kSwBaseTypeInfoKind = Krel::internal::constantText(u"SwBaseTypeInfo");

inline const SwBaseTypeAttribute kSwBaseTypeAttributes[] = {
    {tags::kCategory, u"Category"},
    {tags::kBaseTypeSize, u"Size"},
    {tags::kBaseTypeEncoding, u"Encoding"},
    {tags::kMemAlignment, u"MemAlignment"},
    {tags::kByteOrder, u"ByteOrder"},
    {tags::kNativeDeclaration, u"NativeDeclaration"},
};

// The key a tag of the table is stored under; null for another tag.
inline const char16_t* swBaseTypeInfoKey(const Krel::String& tag) {
    for (const SwBaseTypeAttribute& attribute : kSwBaseTypeAttributes)
        if (attribute.tag == tag) return attribute.key;
    return nullptr;
}

} // namespace mmArplatform
