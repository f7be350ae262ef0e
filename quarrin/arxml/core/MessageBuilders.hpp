#pragma once
// Message builders: one function per message key of the catalog "QDK:autosar", named after the
// key. Each fills the identifier with the catalog, its key and its arguments in parameter order;
// the raising code then calls Utils::pushMsg(type, id) and goes on. Where a message carries the
// read position, it is the file name and line, last (xmlReaderSameUuidForDifferentElements: third
// and fourth). Texts and positions of the keys are in MessageTexts.cpp.
#include <string>

#include "bx/BaseMsgID.hpp"

namespace qdk {
namespace autosar {

using resource_core::BaseMsgID;
using U16 = const std::u16string&;
using Str = const std::string&;
using Num = long long;

BaseMsgID xmlReaderCreatePortFailedIntf(U16 portPath, U16 interfaceRef, Str file, Num line);
BaseMsgID xmlReaderCreatePortFailed(U16 portPath, Str file, Num line);
BaseMsgID xmlReaderNotValueObject(U16 className, U16 roleName, Str file, Num line);
BaseMsgID xmlReaderCannotResolve(U16 reference, Str file, Num line);
BaseMsgID signalInvalidationUnsupportedInvalidationPolicy(U16 policy);
BaseMsgID xmlReaderIncompleteTypeDefinition(U16 typePath, Str compuMethodPath, Str file, Num line);
BaseMsgID xmlReaderIncompleteTypeDefinition(U16 typePath, U16 compuMethodPath, Str file, Num line);
BaseMsgID xmlReaderNonIntEnum(Str file, Num line);
BaseMsgID xmlReaderCreateFailed(Str className, U16 typePath, U16 compuMethodPath, Str file, Num line);
BaseMsgID badLowerAndUpperLimit(U16 scaleText, U16 typePath, U16 compuMethodPath, Str file, Num line);
BaseMsgID xmlReaderTooManyCompuScales(Str file, Num line);
BaseMsgID nonLinearComputationDenominatorCoefficient(Num numeratorCount, Num denominatorCount, Str file, Num line);
BaseMsgID zeroComputationDenominatorCoefficient(Str file, Num line);
BaseMsgID invalidCompuMethodSlope(Str file, Num line);
BaseMsgID xmlReaderInvalidDatatypeSpec(Str limitTag, U16 typePath, Str file, Num line);
BaseMsgID xmlReaderBadRealNumber(Str text, Str file, Num line);
BaseMsgID xmlReaderBadRealNumber(U16 text, Str file, Num line);
BaseMsgID xmlReaderNonIntFixedPoint(Str file, Num line);
BaseMsgID xmlReaderInvalidProperty(U16 objectName, U16 className, U16 roleName, Str file, Num line);
BaseMsgID xmlReaderDestroyIntBhvFailed(U16 componentName, Num attachedCount);
// (path, previous UUID or empty, current UUID): the order in which the readers push it.
BaseMsgID xmlReaderTooManyUuids(U16 path, U16 previousUuid, U16 currentUuid);
BaseMsgID xmlReaderTooManyUuids(U16 path, Str previousUuid, U16 currentUuid);
BaseMsgID xmlReaderEmptyValueElement(U16 roleName, Str file, Num line);
BaseMsgID xmlReaderSameUuidForDifferentElements(U16 recordedPath, U16 qualifiedName, Str file, Num line, U16 uuid);
BaseMsgID xmlReaderDiscardingPortInfo(U16 roleName, U16 portName, Str file, Num line);
BaseMsgID xmlReaderCalprmComSpec(U16 comSpecTag, U16 portName, U16 dataElementName, Str file, Num line);
BaseMsgID xmlReaderNoSuchInterface(U16 portName, Str file, Num line);
// (what lacks the reference, the tag or kind looked for, position), in three kind lists.
BaseMsgID xmlReaderMissingRef(U16 reference, Str kind, Str file, Num line);
BaseMsgID xmlReaderMissingRef(Str eventTag, Str kind, Str file, Num line);
BaseMsgID xmlReaderMissingRef(U16 reference, U16 target, Str file, Num line);
BaseMsgID xmlReaderIntegerUnknownWidth(U16 typeName, Str file, Num line);
BaseMsgID badArrayBaseType(Str typeTag, U16 shortName, Str file, Num line);
BaseMsgID xmlReaderNotObtained(Str typeTag, U16 shortName, Str what, Str file, Num line);
BaseMsgID needsDirectionValue(U16 argumentName, Str file, Num line);
BaseMsgID undefinedIsServiceAttribute(U16 interfaceName, Str file, Num line);
BaseMsgID xmlReaderBadPeriod(Str period, Str file, Num line);
BaseMsgID UnSupportedElementCategory(Str elementKind, Str category, Str file, Num line);
BaseMsgID xmlReaderBadTextTableCompuScale(U16 symbol, U16 text, U16 shortLabel, Str file, Num line);
BaseMsgID xmlReaderUnreadableInteger(U16 tag, U16 text, Str file, Num line);
BaseMsgID xmlReaderNotValueObject2(Str objectName, Str propertyName, Str exceptionText);

// Keys of the port and type proxies.
BaseMsgID xmlReaderInvalidPRPortType(U16 portName, Str interfaceKind, Str file, Num line);
BaseMsgID xmlReaderInvalidModePort(Str portKind, U16 portName, Str file, Num line);
BaseMsgID noBaseTypeRef(U16 implementationTypePath, Str file, Num line);
BaseMsgID noImplementationDataType(U16 implementationTypePath);

} // namespace autosar
} // namespace qdk
