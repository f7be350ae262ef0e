// The data types of AUTOSAR 2.x/3.x: REAL-TYPE (a FloatingPoint), INTEGER-TYPE and OPAQUE-TYPE (an Integer),
// BOOLEAN-TYPE, ARRAY-TYPE (a Matrix) and RECORD-TYPE (a Structure of StructElements). The limits stand on the
// type itself, its compu method, base type and width in its SW-DATA-DEF-PROPS. A recorded type holds back what
// its children give until its end; an integer type that names a compu method is not emitted at all: what it
// recorded waits under its path, and the proxies it leaves build it after reading from the scales of its compu
// method.
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include "Krel/Exception.hpp"
#include "Krel/Values.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/NumberText.hpp"
#include "arxml/reader/ProxyKinds.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"
#include "quarrin/arxml/StdTypeMapper.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using namespace names;

namespace {

const Krel::String& kRolePackagedElement = foundationNames::Package::kRolePackagedElement;
const Krel::String& kRoleMinValue = typesNames::PrimitiveType::kRoleMinValue;
const Krel::String& kRoleMaxValue = typesNames::PrimitiveType::kRoleMaxValue;
const Krel::String& kRoleIsMinOpen = typesNames::PrimitiveType::kRoleIsMinOpen;
const Krel::String& kRoleIsMaxOpen = typesNames::PrimitiveType::kRoleIsMaxOpen;
const Krel::String& kRoleIsSigned = typesNames::Integer::kRoleIsSigned;
const Krel::String& kRoleKind = typesNames::FloatingPoint::kRoleKind;
const Krel::String& kFloatingPointKind = typesNames::FloatingPointKind::kClass;
const Krel::String& kRoleName = foundationNames::NamedElement::kRoleName;

const Impl::ScopeRow kRealTypeScope[] = {
    QZ_LEAVE(tags::kLowerLimit, postProcessTypeLowerLimit),
    QZ_LEAVE(tags::kUpperLimit, postProcessTypeUpperLimit),
    QZ_LEAVE(tags::kEncoding, postProcessEncoding),
    QZ_ENTER(tags::kSwDataDefProps, processSwDataDefPropsForDataType),
};

const Impl::ScopeRow kIntegerTypeScope[] = {
    QZ_LEAVE(tags::kLowerLimit, postProcessTypeLowerLimit),
    QZ_LEAVE(tags::kUpperLimit, postProcessTypeUpperLimit),
    QZ_ENTER(tags::kSwDataDefProps, processSwDataDefPropsForDataType),
};

// A boolean type holds its identifiable content only; the row (a table has one at least) repeats what the
// identifiable rules do with ADMIN-DATA.
const Impl::ScopeRow kBooleanTypeScope[] = {
    QZ_CONSUME(tags::kAdminData, Enter, "dontProcessAdminData"),
};

const Impl::ScopeRow kArrayTypeScope[] = {
    QZ_ENTER(tags::kElement, processArrayElement),
};

const Impl::ScopeRow kRecordTypeScope[] = {
    QZ_ENTER(tags::kRecordElement, processRecordElement),
};

const Impl::ScopeRow kOpaqueTypeScope[] = {
    QZ_LEAVE(tags::kNumberOfBits, postProcessNumberOfBits),
};

// SW-DATA-DEF-PROPS of an integer type: its compu method and base type make the proxies that build it, its
// width is kept for its id; the literal of INVALID-VALUE is the type's invalid value.
const Impl::ScopeRow kIntegerDataDefPropsScope[] = {
    QZ_LEAVE(tags::kCompuMethodRef, postProcessCompuMethodRef),
    QZ_LEAVE(tags::kBaseTypeRef, postProcessBaseTypeRef),
    QZ_LEAVE(tags::kNumberOfBits, postProcessNumberOfBits),
    QZ_ENTER(tags::kInvalidValue, processInvalidValue),
};

// SW-DATA-DEF-PROPS of a real type: its compu method is a plain reference (through a proxy it would build a
// fixed-point type).
const Impl::ScopeRow kRealDataDefPropsScope[] = {
    QZ_LEAF(tags::kCompuMethodRef, Reference, kCompuMethod, kRoleCompuMethod, true, "postProcessCompuMethodRef"),
    QZ_ENTER(tags::kInvalidValue, processInvalidValue),
};

// The ELEMENT of an array type, in the array type's scope. Its SHORT-NAME names no object.
const Impl::ScopeRow kArrayElementScope[] = {
    QZ_LEAVE(tags::kTypeTref, postProcessTypeReference),
    QZ_LEAVE(tags::kMaxNumberOfElements, postProcessMaxNumberOfElements),
    QZ_LEAVE(tags::kElement, postProcessArrayElement),
    QZ_CONSUME(tags::kShortName, Enter, "dontProcessElementName"),
    QZ_CONSUME(tags::kShortName, Leave, "dontPostProcessElementName"),
};

const Impl::ScopeRow kRecordElementScope[] = {
    QZ_LEAVE(tags::kTypeTref, postProcessTypeReference),
    QZ_LEAVE(tags::kRecordElement, postProcessIdentifiableElement),
};

// The limit words that stand for no bound below, making a type signed.
bool isNegativeInfinity(const Krel::String& text) { return text == "-INF" || text == "-INFINITY"; }

// The value of the last Context of the sequence with the role.
Krel::String lastValueOf(const ContextSequence& sequence, const Krel::String& role) {
    Krel::String value;
    for (const Context& c : sequence)
        if (c.roleName() == role) value = c.value();
    return value;
}

bool hasAttribute(const ContextSequence& sequence, const Krel::String& role) {
    for (const Context& c : sequence)
        if (c.isAttribute() && c.roleName() == role) return true;
    return false;
}

} // namespace

