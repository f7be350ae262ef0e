// What a type's computation method, constraint and mapping say after reading: the scales of its
// compu method, whether they make an enumeration or a fixed-point scaling (with the slope and bias
// they give), the constraint limits that apply to the type and the implementation type behind an
// application type.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "Krel/Exception.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/types/ReaderTypeBuilding.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Reference;

namespace {

bool nearZero(double x) { return x == 0 || (x >= -0.0001 && x <= 0.0001); }

void push(Krel::UserMessage::Type type, const qdk::autosar::BaseMsgID& id) { Utils::pushMsg(type, id); }

} // namespace

// Returns a reference into the table, or to an empty text after an error at the place of ref. A
// caller for which a missing compu method is normal has to look in typeCompuMethodRefs first, as
// isImpTypeIsEnum and hasMaskSemantics do.
const std::u16string& Impl::getSemanticObjectId(const std::u16string& typePath, const Reference& ref) {
    static const std::u16string none;
    const auto found = typeCompuMethodRefs.find(typePath);
    if (found != typeCompuMethodRefs.end()) return found->second;
    push(Krel::UserMessage::Error, qdk::autosar::xmlReaderIncompleteTypeDefinition(
                                       typePath, std::string("<empty>"), ref.location.getFileName(),
                                       ref.location.getLine()));
    return none;
}

// The callers that adjust the scales (a fixed-point test fills in slope and bias) take a copy.
const std::vector<Impl::SemanticInfo>& Impl::getSemantics(const std::u16string& typePath, const Reference& ref) {
    // Static because the function returns a reference: a local list would be gone by the time the
    // caller reads it.
    static const std::vector<SemanticInfo> none;
    const std::u16string& id = getSemanticObjectId(typePath, ref);
    const auto found = compuMethodSemantics.find(id);
    if (found != compuMethodSemantics.end()) return found->second;
    push(Krel::UserMessage::Error, qdk::autosar::xmlReaderIncompleteTypeDefinition(
                                       typePath, id, ref.location.getFileName(), ref.location.getLine()));
    return none;
}

// A mixture of text and rational scales is not an enumeration, and neither is an empty list, which
// is also what getSemantics returns after an error.
bool ReaderCore::isEnumSemantics(const std::vector<SemanticInfo>& semantics) {
    std::vector<std::size_t> text, rational;
    partitionCompuScales(semantics, text, rational);
    return !text.empty() && rational.empty();
}

bool ReaderCore::updateSemanticsForFixedPoint(std::vector<SemanticInfo>& semantics) {
    FixedPointScaling scaling;
    const bool fixed = fixedPointScaling(semantics, scaling);
    // The index is tested instead of the result, because an identity scaling gives false and still
    // has values to write back. Numerator 0, 1 over denominator 1 stores bias 0 and slope 1, and
    // the scale is marked IDENTICAL if it had no category.
    if (scaling.scale != std::u16string::npos) {
        SemanticInfo& s = semantics[scaling.scale];
        s.bias = scaling.bias;
        s.slope = scaling.slope;
        if (scaling.identical && s.category.empty()) s.category = Krel::String(u"IDENTICAL");
    }
    return fixed;
}

