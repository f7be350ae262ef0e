// Enumeration and fixed-point types after reading: a type whose compu method is a text table
// becomes an Enumeration with one literal per text scale; one whose (mapped application type's)
// scaling is linear becomes a FixedPoint with slope, bias, word length and limits.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <cmath>
#include <cstdint>

#include "Krel/Exception.hpp"
#include "Krel/Merger.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/SwBaseType.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/types/ReaderTypeBuilding.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"
#include "quarrin/arxml/Utils.hpp"
#include "quarrin/arxml/utils/FixedPt.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::Serializer::Reference;
using namespace names;
namespace mt = Velmora::metamodel::types;

namespace {

bool isRole(const Krel::String& role, const char16_t* name) { return role == name; }

mt::DataSize bits(std::int32_t count) { return mt::DataSize(Krel::Integer(count), mt::DataSizeUnitKind(0)); }

} // namespace

// A type built from a type it refers to takes that type's base type when its own definition names
// none, so that the base type its size and sign come from is written with it.
Krel::ClassObject Impl::withReferredBaseType(const Krel::ClassObject& object, const std::u16string& resolved) {
    const mt::PrimitiveType primitive(object);
    // An object the walk did not make, or one whose base type is already set, goes back untouched.
    // So does one whose referred type has no base type reference, or has one that does not
    // resolve.
    if (!primitive.isValid() || primitive.isSet("SwBaseType")) return object;
    const auto baseRef = typeBaseTypeRefs.find(resolved);
    if (baseRef == typeBaseTypeRefs.end()) return object;
    const mt::SwBaseType base(resolveReference(baseRef->second));
    if (base.isValid()) primitive.setSwBaseType(base);
    return object;
}

// Gathers what the builders need: the definition to walk, the source whose compu method gives the
// scales, the data constraint and the base type. An application type is looked up by its own name
// and, if mapped, borrows the base type of its implementation type; an implementation type may in
// turn take its semantics from an application type mapped to it. The scales then decide between
// createEnumeration and createFixedPoint.
Krel::ClassObject Impl::createTypeWithSemantics(const Reference& ref, bool isApplication, bool useApplicationSemantics) {
    const std::u16string name(ref.value.view());
    std::u16string app, impl, resolved;
    const ContextSequence* definition = nullptr;
    bool mapped = false;
    const auto missing = [&] {
        Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "Cannot find context sequence for type %s",
                              Krel::String(name).c_str());
    };
    if (isApplication) {
        const auto found = applicationTypes.find(name);
        if (found == applicationTypes.end()) {
            missing();
            return Krel::ClassObject();
        }
        definition = &found->second.first;
        app = name;
        mapped = dataTypeMaps.count(name) != 0;
        if (mapped) {
            impl = getImpTypeId(app);
            resolved = getTypeReferenceChainEnd(impl);
        }
    } else {
        resolved = getTypeReferenceChainEnd(name);
        const auto found = implementationTypeSequences.find(name);
        if (found == implementationTypeSequences.end()) {
            missing();
            return Krel::ClassObject();
        }
        definition = &found->second;
        impl = name;
        if (useApplicationSemantics) {
            // A type that refers to a mapped type can be fixed point by the application type
            // mapped to the type it refers to: the semantics come from the first of the two whose
            // mapping makes it fixed point.
            auto mappedApp = dataTypeMapsByImplementation.end();
            // The type's own path is tried before the end of its chain. The first mapping found is
            // remembered even if it makes no fixed point, so an enumeration still gets its
            // application semantics; a later one replaces it only when isImpTypeIsFixedPoint
            // accepts it.
            for (const std::u16string* candidate : {&impl, &resolved}) {
                const auto found = dataTypeMapsByImplementation.find(*candidate);
                if (found == dataTypeMapsByImplementation.end()) continue;
                if (mappedApp == dataTypeMapsByImplementation.end()) mappedApp = found;
                if (isImpTypeIsFixedPoint(*candidate, ref)) {
                    mappedApp = found;
                    break;
                }
            }
            if (mappedApp == dataTypeMapsByImplementation.end())
                Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__,
                                      "getAppTypeId should only be called if we know that a implementation to "
                                      "application data type map exists (implementation type %s).",
                                      Krel::String(impl).c_str());
            // When several application types map to one implementation type, the first in the list
            // supplies the semantics.
            app = mappedApp->second.front();
        }
    }
    // Without application semantics, a compu method of the implementation type itself comes before
    // the one of the type it refers to.
    const std::u16string& source = useApplicationSemantics ? app
                                   : typeCompuMethodRefs.count(impl) != 0 ? impl
                                                                          : resolved;
    const std::u16string semanticId = getSemanticObjectId(source, ref);
    std::vector<SemanticInfo> scales = getSemantics(source, ref);
    // Run only by the branch that needs it, so a type that is neither enumeration nor fixed point
    // causes no constraint lookup here. An application type uses its own constraint; an
    // implementation type uses its own if it has one or refers to no other type, and otherwise
    // that of the chain's end.
    const auto constraint = [&] {
        if (isApplication) return getDataConstrInfo(app, ref);
        return getDataConstrInfo(resolved == impl || typeDataConstrRefs.count(impl) != 0 ? impl : resolved, ref);
    };
    // Tested before the linear case, so scales that would pass both tests become an Enumeration.
    if (isEnumSemantics(scales)) {
        DataConstrInfo dc = constraint();
        SwBaseTypeInfo baseInfo;
        bool hasBase = false;
        if (!isApplication || mapped) {
            const std::u16string& bt = !resolved.empty() ? resolved : impl;
            const auto baseRef = typeBaseTypeRefs.find(bt);
            // This lookup is silent: an enumeration may lack a base type and then gets no size or
            // sign from one. The fixed-point branch goes through getSwBaseTypeInfo, which reports
            // a missing base type.
            if (baseRef != typeBaseTypeRefs.end()) {
                hasBase = true;
                const auto info = swBaseTypes.find(baseRef->second);
                if (info != swBaseTypes.end()) baseInfo = info->second;
            }
        }
        return withReferredBaseType(
            createEnumeration(*definition, name, semanticId, scales, dc, hasBase ? &baseInfo : nullptr, ref,
                              isApplication),
            resolved);
    }
    if (updateSemanticsForFixedPoint(scales)) {
        const DataConstrInfo dc = constraint();
        if (!isApplication || mapped) {
            const SwBaseTypeInfo baseInfo = getSwBaseTypeInfo(resolved, ref);
            return withReferredBaseType(
                createFixedPoint(*definition, semanticId, scales, dc, ref, isApplication, &baseInfo), resolved);
        }
        // With no mapped implementation type there is no base type, and setFixedPoint then uses a
        // signed 32-bit form.
        return createFixedPoint(*definition, semanticId, scales, dc, ref, true, nullptr);
    }
    Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "%s",
                          "Type is not an enum or fixed-point type");
    return Krel::ClassObject();
}

