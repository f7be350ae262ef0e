// The data types of a 2.x/3.x file whose class follows from their compu method: built when the
// compu method's proxy resolves, from the Contexts the type recorded and the scales of its compu
// method, as an Enumeration (a text table), a FixedPoint (a linear scaling that is no identity) or
// the primitive type the type's element named; and the limits of a base type, which its proxy adds
// to the records of the type and its compu method before the type is built.
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Krel/Exception.hpp"
#include "Krel/Merger.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Velmora/metamodel/types/Real.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/types/ReaderTypeBuilding.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"
#include "quarrin/arxml/Utils.hpp"
#include "quarrin/arxml/utils/FixedPt.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::Serializer::Reference;
using namespace names;
namespace mt = Velmora::metamodel::types;

namespace {

// Stands for "not given" in the limits, slope and bias of a scale. Positive infinity equals
// itself, so a plain == finds it, which NaN would not allow; an upper limit that really is
// positive infinity therefore counts as missing too.
constexpr double kUnset = std::numeric_limits<double>::infinity();

const Krel::String& kRoleMinValue = typesNames::PrimitiveType::kRoleMinValue;
const Krel::String& kRoleMaxValue = typesNames::PrimitiveType::kRoleMaxValue;

// createFixedPoint and createPrimitiveType use this to hold the two limits back from the
// attributes their walks copy, because there the range is set as numbers by makeObject.
bool isLimitRole(const Krel::String& role) { return role == kRoleMinValue || role == kRoleMaxValue; }

// Serves the slope exponent as well as the word length, since both setters take a DataSize.
mt::DataSize bits(std::int32_t count) { return mt::DataSize(Krel::Integer(count), mt::DataSizeUnitKind(0)); }

void pushError(const qdk::autosar::BaseMsgID& id) { Utils::pushMsg(Krel::UserMessage::Error, id); }

} // namespace

// The first Context with the role wins. An absent role and one recorded with an empty value both
// give an empty string, and the callers treat either as a missing limit.
Krel::String Impl::getRoleValue(const Krel::String& role, const ContextSequence& contents) {
    for (const Context& c : contents)
        if (c.roleName() == role) return c.value();
    return Krel::String();
}

// Follows two steps of lookup: the type's path gives its recorded Contexts and the path of its
// compu method, and that second path gives the scales. A type "/T/Speed" that names "/C/Speed" is
// thus built from typeContents["/T/Speed"] and compuMethodSemantics["/C/Speed"]. A gap in any of
// these records is reported at the reference and gives an invalid object.
Krel::ClassObject Impl::createTypeWithSemantics(const Reference& ref) {
    const std::u16string typePath(ref.value.view());
    const std::string& file = ref.location.getFileName();
    const long long line = ref.location.getLine();
    const auto contents = typeContents.find(typePath);
    const auto compuMethod = typeCompuMethodRefs.find(typePath);
    if (contents == typeContents.end() || compuMethod == typeCompuMethodRefs.end()) {
        // "<empty>" takes the place of the compu method's path, which may itself be the missing
        // record.
        pushError(qdk::autosar::xmlReaderIncompleteTypeDefinition(typePath, std::string("<empty>"), file, line));
        return Krel::ClassObject();
    }
    const std::u16string& compuMethodPath = compuMethod->second;
    const auto semantics = compuMethodSemantics.find(compuMethodPath);
    if (semantics == compuMethodSemantics.end()) {
        pushError(qdk::autosar::xmlReaderIncompleteTypeDefinition(typePath, compuMethodPath, file, line));
        return Krel::ClassObject();
    }
    // The fixed-point test completes the scales it finds: a copy, so that every type of the compu
    // method starts from the scales as read.
    std::vector<SemanticInfo> scales = semantics->second;
    // The order of the tests matters. A text table is settled before the fixed-point test gets to
    // change the scales, and createFixedPoint needs the slopes and biases that test writes into
    // the copy. Scales that pass neither test leave the type in the class its element named.
    if (isEnumSemantics(scales)) return createEnumeration(contents->second, typePath, compuMethodPath, scales, ref);
    if (updateSemanticsForFixedPoint(scales))
        return createFixedPoint(contents->second, typePath, compuMethodPath, scales, ref);
    return createPrimitiveType(contents->second, typePath, ref);
}

