// AUTOSAR 4.0 SW base types of the model (SW-BASE-TYPE package elements), and the four values that
// a data type gives the SW base type it is stored in, which the synthesized base types of the
// primitive and enumeration writers share.
//
// The model keeps no size, encoding or native declaration on a base type. One that import read is
// written back as the file had it, from what import stored ("SwBaseTypeInfo"): the types built from
// it do not change it. Any other takes them from its widest referring type, else from a void
// pointer that names it. One output path holds at most one SW-BASE-TYPE; a model base type wins its
// path over a synthesized one of the same name.
#include <algorithm>

#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/FloatingPoint.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/SwBaseType.hpp"
#include "Velmora/metamodel/types/VoidPointer.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/ExternalInfo.hpp"
#include "arxml/core/SwBaseTypeInfo.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using Krel::Serializer::Context;

namespace {

const Krel::String kFixedLength = u"FIXED_LENGTH";

Krel::String decimal(std::int64_t value) { return Krel::String(Krel::Integer(value).toString()); }

// The signedness of an integer, fixed-point or enumeration type; false for a type of another kind.
bool signedness(const mm::foundation::Type& type, bool& isSigned) {
    if (const mm::types::Integer integer{type}; integer.isValid()) isSigned = integer.IsSigned();
    else if (const mm::types::FixedPoint fixedPoint{type}; fixedPoint.isValid()) isSigned = fixedPoint.IsSigned();
    else if (const mm::types::Enumeration enumeration{type}; enumeration.isValid()) isSigned = enumeration.IsSigned();
    else return false;
    return true;
}

} // namespace

bool ArxmlWriteTransformer4p0::getSwBaseTypeValues(const mm::foundation::Type& type, SwBaseTypeValues& values) {
    bool isSigned = false;
    if (mm::types::Boolean(type).isValid())
        values.encoding = u"BOOLEAN";
    else if (mm::types::FloatingPoint(type).isValid())
        values.encoding = u"IEEE754";
    else if (mm::types::VoidPointer(type).isValid())
        values.encoding = u"VOID";
    else if (signedness(type, isSigned))
        values.encoding = isSigned ? u"2C" : u"NONE";
    else
        return false;
    values.category = kFixedLength;
    values.size = decimal(ArxmlWriteTransformerImpl::getSwBaseTypeSize(type));
    values.nativeDeclaration = ArxmlWriteTransformerImpl::getSwBaseTypeName(type);
    return true;
}

void ArxmlWriteTransformer4p0::writeSwBaseTypeValues(AutosarElement& element, const SwBaseTypeValues& values) {
    element.addValueElement(tags::kCategory, values.category);
    element.addValueElement(tags::kBaseTypeSize, values.size);
    element.addValueElement(tags::kBaseTypeEncoding, values.encoding);
    element.addValueElement(tags::kNativeDeclaration, values.nativeDeclaration);
}

std::optional<ArxmlWriteTransformer::Pairs>
ArxmlWriteTransformer4p0::storedSwBaseTypeInfo(const mm::types::SwBaseType& base) {
    // Stored also for a base type of the file that held none of the attributes (a count of 0).
    if (ToolInfoHelper::getExternalInfo(base, kSwBaseTypeInfoKind)->str().empty()) return std::nullopt;
    return storedPairs(base, kSwBaseTypeInfoKind);
}

void ArxmlWriteTransformer4p0::writeAutosarType(const mm::types::SwBaseType& base, const Context& parent,
                                                const Krel::String& role) {
    ArxmlWriteTransformerImpl& state = *impl;
    if (state.moveElement(base, role)) return;
    // Named in both passes, also when nothing is written: references to it keep its path.
    const std::u16string shortName = state.setQName(base, Krel::String());
    const auto pointer = state.fVoidPointerByBaseType.find(base);
    const Krel::Sequence<mm::types::PrimitiveType> users = base.Types();
    const std::optional<Pairs> stored = storedSwBaseTypeInfo(base);
    if (!stored && users.empty() && pointer == state.fVoidPointerByBaseType.end()) return;
    PathScope scope(state.fPathStack, shortName);
    // Keyed by the path it is written at, as the synthesized base types are.
    const std::optional<std::u16string> path = state.findQName(base, Krel::String());
    if (!path) return;
    if (!multiFileMode) {
        // Placed: a synthesized base type gives way to it at that path.
        state.fModelSwBaseTypePaths.insert(*path);
        return;
    }
    bool& written = state.fWrittenSwBaseTypes[*path];
    if (written) return;
    written = true;

    AutosarElement element = addElement(parent, tags::kSwBaseType, base);
    writeIdentifiable(base, element);
    SwBaseTypeValues values;
    if (stored) {
        // The elements the file held, in the schema's order; of a key stored twice, the last.
        for (const SwBaseTypeAttribute& attribute : kSwBaseTypeAttributes) {
            const auto found = std::find_if(stored->rbegin(), stored->rend(),
                                            [&](const auto& pair) { return pair.first == attribute.key; });
            if (found != stored->rend()) element.addValueElement(attribute.tag, Krel::String(found->second));
        }
    } else if (!users.empty()) {
        // The widest referring type; the first of the widest on a tie, the first when none has a size.
        std::size_t chosen = 0;
        std::int64_t widest = 0;
        for (std::size_t i = 0; i < users.size(); ++i) {
            const std::int64_t size = ArxmlWriteTransformerImpl::getSwBaseTypeSize(users[i]);
            if (size > widest) {
                widest = size;
                chosen = i;
            }
        }
        if (getSwBaseTypeValues(users[chosen], values)) writeSwBaseTypeValues(element, values);
    } else {
        values.category = kFixedLength;
        values.size = decimal(ArxmlWriteTransformerImpl::getSwBaseTypeSize(mm::types::VoidPointer(pointer->second)));
        values.encoding = u"VOID";
        values.nativeDeclaration = u"void";
        writeSwBaseTypeValues(element, values);
    }
}

} // namespace Transforms
} // namespace mmArplatform
