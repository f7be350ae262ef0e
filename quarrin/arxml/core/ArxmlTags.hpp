/*
 * Supplies the texts by which ARXML namespaces, element tags, attributes and some element contents
 * are matched and written. Being inline, a constant is one object per library or program, however
 * many sources include the header. kAutosar314Namespace refers into kAutosar3Namespaces by
 * position: index 0 is the unversioned namespace, 1 to 4 are the 2.1 releases, 5 to 10 the 3.0
 * releases and 11 to 14 run from 3.1.0 to 3.1.4. An entry added or removed ahead of it makes the
 * reference name another release. New constants belong between the visibility push and pop, or
 * they are not hidden by it.
 */
#pragma once
// The ARXML vocabulary that both readers and both writers spell: element tags and XML attribute
// names, each written once. Shared texts that are never counted nor freed (Krel::internal::constantText),
// so that making a Context or an element with one of them converts and counts nothing. Tags are
// named after the tag (kShortName for SHORT-NAME), attributes with kAttr.
#include "Krel/String.hpp"

// Each library and program keeps its own copy of these constants (hidden from the dynamic symbol
// table): a program that starts binds none of them by name. The copies hold the same texts, and
// what compares texts by address only takes a shortcut before comparing their contents.
#pragma GCC visibility push(hidden)