// Has to run before createTypeWithSemantics for the same type, which reads both records changed
// here. A missing record ends it without a message, as createTypeWithSemantics reports incomplete
// records itself.
void Impl::createSemanticInfoFromBaseType(const Krel::String&, const Reference& ref) {
    const std::u16string typePath(ref.value.view());
    const auto baseTypeRef = typeBaseTypeRefs.find(typePath);
    if (baseTypeRef == typeBaseTypeRefs.end()) return;
    const mt::Real base(resolveReference(baseTypeRef->second));
    // Without a usable base type the scales keep their unset limits, and createFixedPoint falls
    // back on the limits recorded for the type.
    if (!base.isValid()) return;
    const double minimum = base.minValue().value();
    const double maximum = base.maxValue().value();
    const bool minOpen = base.isMinOpen().value();
    const bool maxOpen = base.isMaxOpen().value();
    const auto compuMethod = typeCompuMethodRefs.find(typePath);
    if (compuMethod == typeCompuMethodRefs.end()) return;
    const auto semantics = compuMethodSemantics.find(compuMethod->second);
    const auto contents = typeContents.find(typePath);
    if (semantics == compuMethodSemantics.end() || contents == typeContents.end()) return;
    // The openness lands on the type element, the first of its Contexts.
    ContextSequence& recorded = contents->second;
    // With no Contexts there is no element to carry the openness, but the limits below are still
    // filled in.
    if (!recorded.empty()) {
        // Held by value, so that both attributes get the same parent whatever addContext does to
        // the storage of the sequence.
        const Context parent = *recorded.begin();
        const auto flag = [](bool open) { return Krel::String(open ? u"true" : u"false"); };
        recorded.addContext(createAttribute(valueNames::kBoolean, typesNames::PrimitiveType::kRoleIsMinOpen,
                                            flag(minOpen), parent));
        recorded.addContext(createAttribute(valueNames::kBoolean, typesNames::PrimitiveType::kRoleIsMaxOpen,
                                            flag(maxOpen), parent));
    }
    // The scales are those of every type of the compu method: a limit the base type fills in
    // serves the types built after it too.
    for (SemanticInfo& scale : semantics->second) {
        // A limit the scale states itself is kept. With a base type of -10 to 100, a scale that
        // gives only a lower limit of 0 ends up as 0 to 100.
        if (scale.lowerLimit == kUnset) scale.lowerLimit = minimum;
        if (scale.upperLimit == kUnset) scale.upperLimit = maximum;
    }
}

// The common first step of enumerations and fixed points: makes the object in the class the scales
// call for, not the one the element names, and registers it. The caller passes the message builder
// for an element that is no integer type, so the report fits the kind being built.
Krel::ClassObject Impl::createSemanticType(const Context& element, const Krel::String& className,
                                           const Krel::String& uri, NonIntegerMessage nonInteger,
                                           const std::u16string& typePath, const std::u16string& compuMethodPath,
                                           const Reference& ref) {
    const std::string& file = ref.location.getFileName();
    const long long line = ref.location.getLine();
    // Only reports: the object is still made, so a text table on a real type gives both an error
    // and an Enumeration.
    if (!(element.typeName() == kIntegerType)) pushError(nonInteger(file, line));
    const Krel::ClassObject object = merger->createObject(domain.getModel(), uri, className, element.value());
    // The class is compared as well as the validity, so an object of another class is never
    // registered or filled in as if it were the one asked for.
    if (!object.isValid() || !(object.getMetaClass().getQualifiedName() == className)) {
        pushError(
            qdk::autosar::xmlReaderCreateFailed(className.to_string(), typePath, compuMethodPath, file, line));
        return Krel::ClassObject();
    }
    resolver->registerElement(element.value(), object);
    return object;
}

