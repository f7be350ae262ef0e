// Primitive types after reading: the platform type name of a data type (from its base type's
// native declaration, its encoding and size, or its own short name) and the Boolean, Integer,
// FloatingPoint or VoidPointer that the name chooses, built from the type's recorded definition.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <set>
#include <string_view>

#include "Krel/Exception.hpp"
#include "Krel/Merger.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/FloatingPoint.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Velmora/metamodel/types/VoidPointer.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/types/ReaderTypeBuilding.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::Serializer::Reference;
using namespace names;
namespace mt = Velmora::metamodel::types;

namespace {

// The platform type names, in the order they are compared; their lengths are known here, not
// counted at each comparison.
constexpr std::u16string_view kPlatformTypes[] = {
    u"boolean",      u"float32",      u"float64",      u"uint8",        u"uint16",       u"uint32",
    u"sint8",        u"sint16",       u"sint32",       u"sint64",       u"uint64",       u"uint8_least",
    u"uint16_least", u"uint32_least", u"sint8_least",  u"sint16_least", u"sint32_least",
};

// The platform type of each size of an encoding, and the message for another size.
using SizeMessage = qdk::autosar::BaseMsgID (*)(qdk::autosar::U16, qdk::autosar::Num, qdk::autosar::Str,
                                                qdk::autosar::Num);
// Entries a row leaves out are zero-filled, so their platform is null. checkSwBaseTypeInfo must
// test that pointer before the size, because a filler's 0 bits would otherwise read as the size
// that matches anything.
struct EncodingRow {
    const char16_t* encoding;
    // Sizes and their platform types; size 0 stands for any size.
    struct Size {
        int bits;
        const char16_t* platform;
    } sizes[4];
    // Null for VOID, whose single entry matches any size, so the lookup returns before it could
    // call this pointer. A new row with fixed sizes needs a message here.
    SizeMessage unsupported;
};
// The encoding picks the row and the size picks the entry: 2C with 16 bits gives sint16, while 2C
// with 24 bits finds no entry, reports baseTypeUnsupportedIntSize and ends as float64.
const EncodingRow kEncodings[] = {
    {u"BOOLEAN", {{8, u"boolean"}}, &qdk::autosar::baseTypeUnsupportedBooleanSize},
    {u"NONE", {{8, u"uint8"}, {16, u"uint16"}, {32, u"uint32"}, {64, u"uint64"}},
     &qdk::autosar::baseTypeUnsupportedUnsignedIntSize},
    {u"2C", {{8, u"sint8"}, {16, u"sint16"}, {32, u"sint32"}, {64, u"sint64"}},
     &qdk::autosar::baseTypeUnsupportedIntSize},
    {u"IEEE754", {{32, u"float32"}, {64, u"float64"}}, &qdk::autosar::baseTypeUnsupportedFloatSize},
    {u"VOID", {{0, u"void"}}, nullptr},
};

// The class and Integer form each platform type builds.
using PlatformRow = typebuilding::PlatformClass;
// The _least names build 32 bits whatever number they carry, so uint8_least becomes an unsigned
// Integer of 32 bits. The table also has void, which kPlatformTypes lacks, so void is reached
// through the VOID encoding and not through a declared or short name. A name in kPlatformTypes
// needs a row here, or createPrimitiveType asserts.
const PlatformRow kPlatformClasses[] = {
    {u"boolean", kBooleanType, "Could not create an Velmora.metamodel.types.Boolean object", 0, false},
    {u"uint8", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 8, false},
    {u"uint16", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 16, false},
    {u"uint32", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 32, false},
    {u"uint64", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 64, false},
    {u"sint8", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 8, true},
    {u"sint16", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 16, true},
    {u"sint32", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 32, true},
    {u"sint64", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 64, true},
    {u"uint8_least", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 32, false},
    {u"uint16_least", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 32, false},
    {u"uint32_least", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 32, false},
    {u"sint8_least", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 32, true},
    {u"sint16_least", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 32, true},
    {u"sint32_least", kIntegerType, "Could not create an Velmora.metamodel.types.Integer object", 32, true},
    {u"float32", kFloatingPoint, "Could not create an Velmora.metamodel.types.FloatingPoint object",
     mt::FloatingPointKind::IEEE_Single, false},
    {u"float64", kFloatingPoint, "Could not create an Velmora.metamodel.types.FloatingPoint object",
     mt::FloatingPointKind::IEEE_Double, false},
    {u"void", kVoidPointer, "Could not create an Velmora.metamodel.types.VoidPointer object", 0, false},
};

// getSwBaseTypeId hands out references, so this placeholder has to outlive the call.
// getSwBaseTypeInfo then searches for it like any other id and reports a second message when no
// base type has it.
const std::u16string kUndefinedBaseType = u"UNDEFINED TYPE2";

bool isRole(const Krel::String& role, const char16_t* name) { return role == name; }

} // namespace

