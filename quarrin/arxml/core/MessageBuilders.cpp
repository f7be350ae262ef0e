// One identifier per call; see MessageBuilders.hpp for the keys and their argument order.
#include "arxml/core/MessageBuilders.hpp"

namespace qdk {
namespace autosar {

namespace {
template <class... A>
BaseMsgID make(const char* key, const A&... args) {
    return BaseMsgID("QDK:autosar", key, BaseMsgID::Arguments{BaseMsgID::Argument(args)...});
}
} // namespace

BaseMsgID xmlReaderCreatePortFailedIntf(U16 portPath, U16 interfaceRef, Str file, Num line) {
    return make("xmlReaderCreatePortFailedIntf", portPath, interfaceRef, file, line);
}
BaseMsgID xmlReaderCreatePortFailed(U16 portPath, Str file, Num line) {
    return make("xmlReaderCreatePortFailed", portPath, file, line);
}
BaseMsgID xmlReaderNotValueObject(U16 className, U16 roleName, Str file, Num line) {
    return make("xmlReaderNotValueObject", className, roleName, file, line);
}
BaseMsgID xmlReaderCannotResolve(U16 reference, Str file, Num line) {
    return make("xmlReaderCannotResolve", reference, file, line);
}
BaseMsgID signalInvalidationUnsupportedInvalidationPolicy(U16 policy) {
    return make("signalInvalidationUnsupportedInvalidationPolicy", policy);
}
BaseMsgID xmlReaderIncompleteTypeDefinition(U16 typePath, Str compuMethodPath, Str file, Num line) {
    return make("xmlReaderIncompleteTypeDefinition", typePath, compuMethodPath, file, line);
}
BaseMsgID xmlReaderIncompleteTypeDefinition(U16 typePath, U16 compuMethodPath, Str file, Num line) {
    return make("xmlReaderIncompleteTypeDefinition", typePath, compuMethodPath, file, line);
}
BaseMsgID xmlReaderNonIntEnum(Str file, Num line) {
    return make("xmlReaderNonIntEnum", file, line);
}
BaseMsgID xmlReaderCreateFailed(Str className, U16 typePath, U16 compuMethodPath, Str file, Num line) {
    return make("xmlReaderCreateFailed", className, typePath, compuMethodPath, file, line);
}
BaseMsgID badLowerAndUpperLimit(U16 scaleText, U16 typePath, U16 compuMethodPath, Str file, Num line) {
    return make("badLowerAndUpperLimit", scaleText, typePath, compuMethodPath, file, line);
}
BaseMsgID xmlReaderTooManyCompuScales(Str file, Num line) {
    return make("xmlReaderTooManyCompuScales", file, line);
}
BaseMsgID nonLinearComputationDenominatorCoefficient(Num numeratorCount, Num denominatorCount, Str file, Num line) {
    return make("nonLinearComputationDenominatorCoefficient", numeratorCount, denominatorCount, file, line);
}
BaseMsgID zeroComputationDenominatorCoefficient(Str file, Num line) {
    return make("zeroComputationDenominatorCoefficient", file, line);
}
BaseMsgID invalidCompuMethodSlope(Str file, Num line) {
    return make("invalidCompuMethodSlope", file, line);
}
BaseMsgID xmlReaderInvalidDatatypeSpec(Str limitTag, U16 typePath, Str file, Num line) {
    return make("xmlReaderInvalidDatatypeSpec", limitTag, typePath, file, line);
}
BaseMsgID xmlReaderBadRealNumber(Str text, Str file, Num line) {
    return make("xmlReaderBadRealNumber", text, file, line);
}
BaseMsgID xmlReaderBadRealNumber(U16 text, Str file, Num line) {
    return make("xmlReaderBadRealNumber", text, file, line);
}
BaseMsgID xmlReaderNonIntFixedPoint(Str file, Num line) {
    return make("xmlReaderNonIntFixedPoint", file, line);
}
BaseMsgID xmlReaderInvalidProperty(U16 objectName, U16 className, U16 roleName, Str file, Num line) {
    return make("xmlReaderInvalidProperty", objectName, className, roleName, file, line);
}
BaseMsgID xmlReaderDestroyIntBhvFailed(U16 componentName, Num attachedCount) {
    return make("xmlReaderDestroyIntBhvFailed", componentName, attachedCount);
}
BaseMsgID xmlReaderTooManyUuids(U16 path, U16 previousUuid, U16 currentUuid) {
    return make("xmlReaderTooManyUuids", path, previousUuid, currentUuid);
}
BaseMsgID xmlReaderTooManyUuids(U16 path, Str previousUuid, U16 currentUuid) {
    return make("xmlReaderTooManyUuids", path, previousUuid, currentUuid);
}
BaseMsgID xmlReaderEmptyValueElement(U16 roleName, Str file, Num line) {
    return make("xmlReaderEmptyValueElement", roleName, file, line);
}
BaseMsgID xmlReaderSameUuidForDifferentElements(U16 recordedPath, U16 qualifiedName, Str file, Num line, U16 uuid) {
    return make("xmlReaderSameUuidForDifferentElements", recordedPath, qualifiedName, file, line, uuid);
}
BaseMsgID xmlReaderDiscardingPortInfo(U16 roleName, U16 portName, Str file, Num line) {
    return make("xmlReaderDiscardingPortInfo", roleName, portName, file, line);
}
BaseMsgID xmlReaderCalprmComSpec(U16 comSpecTag, U16 portName, U16 dataElementName, Str file, Num line) {
    return make("xmlReaderCalprmComSpec", comSpecTag, portName, dataElementName, file, line);
}
BaseMsgID xmlReaderNoSuchInterface(U16 portName, Str file, Num line) {
    return make("xmlReaderNoSuchInterface", portName, file, line);
}
BaseMsgID xmlReaderMissingRef(U16 reference, Str kind, Str file, Num line) {
    return make("xmlReaderMissingRef", reference, kind, file, line);
}
BaseMsgID xmlReaderMissingRef(Str eventTag, Str kind, Str file, Num line) {
    return make("xmlReaderMissingRef", eventTag, kind, file, line);
}
BaseMsgID xmlReaderMissingRef(U16 reference, U16 target, Str file, Num line) {
    return make("xmlReaderMissingRef", reference, target, file, line);
}
BaseMsgID xmlReaderIntegerUnknownWidth(U16 typeName, Str file, Num line) {
    return make("xmlReaderIntegerUnknownWidth", typeName, file, line);
}
BaseMsgID badArrayBaseType(Str typeTag, U16 shortName, Str file, Num line) {
    return make("badArrayBaseType", typeTag, shortName, file, line);
}
BaseMsgID xmlReaderNotObtained(Str typeTag, U16 shortName, Str what, Str file, Num line) {
    return make("xmlReaderNotObtained", typeTag, shortName, what, file, line);
}
BaseMsgID needsDirectionValue(U16 argumentName, Str file, Num line) {
    return make("needsDirectionValue", argumentName, file, line);
}
BaseMsgID undefinedIsServiceAttribute(U16 interfaceName, Str file, Num line) {
    return make("undefinedIsServiceAttribute", interfaceName, file, line);
}
BaseMsgID xmlReaderBadPeriod(Str period, Str file, Num line) {
    return make("xmlReaderBadPeriod", period, file, line);
}
BaseMsgID UnSupportedElementCategory(Str elementKind, Str category, Str file, Num line) {
    return make("UnSupportedElementCategory", elementKind, category, file, line);
}
BaseMsgID xmlReaderBadTextTableCompuScale(U16 symbol, U16 text, U16 shortLabel, Str file, Num line) {
    return make("xmlReaderBadTextTableCompuScale", symbol, text, shortLabel, file, line);
}
BaseMsgID xmlReaderUnreadableInteger(U16 tag, U16 text, Str file, Num line) {
    return make("xmlReaderUnreadableInteger", tag, text, file, line);
}
BaseMsgID xmlReaderNotValueObject2(Str objectName, Str propertyName, Str exceptionText) {
    return make("xmlReaderNotValueObject2", objectName, propertyName, exceptionText);
}
BaseMsgID xmlReaderInvalidPRPortType(U16 portName, Str interfaceKind, Str file, Num line) {
    return make("xmlReaderInvalidPRPortType", portName, interfaceKind, file, line);
}
BaseMsgID xmlReaderInvalidModePort(Str portKind, U16 portName, Str file, Num line) {
    return make("xmlReaderInvalidModePort", portKind, portName, file, line);
}
BaseMsgID noBaseTypeRef(U16 implementationTypePath, Str file, Num line) {
    return make("noBaseTypeRef", implementationTypePath, file, line);
}
BaseMsgID noImplementationDataType(U16 implementationTypePath) {
    return make("noImplementationDataType", implementationTypePath);
}

} // namespace autosar
} // namespace qdk