// Makes the Enumeration and one literal for each scale that has a text. A scale that fails is
// reported and skipped, so the enumeration can come out with fewer literals than the compu method
// has scales.
Krel::ClassObject Impl::createEnumeration(const ContextSequence& contents, const std::u16string& typePath,
                                          const std::u16string& compuMethodPath,
                                          const std::vector<SemanticInfo>& scales, const Reference& ref) {
    const std::string& file = ref.location.getFileName();
    const long long line = ref.location.getLine();
    typebuilding::DefinitionWalk walk;
    walk.checksClass = false;
    // Of the recorded attributes only the name is kept. Limits, and the openness added from a base
    // type, are dropped, as the literals carry the values.
    walk.keepAttribute = [](const Krel::String& role) { return role == foundationNames::NamedElement::kRoleName; };
    walk.keepReference = [](const Krel::String&) { return true; };
    walk.makeObject = [&](const Context& e) -> Krel::ClassObject {
        const mt::Enumeration enumeration(createSemanticType(e, kEnumeration, typesUri, qdk::autosar::xmlReaderNonIntEnum,
                                                             typePath, compuMethodPath, ref));
        if (!enumeration.isValid()) return Krel::ClassObject();
        // Stays 0 when there are no scales or the first one has no text. Otherwise the first scale
        // decides: "Off" at 2 followed by "On" at 5 gives a default of 2.
        double defaultValue = 0;
        for (std::size_t i = 0; i < scales.size(); ++i) {
            const SemanticInfo& s = scales[i];
            if (s.text.empty()) {
                pushError(qdk::autosar::xmlReaderIncompleteTypeDefinition(typePath, compuMethodPath, file, line));
                continue;
            }
            // A scale that spans a range still gives a single literal, valued from its lower
            // limit: "Fault" from 3 to 5 is warned about and uses 3.
            if (!(s.lowerLimit == s.upperLimit))
                Utils::pushMsg(Krel::UserMessage::Warning, qdk::autosar::badLowerAndUpperLimit(
                                                               s.text, typePath, compuMethodPath, file, line));
            if (i == 0) defaultValue = s.lowerLimit;
            // The literal's identifier starts with that of the type: "/T/Mode" and the text "On"
            // give "/T/Mode_On". Types that share a compu method thus get separate literals.
            const mt::EnumerationLiteral literal(merger->createObject(
                domain.getModel(), typesUri, kEnumerationLiteral, e.value() + u"_" + Krel::String(s.text)));
            if (!literal.isValid()) {
                pushError(qdk::autosar::xmlReaderCreateFailed(kEnumerationLiteral.to_string(), typePath,
                                                              compuMethodPath, file, line));
                continue;
            }
            literal.setName(Krel::String(s.text));
            literal.setOwner(enumeration);
            literal.setValue(Krel::Integer(typebuilding::literalValue(s.lowerLimit)));
        }
        enumeration.setDefaultValue(Krel::Real(defaultValue));
        return enumeration;
    };
    // The walk's functions capture locals and parameters by reference, so it has to run before
    // this method returns.
    return walk.run(*this, contents);
}

// Expects scales already completed by updateSemanticsForFixedPoint, with at least one rational
// scale among them; without one the assertion below fires.
Krel::ClassObject Impl::createFixedPoint(const ContextSequence& contents, const std::u16string& typePath,
                                         const std::u16string& compuMethodPath,
                                         const std::vector<SemanticInfo>& scales, const Reference& ref) {
    const std::string& file = ref.location.getFileName();
    const long long line = ref.location.getLine();
    std::vector<std::size_t> text, rational;
    // Both lists hold indexes into scales. For a text scale followed by a rational one, rational
    // is {1} and info below is a copy of scales[1]; later rational scales are not used.
    partitionCompuScales(scales, text, rational);
    if (rational.empty())
        Krel::assertionFailed(kSourceName, __LINE__, __PRETTY_FUNCTION__, "%s", "Not able to find CompuMethod semantics.");
    // The range is the rational scale's; the type's own limits stand in only for those it lacks.
    SemanticInfo info = scales[rational.front()];
    // By now a limit from the base type may already stand in the scale, so the order of preference
    // is scale, base type, then the type's own limit.
    const auto completeLimit = [&](double& limit, const Krel::String& role, const char* tag) {
        if (limit != kUnset) return;
        const Krel::String value = getRoleValue(role, contents);
        if (value.empty()) pushError(qdk::autosar::xmlReaderInvalidDatatypeSpec(tag, typePath, file, line));
        limit = realFromString(value, ref.location);
    };
    completeLimit(info.lowerLimit, kRoleMinValue, "LOWER-LIMIT");
    completeLimit(info.upperLimit, kRoleMaxValue, "UPPER-LIMIT");
    typebuilding::DefinitionWalk walk;
    walk.checksClass = false;
    // The recorded limits are held back so that they cannot compete with the range setFixedPoint
    // takes from info. The openness flags still pass.
    walk.keepAttribute = [](const Krel::String& role) { return !isLimitRole(role); };
    walk.keepReference = [](const Krel::String&) { return true; };
    walk.makeObject = [&](const Context& e) -> Krel::ClassObject {
        const mt::FixedPoint fixedPoint(createSemanticType(e, kFixedPoint, e.typeUri(),
                                                           qdk::autosar::xmlReaderNonIntFixedPoint, typePath,
                                                           compuMethodPath, ref));
        if (fixedPoint.isValid()) setFixedPoint(fixedPoint, info);
        return fixedPoint;
    };
    return walk.run(*this, contents);
}