// The match is exact and case-sensitive over the whole name. void is not in the list, so a native
// declaration of void is judged by its encoding and size instead.
bool Impl::isPlatformType(const Krel::String& name) {
    const std::u16string_view text = name.view();
    for (const std::u16string_view platform : kPlatformTypes)
        if (text == platform) return true;
    return false;
}

namespace typebuilding {

const PlatformClass* platformClass(const Krel::String& name) {
    for (const PlatformClass& candidate : kPlatformClasses)
        if (name == candidate.name) return &candidate;
    return nullptr;
}

} // namespace typebuilding

// The map is searched with the path as given; references to other types are not followed here, so
// createTypeFromSwBaseType passes down the end of the chain. The message carries the place of the
// reference, not of the type.
const std::u16string& Impl::getSwBaseTypeId(const std::u16string& typePath, const Reference& ref) {
    const auto found = typeBaseTypeRefs.find(typePath);
    if (found != typeBaseTypeRefs.end()) return found->second;
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::noBaseTypeRef(typePath, ref.location.getFileName(), ref.location.getLine()));
    return kUndefinedBaseType;
}

// A failed lookup ends in one shared empty record, returned by reference and therefore static.
// getPlatformType finds no native declaration in it and goes on to the type's short name.
const Impl::SwBaseTypeInfo& Impl::getSwBaseTypeInfo(const std::u16string& typePath, const Reference& ref) {
    static const SwBaseTypeInfo none;
    const std::u16string& id = getSwBaseTypeId(typePath, ref);
    const auto found = swBaseTypes.find(id);
    if (found != swBaseTypes.end()) return found->second;
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::noBaseType(id, typePath, ref.location.getFileName(), ref.location.getLine()));
    return none;
}

// Category, encoding and size are tested in turn, and the first that fails reports one message and
// gives float64, so building can go on with a known type. Messages point at the base type's own
// place, taken from its context, not at the reference that led here.
Krel::String Impl::checkSwBaseTypeInfo(const SwBaseTypeInfo& info, const std::u16string& baseType) {
    const Krel::String fallback(u"float64");
    const Tamsk::Location location = getLocation(info.context);
    const std::string& file = location.getFileName();
    const long long line = location.getLine();
    if (info.category != u"FIXED_LENGTH") {
        Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::baseTypeInvalidCategory(baseType, info.category, file, line));
        return fallback;
    }
    if (info.encoding.empty()) {
        Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::baseTypeNoEncoding(baseType, file, line));
        return fallback;
    }
    if (info.size == 0) {
        Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::baseTypeNoSize(baseType, file, line));
        return fallback;
    }
    for (const EncodingRow& row : kEncodings) {
        if (info.encoding != row.encoding) continue;
        for (const EncodingRow::Size& size : row.sizes)
            if (size.platform && (size.bits == 0 || size.bits == info.size)) return Krel::String(size.platform);
        Utils::pushMsg(Krel::UserMessage::Error, row.unsupported(baseType, info.size, file, line));
        return fallback;
    }
    Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::baseTypeUnknownEncoding(baseType, info.encoding, file, line));
    return fallback;
}

// A native declaration that names a platform type wins outright, without a look at encoding or
// size. Any other declaration falls back to encoding and size, and a missing one to the type's
// short name, so /Types/sint16 gives sint16. Whichever path is taken, the result has a row in
// kPlatformClasses.
Krel::String Impl::getPlatformType(const std::u16string& typePath, const Reference& ref) {
    const SwBaseTypeInfo& info = getSwBaseTypeInfo(typePath, ref);
    if (!info.nativeDeclaration.empty()) {
        const Krel::String declared(info.nativeDeclaration);
        if (isPlatformType(declared)) return declared;
        // Reached only when the record had a declaration, so the base type reference was already
        // found and this second lookup reports nothing new.
        return checkSwBaseTypeInfo(info, getSwBaseTypeId(typePath, ref));
    }
    const Krel::String shortName(typebuilding::shortNameOf(typePath));
    if (isPlatformType(shortName)) return shortName;
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::implementationNameNotPlatformType(typePath, shortName.str(),
                                                                   ref.location.getFileName(), ref.location.getLine()));
    return Krel::String(u"float64");
}

// The definition and the platform name come from the end of the reference chain, but the type's
// own path goes along as the name, so createPrimitiveType can see that the two differ and name the
// object after the referring type.
Krel::ClassObject Impl::createTypeFromSwBaseType(const Reference& ref) {
    const std::u16string target(ref.value.view());
    const std::u16string resolved = getTypeReferenceChainEnd(target);
    const auto definition = implementationTypeSequences.find(resolved);
    if (definition == implementationTypeSequences.end()) {
        // The type named was refused when it was read (its own message said why): the referring
        // type has no base type to be built from, as if the name were unknown.
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::noBaseTypeRef(target, ref.location.getFileName(), ref.location.getLine()));
        return Krel::ClassObject();
    }
    const Krel::String platform = getPlatformType(resolved, ref);
    return createPrimitiveType(definition->second, target, platform, ref, false);
}