// --- Opening and closing a type ------------------------------------------------------------------

void Impl::openTypeElement(const Context& context, const Krel::String& className, const Krel::String& role,
                           ScopeTable table, bool recorded) {
    openPackageElement(context, className, table);
    recording = recorded;
    if (&role != &kRolePackagedElement) lookAheadContext.setRoleName(role);
}

ContextSequence Impl::closeRecordedType(const Context& context) {
    // A standard type of the name takes the place of the type: it is registered under the type's id, and
    // nothing is made for the type.
    if (!isUnnamedIdentifiable()) {
        for (const Context& c : pendingSequence) {
            if (!c.isAttribute() || c.roleName() != kRoleName) continue;
            const Krel::ClassObject standard = StdTypeMapper::getInternalType(domain.getModel(), c.value().to_string());
            if (!standard.isValid()) continue;
            resolver->registerElement(lookAheadContext.value(), standard);
            postProcessIdentifiableElement(context);
            recording = false;
            resetLookAhead();
            return ContextSequence();
        }
    }
    return closePackageElement(context);
}

ContextSequence Impl::processRealType(const Context& context) {
    numberOfBits = -1;
    openTypeElement(context, kFloatingPoint, kRolePackagedElement, kRealTypeScope, true);
    return ContextSequence();
}

ContextSequence Impl::postProcessRealType(const Context& context) { return closeRecordedType(context); }

ContextSequence Impl::processIntegerType(const Context& context) {
    numberOfBits = -1;
    compuMethodProxyContext = Context();
    baseTypeProxyContext = Context();
    openTypeElement(context, kIntegerType, kRolePackagedElement, kIntegerTypeScope, true);
    return ContextSequence();
}

ContextSequence Impl::postProcessIntegerType(const Context& context) {
    ContextSequence result;
    if (compuMethodProxyContext.isEmpty() || isUnnamedIdentifiable()) {
        // A base type names no width of a type it does not build.
        processTypeLength(context, false);
        result = closeRecordedType(context);
    } else {
        // Built after reading from what it recorded: only the proxies are handed on.
        processTypeLength(context, !baseTypeProxyContext.isEmpty());
        ContextSequence recorded;
        recorded.reserve(pendingSequence.size() + 1);
        recorded.addContext(lookAheadContext);
        recorded.append(pendingSequence);
        typeContents.emplace(currentQualifiedName(), std::move(recorded));
        if (!baseTypeProxyContext.isEmpty()) result.addContext(baseTypeProxyContext);
        result.addContext(compuMethodProxyContext);
        postProcessIdentifiableElement(context);
        recording = false;
        resetLookAhead();
    }
    // A later integer type neither emits nor counts this one's proxies.
    compuMethodProxyContext = Context();
    baseTypeProxyContext = Context();
    return result;
}