Krel::ClassObject Impl::createEnumeration(const ContextSequence& definition, const std::u16string& name,
                                          const std::u16string& semanticId, const std::vector<SemanticInfo>& scales,
                                          DataConstrInfo& dc, const SwBaseTypeInfo* baseInfo, const Reference& ref,
                                          bool isApplication) {
    const std::u16string resolved = getTypeReferenceChainEnd(name);
    typebuilding::DefinitionWalk walk;
    if (resolved != name) walk.valueOwner = name;
    walk.keepAttribute = [](const Krel::String& role) { return role == foundationNames::NamedElement::kRoleName; };
    walk.keepReference = [&](const Krel::String& role) { return resolved == name || !isRole(role, u"Type"); };
    walk.makeObject = [&](const Context& e) -> Krel::ClassObject {
        const Krel::ClassObject object = merger->createObject(domain.getModel(), typesUri, kEnumeration, e.value());
        const mt::Enumeration enumeration(object);
        if (!enumeration.isValid())
            Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "%s",
                                  "Failed to create Velmora.metamodel.types.Enumeration object");
        enumeration.setMinValue(Krel::Real(dc.lowerLimit));
        enumeration.setIsMinOpen(Krel::Boolean(dc.lowerLimitOpen));
        enumeration.setMaxValue(Krel::Real(dc.upperLimit));
        enumeration.setIsMaxOpen(Krel::Boolean(dc.upperLimitOpen));
        // Without a base type the object keeps the size and sign it was created with. Of the
        // encodings, 2C alone means signed.
        if (baseInfo) {
            enumeration.setSize(bits(baseInfo->size));
            enumeration.setIsSigned(Krel::Boolean(baseInfo->encoding == u"2C"));
        }
        enumeration.setIsApplication(Krel::Boolean(isApplication));
        resolver->registerElement(e.value(), object);
        double defaultValue = 0;
        for (std::size_t i = 0; i < scales.size(); ++i) {
            const SemanticInfo& s = scales[i];
            if (s.text.empty()) {
                Utils::pushMsg(Krel::UserMessage::Error,
                               qdk::autosar::xmlReaderIncompleteTypeDefinition(name, semanticId, ref.location.getFileName(),
                                                                               ref.location.getLine()));
                continue;
            }
            // A literal has one value, so a scale over a range gets a warning and its lower limit
            // counts: 2 to 3 gives 2. Written as a negated equality, the test also catches limits
            // that are NaN.
            if (!(s.lowerLimit == s.upperLimit))
                Utils::pushMsg(Krel::UserMessage::Warning,
                               qdk::autosar::badLowerAndUpperLimit(s.text, name, semanticId, ref.location.getFileName(),
                                                                   ref.location.getLine()));
            const Krel::ClassObject literalObject = merger->createObject(
                domain.getModel(), typesUri, kEnumerationLiteral, e.value() + u"_" + Krel::String(s.text));
            const mt::EnumerationLiteral literal(literalObject);
            if (!literal.isValid())
                Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "%s",
                                      "Failed to create Velmora.metamodel.types.EnumerationLiteral object");
            literal.setName(Krel::String(s.text));
            literal.setOwner(enumeration);
            literal.setValue(Krel::Integer(typebuilding::literalValue(s.lowerLimit)));
            // The default is the value of the first scale, not of the first literal: when the
            // first scale has no text, the loop has already skipped it and the default stays 0.
            if (i == 0) defaultValue = typebuilding::literalValue(s.lowerLimit);
        }
        enumeration.setDefaultValue(Krel::Real(defaultValue));
        return object;
    };
    return walk.run(*this, definition);
}