// Needs both limits complete, since sign and word length are worked out from them;
// createFixedPoint sees to that before its walk runs.
void Impl::setFixedPoint(const mt::FixedPoint& fixedPoint, const SemanticInfo& info) {
    // A slope or bias not computed is the identity's.
    const double slope = info.slope == kUnset ? 1 : info.slope;
    // An offset alone is enough: with no slope and a bias of -40, the type gets slope 1 and bias
    // -40.
    const double bias = info.bias == kUnset ? 0 : info.bias;
    // Starts from the object's present factor, which is written back as it is if splitSlope leaves
    // it alone.
    double factor = fixedPoint.slopeFactor().value();
    std::int32_t exponent = 0;
    typebuilding::splitSlope(slope, factor, exponent);
    fixedPoint.setSlopeFactor(Krel::Real(factor));
    fixedPoint.setMinValue(Krel::Real(info.lowerLimit));
    fixedPoint.setMaxValue(Krel::Real(info.upperLimit));
    fixedPoint.setIsSigned(Krel::Boolean(utils::FixedPt::isSigned(info.lowerLimit)));
    fixedPoint.setBias(Krel::Real(bias));
    fixedPoint.setSize(bits(utils::FixedPt::wordLength(info.lowerLimit, info.upperLimit)));
    fixedPoint.setSlopeExponent(bits(exponent));
}

// Takes no scales: the range of an Integer comes only from the limits recorded for the type
// itself.
Krel::ClassObject Impl::createPrimitiveType(const ContextSequence& contents, const std::u16string&,
                                            const Reference& ref) {
    typebuilding::DefinitionWalk walk;
    walk.checksClass = false;
    walk.keepAttribute = [](const Krel::String& role) { return !isLimitRole(role); };
    walk.keepReference = [](const Krel::String&) { return true; };
    walk.makeObject = [&](const Context& e) -> Krel::ClassObject {
        const Krel::String& className = e.typeName();
        // The type readers record no other class: anything else is a broken record.
        if (!(className == kIntegerType) && !(className == kFloatingPoint) && !(className == kBooleanType))
            Krel::assertionFailed(kSourceName, __LINE__, __PRETTY_FUNCTION__,
                                  "Could not create an primitive type object of type %s", className.c_str());
        const Krel::ClassObject object = merger->createObject(domain.getModel(), e.typeUri(), className, e.value());
        if (!object.isValid()) return object;
        // Registered before the limits are looked at, so that each early return below still leaves
        // the object known to the resolver.
        resolver->registerElement(e.value(), object);
        const mt::Integer integer(object);
        // An object that is no Integer is finished here, without a range, as the walk holds its
        // limits back.
        if (!integer.isValid()) return object;
        // An Integer's range, sign and size come from both of its limits, or from none.
        const Krel::String minText = getRoleValue(kRoleMinValue, contents);
        if (minText.empty()) return object;
        const double minimum = realFromString(minText, ref.location);
        const Krel::String maxText = getRoleValue(kRoleMaxValue, contents);
        // Nothing has been set up to this point, so a type with a lower limit of 0 and no upper
        // limit keeps the range, sign and size it was created with.
        if (maxText.empty()) return object;
        const double maximum = realFromString(maxText, ref.location);
        integer.setMinValue(Krel::Real(minimum));
        integer.setMaxValue(Krel::Real(maximum));
        integer.setIsSigned(Krel::Boolean(utils::FixedPt::isSigned(minimum)));
        integer.setSize(bits(utils::FixedPt::wordLength(minimum, maximum)));
        return object;
    };
    return walk.run(*this, contents);
}

} // namespace Transforms
} // namespace mmArplatform