void Impl::processTypeLength(const Context& context, bool hasBaseType) {
    if (isUnnamedIdentifiable()) return;
    const bool bothLimits =
        hasAttribute(pendingSequence, kRoleMinValue) && hasAttribute(pendingSequence, kRoleMaxValue);
    if (!bothLimits && !hasBaseType && numberOfBits < 0) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderIntegerUnknownWidth(currentQualifiedName(), location.getFileName(),
                                                                  location.getLine()));
    }
    // Kept for the Integer's id (its UUID or its path), which the creator hook sizes it by.
    if (numberOfBits >= 0) integerTypeNames[pathOfId(lookAheadContext.value()).str()] = numberOfBits;
}

ContextSequence Impl::processBooleanType(const Context& context) {
    openTypeElement(context, kBooleanType, kRolePackagedElement, kBooleanTypeScope, true);
    return ContextSequence();
}

ContextSequence Impl::postProcessBooleanType(const Context& context) { return closeRecordedType(context); }

ContextSequence Impl::processOpaqueType(const Context& context) {
    numberOfBits = -1;
    // Recorded too, so that its id is known at its end, where its width is kept for it.
    openTypeElement(context, kIntegerType, kRolePackagedElement, kOpaqueTypeScope, true);
    return ContextSequence();
}

ContextSequence Impl::postProcessOpaqueType(const Context& context) {
    // Also -1 without NUMBER-OF-BITS, which leaves the width to the Integer's limits.
    if (!isUnnamedIdentifiable()) integerTypeNames[pathOfId(lookAheadContext.value()).str()] = numberOfBits;
    return closePackageElement(context);
}

// --- Limits, encoding and SW-DATA-DEF-PROPS ------------------------------------------------------

ContextSequence Impl::postProcessTypeLowerLimit(const Context& context) { return postProcessTypeLimit(context, true); }

ContextSequence Impl::postProcessTypeUpperLimit(const Context& context) { return postProcessTypeLimit(context, false); }

// The limit of an integer or real type: whether it is open, and its text where it is finite. An integer type's
// lower limit also tells whether the type is signed; a real type's limit whose text is no number is reported
// and left unset.
ContextSequence Impl::postProcessTypeLimit(const Context& context, bool lower) {
    const Krel::String& text = context.value();
    const Krel::String& intervalType = getAttributeText(tags::kAttrIntervalType, context);
    const bool infinite = isInfinityWord(text) || intervalType == u"INFINITE";
    const bool integer = context.parentRoleName() == tags::kIntegerType;
    ContextSequence result;
    const auto add = [&](const Krel::String& typeName, const Krel::String& role, Krel::String value) {
        result.append(handleContext(createAttribute(typeName, role, std::move(value), Context()), 0));
    };
    add(valueNames::kBoolean, lower ? kRoleIsMinOpen : kRoleIsMaxOpen,
        Krel::String(intervalType == u"OPEN" ? "true" : "false"));
    if (infinite) {
        if (integer && lower)
            add(valueNames::kBoolean, kRoleIsSigned,
                Krel::String(isNegativeInfinity(text) || intervalType == u"INFINITE" ? "true" : "false"));
    } else if (integer) {
        const double value = realFromString(context);
        if (lower) add(valueNames::kBoolean, kRoleIsSigned, Krel::String(value < 0 ? "true" : "false"));
        add(kReal, lower ? kRoleMinValue : kRoleMaxValue, text);
    } else {
        bool readable = !text.empty();
        if (readable) {
            try {
                Krel::Real::fromString(Krel::String(numbertext::collapsed(text.view())));
            } catch (const std::exception&) {
                readable = false;
            }
        }
        if (readable) {
            add(kReal, lower ? kRoleMinValue : kRoleMaxValue, text);
        } else {
            const Tamsk::Location location = getLocation(context);
            Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::xmlReaderBadRealNumber(
                                                         text.str(), location.getFileName(), location.getLine()));
        }
    }
    removeLastPostTransform(context);
    return result;
}