namespace mmArplatform {
namespace tags {

// The XML namespace of AUTOSAR 4.
inline const Krel::String kAutosarNamespace = Krel::internal::constantText(u"http://autosar.org/schema/r4.0");
// The XML namespaces of AUTOSAR 2.x and 3.x that the 2.x/3.x reader reads, in the order its root
// rules are registered: the unversioned AUTOSAR namespace, then releases 2.1.0 to 3.2.2. Releases
// 3.1.5 and 3.2.3 are not among them.
inline const Krel::String kAutosar3Namespaces[] = {
    Krel::internal::constantText(u"http://autosar.org"),
    Krel::internal::constantText(u"http://autosar.org/2.1.0"),
    Krel::internal::constantText(u"http://autosar.org/2.1.1"),
    Krel::internal::constantText(u"http://autosar.org/2.1.2"),
    Krel::internal::constantText(u"http://autosar.org/2.1.4"),
    Krel::internal::constantText(u"http://autosar.org/3.0.0"),
    Krel::internal::constantText(u"http://autosar.org/3.0.1"),
    Krel::internal::constantText(u"http://autosar.org/3.0.2"),
    Krel::internal::constantText(u"http://autosar.org/3.0.3"),
    Krel::internal::constantText(u"http://autosar.org/3.0.4"),
    Krel::internal::constantText(u"http://autosar.org/3.0.6"),
    Krel::internal::constantText(u"http://autosar.org/3.1.0"),
    Krel::internal::constantText(u"http://autosar.org/3.1.1"),
    Krel::internal::constantText(u"http://autosar.org/3.1.2"),
    Krel::internal::constantText(u"http://autosar.org/3.1.4"),
    Krel::internal::constantText(u"http://autosar.org/3.2.1"),
    Krel::internal::constantText(u"http://autosar.org/3.2.2"),
};
// Release 3.1.4, the namespace of the rules the 2.x/3.x reader makes before it reads a root.
inline const Krel::String& kAutosar314Namespace = kAutosar3Namespaces[14];
// Releases 3.1.5 and 3.2.3, which the 2.x/3.x reader does not read: a root in either is reported
// with the releases it reads, and nothing of the file is read.
inline const Krel::String kAutosar3UnreadNamespaces[] = {
    Krel::internal::constantText(u"http://autosar.org/3.1.5"),
    Krel::internal::constantText(u"http://autosar.org/3.2.3"),
};

// Element tags.
inline const Krel::String kAdminData = Krel::internal::constantText(u"ADMIN-DATA");
// Time limit in a receiver's communication specification, found in the older schemas and in 4.0.
// The value is in seconds, and zero means that no timeout is watched.
inline const Krel::String kAliveTimeout = Krel::internal::constantText(u"ALIVE-TIMEOUT");
inline const Krel::String kAllowNan = Krel::internal::constantText(u"ALLOW-NAN");
// AUTOSAR 4.0 splits what 2.x/3.x describe by one type such as ARRAY-TYPE: an application type
// gives the physical view, an implementation type the C view, and a DATA-TYPE-MAP joins the two.
// Neither tag can stand in for the other.
inline const Krel::String kApplicationArrayDataType = Krel::internal::constantText(u"APPLICATION-ARRAY-DATA-TYPE");
// One side of a DATA-TYPE-MAP, with kImplementationDataTypeRef as the other. A tag ending in REF
// holds a path such as /Types/Speed as its text, and the DEST attribute (kAttrDest) names the kind
// of element the path leads to.
inline const Krel::String kApplicationDataTypeRef = Krel::internal::constantText(u"APPLICATION-DATA-TYPE-REF");
// Defined under POSSIBLE-ERRORS of a client-server interface, where it pairs a short name with an
// ERROR-CODE. An operation does not repeat the definition but points to it through
// POSSIBLE-ERROR-REFS.
inline const Krel::String kApplicationError = Krel::internal::constantText(u"APPLICATION-ERROR");
inline const Krel::String kApplicationPrimitiveDataType = Krel::internal::constantText(u"APPLICATION-PRIMITIVE-DATA-TYPE");
inline const Krel::String kApplicationRecordDataType = Krel::internal::constantText(u"APPLICATION-RECORD-DATA-TYPE");
inline const Krel::String kApplicationRecordElement = Krel::internal::constantText(u"APPLICATION-RECORD-ELEMENT");
// Component type tags differ by schema: 2.x/3.x write SOFTWARE-COMPONENT-TYPE here, or plain
// COMPONENT-TYPE for other kinds, and 4.0 writes SW-COMPONENT-TYPE. The texts of a pair are not
// interchangeable, so the schema being read or written has to select the constant.
inline const Krel::String kApplicationSoftwareComponentType = Krel::internal::constantText(u"APPLICATION-SOFTWARE-COMPONENT-TYPE");
inline const Krel::String kApplicationSwComponentType = Krel::internal::constantText(u"APPLICATION-SW-COMPONENT-TYPE");
// Value form for a 4.0 application type, used where the value is physical and may need axes: it
// can hold SW-AXIS-CONTS and an SW-VALUE-CONT. A plain number fits into
// NUMERICAL-VALUE-SPECIFICATION.
inline const Krel::String kApplicationValueSpecification = Krel::internal::constantText(u"APPLICATION-VALUE-SPECIFICATION");
inline const Krel::String kArPackage = Krel::internal::constantText(u"AR-PACKAGE");
// Container and member differ by one letter. In 4.0 this container stands under the root and again
// inside an AR-PACKAGE for nested packages; in 2.x/3.x the root has TOP-LEVEL-PACKAGES and nesting
// uses SUB-PACKAGES.
inline const Krel::String kArPackages = Krel::internal::constantText(u"AR-PACKAGES");
// The 4.0 name of an operation's argument; kArgumentPrototype is the 2.x/3.x name. Both stand
// under ARGUMENTS and carry a DIRECTION, so a wrong choice shows in the member tag and not in the
// container.
inline const Krel::String kArgumentDataPrototype = Krel::internal::constantText(u"ARGUMENT-DATA-PROTOTYPE");
inline const Krel::String kArguments = Krel::internal::constantText(u"ARGUMENTS");
// Per-instance memory typed by AUTOSAR data types, as opposed to kPerInstanceMemorys, whose
// entries give a C type as text. MEMORYS is the schema's own plural, formed by adding S to the
// singular; respelling it as MEMORIES would match nothing.
inline const Krel::String kArTypedPerInstanceMemorys = Krel::internal::constantText(u"AR-TYPED-PER-INSTANCE-MEMORYS");
inline const Krel::String kArgumentPrototype = Krel::internal::constantText(u"ARGUMENT-PROTOTYPE");
// Length of an array at the implementation level. Application arrays and the 2.x/3.x ARRAY-TYPE
// use MAX-NUMBER-OF-ELEMENTS, so a length of 4 is found under a different tag depending on the
// kind of type.
inline const Krel::String kArraySize = Krel::internal::constantText(u"ARRAY-SIZE");
// Tells whether the stated length is exact or an upper bound, by the texts FIXED-SIZE and
// VARIABLE-SIZE. Those two texts have no constants here.
inline const Krel::String kArraySizeSemantics = Krel::internal::constantText(u"ARRAY-SIZE-SEMANTICS");
// A value and not a type, although it reads like one; the type is kArrayType. It belongs to
// 2.x/3.x, as RECORD-SPECIFICATION does, and 4.0 inserts a word: ARRAY-VALUE-SPECIFICATION and
// RECORD-VALUE-SPECIFICATION.
inline const Krel::String kArraySpecification = Krel::internal::constantText(u"ARRAY-SPECIFICATION");
inline const Krel::String kArrayType = Krel::internal::constantText(u"ARRAY-TYPE");
inline const Krel::String kArrayValueSpecification = Krel::internal::constantText(u"ARRAY-VALUE-SPECIFICATION");
// Connector tags come in pairs: those ending in CONNECTOR-PROTOTYPE are 2.x/3.x and those ending
// in SW-CONNECTOR are 4.0. An assembly connector joins two inner components, a delegation
// connector joins an inner port to an outer port of the composition.
inline const Krel::String kAssemblyConnectorPrototype = Krel::internal::constantText(u"ASSEMBLY-CONNECTOR-PROTOTYPE");
inline const Krel::String kAssemblySwConnector = Krel::internal::constantText(u"ASSEMBLY-SW-CONNECTOR");
// Root element of an ARXML document. Its tag is the same in 4.0 and in the older releases, so the
// namespace on it, and not this text, tells them apart.
inline const Krel::String kAutosar = Krel::internal::constantText(u"AUTOSAR");
// Lets a REFERENCE-BASE stand for the package that contains it, as an alternative to naming a
// package in PACKAGE-REF.
inline const Krel::String kBaseIsThisPackage = Krel::internal::constantText(u"BASE-IS-THIS-PACKAGE");
// Encoding of an SW-BASE-TYPE, with texts such as 2C for two's complement. Together with
// BASE-TYPE-SIZE, which counts bits, it fixes the raw representation: 2C and 16 describe a signed
// 16-bit integer.
inline const Krel::String kBaseTypeEncoding = Krel::internal::constantText(u"BASE-TYPE-ENCODING");
inline const Krel::String kBaseTypeRef = Krel::internal::constantText(u"BASE-TYPE-REF");
inline const Krel::String kBaseTypeSize = Krel::internal::constantText(u"BASE-TYPE-SIZE");
inline const Krel::String kBindingTime = Krel::internal::constantText(u"BINDING-TIME");
// The LITERAL tags hold values in 2.x/3.x, with a separate tag for boolean, character, integer,
// opaque, real and string values. 4.0 has NUMERICAL-VALUE-SPECIFICATION and
// TEXT-VALUE-SPECIFICATION in their place, so a conversion maps several old tags onto one new tag.
inline const Krel::String kBooleanLiteral = Krel::internal::constantText(u"BOOLEAN-LITERAL");
inline const Krel::String kBooleanType = Krel::internal::constantText(u"BOOLEAN-TYPE");
// One of seven texts that end in VALUE-VARIATION-POINT; the others are filed under F, I, L, N, P
// and U. They are not to be confused with kVariationPoint, the element that holds the condition
// itself.
inline const Krel::String kBooleanValueVariationPoint = Krel::internal::constantText(u"BOOLEAN-VALUE-VARIATION-POINT");
inline const Krel::String kByteOrder = Krel::internal::constantText(u"BYTE-ORDER");
inline const Krel::String kCalibrationPortAnnotations = Krel::internal::constantText(u"CALIBRATION-PORT-ANNOTATIONS");
// CALPRM is the 2.x/3.x word where 4.0 says PARAMETER, but replacing the word is not enough:
// CALPRM-COMPONENT-TYPE becomes PARAMETER-SW-COMPONENT-TYPE, CALPRM-ELEMENT-PROTOTYPE becomes
// PARAMETER-DATA-PROTOTYPE and CALPRM-ELEMENTS becomes PARAMETERS.
inline const Krel::String kCalprmComponentType = Krel::internal::constantText(u"CALPRM-COMPONENT-TYPE");
inline const Krel::String kCalprmElementPrototype = Krel::internal::constantText(u"CALPRM-ELEMENT-PROTOTYPE");
inline const Krel::String kCalprmElements = Krel::internal::constantText(u"CALPRM-ELEMENTS");
inline const Krel::String kCalprmInterface = Krel::internal::constantText(u"CALPRM-INTERFACE");
// In 2.x/3.x the sender's communication specification says whether an element may be invalidated.
// 4.0 states it in the interface, by an INVALIDATION-POLICY with a HANDLE-INVALID, so the two
// forms sit at different places in the tree.
inline const Krel::String kCanInvalidate = Krel::internal::constantText(u"CAN-INVALIDATE");
// Selects how the rest of its parent is to be read: a data type may say VALUE or ARRAY, a
// COMPU-METHOD LINEAR or TEXTTABLE. Many kinds of element share the tag, so the text has a meaning
// just together with the parent.
inline const Krel::String kCategory = Krel::internal::constantText(u"CATEGORY");
// Tells what a document revision altered; with REASON it makes up a MODIFICATION. The path down to
// it is ADMIN-DATA, DOC-REVISIONS, DOC-REVISION, MODIFICATIONS, MODIFICATION.
inline const Krel::String kChange = Krel::internal::constantText(u"CHANGE");
inline const Krel::String kCharLiteral = Krel::internal::constantText(u"CHAR-LITERAL");
inline const Krel::String kClientComSpec = Krel::internal::constantText(u"CLIENT-COM-SPEC");
inline const Krel::String kClientServerInterface = Krel::internal::constantText(u"CLIENT-SERVER-INTERFACE");
// The 4.0 member of OPERATIONS; 2.x/3.x put an OPERATION-PROTOTYPE into the same container.
inline const Krel::String kClientServerOperation = Krel::internal::constantText(u"CLIENT-SERVER-OPERATION");
inline const Krel::String kCodeGenerator = Krel::internal::constantText(u"CODE-GENERATOR");
inline const Krel::String kComplexDeviceDriverComponentType = Krel::internal::constantText(u"COMPLEX-DEVICE-DRIVER-COMPONENT-TYPE");
inline const Krel::String kComplexDeviceDriverSwComponentType = Krel::internal::constantText(u"COMPLEX-DEVICE-DRIVER-SW-COMPONENT-TYPE");
inline const Krel::String kComponentPrototype = Krel::internal::constantText(u"COMPONENT-PROTOTYPE");
inline const Krel::String kComponentPrototypeRef = Krel::internal::constantText(u"COMPONENT-PROTOTYPE-REF");
inline const Krel::String kComponentRef = Krel::internal::constantText(u"COMPONENT-REF");
inline const Krel::String kComponents = Krel::internal::constantText(u"COMPONENTS");
inline const Krel::String kCompositionSwComponentType = Krel::internal::constantText(u"COMPOSITION-SW-COMPONENT-TYPE");
inline const Krel::String kCompositionType = Krel::internal::constantText(u"COMPOSITION-TYPE");
// Holds the constant result of a scale, such as the name of an enumeration value. A scale has this
// or COMPU-RATIONAL-COEFFS, not the two together.
inline const Krel::String kCompuConst = Krel::internal::constantText(u"COMPU-CONST");
// Coefficients of the divisor, in V children by ascending power of the input. With numerator 1 and
// 0.5 and denominator 1, an input of 10 becomes (1 + 0.5 * 10) / 1 = 6, so the order of the V
// elements carries meaning.
inline const Krel::String kCompuDenominator = Krel::internal::constantText(u"COMPU-DENOMINATOR");
// Conversion from the stored to the physical value. kCompuPhysToInternal is the opposite
// direction, and coefficients cannot move from one to the other unchanged: a factor of 0.5 one way
// is 2 the other way.
inline const Krel::String kCompuInternalToPhys = Krel::internal::constantText(u"COMPU-INTERNAL-TO-PHYS");
inline const Krel::String kCompuMethod = Krel::internal::constantText(u"COMPU-METHOD");
inline const Krel::String kCompuMethodRef = Krel::internal::constantText(u"COMPU-METHOD-REF");
inline const Krel::String kCompuNumerator = Krel::internal::constantText(u"COMPU-NUMERATOR");
inline const Krel::String kCompuPhysToInternal = Krel::internal::constantText(u"COMPU-PHYS-TO-INTERNAL");
inline const Krel::String kCompuRationalCoeffs = Krel::internal::constantText(u"COMPU-RATIONAL-COEFFS");
inline const Krel::String kCompuScale = Krel::internal::constantText(u"COMPU-SCALE");
inline const Krel::String kCompuScales = Krel::internal::constantText(u"COMPU-SCALES");
inline const Krel::String kComputed = Krel::internal::constantText(u"COMPUTED");
inline const Krel::String kConditionAccess = Krel::internal::constantText(u"CONDITION-ACCESS");
inline const Krel::String kConnectors = Krel::internal::constantText(u"CONNECTORS");
inline const Krel::String kConstantMemorys = Krel::internal::constantText(u"CONSTANT-MEMORYS");
inline const Krel::String kConstantRef = Krel::internal::constantText(u"CONSTANT-REF");
// Close to two other names: CONSTANT-REF is the pointer itself, CONSTANT-REFERENCE is the value
// form that wraps such a pointer, and CONSTANT-SPECIFICATION is the package element being pointed
// to.
inline const Krel::String kConstantReference = Krel::internal::constantText(u"CONSTANT-REFERENCE");
inline const Krel::String kConstantSpecification = Krel::internal::constantText(u"CONSTANT-SPECIFICATION");
inline const Krel::String kContextComponentRef = Krel::internal::constantText(u"CONTEXT-COMPONENT-REF");
// Context of a 4.0 instance reference: the port through which the target is reached. The port kind
// (P, R or PR) is part of the tag, so the constant has to be chosen by the kind of port.
inline const Krel::String kContextPPortRef = Krel::internal::constantText(u"CONTEXT-P-PORT-REF");
inline const Krel::String kContextPrPortRef = Krel::internal::constantText(u"CONTEXT-PR-PORT-REF");
inline const Krel::String kContextRPortRef = Krel::internal::constantText(u"CONTEXT-R-PORT-REF");
inline const Krel::String kCseCode = Krel::internal::constantText(u"CSE-CODE");
inline const Krel::String kCseCodeFactor = Krel::internal::constantText(u"CSE-CODE-FACTOR");
// One of seven exponents of a PHYSICAL-DIMENSION, one per SI base quantity; LENGTH,
// LUMINOUS-INTENSITY, MASS, MOLAR-AMOUNT, TEMPERATURE and TIME are filed under their own letters.
// A speed has length 1 and time -1.
inline const Krel::String kCurrentExp = Krel::internal::constantText(u"CURRENT-EXP");
inline const Krel::String kDataConstr = Krel::internal::constantText(u"DATA-CONSTR");
inline const Krel::String kDataConstrRef = Krel::internal::constantText(u"DATA-CONSTR-REF");
// Groups physical and internal constraints in PHYS-CONSTRS and INTERNAL-CONSTRS. LOWER-LIMIT and
// UPPER-LIMIT occur in both, so the enclosing tag decides whether a bound of 100 is a physical or
// a stored value.
inline const Krel::String kDataConstrRule = Krel::internal::constantText(u"DATA-CONSTR-RULE");
inline const Krel::String kDataConstrRules = Krel::internal::constantText(u"DATA-CONSTR-RULES");
// The 2.x/3.x element of a sender-receiver interface, VARIABLE-DATA-PROTOTYPE in 4.0. The
// container DATA-ELEMENTS keeps its name, so matching the container says nothing about which
// member tag follows.
inline const Krel::String kDataElementPrototype = Krel::internal::constantText(u"DATA-ELEMENT-PROTOTYPE");
inline const Krel::String kDataElementPrototypeRef = Krel::internal::constantText(u"DATA-ELEMENT-PROTOTYPE-REF");
inline const Krel::String kDataElementRef = Krel::internal::constantText(u"DATA-ELEMENT-REF");
inline const Krel::String kDataElements = Krel::internal::constantText(u"DATA-ELEMENTS");
inline const Krel::String kDataFilterType = Krel::internal::constantText(u"DATA-FILTER-TYPE");
inline const Krel::String kDataTypeMap = Krel::internal::constantText(u"DATA-TYPE-MAP");
inline const Krel::String kDataTypeMappingRef = Krel::internal::constantText(u"DATA-TYPE-MAPPING-REF");
inline const Krel::String kDataTypeMappingRefs = Krel::internal::constantText(u"DATA-TYPE-MAPPING-REFS");
// Collects two lists, DATA-TYPE-MAPS for data and MODE-REQUEST-TYPE-MAPS for mode groups. An
// internal behaviour reaches the set through DATA-TYPE-MAPPING-REFS.
inline const Krel::String kDataTypeMappingSet = Krel::internal::constantText(u"DATA-TYPE-MAPPING-SET");
inline const Krel::String kDataTypeMaps = Krel::internal::constantText(u"DATA-TYPE-MAPS");
inline const Krel::String kDataTypeRef = Krel::internal::constantText(u"DATA-TYPE-REF");
inline const Krel::String kDataTypeRefs = Krel::internal::constantText(u"DATA-TYPE-REFS");
inline const Krel::String kDate = Krel::internal::constantText(u"DATE");
inline const Krel::String kDelegationConnectorPrototype = Krel::internal::constantText(u"DELEGATION-CONNECTOR-PROTOTYPE");
inline const Krel::String kDelegationSwConnector = Krel::internal::constantText(u"DELEGATION-SW-CONNECTOR");
// The container with the plural S is in the release-3.1.4 section below. IREF marks an instance
// reference, an element whose children give context and target, whereas a REF holds a single path
// as text and a TREF points to a type.
inline const Krel::String kDependentOnModeIref = Krel::internal::constantText(u"DEPENDENT-ON-MODE-IREF");
// The description text is not a direct child: it sits in L-2 elements, which can be repeated for
// further languages. LONG-NAME does the same with L-4, and the L attribute (kAttrL) tells the
// languages apart.
inline const Krel::String kDesc = Krel::internal::constantText(u"DESC");
inline const Krel::String kDirection = Krel::internal::constantText(u"DIRECTION");
inline const Krel::String kDisplayFormat = Krel::internal::constantText(u"DISPLAY-FORMAT");
inline const Krel::String kDisplayName = Krel::internal::constantText(u"DISPLAY-NAME");
inline const Krel::String kDocRevision = Krel::internal::constantText(u"DOC-REVISION");
inline const Krel::String kDocRevisions = Krel::internal::constantText(u"DOC-REVISIONS");
inline const Krel::String kEcuAbstractionComponentType = Krel::internal::constantText(u"ECU-ABSTRACTION-COMPONENT-TYPE");
inline const Krel::String kEcuAbstractionSwComponentType = Krel::internal::constantText(u"ECU-ABSTRACTION-SW-COMPONENT-TYPE");
// Singular and plural are different things here: ELEMENT describes what an array type is made of,
// while ELEMENTS is a container, for instance of a package's contents. A match by prefix would
// confuse them.
inline const Krel::String kElement = Krel::internal::constantText(u"ELEMENT");
inline const Krel::String kElements = Krel::internal::constantText(u"ELEMENTS");
inline const Krel::String kEnableUpdate = Krel::internal::constantText(u"ENABLE-UPDATE");
inline const Krel::String kEncoding = Krel::internal::constantText(u"ENCODING");
inline const Krel::String kErrorCode = Krel::internal::constantText(u"ERROR-CODE");
inline const Krel::String kEvents = Krel::internal::constantText(u"EVENTS");
inline const Krel::String kExclusiveAreas = Krel::internal::constantText(u"EXCLUSIVE-AREAS");
// 4.0 sorts these variables into an explicit and an implicit container. In 2.x/3.x they share
// INTER-RUNNABLE-VARIABLES, and COMMUNICATION-APPROACH on the variable says EXPLICIT or IMPLICIT
// (kExplicit, kImplicit).
inline const Krel::String kExplicitInterRunnableVariables = Krel::internal::constantText(u"EXPLICIT-INTER-RUNNABLE-VARIABLES");
// Turns an SI value into the unit: multiply by this factor, then add OFFSET-SI-TO-UNIT. For km/h
// the factor is 3.6 and the offset 0, so 10 m/s is 36; dividing instead would give about 2.8.
inline const Krel::String kFactorSiToUnit = Krel::internal::constantText(u"FACTOR-SI-TO-UNIT");
// Members of a 4.0 RECORD-VALUE-SPECIFICATION; an ARRAY-VALUE-SPECIFICATION has them in ELEMENTS.
// They correspond by position to the elements of the record type, so their order must be kept.
inline const Krel::String kFields = Krel::internal::constantText(u"FIELDS");
inline const Krel::String kFilter = Krel::internal::constantText(u"FILTER");
// The kinds of a data filter: the texts of DATA-FILTER-TYPE (AUTOSAR 4.0) and the tags of the
// filter element (AUTOSAR 2.x/3.x).
inline const Krel::String kAlways = Krel::internal::constantText(u"ALWAYS");
// Lets no value through, the reverse of ALWAYS. Neither of the two needs an operand such as MASK
// or MIN.
inline const Krel::String kNever = Krel::internal::constantText(u"NEVER");
// Passes a new value when its bits under MASK equal X. With mask 0x0F and X 3, the value 0x13
// passes because its low four bits are 3; the DIFFERS form passes exactly what this one drops.
inline const Krel::String kMaskedNewEqualsX = Krel::internal::constantText(u"MASKED-NEW-EQUALS-X");
inline const Krel::String kMaskedNewDiffersX = Krel::internal::constantText(u"MASKED-NEW-DIFFERS-X");
// Compares the new value with the previous one under MASK, so it takes no X. With mask 0xF0 a step
// from 0x12 to 0x15 counts as equal, since the change lies in the low bits.
inline const Krel::String kMaskedNewEqualsMaskedOld = Krel::internal::constantText(u"MASKED-NEW-EQUALS-MASKED-OLD");
inline const Krel::String kMaskedNewDiffersMaskedOld = Krel::internal::constantText(u"MASKED-NEW-DIFFERS-MASKED-OLD");
// Compares with the previous value without a mask, so no operand goes with it. The GREATER and
// LESS kinds below do the same and split on equality: 5 after 5 passes NEW-IS-LESS-OR-EQUAL but
// not NEW-IS-LESS.
inline const Krel::String kNewIsEqual = Krel::internal::constantText(u"NEW-IS-EQUAL");
inline const Krel::String kNewIsDifferent = Krel::internal::constantText(u"NEW-IS-DIFFERENT");
// Takes its bounds from MIN and MAX, and the bounds themselves count as within: with 0 and 100 the
// value 100 passes here and is dropped by NEW-IS-OUTSIDE.
inline const Krel::String kNewIsWithin = Krel::internal::constantText(u"NEW-IS-WITHIN");
inline const Krel::String kNewIsOutside = Krel::internal::constantText(u"NEW-IS-OUTSIDE");
inline const Krel::String kNewIsGreater = Krel::internal::constantText(u"NEW-IS-GREATER");
inline const Krel::String kNewIsLessOrEqual = Krel::internal::constantText(u"NEW-IS-LESS-OR-EQUAL");
inline const Krel::String kNewIsLess = Krel::internal::constantText(u"NEW-IS-LESS");
inline const Krel::String kNewIsGreaterOrEqual = Krel::internal::constantText(u"NEW-IS-GREATER-OR-EQUAL");
// Looks at the count of messages and not at their value: a message passes when the count modulo
// PERIOD equals OFFSET. With period 3 and offset 1, counts 1, 4 and 7 pass.
inline const Krel::String kOneEveryN = Krel::internal::constantText(u"ONE-EVERY-N");
inline const Krel::String kFloatValueVariationPoint = Krel::internal::constantText(u"FLOAT-VALUE-VARIATION-POINT");
inline const Krel::String kHandleInvalid = Krel::internal::constantText(u"HANDLE-INVALID");
inline const Krel::String kHandleNeverReceived = Krel::internal::constantText(u"HANDLE-NEVER-RECEIVED");
inline const Krel::String kHandleOutOfRange = Krel::internal::constantText(u"HANDLE-OUT-OF-RANGE");
inline const Krel::String kHandleTimeoutType = Krel::internal::constantText(u"HANDLE-TIMEOUT-TYPE");
inline const Krel::String kImplementationDataType = Krel::internal::constantText(u"IMPLEMENTATION-DATA-TYPE");
// Describes a member of an array or structure and sits in SUB-ELEMENTS. It can have SUB-ELEMENTS
// of its own, so walking a nested structure is recursive.
inline const Krel::String kImplementationDataTypeElement = Krel::internal::constantText(u"IMPLEMENTATION-DATA-TYPE-ELEMENT");
inline const Krel::String kImplementationDataTypeRef = Krel::internal::constantText(u"IMPLEMENTATION-DATA-TYPE-REF");
inline const Krel::String kIncludedDataTypeSet = Krel::internal::constantText(u"INCLUDED-DATA-TYPE-SET");
inline const Krel::String kImplicitInterRunnableVariables = Krel::internal::constantText(u"IMPLICIT-INTER-RUNNABLE-VARIABLES");
inline const Krel::String kIncludedDataTypeSets = Krel::internal::constantText(u"INCLUDED-DATA-TYPE-SETS");
inline const Krel::String kIncludedVariantRef = Krel::internal::constantText(u"INCLUDED-VARIANT-REF");
inline const Krel::String kIncludedVariantRefs = Krel::internal::constantText(u"INCLUDED-VARIANT-REFS");
// Holds the start value inline, as a value specification in 4.0, while INIT-VALUE-REF points to a
// constant elsewhere. INIT-VALUES, in the release-3.1.4 section, is a third and separate text.
inline const Krel::String kInitValue = Krel::internal::constantText(u"INIT-VALUE");
inline const Krel::String kInitValueRef = Krel::internal::constantText(u"INIT-VALUE-REF");
// Picks the mode in which a MODE-DECLARATION-GROUP starts, by a path to one of its
// MODE-DECLARATIONS. Renaming that mode changes this path too.
inline const Krel::String kInitialModeRef = Krel::internal::constantText(u"INITIAL-MODE-REF");
inline const Krel::String kInputVariableTypeRef = Krel::internal::constantText(u"INPUT-VARIABLE-TYPE-REF");
// Inner end of a delegation connector. It is an instance reference because the port must be named
// together with the component instance that has it; OUTER-PORT-REF can be a plain path, since that
// port belongs to the composition itself.
inline const Krel::String kInnerPortIref = Krel::internal::constantText(u"INNER-PORT-IREF");
// The double S is right: the container is named after its member INSTANTIATION-DATA-DEF-PROPS plus
// S. The member is declared much further down, with the internal behaviour.
inline const Krel::String kInstantiationDataDefPropss = Krel::internal::constantText(u"INSTANTIATION-DATA-DEF-PROPSS");
inline const Krel::String kInstantiationTimingEventProps = Krel::internal::constantText(u"INSTANTIATION-TIMING-EVENT-PROPS");
inline const Krel::String kIntegerLiteral = Krel::internal::constantText(u"INTEGER-LITERAL");
inline const Krel::String kIntegerType = Krel::internal::constantText(u"INTEGER-TYPE");
inline const Krel::String kIntegerValueVariationPoint = Krel::internal::constantText(u"INTEGER-VALUE-VARIATION-POINT");
// In 2.x/3.x a component's behaviour is an element of its own that points to the component through
// COMPONENT-REF. 4.0 nests a SWC-INTERNAL-BEHAVIOR inside the component type, under
// INTERNAL-BEHAVIORS.
inline const Krel::String kInternalBehavior = Krel::internal::constantText(u"INTERNAL-BEHAVIOR");
inline const Krel::String kInternalConstrs = Krel::internal::constantText(u"INTERNAL-CONSTRS");
inline const Krel::String kInvalidValue = Krel::internal::constantText(u"INVALID-VALUE");
inline const Krel::String kInvalidationPolicy = Krel::internal::constantText(u"INVALIDATION-POLICY");
inline const Krel::String kInvalidationPolicys = Krel::internal::constantText(u"INVALIDATION-POLICYS");
// Marks the REFERENCE-BASE that serves relative references without a BASE attribute. A path that
// starts with a slash is absolute and needs no base.
inline const Krel::String kIsDefault = Krel::internal::constantText(u"IS-DEFAULT");
// In 2.x/3.x a boolean on the data element tells queued from last-value data. 4.0 says it by
// SW-IMPL-POLICY, where true corresponds to QUEUED (kQueued) and false typically to STANDARD
// (kStandard).
inline const Krel::String kIsQueued = Krel::internal::constantText(u"IS-QUEUED");
inline const Krel::String kIsService = Krel::internal::constantText(u"IS-SERVICE");
inline const Krel::String kIssuedBy = Krel::internal::constantText(u"ISSUED-BY");
// The constant's name drops the hyphen that the tag needs. The number is part of the tag and
// selects a kind of content, so L-2, L-4 and L-10 cannot replace each other.
inline const Krel::String kL10 = Krel::internal::constantText(u"L-10");
inline const Krel::String kL2 = Krel::internal::constantText(u"L-2");
inline const Krel::String kL4 = Krel::internal::constantText(u"L-4");
inline const Krel::String kLanguage = Krel::internal::constantText(u"LANGUAGE");
inline const Krel::String kLengthExp = Krel::internal::constantText(u"LENGTH-EXP");
inline const Krel::String kLimit = Krel::internal::constantText(u"LIMIT");
inline const Krel::String kLimitKind = Krel::internal::constantText(u"LIMIT-KIND");
inline const Krel::String kLimitValueVariationPoint = Krel::internal::constantText(u"LIMIT-VALUE-VARIATION-POINT");
inline const Krel::String kLiteralPrefix = Krel::internal::constantText(u"LITERAL-PREFIX");
inline const Krel::String kLocalParameterInitValueAssignment = Krel::internal::constantText(u"LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENT");
inline const Krel::String kLongName = Krel::internal::constantText(u"LONG-NAME");
// The text of a bound is incomplete without its INTERVAL-TYPE attribute (kAttrIntervalType), which
// says whether the bound belongs to the range. From 0 CLOSED to 100 OPEN, 0 is allowed and 100 is
// not.
inline const Krel::String kLowerLimit = Krel::internal::constantText(u"LOWER-LIMIT");
inline const Krel::String kLuminousIntensityExp = Krel::internal::constantText(u"LUMINOUS-INTENSITY-EXP");
inline const Krel::String kMask = Krel::internal::constantText(u"MASK");
inline const Krel::String kMassExp = Krel::internal::constantText(u"MASS-EXP");
inline const Krel::String kMaxNumberOfElements = Krel::internal::constantText(u"MAX-NUMBER-OF-ELEMENTS");
// Stands after MAX-NUMBER-OF-ELEMENTS, so the list is not strictly sorted. Search for the quoted
// text before adding a tag: the same text under a second name would compile unnoticed.
inline const Krel::String kMax = Krel::internal::constantText(u"MAX");
// Alignment of a base type, counted in bits. SW-ALIGNMENT is a different tag, set among the data
// properties.
inline const Krel::String kMemAlignment = Krel::internal::constantText(u"MEM-ALIGNMENT");
inline const Krel::String kMemoryAllocationKeywordPolicy = Krel::internal::constantText(u"MEMORY-ALLOCATION-KEYWORD-POLICY");
inline const Krel::String kMin = Krel::internal::constantText(u"MIN");
inline const Krel::String kModeDeclaration = Krel::internal::constantText(u"MODE-DECLARATION");
inline const Krel::String kModeDeclarationGroup = Krel::internal::constantText(u"MODE-DECLARATION-GROUP");
// A MODE-DECLARATION-GROUP is the type that lists the modes, and a prototype is a use of that
// type. This reference leads to the use, so it cannot take the path of the group itself.
inline const Krel::String kModeDeclarationGroupPrototypeRef = Krel::internal::constantText(u"MODE-DECLARATION-GROUP-PROTOTYPE-REF");
inline const Krel::String kModeDeclarationRef = Krel::internal::constantText(u"MODE-DECLARATION-REF");
inline const Krel::String kModeDeclarations = Krel::internal::constantText(u"MODE-DECLARATIONS");
inline const Krel::String kModeGroup = Krel::internal::constantText(u"MODE-GROUP");
inline const Krel::String kModeGroupRef = Krel::internal::constantText(u"MODE-GROUP-REF");
inline const Krel::String kModeGroups = Krel::internal::constantText(u"MODE-GROUPS");
inline const Krel::String kModeRequestTypeMap = Krel::internal::constantText(u"MODE-REQUEST-TYPE-MAP");
inline const Krel::String kModeRequestTypeMaps = Krel::internal::constantText(u"MODE-REQUEST-TYPE-MAPS");
inline const Krel::String kModeSwitchInterface = Krel::internal::constantText(u"MODE-SWITCH-INTERFACE");
inline const Krel::String kModification = Krel::internal::constantText(u"MODIFICATION");
inline const Krel::String kModifications = Krel::internal::constantText(u"MODIFICATIONS");
inline const Krel::String kMolarAmountExp = Krel::internal::constantText(u"MOLAR-AMOUNT-EXP");
inline const Krel::String kNativeDeclaration = Krel::internal::constantText(u"NATIVE-DECLARATION");
// 4.0 says NONQUEUED where 2.x/3.x say UNQUEUED. The tags for queued receivers and senders read
// the same in both, so trying just the queued case will not reveal a wrong choice.
inline const Krel::String kNonqueuedReceiverComSpec = Krel::internal::constantText(u"NONQUEUED-RECEIVER-COM-SPEC");
inline const Krel::String kNonqueuedSenderComSpec = Krel::internal::constantText(u"NONQUEUED-SENDER-COM-SPEC");
// Size of an OPAQUE-TYPE in bits and not in bytes: 64 stands for eight bytes.
inline const Krel::String kNumberOfBits = Krel::internal::constantText(u"NUMBER-OF-BITS");
// Carries a number as the text of a VALUE child. Integers and floating-point values look alike
// here, so the data type has to tell how the text is to be read.
inline const Krel::String kNumericalValueSpecification = Krel::internal::constantText(u"NUMERICAL-VALUE-SPECIFICATION");
inline const Krel::String kNumericalValueVariationPoint = Krel::internal::constantText(u"NUMERICAL-VALUE-VARIATION-POINT");
inline const Krel::String kNvBlockSwComponentType = Krel::internal::constantText(u"NV-BLOCK-SW-COMPONENT-TYPE");
inline const Krel::String kNvDataElementRef = Krel::internal::constantText(u"NV-DATA-ELEMENT-REF");
inline const Krel::String kNvDataInterface = Krel::internal::constantText(u"NV-DATA-INTERFACE");
inline const Krel::String kNvDataPortAnnotations = Krel::internal::constantText(u"NV-DATA-PORT-ANNOTATIONS");
// Does for an NV-DATA-INTERFACE what DATA-ELEMENTS does for a sender-receiver interface. The
// members are VARIABLE-DATA-PROTOTYPE in both, so the container tells them apart.
inline const Krel::String kNvDatas = Krel::internal::constantText(u"NV-DATAS");
inline const Krel::String kNvProvideComSpec = Krel::internal::constantText(u"NV-PROVIDE-COM-SPEC");
inline const Krel::String kNvRequireComSpec = Krel::internal::constantText(u"NV-REQUIRE-COM-SPEC");
// An occurrence count in a ONE-EVERY-N filter but a time on a 4.0 TIMING-EVENT; PERIOD has the
// same double use. The parent element decides which is meant.
inline const Krel::String kOffset = Krel::internal::constantText(u"OFFSET");
inline const Krel::String kOffsetSiToUnit = Krel::internal::constantText(u"OFFSET-SI-TO-UNIT");
// Number that stands for a mode group while it is between two modes. It shares its range with the
// numbers of the modes, so it has to differ from them.
inline const Krel::String kOnTransitionValue = Krel::internal::constantText(u"ON-TRANSITION-VALUE");
inline const Krel::String kOpaqueLiteral = Krel::internal::constantText(u"OPAQUE-LITERAL");
inline const Krel::String kOpaqueType = Krel::internal::constantText(u"OPAQUE-TYPE");
inline const Krel::String kOperationPrototype = Krel::internal::constantText(u"OPERATION-PROTOTYPE");
inline const Krel::String kOperationPrototypeRef = Krel::internal::constantText(u"OPERATION-PROTOTYPE-REF");
inline const Krel::String kOperationRef = Krel::internal::constantText(u"OPERATION-REF");
inline const Krel::String kOperations = Krel::internal::constantText(u"OPERATIONS");
inline const Krel::String kOuterPortRef = Krel::internal::constantText(u"OUTER-PORT-REF");
// Wraps context and target inside the INNER-PORT-IREF of a 4.0 delegation connector and states
// that the inner port is a provided one; the R-PORT twin is for a required one. An assembly
// connector has no such wrapper, because PROVIDER-IREF and REQUESTER-IREF already say which is
// which.
inline const Krel::String kPPortInCompositionInstanceRef = Krel::internal::constantText(u"P-PORT-IN-COMPOSITION-INSTANCE-REF");
inline const Krel::String kPPortPrototype = Krel::internal::constantText(u"P-PORT-PROTOTYPE");
inline const Krel::String kPPortPrototypeRef = Krel::internal::constantText(u"P-PORT-PROTOTYPE-REF");
inline const Krel::String kPackageRef = Krel::internal::constantText(u"PACKAGE-REF");
inline const Krel::String kParameterDataPrototype = Krel::internal::constantText(u"PARAMETER-DATA-PROTOTYPE");
inline const Krel::String kParameterInterface = Krel::internal::constantText(u"PARAMETER-INTERFACE");
inline const Krel::String kParameterProvideComSpec = Krel::internal::constantText(u"PARAMETER-PROVIDE-COM-SPEC");
inline const Krel::String kParameterRef = Krel::internal::constantText(u"PARAMETER-REF");
inline const Krel::String kParameterRequireComSpec = Krel::internal::constantText(u"PARAMETER-REQUIRE-COM-SPEC");
inline const Krel::String kParameterSwComponentType = Krel::internal::constantText(u"PARAMETER-SW-COMPONENT-TYPE");
inline const Krel::String kParameters = Krel::internal::constantText(u"PARAMETERS");
// Joins two outer ports of the same composition with no component in between. It therefore has
// PROVIDED-OUTER-PORT-REF and REQUIRED-OUTER-PORT-REF, and no inner instance reference.
inline const Krel::String kPassThroughSwConnector = Krel::internal::constantText(u"PASS-THROUGH-SW-CONNECTOR");
inline const Krel::String kPerInstanceMemorys = Krel::internal::constantText(u"PER-INSTANCE-MEMORYS");
// Parameters with a separate value per component instance, whereas SHARED-PARAMETERS are common to
// the instances. 2.x/3.x call the two PER-INSTANCE-CALPRMS and SHARED-CALPRMS.
inline const Krel::String kPerInstanceParameters = Krel::internal::constantText(u"PER-INSTANCE-PARAMETERS");
inline const Krel::String kPeriod = Krel::internal::constantText(u"PERIOD");
inline const Krel::String kPhysConstrs = Krel::internal::constantText(u"PHYS-CONSTRS");
inline const Krel::String kPhysicalDimension = Krel::internal::constantText(u"PHYSICAL-DIMENSION");
inline const Krel::String kPhysicalDimensionRef = Krel::internal::constantText(u"PHYSICAL-DIMENSION-REF");
inline const Krel::String kPortApiOptions = Krel::internal::constantText(u"PORT-API-OPTIONS");
inline const Krel::String kPortArgValues = Krel::internal::constantText(u"PORT-ARG-VALUES");
inline const Krel::String kPortGroup = Krel::internal::constantText(u"PORT-GROUP");
inline const Krel::String kPorts = Krel::internal::constantText(u"PORTS");
inline const Krel::String kPositiveIntegerValueVariationPoint = Krel::internal::constantText(u"POSITIVE-INTEGER-VALUE-VARIATION-POINT");
inline const Krel::String kPossibleErrorRef = Krel::internal::constantText(u"POSSIBLE-ERROR-REF");
inline const Krel::String kPossibleErrorRefs = Krel::internal::constantText(u"POSSIBLE-ERROR-REFS");
inline const Krel::String kPossibleErrors = Krel::internal::constantText(u"POSSIBLE-ERRORS");
// A port that provides and requires at once. Its interface stands in
// PROVIDED-REQUIRED-INTERFACE-TREF instead of the two single tags, while its specifications still
// go into PROVIDED-COM-SPECS and REQUIRED-COM-SPECS.
inline const Krel::String kPrPortPrototype = Krel::internal::constantText(u"PR-PORT-PROTOTYPE");
// Fixes a variant by SW-SYSTEMCONSTANT-VALUE-SET-REFS and by further variants in
// INCLUDED-VARIANT-REFS. Included variants can include others, so collecting the values means
// following those references as well.
inline const Krel::String kPredefinedVariant = Krel::internal::constantText(u"PREDEFINED-VARIANT");
inline const Krel::String kProcessingKind = Krel::internal::constantText(u"PROCESSING-KIND");
inline const Krel::String kProvidedComSpecs = Krel::internal::constantText(u"PROVIDED-COM-SPECS");
inline const Krel::String kProvidedInterfaceTref = Krel::internal::constantText(u"PROVIDED-INTERFACE-TREF");
inline const Krel::String kProvidedOuterPortRef = Krel::internal::constantText(u"PROVIDED-OUTER-PORT-REF");
inline const Krel::String kProvidedRequiredInterfaceTref = Krel::internal::constantText(u"PROVIDED-REQUIRED-INTERFACE-TREF");
// Provided end of an assembly connector, opposite REQUESTER-IREF. Swapping the two still gives
// well-formed XML but reverses the connection.
inline const Krel::String kProviderIref = Krel::internal::constantText(u"PROVIDER-IREF");
// Found in a QUEUED-RECEIVER-COM-SPEC, where it counts waiting data, and in a SERVER-COM-SPEC,
// where it counts waiting calls.
inline const Krel::String kQueueLength = Krel::internal::constantText(u"QUEUE-LENGTH");
inline const Krel::String kQueuedReceiverComSpec = Krel::internal::constantText(u"QUEUED-RECEIVER-COM-SPEC");
inline const Krel::String kQueuedSenderComSpec = Krel::internal::constantText(u"QUEUED-SENDER-COM-SPEC");
inline const Krel::String kRPortInCompositionInstanceRef = Krel::internal::constantText(u"R-PORT-IN-COMPOSITION-INSTANCE-REF");
inline const Krel::String kRPortPrototype = Krel::internal::constantText(u"R-PORT-PROTOTYPE");
inline const Krel::String kRPortPrototypeRef = Krel::internal::constantText(u"R-PORT-PROTOTYPE-REF");
inline const Krel::String kRamBlockInitValue = Krel::internal::constantText(u"RAM-BLOCK-INIT-VALUE");
inline const Krel::String kRamBlockInitValueRef = Krel::internal::constantText(u"RAM-BLOCK-INIT-VALUE-REF");
inline const Krel::String kRealLiteral = Krel::internal::constantText(u"REAL-LITERAL");
inline const Krel::String kRealType = Krel::internal::constantText(u"REAL-TYPE");
inline const Krel::String kReason = Krel::internal::constantText(u"REASON");
inline const Krel::String kReceiverAnnotation = Krel::internal::constantText(u"RECEIVER-ANNOTATION");
inline const Krel::String kRecordElement = Krel::internal::constantText(u"RECORD-ELEMENT");
inline const Krel::String kRecordSpecification = Krel::internal::constantText(u"RECORD-SPECIFICATION");
inline const Krel::String kRecordType = Krel::internal::constantText(u"RECORD-TYPE");
inline const Krel::String kRecordValueSpecification = Krel::internal::constantText(u"RECORD-VALUE-SPECIFICATION");
// Gives relative references a starting package, chosen by its SHORT-LABEL. With label types and
// package /Lib/Types, the reference Speed with the BASE attribute types means /Lib/Types/Speed.
inline const Krel::String kReferenceBase = Krel::internal::constantText(u"REFERENCE-BASE");
inline const Krel::String kReferenceBases = Krel::internal::constantText(u"REFERENCE-BASES");
inline const Krel::String kRequesterIref = Krel::internal::constantText(u"REQUESTER-IREF");
inline const Krel::String kRequiredComSpecs = Krel::internal::constantText(u"REQUIRED-COM-SPECS");
inline const Krel::String kRequiredInterfaceTref = Krel::internal::constantText(u"REQUIRED-INTERFACE-TREF");
inline const Krel::String kRequiredOuterPortRef = Krel::internal::constantText(u"REQUIRED-OUTER-PORT-REF");
inline const Krel::String kRevisionLabel = Krel::internal::constantText(u"REVISION-LABEL");
// Label of the revision from which this one was made; P-2 names a second predecessor, as after a
// merge. The hyphen before the digit belongs to the tag although the constant's name drops it.
inline const Krel::String kRevisionLabelP1 = Krel::internal::constantText(u"REVISION-LABEL-P-1");
inline const Krel::String kRevisionLabelP2 = Krel::internal::constantText(u"REVISION-LABEL-P-2");
inline const Krel::String kRunnableEntity = Krel::internal::constantText(u"RUNNABLE-ENTITY");
inline const Krel::String kRunnables = Krel::internal::constantText(u"RUNNABLES");
inline const Krel::String kSd = Krel::internal::constantText(u"SD");
// Holds tool-specific data, told apart by the GID attribute (kAttrGid) and not by the tag. A group
// can contain further SDG elements beside SD texts, so reading one is recursive.
inline const Krel::String kSdg = Krel::internal::constantText(u"SDG");
inline const Krel::String kSdgCaption = Krel::internal::constantText(u"SDG-CAPTION");
inline const Krel::String kSdgCaptionRef = Krel::internal::constantText(u"SDG-CAPTION-REF");
inline const Krel::String kSdgs = Krel::internal::constantText(u"SDGS");
inline const Krel::String kSdx = Krel::internal::constantText(u"SDX");
inline const Krel::String kSectionType = Krel::internal::constantText(u"SECTION-TYPE");
inline const Krel::String kSenderAnnotation = Krel::internal::constantText(u"SENDER-ANNOTATION");
inline const Krel::String kSenderReceiverAnnotations = Krel::internal::constantText(u"SENDER-RECEIVER-ANNOTATIONS");
inline const Krel::String kSenderReceiverInterface = Krel::internal::constantText(u"SENDER-RECEIVER-INTERFACE");
inline const Krel::String kSensorActuatorSoftwareComponentType = Krel::internal::constantText(u"SENSOR-ACTUATOR-SOFTWARE-COMPONENT-TYPE");
inline const Krel::String kSensorActuatorSwComponentType = Krel::internal::constantText(u"SENSOR-ACTUATOR-SW-COMPONENT-TYPE");
inline const Krel::String kServerComSpec = Krel::internal::constantText(u"SERVER-COM-SPEC");
// The 2.x/3.x name of what 4.0 calls SERVICE-SW-COMPONENT-TYPE. SERVICE-PROXY-SW-COMPONENT-TYPE is
// another kind of component and not a further spelling.
inline const Krel::String kServiceComponentType = Krel::internal::constantText(u"SERVICE-COMPONENT-TYPE");
inline const Krel::String kServiceDependencys = Krel::internal::constantText(u"SERVICE-DEPENDENCYS");
inline const Krel::String kServiceProxySwComponentType = Krel::internal::constantText(u"SERVICE-PROXY-SW-COMPONENT-TYPE");
inline const Krel::String kServiceSwComponentType = Krel::internal::constantText(u"SERVICE-SW-COMPONENT-TYPE");
inline const Krel::String kSharedAxisTypeRef = Krel::internal::constantText(u"SHARED-AXIS-TYPE-REF");
inline const Krel::String kSharedParameters = Krel::internal::constantText(u"SHARED-PARAMETERS");
// On a REFERENCE-BASE this is the key that the BASE attribute repeats. Unlike SHORT-NAME it adds
// no step to a reference path.
inline const Krel::String kShortLabel = Krel::internal::constantText(u"SHORT-LABEL");
// One step of the path by which elements refer to each other: type T in package A is reached as
// /A/T. Changing this text breaks references to the element and to what lies inside it, unless
// they change too.
inline const Krel::String kShortName = Krel::internal::constantText(u"SHORT-NAME");
inline const Krel::String kSignalAge = Krel::internal::constantText(u"SIGNAL-AGE");
inline const Krel::String kState = Krel::internal::constantText(u"STATE");
inline const Krel::String kStaticMemorys = Krel::internal::constantText(u"STATIC-MEMORYS");
inline const Krel::String kStringLiteral = Krel::internal::constantText(u"STRING-LITERAL");
inline const Krel::String kSub = Krel::internal::constantText(u"SUB");
inline const Krel::String kSubElements = Krel::internal::constantText(u"SUB-ELEMENTS");
inline const Krel::String kSubPackages = Krel::internal::constantText(u"SUB-PACKAGES");
// Raised text inside a display string, with SUB for lowered text. They break the string into
// pieces: for m with a raised 2, taking just the leading text gives m, a different unit.
inline const Krel::String kSup = Krel::internal::constantText(u"SUP");
// When true, the component's RTE calls take an instance handle, so this flag changes C signatures
// and is more than a remark.
inline const Krel::String kSupportsMultipleInstantiation = Krel::internal::constantText(u"SUPPORTS-MULTIPLE-INSTANTIATION");
inline const Krel::String kSwAddrMethod = Krel::internal::constantText(u"SW-ADDR-METHOD");
inline const Krel::String kSwAddrMethodRef = Krel::internal::constantText(u"SW-ADDR-METHOD-REF");
inline const Krel::String kSwAlignment = Krel::internal::constantText(u"SW-ALIGNMENT");
inline const Krel::String kSwArraysize = Krel::internal::constantText(u"SW-ARRAYSIZE");
// Axis points of an application value. SW-AXIS-INDEX inside it gives the number of the axis, 1 for
// the first and 2 for the second, so the index identifies the axis rather than the place in
// SW-AXIS-CONTS.
inline const Krel::String kSwAxisCont = Krel::internal::constantText(u"SW-AXIS-CONT");
inline const Krel::String kSwAxisConts = Krel::internal::constantText(u"SW-AXIS-CONTS");
// An axis whose points are shared, taken from the type in SHARED-AXIS-TYPE-REF. An
// SW-AXIS-INDIVIDUAL has points of its own and so states SW-MIN-AXIS-POINTS and
// SW-MAX-AXIS-POINTS.
inline const Krel::String kSwAxisGrouped = Krel::internal::constantText(u"SW-AXIS-GROUPED");
inline const Krel::String kSwAxisIndex = Krel::internal::constantText(u"SW-AXIS-INDEX");
inline const Krel::String kSwAxisIndividual = Krel::internal::constantText(u"SW-AXIS-INDIVIDUAL");
inline const Krel::String kSwBaseType = Krel::internal::constantText(u"SW-BASE-TYPE");
inline const Krel::String kSwBitRepresentation = Krel::internal::constantText(u"SW-BIT-REPRESENTATION");
inline const Krel::String kSwCalibrationAccess = Krel::internal::constantText(u"SW-CALIBRATION-ACCESS");
inline const Krel::String kSwComponentPrototype = Krel::internal::constantText(u"SW-COMPONENT-PROTOTYPE");
inline const Krel::String kSwDataDefProps = Krel::internal::constantText(u"SW-DATA-DEF-PROPS");
// 4.0 puts SW-DATA-DEF-PROPS-VARIANTS and then this element between SW-DATA-DEF-PROPS and the
// properties. In 2.x/3.x the properties follow directly, so a child such as COMPU-METHOD-REF lies
// two levels higher there.
inline const Krel::String kSwDataDefPropsConditional = Krel::internal::constantText(u"SW-DATA-DEF-PROPS-CONDITIONAL");
inline const Krel::String kSwDataDefPropsVariants = Krel::internal::constantText(u"SW-DATA-DEF-PROPS-VARIANTS");
inline const Krel::String kSwCalprmAxis = Krel::internal::constantText(u"SW-CALPRM-AXIS");
inline const Krel::String kSwCalprmAxisSet = Krel::internal::constantText(u"SW-CALPRM-AXIS-SET");
inline const Krel::String kSwImplPolicy = Krel::internal::constantText(u"SW-IMPL-POLICY");
inline const Krel::String kSwMaxAxisPoints = Krel::internal::constantText(u"SW-MAX-AXIS-POINTS");
inline const Krel::String kSwMinAxisPoints = Krel::internal::constantText(u"SW-MIN-AXIS-POINTS");
// Describes what a pointer points at: TARGET-CATEGORY gives the kind, and a nested
// SW-DATA-DEF-PROPS the properties of the target. The same tags thus recur further down and must
// not be taken for properties of the pointer.
inline const Krel::String kSwPointerTargetProps = Krel::internal::constantText(u"SW-POINTER-TARGET-PROPS");
inline const Krel::String kSwRecordLayout = Krel::internal::constantText(u"SW-RECORD-LAYOUT");
// A repeated part of a record layout, which can contain further groups. FROM and TO bound the
// repetition along the axis given by SW-RECORD-LAYOUT-GROUP-AXIS; the SW-RECORD-LAYOUT-V tags
// describe a value inside it.
inline const Krel::String kSwRecordLayoutGroup = Krel::internal::constantText(u"SW-RECORD-LAYOUT-GROUP");
inline const Krel::String kSwRecordLayoutGroupAxis = Krel::internal::constantText(u"SW-RECORD-LAYOUT-GROUP-AXIS");
inline const Krel::String kSwRecordLayoutGroupFrom = Krel::internal::constantText(u"SW-RECORD-LAYOUT-GROUP-FROM");
inline const Krel::String kSwRecordLayoutGroupIndex = Krel::internal::constantText(u"SW-RECORD-LAYOUT-GROUP-INDEX");
inline const Krel::String kSwRecordLayoutGroupTo = Krel::internal::constantText(u"SW-RECORD-LAYOUT-GROUP-TO");
inline const Krel::String kSwRecordLayoutRef = Krel::internal::constantText(u"SW-RECORD-LAYOUT-REF");
inline const Krel::String kSwRecordLayoutV = Krel::internal::constantText(u"SW-RECORD-LAYOUT-V");
inline const Krel::String kSwRecordLayoutVAxis = Krel::internal::constantText(u"SW-RECORD-LAYOUT-V-AXIS");
inline const Krel::String kSwRecordLayoutVIndex = Krel::internal::constantText(u"SW-RECORD-LAYOUT-V-INDEX");
inline const Krel::String kSwRecordLayoutVProp = Krel::internal::constantText(u"SW-RECORD-LAYOUT-V-PROP");
// Formula that decides a variation. It mixes text with SYSC-REF elements that point to system
// constants, so the pieces must be joined in document order: a reference to A followed by == 1
// compares A with 1.
inline const Krel::String kSwSyscond = Krel::internal::constantText(u"SW-SYSCOND");
inline const Krel::String kSwSystemconst = Krel::internal::constantText(u"SW-SYSTEMCONST");
inline const Krel::String kSwSystemconstRef = Krel::internal::constantText(u"SW-SYSTEMCONST-REF");
// Gives one system constant its number: SW-SYSTEMCONST-REF says which, VALUE says how much. The
// tags spelled SYSTEMCONSTANT are the surrounding set, its list and the references to the set.
inline const Krel::String kSwSystemconstValue = Krel::internal::constantText(u"SW-SYSTEMCONST-VALUE");
inline const Krel::String kSwSystemconstantValueSet = Krel::internal::constantText(u"SW-SYSTEMCONSTANT-VALUE-SET");
inline const Krel::String kSwSystemconstantValueSetRef = Krel::internal::constantText(u"SW-SYSTEMCONSTANT-VALUE-SET-REF");
inline const Krel::String kSwSystemconstantValueSetRefs = Krel::internal::constantText(u"SW-SYSTEMCONSTANT-VALUE-SET-REFS");
inline const Krel::String kSwSystemconstantValues = Krel::internal::constantText(u"SW-SYSTEMCONSTANT-VALUES");
inline const Krel::String kSwValueBlockSize = Krel::internal::constantText(u"SW-VALUE-BLOCK-SIZE");
inline const Krel::String kSwValueCont = Krel::internal::constantText(u"SW-VALUE-CONT");
// Physical values of a curve, map or block, as a sequence of value elements. Nothing but the order
// ties a number to its axis point, so the sequence must survive reading and writing.
inline const Krel::String kSwValuesPhys = Krel::internal::constantText(u"SW-VALUES-PHYS");
inline const Krel::String kSwcInternalBehavior = Krel::internal::constantText(u"SWC-INTERNAL-BEHAVIOR");
inline const Krel::String kSymbol = Krel::internal::constantText(u"SYMBOL");
inline const Krel::String kSyscRef = Krel::internal::constantText(u"SYSC-REF");
inline const Krel::String kTargetCategory = Krel::internal::constantText(u"TARGET-CATEGORY");
inline const Krel::String kTargetPPortRef = Krel::internal::constantText(u"TARGET-P-PORT-REF");
inline const Krel::String kTargetRPortRef = Krel::internal::constantText(u"TARGET-R-PORT-REF");
inline const Krel::String kTemperatureExp = Krel::internal::constantText(u"TEMPERATURE-EXP");
inline const Krel::String kTextValueSpecification = Krel::internal::constantText(u"TEXT-VALUE-SPECIFICATION");
inline const Krel::String kTimeExp = Krel::internal::constantText(u"TIME-EXP");
inline const Krel::String kTimeout = Krel::internal::constantText(u"TIMEOUT");
inline const Krel::String kTool = Krel::internal::constantText(u"TOOL");
inline const Krel::String kToolVersion = Krel::internal::constantText(u"TOOL-VERSION");
inline const Krel::String kTopLevelPackages = Krel::internal::constantText(u"TOP-LEVEL-PACKAGES");
// A sender's request to be told about the transmission. The TIMEOUT inside limits the wait for
// that acknowledgement and is unrelated to a receiver's ALIVE-TIMEOUT.
inline const Krel::String kTransmissionAcknowledge = Krel::internal::constantText(u"TRANSMISSION-ACKNOWLEDGE");
inline const Krel::String kTrigger = Krel::internal::constantText(u"TRIGGER");
inline const Krel::String kTriggerInterface = Krel::internal::constantText(u"TRIGGER-INTERFACE");
inline const Krel::String kTriggerPeriod = Krel::internal::constantText(u"TRIGGER-PERIOD");
inline const Krel::String kTriggerPortAnnotations = Krel::internal::constantText(u"TRIGGER-PORT-ANNOTATIONS");
inline const Krel::String kTriggers = Krel::internal::constantText(u"TRIGGERS");
// Shared by component, data and mode group prototypes. The DEST attribute tells which kind of type
// the path leads to, for example MODE-DECLARATION-GROUP.
inline const Krel::String kTypeTref = Krel::internal::constantText(u"TYPE-TREF");
inline const Krel::String kUnit = Krel::internal::constantText(u"UNIT");
inline const Krel::String kUnitRef = Krel::internal::constantText(u"UNIT-REF");
inline const Krel::String kUnknownLiteral = Krel::internal::constantText(u"UNKNOWN-LITERAL");
inline const Krel::String kUnknownType = Krel::internal::constantText(u"UNKNOWN-TYPE");
inline const Krel::String kUnlimitedIntegerValueVariationPoint = Krel::internal::constantText(u"UNLIMITED-INTEGER-VALUE-VARIATION-POINT");
inline const Krel::String kUnqueuedReceiverComSpec = Krel::internal::constantText(u"UNQUEUED-RECEIVER-COM-SPEC");
inline const Krel::String kUnqueuedSenderComSpec = Krel::internal::constantText(u"UNQUEUED-SENDER-COM-SPEC");
inline const Krel::String kUpperLimit = Krel::internal::constantText(u"UPPER-LIMIT");
inline const Krel::String kUrl = Krel::internal::constantText(u"URL");
inline const Krel::String kUsedLanguages = Krel::internal::constantText(u"USED-LANGUAGES");
inline const Krel::String kUsesEndToEndProtection = Krel::internal::constantText(u"USES-END-TO-END-PROTECTION");
inline const Krel::String kV = Krel::internal::constantText(u"V");
inline const Krel::String kValue = Krel::internal::constantText(u"VALUE");
inline const Krel::String kValueAccess = Krel::internal::constantText(u"VALUE-ACCESS");
inline const Krel::String kValueSpec = Krel::internal::constantText(u"VALUE-SPEC");
inline const Krel::String kVariableDataPrototype = Krel::internal::constantText(u"VARIABLE-DATA-PROTOTYPE");
inline const Krel::String kVariableRef = Krel::internal::constantText(u"VARIABLE-REF");
// Makes the element that contains it conditional. Whether the parent exists is thus known after
// this child has been read, not when the parent's start tag is met.
inline const Krel::String kVariationPoint = Krel::internal::constantText(u"VARIATION-POINT");
// Makes a variation visible to the component's code: CONDITION-ACCESS stands for a truth value and
// VALUE-ACCESS for a number.
inline const Krel::String kVariationPointProxy = Krel::internal::constantText(u"VARIATION-POINT-PROXY");
inline const Krel::String kVariationPointProxys = Krel::internal::constantText(u"VARIATION-POINT-PROXYS");
inline const Krel::String kVf = Krel::internal::constantText(u"VF");
inline const Krel::String kVg = Krel::internal::constantText(u"VG");
// Text among the value tags, where V and VF hold numbers and VG groups further values. Code that
// handles V alone would pass over the others.
inline const Krel::String kVt = Krel::internal::constantText(u"VT");
inline const Krel::String kX = Krel::internal::constantText(u"X");
inline const Krel::String kXfile = Krel::internal::constantText(u"XFILE");
inline const Krel::String kXfiles = Krel::internal::constantText(u"XFILES");

// Component types, internal behaviours and instance references (AUTOSAR 4.0 writer).
inline const Krel::String kAccessedParameter = Krel::internal::constantText(u"ACCESSED-PARAMETER");
// States what a VARIABLE-ACCESS touches: AUTOSAR-VARIABLE-IREF for data behind a port, which needs
// the port as context, or LOCAL-VARIABLE-REF for a variable of the behaviour itself, where a plain
// path is enough.
inline const Krel::String kAccessedVariable = Krel::internal::constantText(u"ACCESSED-VARIABLE");
// Says at which edge of a mode a runnable starts. 2.x/3.x use the texts ENTRY and EXIT (kEntry,
// kExit), while the 4.0 texts begin with ON-.
inline const Krel::String kActivation = Krel::internal::constantText(u"ACTIVATION");
inline const Krel::String kArParameter = Krel::internal::constantText(u"AR-PARAMETER");
inline const Krel::String kArtifactDescriptors = Krel::internal::constantText(u"ARTIFACT-DESCRIPTORS");
inline const Krel::String kAssignedDatas = Krel::internal::constantText(u"ASSIGNED-DATAS");
// The caller goes on without waiting for the result, whereas a SYNCHRONOUS-SERVER-CALL-POINT waits
// for the server. Both are members of SERVER-CALL-POINTS, so the member tag alone makes the
// difference.
inline const Krel::String kAsynchronousServerCallPoint = Krel::internal::constantText(u"ASYNCHRONOUS-SERVER-CALL-POINT");
inline const Krel::String kAutosarEngineeringObject = Krel::internal::constantText(u"AUTOSAR-ENGINEERING-OBJECT");
inline const Krel::String kAutosarParameterIref = Krel::internal::constantText(u"AUTOSAR-PARAMETER-IREF");
inline const Krel::String kAutosarVariable = Krel::internal::constantText(u"AUTOSAR-VARIABLE");
inline const Krel::String kAutosarVariableIref = Krel::internal::constantText(u"AUTOSAR-VARIABLE-IREF");
inline const Krel::String kBehaviorRef = Krel::internal::constantText(u"BEHAVIOR-REF");
// When true, the runnable may be started again while it is still running, so its code has to be
// reentrant.
inline const Krel::String kCanBeInvokedConcurrently = Krel::internal::constantText(u"CAN-BE-INVOKED-CONCURRENTLY");
inline const Krel::String kCode = Krel::internal::constantText(u"CODE");
inline const Krel::String kCodeDescriptors = Krel::internal::constantText(u"CODE-DESCRIPTORS");
inline const Krel::String kContextModeDeclarationGroupPrototypeRef = Krel::internal::constantText(u"CONTEXT-MODE-DECLARATION-GROUP-PROTOTYPE-REF");
inline const Krel::String kContextPortRef = Krel::internal::constantText(u"CONTEXT-PORT-REF");
inline const Krel::String kDataIref = Krel::internal::constantText(u"DATA-IREF");
// Three S in a row are intended: the plural S is added to ACCESS as it stands, as in
// DATA-WRITE-ACCESSS, PARAMETER-ACCESSS and CALPRM-ACCESSS. With one S fewer the text is the
// 2.x/3.x member tag kDataReadAccess.
inline const Krel::String kDataReadAccesss = Krel::internal::constantText(u"DATA-READ-ACCESSS");
inline const Krel::String kDataReceiveErrorEvent = Krel::internal::constantText(u"DATA-RECEIVE-ERROR-EVENT");
// 4.0 separates receive points by how the value comes back, through an argument or as the return
// value. 2.x/3.x have one DATA-RECEIVE-POINTS for them.
inline const Krel::String kDataReceivePointByArguments = Krel::internal::constantText(u"DATA-RECEIVE-POINT-BY-ARGUMENTS");
inline const Krel::String kDataReceivePointByValues = Krel::internal::constantText(u"DATA-RECEIVE-POINT-BY-VALUES");
inline const Krel::String kDataReceivedEvent = Krel::internal::constantText(u"DATA-RECEIVED-EVENT");
inline const Krel::String kDataSendCompletedEvent = Krel::internal::constantText(u"DATA-SEND-COMPLETED-EVENT");
inline const Krel::String kDataSendPoints = Krel::internal::constantText(u"DATA-SEND-POINTS");
inline const Krel::String kDataWriteAccesss = Krel::internal::constantText(u"DATA-WRITE-ACCESSS");
inline const Krel::String kDisabledModeIref = Krel::internal::constantText(u"DISABLED-MODE-IREF");
// Modes in which an event does not start its runnable. 2.x/3.x state them in a MODE-DEPENDENCY
// with DEPENDENT-ON-MODE-IREFS, one level deeper.
inline const Krel::String kDisabledModeIrefs = Krel::internal::constantText(u"DISABLED-MODE-IREFS");
inline const Krel::String kEventSourceRef = Krel::internal::constantText(u"EVENT-SOURCE-REF");
inline const Krel::String kExclusiveArea = Krel::internal::constantText(u"EXCLUSIVE-AREA");
inline const Krel::String kExternalTriggerOccurredEvent = Krel::internal::constantText(u"EXTERNAL-TRIGGER-OCCURRED-EVENT");
inline const Krel::String kHandleTerminationAndRestart = Krel::internal::constantText(u"HANDLE-TERMINATION-AND-RESTART");
inline const Krel::String kInitEvent = Krel::internal::constantText(u"INIT-EVENT");
inline const Krel::String kInterRunnableVariable = Krel::internal::constantText(u"INTER-RUNNABLE-VARIABLE");
inline const Krel::String kInternalBehaviors = Krel::internal::constantText(u"INTERNAL-BEHAVIORS");
inline const Krel::String kLocalParameterRef = Krel::internal::constantText(u"LOCAL-PARAMETER-REF");
inline const Krel::String kLocalVariableRef = Krel::internal::constantText(u"LOCAL-VARIABLE-REF");
// Shortest time between two starts of a runnable, in seconds: 0.01 allows at most 100 starts per
// second.
inline const Krel::String kMinimumStartInterval = Krel::internal::constantText(u"MINIMUM-START-INTERVAL");
inline const Krel::String kModeAccessPoint = Krel::internal::constantText(u"MODE-ACCESS-POINT");
inline const Krel::String kModeAccessPoints = Krel::internal::constantText(u"MODE-ACCESS-POINTS");
inline const Krel::String kModeDeclarationGroupPrototype = Krel::internal::constantText(u"MODE-DECLARATION-GROUP-PROTOTYPE");
inline const Krel::String kModeGroupIref = Krel::internal::constantText(u"MODE-GROUP-IREF");
inline const Krel::String kModeIref = Krel::internal::constantText(u"MODE-IREF");
inline const Krel::String kModeIrefs = Krel::internal::constantText(u"MODE-IREFS");
inline const Krel::String kModeSwitchEvent = Krel::internal::constantText(u"MODE-SWITCH-EVENT");
inline const Krel::String kModeSwitchPoint = Krel::internal::constantText(u"MODE-SWITCH-POINT");
inline const Krel::String kModeSwitchPoints = Krel::internal::constantText(u"MODE-SWITCH-POINTS");
inline const Krel::String kNvBlockNeeds = Krel::internal::constantText(u"NV-BLOCK-NEEDS");
inline const Krel::String kOperationInvokedEvent = Krel::internal::constantText(u"OPERATION-INVOKED-EVENT");
inline const Krel::String kOperationIref = Krel::internal::constantText(u"OPERATION-IREF");
// Mode group reached through a provided port; the R twin is for a required port. As with
// CONTEXT-P-PORT-REF, the kind of port selects the constant.
inline const Krel::String kPModeGroupInAtomicSwcInstanceRef = Krel::internal::constantText(u"P-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF");
inline const Krel::String kParameterAccess = Krel::internal::constantText(u"PARAMETER-ACCESS");
inline const Krel::String kParameterAccesss = Krel::internal::constantText(u"PARAMETER-ACCESSS");
// Typed by C text in TYPE and TYPE-DEFINITION and not by a TYPE-TREF, so a change to a data type
// elsewhere in the document does not reach it.
inline const Krel::String kPerInstanceMemory = Krel::internal::constantText(u"PER-INSTANCE-MEMORY");
inline const Krel::String kPortApiOption = Krel::internal::constantText(u"PORT-API-OPTION");
inline const Krel::String kPortPrototypeRef = Krel::internal::constantText(u"PORT-PROTOTYPE-REF");
inline const Krel::String kProgrammingLanguage = Krel::internal::constantText(u"PROGRAMMING-LANGUAGE");
inline const Krel::String kRModeGroupInAtomicSwcInstanceRef = Krel::internal::constantText(u"R-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF");
inline const Krel::String kReadLocalVariables = Krel::internal::constantText(u"READ-LOCAL-VARIABLES");
inline const Krel::String kResourceConsumption = Krel::internal::constantText(u"RESOURCE-CONSUMPTION");
inline const Krel::String kRole = Krel::internal::constantText(u"ROLE");
inline const Krel::String kRoleBasedDataAssignment = Krel::internal::constantText(u"ROLE-BASED-DATA-ASSIGNMENT");
inline const Krel::String kRteEventRef = Krel::internal::constantText(u"RTE-EVENT-REF");
// The runnable is inside the exclusive area for its whole run, whereas
// CAN-ENTER-EXCLUSIVE-AREA-REF lets its code enter and leave. Mixing them up changes when the
// protection holds.
inline const Krel::String kRunsInsideExclusiveAreaRef = Krel::internal::constantText(u"RUNS-INSIDE-EXCLUSIVE-AREA-REF");
inline const Krel::String kRunsInsideExclusiveAreaRefs = Krel::internal::constantText(u"RUNS-INSIDE-EXCLUSIVE-AREA-REFS");
inline const Krel::String kServerCallPoints = Krel::internal::constantText(u"SERVER-CALL-POINTS");
inline const Krel::String kServiceNeeds = Krel::internal::constantText(u"SERVICE-NEEDS");
// The event points to the runnable it starts and not the reverse, so finding what triggers a
// runnable means searching EVENTS for references to it.
inline const Krel::String kStartOnEventRef = Krel::internal::constantText(u"START-ON-EVENT-REF");
inline const Krel::String kSwComparisonVariables = Krel::internal::constantText(u"SW-COMPARISON-VARIABLES");
inline const Krel::String kSwVariableRefs = Krel::internal::constantText(u"SW-VARIABLE-REFS");
inline const Krel::String kSwVersion = Krel::internal::constantText(u"SW-VERSION");
inline const Krel::String kSwcImplementation = Krel::internal::constantText(u"SWC-IMPLEMENTATION");
// The 4.0 name of the event that 2.x/3.x call MODE-SWITCH-EVENT (kModeSwitchEvent).
inline const Krel::String kSwcModeSwitchEvent = Krel::internal::constantText(u"SWC-MODE-SWITCH-EVENT");
inline const Krel::String kSwcNvBlockNeeds = Krel::internal::constantText(u"SWC-NV-BLOCK-NEEDS");
inline const Krel::String kSwcServiceDependency = Krel::internal::constantText(u"SWC-SERVICE-DEPENDENCY");
inline const Krel::String kSynchronousServerCallPoint = Krel::internal::constantText(u"SYNCHRONOUS-SERVER-CALL-POINT");
inline const Krel::String kTargetDataElementRef = Krel::internal::constantText(u"TARGET-DATA-ELEMENT-REF");
inline const Krel::String kTargetDataPrototypeRef = Krel::internal::constantText(u"TARGET-DATA-PROTOTYPE-REF");
inline const Krel::String kTargetModeDeclarationRef = Krel::internal::constantText(u"TARGET-MODE-DECLARATION-REF");
inline const Krel::String kTargetModeGroupRef = Krel::internal::constantText(u"TARGET-MODE-GROUP-REF");
inline const Krel::String kTargetProvidedOperationRef = Krel::internal::constantText(u"TARGET-PROVIDED-OPERATION-REF");
inline const Krel::String kTargetRequiredOperationRef = Krel::internal::constantText(u"TARGET-REQUIRED-OPERATION-REF");
inline const Krel::String kTargetTriggerRef = Krel::internal::constantText(u"TARGET-TRIGGER-REF");
// Starts a runnable at a fixed PERIOD given in seconds: 0.01 is every 10 ms. Treating the text as
// milliseconds would be off by a factor of 1000.
inline const Krel::String kTimingEvent = Krel::internal::constantText(u"TIMING-EVENT");
inline const Krel::String kTriggerIref = Krel::internal::constantText(u"TRIGGER-IREF");
inline const Krel::String kType = Krel::internal::constantText(u"TYPE");
inline const Krel::String kTypeDefinition = Krel::internal::constantText(u"TYPE-DEFINITION");
inline const Krel::String kUsedCodeGenerator = Krel::internal::constantText(u"USED-CODE-GENERATOR");
inline const Krel::String kUsedDataElement = Krel::internal::constantText(u"USED-DATA-ELEMENT");
inline const Krel::String kUsedParameterElement = Krel::internal::constantText(u"USED-PARAMETER-ELEMENT");
inline const Krel::String kUsedPimRef = Krel::internal::constantText(u"USED-PIM-REF");
// Member of several 4.0 containers, among them DATA-READ-ACCESSS, DATA-SEND-POINTS and
// WRITTEN-LOCAL-VARIABLES. The tag does not tell a read from a write, so the container has to be
// remembered while the member is handled.
inline const Krel::String kVariableAccess = Krel::internal::constantText(u"VARIABLE-ACCESS");
inline const Krel::String kVendorId = Krel::internal::constantText(u"VENDOR-ID");
inline const Krel::String kWrittenLocalVariables = Krel::internal::constantText(u"WRITTEN-LOCAL-VARIABLES");

// Internal behaviours and instance references (release-3.1.4 writer).
inline const Krel::String kCalprmAccess = Krel::internal::constantText(u"CALPRM-ACCESS");
inline const Krel::String kCalprmAccessIref = Krel::internal::constantText(u"CALPRM-ACCESS-IREF");
inline const Krel::String kCalprmAccesss = Krel::internal::constantText(u"CALPRM-ACCESSS");
inline const Krel::String kCalprmElementPrototypeRef = Krel::internal::constantText(u"CALPRM-ELEMENT-PROTOTYPE-REF");
inline const Krel::String kCanEnterExclusiveAreaRefs = Krel::internal::constantText(u"CAN-ENTER-EXCLUSIVE-AREA-REFS");
inline const Krel::String kCommunicationApproach = Krel::internal::constantText(u"COMMUNICATION-APPROACH");
inline const Krel::String kDataElementIref = Krel::internal::constantText(u"DATA-ELEMENT-IREF");
// In release 3.1.4 the member tag itself names the kind of access, as DATA-SEND-POINT and
// DATA-WRITE-ACCESS do too. Going to 4.0 these become VARIABLE-ACCESS, and the container alone
// keeps the distinction.
inline const Krel::String kDataReadAccess = Krel::internal::constantText(u"DATA-READ-ACCESS");
inline const Krel::String kDataReceivePoint = Krel::internal::constantText(u"DATA-RECEIVE-POINT");
inline const Krel::String kDataReceivePoints = Krel::internal::constantText(u"DATA-RECEIVE-POINTS");
inline const Krel::String kDataSendPoint = Krel::internal::constantText(u"DATA-SEND-POINT");
inline const Krel::String kDataWriteAccess = Krel::internal::constantText(u"DATA-WRITE-ACCESS");
inline const Krel::String kDefaultBlockRef = Krel::internal::constantText(u"DEFAULT-BLOCK-REF");
inline const Krel::String kDependentOnModeIrefs = Krel::internal::constantText(u"DEPENDENT-ON-MODE-IREFS");
inline const Krel::String kInitValues = Krel::internal::constantText(u"INIT-VALUES");
inline const Krel::String kInterRunnableVariables = Krel::internal::constantText(u"INTER-RUNNABLE-VARIABLES");
inline const Krel::String kMirrorBlockRef = Krel::internal::constantText(u"MIRROR-BLOCK-REF");
inline const Krel::String kModeDependency = Krel::internal::constantText(u"MODE-DEPENDENCY");
inline const Krel::String kOperationIrefs = Krel::internal::constantText(u"OPERATION-IREFS");
inline const Krel::String kPerInstanceCalprmAccessRef = Krel::internal::constantText(u"PER-INSTANCE-CALPRM-ACCESS-REF");
inline const Krel::String kPerInstanceCalprmAccessRefs = Krel::internal::constantText(u"PER-INSTANCE-CALPRM-ACCESS-REFS");
inline const Krel::String kPerInstanceCalprms = Krel::internal::constantText(u"PER-INSTANCE-CALPRMS");
inline const Krel::String kReadVariableRef = Krel::internal::constantText(u"READ-VARIABLE-REF");
// Bare references to the inter-runnable variables a runnable reads. 4.0 wraps such a reference in
// a VARIABLE-ACCESS under READ-LOCAL-VARIABLES; the written side has the same pair of forms.
inline const Krel::String kReadVariableRefs = Krel::internal::constantText(u"READ-VARIABLE-REFS");
// NEEDS plus the plural S, so the double S must stay. SERVICE-NEEDS with one S is a separate
// constant above.
inline const Krel::String kServiceNeedss = Krel::internal::constantText(u"SERVICE-NEEDSS");
inline const Krel::String kSharedCalprmAccessRef = Krel::internal::constantText(u"SHARED-CALPRM-ACCESS-REF");
inline const Krel::String kSharedCalprmAccessRefs = Krel::internal::constantText(u"SHARED-CALPRM-ACCESS-REFS");
inline const Krel::String kSharedCalprms = Krel::internal::constantText(u"SHARED-CALPRMS");
inline const Krel::String kWrittenVariableRef = Krel::internal::constantText(u"WRITTEN-VARIABLE-REF");
inline const Krel::String kWrittenVariableRefs = Krel::internal::constantText(u"WRITTEN-VARIABLE-REFS");

// Element tags of the internal behaviour: runnables, their access points and the behaviour's
// other elements.
inline const Krel::String kCanEnterExclusiveAreaRef = Krel::internal::constantText(u"CAN-ENTER-EXCLUSIVE-AREA-REF");
inline const Krel::String kInstantiationDataDefProps = Krel::internal::constantText(u"INSTANTIATION-DATA-DEF-PROPS");
// Member of PORT-ARG-VALUES: a constant argument that the port adds to a call. It names its type
// in VALUE-TYPE-TREF beside the VALUE.
inline const Krel::String kPortDefinedArgumentValue = Krel::internal::constantText(u"PORT-DEFINED-ARGUMENT-VALUE");
inline const Krel::String kPortRef = Krel::internal::constantText(u"PORT-REF");
inline const Krel::String kValueTypeTref = Krel::internal::constantText(u"VALUE-TYPE-TREF");

// Element tags of the behaviour elements of AUTOSAR 2.x/3.x.
inline const Krel::String kEnableTakeAddress = Krel::internal::constantText(u"ENABLE-TAKE-ADDRESS");
inline const Krel::String kIndirectApi = Krel::internal::constantText(u"INDIRECT-API");

// Element tags of the RTE events the AUTOSAR 4.0 reader passes over.
inline const Krel::String kAsynchronousServerCallReturnsEvent = Krel::internal::constantText(u"ASYNCHRONOUS-SERVER-CALL-RETURNS-EVENT");
inline const Krel::String kBackgroundEvent = Krel::internal::constantText(u"BACKGROUND-EVENT");
// Signals the end of an implicit write, while DATA-SEND-COMPLETED-EVENT in the 4.0 writer's
// section belongs to an explicit send. The two texts differ in one word.
inline const Krel::String kDataWriteCompletedEvent = Krel::internal::constantText(u"DATA-WRITE-COMPLETED-EVENT");
inline const Krel::String kInternalTriggerOccurredEvent = Krel::internal::constantText(u"INTERNAL-TRIGGER-OCCURRED-EVENT");
// Reports that a mode switch was carried out, for the side that requested it.
// SWC-MODE-SWITCH-EVENT, by contrast, reacts to the mode change itself.
inline const Krel::String kModeSwitchedAckEvent = Krel::internal::constantText(u"MODE-SWITCHED-ACK-EVENT");

// Element texts.
inline const Krel::String kEntry = Krel::internal::constantText(u"ENTRY");
inline const Krel::String kExit = Krel::internal::constantText(u"EXIT");
inline const Krel::String kExplicit = Krel::internal::constantText(u"EXPLICIT");
inline const Krel::String kImplicit = Krel::internal::constantText(u"IMPLICIT");
inline const Krel::String kQueued = Krel::internal::constantText(u"QUEUED");
inline const Krel::String kStandard = Krel::internal::constantText(u"STANDARD");

// XML attributes.
inline const Krel::String kAttrBase = Krel::internal::constantText(u"BASE");
// Names the tag of the element a reference points to, so the tag constants serve as its values as
// well: a UNIT-REF carries UNIT. It has to change together with the kind of target.
inline const Krel::String kAttrDest = Krel::internal::constantText(u"DEST");
inline const Krel::String kAttrGid = Krel::internal::constantText(u"GID");
inline const Krel::String kAttrIdClass = Krel::internal::constantText(u"ID-CLASS");
inline const Krel::String kAttrIntervalType = Krel::internal::constantText(u"INTERVAL-TYPE");
inline const Krel::String kAttrL = Krel::internal::constantText(u"L");
// Identifies an element independently of its name. References do not use it; they go by the path
// of short names.
inline const Krel::String kAttrUuid = Krel::internal::constantText(u"UUID");

} // namespace tags
} // namespace mmArplatform

#pragma GCC visibility pop