// True means that slope and bias really change the value. False covers both an identity and a
// scale that cannot be used; only the identity sets scaling.identical. The list itself stays
// untouched, so callers can pass the shared one from getSemantics.
bool ReaderCore::fixedPointScaling(const std::vector<SemanticInfo>& semantics, FixedPointScaling& scaling) {
    // The first rational scale is the one that counts.
    const auto rational = std::find_if(semantics.begin(), semantics.end(), isRationalScale);
    if (rational == semantics.end()) return false;
    const SemanticInfo& s = *rational;
    // The scale's location is found only for a message: most scales give none.
    const auto report = [&](const auto& message) {
        const Tamsk::Location location = getLocation(s.context);
        push(Krel::UserMessage::Error, message(location.getFileName(), location.getLine()));
    };
    if (compuScaleRules.oneRationalScalePerDirection) {
        std::size_t others = 0;
        bool sameDirection = false;
        for (auto other = rational + 1; other != semantics.end(); ++other) {
            if (!isRationalScale(*other)) continue;
            ++others;
            sameDirection = sameDirection || other->direction == s.direction;
        }
        // One further rational scale is accepted if it describes the opposite direction, and the
        // first one still supplies the numbers. A second in the same direction, or a third in
        // either, is an error.
        if (others > 1 || sameDirection) {
            report([](const std::string& file, long long line) {
                return qdk::autosar::xmlReaderTooManyCompuScales(file, line);
            });
            return false;
        }
    }
    // Set before the coefficients are checked, so a later false still tells the caller which scale
    // was examined. Bias and slope start with the scale's own values, which remain if no branch
    // below replaces them.
    scaling.scale = static_cast<std::size_t>(rational - semantics.begin());
    double& bias = scaling.bias;
    double& slope = scaling.slope;
    bias = s.bias;
    slope = s.slope;
    // This category settles the answer by itself: the coefficients are neither read nor checked.
    if (s.category == compuScaleRules.rationalFunctionCategory) {
        bias = 0;
        slope = 0.001;
        return true;
    }
    // Missing coefficients default to those of the identity, (0 + 1*x) / (1 + 0*x). A numerator
    // with the single value 5 therefore gives bias 5 and slope 1.
    const double n0 = !s.numerator.empty() ? s.numerator[0] : 0;
    const double n1 = s.numerator.size() > 1 ? s.numerator[1] : 1;
    const double d0 = !s.denominator.empty() ? s.denominator[0] : 1;
    const double d1 = s.denominator.size() > 1 ? s.denominator[1] : 0;
    const auto zeroDenominator = [](const std::string& file, long long line) {
        return qdk::autosar::zeroComputationDenominatorCoefficient(file, line);
    };
    // Only a linear function has one slope and one bias. A third coefficient is refused by its
    // presence alone, even if it is zero.
    if (s.numerator.size() > 2 || s.denominator.size() > 2 || !nearZero(d1)) {
        report([&](const std::string& file, long long line) {
            return qdk::autosar::nonLinearComputationDenominatorCoefficient(
                static_cast<long long>(s.numerator.size()), static_cast<long long>(s.denominator.size()), file, line);
        });
        return false;
    }
    if (s.direction == "COMPU-INTERNAL-TO-PHYS") {
        if (nearZero(d0)) {
            report(zeroDenominator);
            return false;
        }
        // Numerator -40, 1 over denominator 2 gives bias -20 and slope 0.5.
        bias = n0 / d0;
        slope = n1 / d0;
    } else if (s.direction == "COMPU-PHYS-TO-INTERNAL") {
        if (nearZero(n1)) {
            report(zeroDenominator);
            return false;
        }
        // Here the formula gives internal = (n0 + n1 * phys) / d0, so it is solved for phys and n1
        // becomes the divisor. Numerator 40, 2 over denominator 1 gives bias -20 and slope 0.5.
        // The test on n0 also keeps a zero from turning into negative zero.
        bias = nearZero(n0) ? 0 : -n0 / n1;
        slope = d0 / n1;
    }
    // The message does not end the test: the result still follows from bias and slope below.
    if (slope <= 0 || std::isinf(slope) || std::isnan(slope))
        report([](const std::string& file, long long line) { return qdk::autosar::invalidCompuMethodSlope(file, line); });
    if (!nearZero(bias)) return true;
    if (slope != 1 && !nearZero(slope - 1)) return true;
    scaling.identical = true;
    return false;
}

// hasBaseType is only ever set to true, so the caller must initialise it. A platform type of
// boolean overrides an enumeration found through the compu method.
bool Impl::isImpTypeIsEnum(const std::u16string& typePath, const Reference& ref, bool& hasBaseType) {
    bool result = false;
    if (typeCompuMethodRefs.count(typePath) != 0) result = isEnumSemantics(getSemantics(typePath, ref));
    if (typeBaseTypeRefs.count(typePath) != 0) {
        hasBaseType = true;
        if (getPlatformType(typePath, ref) == u"boolean") result = false;
    }
    return result;
}