namespace {

// An implementation type gets the integer range of its word length as limits; an application type
// gets the limits of the data constraint, scaled if they are internal. The slope factor is read
// from the object before it is written, since splitSlope starts from the factor the object was
// created with.
void setFixedPoint(Impl& impl, const mt::FixedPoint& fp, const Impl::SemanticInfo& s, const Impl::SwBaseTypeInfo* baseInfo,
                   bool isApplication, const std::u16string& name, bool isInternal) {
    // A slope or bias of positive infinity counts as not given and becomes 1 or 0, the scaling
    // that changes nothing.
    const double slope = std::isinf(s.slope) && s.slope > 0 ? 1 : s.slope;
    const double bias = std::isinf(s.bias) && s.bias > 0 ? 0 : s.bias;
    std::int32_t exponent = 0;
    double factor = fp.slopeFactor().value();
    typebuilding::splitSlope(slope, factor, exponent);
    fp.setSlopeFactor(Krel::Real(factor));
    const bool isSigned = !baseInfo || baseInfo->encoding == u"2C";
    std::int32_t width = 32;
    if (!isApplication) {
        // Given limits fix the word length. A lower limit of positive infinity counts as not
        // given, and then the base type's size is used, or 32 without one.
        if (s.lowerLimit < std::numeric_limits<double>::infinity())
            width = utils::FixedPt::wordLength(s.lowerLimit, s.upperLimit);
        else if (baseInfo)
            width = baseInfo->size;
        impl.implementationWordLengths.emplace(name, width);
        // Width 16 gives -32768 to 32767 when signed; width 8 gives 0 to 255 when unsigned.
        fp.setMinValue(Krel::Real(isSigned ? -std::pow(2.0, width - 1) : 0.0));
        fp.setMaxValue(Krel::Real(std::pow(2.0, width - (isSigned ? 1 : 0)) - 1));
    } else {
        if (baseInfo) {
            // The length recorded for the implementation type comes before the base type's size,
            // so the two types agree in width when the implementation type was built first.
            const auto length = impl.implementationWordLengths.find(impl.getImpTypeId(name));
            width = length != impl.implementationWordLengths.end() ? length->second : baseInfo->size;
        }
        double minimum = s.lowerLimit, maximum = s.upperLimit;
        // Internal limits are raw values and are scaled here: with slope 0.5 and bias 10, the
        // range 0 to 100 becomes 10 to 60.
        if (isInternal) {
            minimum = bias + slope * minimum;
            maximum = bias + slope * maximum;
        }
        fp.setMinValue(Krel::Real(minimum));
        fp.setMaxValue(Krel::Real(maximum));
    }
    fp.setIsSigned(Krel::Boolean(isSigned));
    fp.setBias(Krel::Real(bias));
    fp.setSize(bits(width));
    fp.setSlopeExponent(bits(exponent));
}

} // namespace