ContextSequence Impl::postProcessEncoding(const Context& context) {
    const Krel::String text = getValue(context);
    const char* kind = text == "SINGLE" ? "IEEE_Single" : text == "DOUBLE" ? "IEEE_Double" : nullptr;
    // The schema allows no other text.
    if (!kind)
        Krel::assertionFailed(kSourceName, __LINE__, __PRETTY_FUNCTION__,
                              "Invalid ENCODING value: %s should be SINGLE or DOUBLE", text.to_string().c_str());
    removeLastPostTransform(context);
    return handleContext(createAttribute(kFloatingPointKind, kRoleKind, Krel::String(kind), Context()), 0);
}

ContextSequence Impl::processSwDataDefPropsForDataType(const Context& context) {
    // In the type's own scope: they end with the type.
    registerScope(context.parentRoleName() == tags::kIntegerType ? ScopeTable(kIntegerDataDefPropsScope)
                                                                 : ScopeTable(kRealDataDefPropsScope));
    return ContextSequence();
}

ContextSequence Impl::postProcessCompuMethodRef(const Context& context) {
    const Krel::String path = getAbsoluteReference(context);
    const std::u16string& typePath = currentQualifiedName();
    typeCompuMethodRefs.emplace(typePath, std::u16string(path.view()));
    compuMethodProxyContext = createReference(proxykinds::kCompuMethodProxy, kRolePackagedElement,
                                              Krel::String(typePath), Context(), getLocation(context));
    compuMethodProxyContext.detach();
    compuMethodProxyContext.setIsProxy(true);
    return postProcessReferenceBaseGeneric(context, kCompuMethod, kRoleCompuMethod, path, true);
}

ContextSequence Impl::postProcessBaseTypeRef(const Context& context) {
    const Krel::String path = getAbsoluteReference(context);
    const std::u16string& typePath = currentQualifiedName();
    typeBaseTypeRefs.emplace(typePath, std::u16string(path.view()));
    baseTypeProxyContext = createReference(proxykinds::kBaseTypeProxy, kRolePackagedElement, Krel::String(typePath),
                                           Context(), getLocation(context));
    baseTypeProxyContext.detach();
    baseTypeProxyContext.setIsProxy(true);
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessNumberOfBits(const Context& context) {
    // An integer of any size the schema allows: one beyond 32 bits is reported, the width unset.
    std::int32_t bits = -1;
    if (readIntegerText(context, context.value(), bits)) numberOfBits = bits;
    removeLastPostTransform(context);
    return ContextSequence();
}

// --- Arrays and records --------------------------------------------------------------------------

ContextSequence Impl::processArrayType(const Context& context) {
    openTypeElement(context, kMatrix, kRolePackagedElement, kArrayTypeScope, true);
    return ContextSequence();
}

ContextSequence Impl::processArrayElement(const Context&) {
    inArrayElement = true;
    registerScope(kArrayElementScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessArrayElement(const Context& context) {
    inArrayElement = false;
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessMaxNumberOfElements(const Context& context) {
    ContextSequence result = handleContext(createAttribute(kInteger, kRoleDimensions, getValue(context), Context()), 0);
    removeLastPostTransform(context);
    return result;
}

// A Matrix without its element type or size is reported, and still made.
ContextSequence Impl::postProcessArrayType(const Context& context) {
    if (!isUnnamedIdentifiable()) {
        const Krel::String name = lastValueOf(pendingSequence, kRoleName);
        const std::u16string_view base = lastValueOf(pendingSequence, kRoleBaseType).view();
        const std::size_t slash = base.rfind(u'/');
        const Tamsk::Location location = getLocation(context);
        if (base.substr(slash == std::u16string_view::npos ? 0 : slash + 1).empty())
            Utils::pushMsg(
                Krel::UserMessage::Error,
                qdk::autosar::badArrayBaseType("ARRAY-TYPE", name.str(), location.getFileName(), location.getLine()));
        if (lastValueOf(pendingSequence, kRoleDimensions).empty())
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::xmlReaderNotObtained("ARRAY-TYPE", name.str(), "MAX-NUMBER-OF-ELEMENTS",
                                                              location.getFileName(), location.getLine()));
    }
    inArrayElement = false;
    return closePackageElement(context);
}

ContextSequence Impl::processRecordType(const Context& context) {
    openTypeElement(context, kStructure, kRolePackagedElement, kRecordTypeScope, false);
    return ContextSequence();
}

ContextSequence Impl::processRecordElement(const Context& context) {
    openTypeElement(context, kStructElement, kRoleElements, kRecordElementScope, false);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