// The answer comes from the application types mapped to this type. Its own compu method can only
// cause a warning, and a type listed in referencedTypeNames is not fixed-point whatever its
// mappings say.
bool Impl::isImpTypeIsFixedPoint(const std::u16string& typePath, const Reference& ref) {
    const Krel::String shortName(typebuilding::shortNameOf(typePath));
    if (modeRequestTypeMaps.count(typePath) != 0 || isPlatformType(shortName)) return false;
    bool answer = false;
    const auto mapped = dataTypeMapsByImplementation.find(typePath);
    if (mapped != dataTypeMapsByImplementation.end()) {
        for (const std::u16string& application : mapped->second) {
            if (typeCompuMethodRefs.count(application) == 0) continue;
            FixedPointScaling scaling;
            answer = fixedPointScaling(getSemantics(application, ref), scaling);
            // Each mapped application type that has a compu method must be fixed-point; those
            // without one are skipped. One fixed-point and one identity scaling together give
            // false.
            if (!answer) break;
        }
    } else if (typeCompuMethodRefs.count(typePath) != 0) {
        FixedPointScaling scaling;
        if (fixedPointScaling(getSemantics(typePath, ref), scaling))
            push(Krel::UserMessage::Warning, qdk::autosar::invalidCompuCategoryForImplDataType(
                                                 ref.location.getFileName(), ref.location.getLine()));
    }
    return answer && referencedTypeNames.count(typePath) == 0;
}

bool Impl::hasMaskSemantics(const std::u16string& typePath, const Reference& ref) {
    if (typeCompuMethodRefs.count(typePath) == 0) return false;
    for (const SemanticInfo& scale : getSemantics(typePath, ref))
        if (!scale.mask.empty()) return true;
    return false;
}

// The type must have an entry in dataTypeMaps, since the result is read from it. getDataConstrInfo
// checks this before it calls.
std::u16string Impl::getImpTypeId(const std::u16string& applicationTypePath) {
    const auto map = dataTypeMaps.find(applicationTypePath);
    if (map == dataTypeMaps.end())
        Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__,
                              "getImpTypeId should only be called if we know that a application data type is mapped "
                              "to implementation data type.(implementation type %s).",
                              Krel::String(applicationTypePath).c_str());
    return updateReference(map->second.implementationTypeRef);
}

Impl::DataConstrInfo Impl::getDataConstrInfo(const std::u16string& typePath, const Reference& ref) {
    // An application type falls back to the constraint of its implementation type; a mapping that
    // leads back to a type already asked for ends the walk without constraint.
    std::set<std::u16string> visited;
    std::u16string name = typePath;
    for (;;) {
        if (!visited.insert(name).second) return DataConstrInfo();
        const auto reference = typeDataConstrRefs.find(name);
        // A type without a constraint reference ends the walk silently, even if it is mapped. The
        // step to the implementation type is taken only when a reference exists but leads to no
        // rules.
        if (reference == typeDataConstrRefs.end()) return DataConstrInfo();
        const bool isImplementation = applicationTypes.count(name) == 0;
        const auto rules = dataConstraints.find(reference->second);
        if (rules != dataConstraints.end() && !rules->second.empty()) {
            // Internal limits suit an implementation type and physical limits an application type.
            // If the constraint has only the other kind, its first rule is used, so an application
            // type may receive internal limits.
            for (const DataConstrInfo& rule : rules->second)
                if (rule.isInternal == isImplementation) return rule;
            return rules->second.front();
        }
        if (isImplementation || dataTypeMaps.count(name) == 0) {
            push(Krel::UserMessage::Error,
                 qdk::autosar::xmlReaderIncompleteTypeDefinitionGeneric(name, "DATA-CONSTR", reference->second,
                                                                        ref.location.getFileName(),
                                                                        ref.location.getLine()));
            return DataConstrInfo();
        }
        name = getImpTypeId(name);
    }
}

} // namespace Transforms
} // namespace mmArplatform