// When name refers to another type, definition is that other type's, while the object takes its
// name and, where present, its data constraint from the referring type. The class comes from
// platform and not from the recorded element.
Krel::ClassObject Impl::createPrimitiveType(const ContextSequence& definition, const std::u16string& name,
                                            const Krel::String& platform, const Reference& ref, bool isApplication) {
    const std::u16string resolved = getTypeReferenceChainEnd(name);
    const PlatformRow* row = typebuilding::platformClass(platform);
    // The referring type's own definition, when the object is built from the one it refers to.
    const ContextSequence* own = nullptr;
    if (resolved != name) {
        const auto found = implementationTypeSequences.find(name);
        if (found != implementationTypeSequences.end()) own = &found->second;
    }
    typebuilding::DefinitionWalk walk;
    walk.alsoAccepted = &kVoidPointer;
    if (resolved != name) walk.valueOwner = name;
    // The limits are set in makeObject from the data constraint. The walk applies attributes
    // afterwards, so letting recorded limits through would overwrite them.
    walk.keepAttribute = [](const Krel::String& role) {
        return !isRole(role, u"minValue") && !isRole(role, u"maxValue");
    };
    walk.keepReference = [](const Krel::String&) { return true; };
    walk.makeObject = [&](const Context& e) -> Krel::ClassObject {
        DataConstrInfo dc;
        Krel::String objectName = e.value();
        if (resolved == name) {
            dc = getDataConstrInfo(name, ref);
        } else {
            dc = getDataConstrInfo(typeDataConstrRefs.count(name) != 0 ? name : resolved, ref);
            // The first Context of the referring type's definition is its type element, whose
            // value names the object; the path serves when there is no such definition.
            objectName = own && !own->empty() ? own->begin()->value() : Krel::String(name);
        }
        if (!row) {
            Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "%s", "Should not be here");
            return Krel::ClassObject();
        }
        const Krel::ClassObject object = merger->createObject(domain.getModel(), e.typeUri(), row->className, objectName);
        const mt::PrimitiveType primitive(object);
        // A VoidPointer is checked through its own wrapper. When it is no PrimitiveType it leaves
        // right after being registered, without size, sign or limits.
        if (!object.isValid() || (row->className == kVoidPointer ? !mt::VoidPointer(object).isValid() : !primitive.isValid()))
            Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "%s", row->failure);
        resolver->registerElement(objectName, object);
        if (!primitive.isValid()) return object;
        const mt::Integer integer(object);
        if (integer.isValid()) {
            integer.setSize(mt::DataSize(Krel::Integer(row->bits), mt::DataSizeUnitKind(0)));
            integer.setIsSigned(Krel::Boolean(row->isSigned));
        }
        const mt::FloatingPoint floating(object);
        if (floating.isValid()) floating.setKind(mt::FloatingPointKind(row->bits));
        primitive.setMinValue(Krel::Real(dc.lowerLimit));
        primitive.setIsMinOpen(Krel::Boolean(dc.lowerLimitOpen));
        primitive.setMaxValue(Krel::Real(dc.upperLimit));
        primitive.setIsMaxOpen(Krel::Boolean(dc.upperLimitOpen));
        primitive.setIsApplication(Krel::Boolean(isApplication));
        if (integer.isValid()) {
            // A name that is no application type leaves its word length behind for later. The
            // value is read back after processInteger, so it is what the object then holds;
            // emplace keeps the first length stored for a name.
            if (applicationTypes.count(name) == 0) {
                mt::Integer typed(object);
                processInteger(typed);
                implementationWordLengths.emplace(name, static_cast<std::int32_t>(integer.size().getValue()));
            } else if (dataTypeMaps.count(name) != 0) {
                // Finds a length only if the implementation type was built earlier; otherwise the
                // size from the platform row stays. For example, a uint8 row with a recorded
                // length of 16 ends at 16 bits.
                const auto length = implementationWordLengths.find(getImpTypeId(name));
                if (length != implementationWordLengths.end())
                    integer.setSize(mt::DataSize(Krel::Integer(length->second), mt::DataSizeUnitKind(0)));
            }
        }
        return object;
    };
    const Krel::ClassObject object = walk.run(*this, definition);
    // The walk ran over the referred type's definition and its name attribute, so the one from the
    // referring type's own definition is written over it last.
    if (object.isValid() && own) {
        for (const Context& c : *own) {
            if (!c.isAttribute() || !(c.roleName() == foundationNames::NamedElement::kRoleName)) continue;
            const Krel::ImmutableProperty property = object.getMetaClass().getProperty(c.roleName());
            if (property.isValid()) merger->setProperty(object, property, c.value());
        }
    }
    return object;
}

} // namespace Transforms
} // namespace mmArplatform