// The range is tested before the cast because converting a double that does not fit the integer
// type is undefined behaviour. The upper bound is exclusive, as 2147483648 itself does not fit. So
// 2.7 gives 2, -2.7 gives -2 and 1e10 gives 0.
std::int32_t typebuilding::literalValue(double limit) {
    if (!std::isfinite(limit) || limit < -2147483648.0 || limit >= 2147483648.0) return 0;
    return static_cast<std::int32_t>(limit);
}

// With an initial factor of 1, slope 0.1 has a log2 of about -3.32, which rounds down to -4 and
// leaves the factor 1.6; slope 0.25 gives exponent -2 and factor 1. The incoming factor only
// steers the exponent; the new one is computed from the slope, so that factor times 2^exponent
// gives the slope back.
void typebuilding::splitSlope(double slope, double& factor, std::int32_t& exponent) {
    // The exponent of a slope that is not positive and finite stays 0 with the initial factor.
    exponent = 0;
    if (!(slope > 0 && std::isfinite(slope))) return;
    const double t = slope / factor;
    // log2 is exact for powers of two, whose exponent is then the whole number itself.
    const double d = std::log2(t);
    exponent = static_cast<std::int32_t>(d >= 0 ? std::ceil(d) : std::floor(d));
    factor = std::pow(2.0, -exponent) * slope;
    // Rounding up can overshoot by one: slope 10 gives exponent 4 and factor 0.625, and the step
    // back to 3 gives 1.25.
    if (factor < 1) {
        exponent = exponent > 0 ? exponent - 1 : exponent + 1;
        factor = std::pow(2.0, -exponent) * slope;
    }
}

Krel::ClassObject Impl::createFixedPoint(const ContextSequence& definition, const std::u16string&,
                                         const std::vector<SemanticInfo>& scales, const DataConstrInfo& dc,
                                         const Reference& ref, bool isApplication, const SwBaseTypeInfo* baseInfo) {
    std::vector<std::size_t> text, rational;
    partitionCompuScales(scales, text, rational);
    if (rational.empty())
        Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "%s",
                              "Not able to find CompuMethod semantics.");
    // The first rational scale supplies slope and bias; later ones play no part here. It is copied
    // because its limits are replaced by those of the data constraint, which setFixedPoint then
    // uses for word length and range.
    SemanticInfo s = scales[rational.front()];
    s.lowerLimit = dc.lowerLimit;
    s.upperLimit = dc.upperLimit;
    s.flag = false;
    const std::u16string name(ref.value.view());
    typebuilding::DefinitionWalk walk;
    const std::u16string resolved = getTypeReferenceChainEnd(name);
    if (resolved != name) walk.valueOwner = name;
    walk.keepAttribute = [](const Krel::String& role) {
        return !isRole(role, u"minValue") && !isRole(role, u"maxValue");
    };
    walk.keepReference = [](const Krel::String&) { return true; };
    walk.makeObject = [&](const Context& e) -> Krel::ClassObject {
        const Krel::ClassObject object = merger->createObject(domain.getModel(), e.typeUri(), kFixedPoint, e.value());
        const mt::FixedPoint fp(object);
        if (!fp.isValid())
            Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "%s",
                                  "Failed to create Velmora.metamodel.types.FixedPoint object");
        resolver->registerElement(e.value(), object);
        setFixedPoint(*this, fp, s, baseInfo, isApplication, name, dc.isInternal);
        fp.setIsApplication(Krel::Boolean(isApplication));
        return object;
    };
    const Krel::ClassObject object = walk.run(*this, definition);
    const mt::FixedPoint fp(object);
    if (object.isValid() && !fp.isValid())
        Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "%s",
                              "Failed to cast to a Velmora.metamodel.types.FixedPoint type");
    if (fp.isValid()) {
        // Set after the walk, so that the constraint has the last word over attributes the walk
        // applied.
        fp.setIsMinOpen(Krel::Boolean(dc.lowerLimitOpen));
        fp.setIsMaxOpen(Krel::Boolean(dc.upperLimitOpen));
    }
    return object;
}

} // namespace Transforms
} // namespace mmArplatform
