// What a port prototype holds per data element or operation: its com specs, its sender and receiver
// annotations and the data filter of a nonqueued receiver com spec, each recorded into the port as a
// port-info block (the port-info element, the com spec or annotation with its values and its end,
// the reference to the data element or operation, the port-info end) that the port sorts at its end
// (ReaderPorts.cpp); and the initial values that com specs and data prototypes hold.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/interface/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/components/ComSpecRows.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace interfaceNames = Velmora::metamodel::arplatform::interface::names;

namespace {

const Krel::String kRoleInitValue = u"InitValue";
// The NV data infos and com specs hold their parts under the capitalised roles.
const Krel::String kRoleInfoNv = u"Info";
const Krel::String kRoleComSpecNv = u"ComSpec";
const Krel::String kRoleAnnotationCapital = u"Annotation";

// The child rows of the com specs, one per child element (those both schemas read alike:
// ComSpecRows.hpp).
#define QZ_INIT_VALUE_ROW QZ_ENTER(tags::kInitValue, processInitValue)
#define QZ_VARIABLE_ROW QZ_LEAVE(tags::kVariableRef, postProcessDataElementRef)

const Impl::ScopeRow kQueuedSenderScope[] = {QZ_DATA_ELEMENT_ROW, QZ_TIMEOUT_ROW, QZ_END_TO_END_ROW};
const Impl::ScopeRow kNonqueuedSenderScope[] = {QZ_DATA_ELEMENT_ROW, QZ_TIMEOUT_ROW, QZ_INIT_VALUE_ROW,
                                                QZ_END_TO_END_ROW};
const Impl::ScopeRow kServerScope[] = {QZ_OPERATION_ROW, QZ_QUEUE_LENGTH_ROW};
const Impl::ScopeRow kQueuedReceiverScope[] = {QZ_DATA_ELEMENT_ROW, QZ_QUEUE_LENGTH_ROW, QZ_END_TO_END_ROW};
// After the data filter's rows (registerDataFilters).
const Impl::ScopeRow kNonqueuedReceiverScope[] = {
    QZ_DATA_ELEMENT_ROW,  QZ_INIT_VALUE_ROW,    QZ_ALIVE_TIMEOUT_ROW,
    QZ_ENABLE_UPDATE_ROW, QZ_HANDLE_NEVER_RECEIVED_ROW, QZ_END_TO_END_ROW,
};
// A FILTER holds its kind as its DATA-FILTER-TYPE.
const Impl::ScopeRow kDataFilterRows[] = {
    QZ_ENTER(tags::kFilter, processDataFilter),
    QZ_LEAVE(tags::kDataFilterType, postProcessDataFilterType),
    QZ_LEAVE(tags::kFilter, postProcessDataFilter),
};
const Impl::ScopeRow kClientScope[] = {QZ_OPERATION_ROW};
const Impl::ScopeRow kParameterScope[] = {QZ_PARAMETER_ROW, QZ_INIT_VALUE_ROW};
const Impl::ScopeRow kNvProvideScope[] = {QZ_VARIABLE_ROW, QZ_ENTER(tags::kRamBlockInitValue, processInitValue)};
const Impl::ScopeRow kNvRequireScope[] = {QZ_VARIABLE_ROW, QZ_INIT_VALUE_ROW};
#undef QZ_INIT_VALUE_ROW
#undef QZ_VARIABLE_ROW

const Impl::ComSpecRow kComSpecs[] = {
    {tags::kQueuedSenderComSpec, portNames::DataSenderPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::DataSenderQueuedPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kQueuedSenderScope},
    {tags::kNonqueuedSenderComSpec, portNames::DataSenderPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::DataSenderNonqueuedPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kNonqueuedSenderScope},
    {tags::kServerComSpec, portNames::ServerPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::ServerPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kServerScope},
    {tags::kQueuedReceiverComSpec, portNames::DataReceiverPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::DataReceiverQueuedPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kQueuedReceiverScope},
    {tags::kNonqueuedReceiverComSpec, portNames::DataReceiverPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::DataReceiverNonqueuedPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kNonqueuedReceiverScope,
     true},
    {tags::kClientComSpec, portNames::ClientPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::ClientPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kClientScope},
    {tags::kParameterRequireComSpec, portNames::ParameterReceiverPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::ParameterReceiverPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kParameterScope},
    {tags::kParameterProvideComSpec, portNames::ParameterSenderPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::ParameterSenderPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kParameterScope},
    {tags::kNvProvideComSpec, portNames::NvDataSenderPortInfo::kClass, kRoleInfoNv,
     portNames::NvDataSenderPortComSpec::kClass, kRoleComSpecNv, kNvProvideScope},
    {tags::kNvRequireComSpec, portNames::NvDataReceiverPortInfo::kClass, kRoleInfoNv,
     portNames::NvDataReceiverPortComSpec::kClass, kRoleComSpecNv, kNvRequireScope},
};

// The com specs a port of each kind reads: the provided ones, then the required ones.
const Impl::ScopeRow kProvidedComSpecs[] = {
    QZ_ENTER(tags::kQueuedSenderComSpec, processComSpec),   QZ_ENTER(tags::kNonqueuedSenderComSpec, processComSpec),
    QZ_ENTER(tags::kNvProvideComSpec, processComSpec),      QZ_ENTER(tags::kServerComSpec, processComSpec),
    QZ_ENTER(tags::kParameterProvideComSpec, processComSpec),
};
const Impl::ScopeRow kRequiredComSpecs[] = {
    QZ_ENTER(tags::kQueuedReceiverComSpec, processComSpec), QZ_ENTER(tags::kNonqueuedReceiverComSpec, processComSpec),
    QZ_ENTER(tags::kNvRequireComSpec, processComSpec),      QZ_ENTER(tags::kClientComSpec, processComSpec),
    QZ_ENTER(tags::kParameterRequireComSpec, processComSpec),
};

const Impl::ScopeRow kPortAnnotations[] = {
    QZ_ENTER(tags::kSenderAnnotation, processPortAnnotation),
    QZ_ENTER(tags::kReceiverAnnotation, processPortAnnotation),
};
// The children of an annotation, each read once.
const Impl::ScopeRow kAnnotationScope[] = {
    QZ_LEAVE(tags::kDataElementRef, postProcessDataElementRef),
    QZ_LEAF(tags::kComputed, Boolean, valueNames::kBoolean, portNames::SenderReceiverPortAnnotation::kRoleComputed,
            true, "postProcessComputed"),
    QZ_LEAVE(tags::kLimitKind, postProcessLimitKind),
    QZ_LEAVE(tags::kProcessingKind, postProcessProcessingKind),
};
const Impl::ScopeRow kReceiverAnnotationScope[] = {
    QZ_LEAVE(tags::kSignalAge, postProcessSignalAge),
};

struct AnnotationRow {
    const Krel::String& tag;
    const Krel::String& infoClass;
    const Krel::String& annotationClass;
};
const AnnotationRow kAnnotations[] = {
    {tags::kSenderAnnotation, portNames::DataSenderPortInfo::kClass, portNames::DataSenderPortAnnotation::kClass},
    {tags::kReceiverAnnotation, portNames::DataReceiverPortInfo::kClass, portNames::DataReceiverPortAnnotation::kClass},
};

// The texts of an enumeration the reader maps, and the assertion a text outside them raises.
struct LiteralRow {
    const char* text;
    const char* literal;
};
const LiteralRow kLimitKinds[] = {{"NONE", "none"}, {"MIN", "min"}, {"MAX", "max"}};
const LiteralRow kProcessingKinds[] = {{"NONE", "none"}, {"RAW", "raw"}, {"FILTERED", "filtered"}};
// The kinds of a data filter by their text (AUTOSAR 4.0) or tag (AUTOSAR 2.x/3.x).
struct FilterKindRow {
    const Krel::String& text;
    const char* literal;
};
const FilterKindRow kDataFilterKinds[] = {
    {tags::kAlways, "always"},
    {tags::kNever, "never"},
    {tags::kMaskedNewEqualsX, "maskedNewEqualsX"},
    {tags::kMaskedNewDiffersX, "maskedNewDiffersX"},
    {tags::kMaskedNewEqualsMaskedOld, "maskedNewEqualsMaskedOld"},
    {tags::kMaskedNewDiffersMaskedOld, "maskedNewDiffersMaskedOld"},
    {tags::kNewIsEqual, "newIsEqual"},
    {tags::kNewIsDifferent, "newIsDifferent"},
    {tags::kNewIsWithin, "newIsWithin"},
    {tags::kNewIsOutside, "newIsOutside"},
    {tags::kNewIsGreater, "newIsGreater"},
    {tags::kNewIsLessOrEqual, "newIsLessOrEqual"},
    {tags::kNewIsLess, "newIsLess"},
    {tags::kNewIsGreaterOrEqual, "newIsGreaterOrEqual"},
    {tags::kOneEveryN, "oneEveryN"},
};

const char* filterKindOf(std::u16string_view text) {
    for (const FilterKindRow& row : kDataFilterKinds)
        if (text == row.text.view()) return row.literal;
    return nullptr;
}

template <std::size_t N>
const char* literalOf(const LiteralRow (&rows)[N], const Krel::String& text) {
    for (const LiteralRow& row : rows)
        if (text == row.text) return row.literal;
    return nullptr;
}

// Ends the com spec or annotation open at the end of the pending sequence: every Context without a
// position gets the element's end, then the end of the inner element, the reference to the data
// element or operation (an empty Context without one) and the end of the port info follow.
void closePortInfoBlock(ReaderCore& impl, const Context& context, const Krel::String& innerRole,
                        const Krel::String& innerRoleCapital) {
    const Tamsk::Location location = impl.getLocation(context);
    for (Context& c : impl.pendingSequence)
        if (c.location().getFileName().empty()) c.setLocation(location);
    // The last port info and the last inner element recorded, looked for from the end: the block
    // just read is there, and the port's record before it may be long.
    Context info;
    Context inner;
    bool infoFound = false;
    bool innerFound = false;
    for (std::size_t i = impl.pendingSequence.size(); i > 0 && !(infoFound && innerFound); --i) {
        const Context& c = impl.pendingSequence[i - 1];
        const Krel::String& role = c.roleName();
        if (!infoFound && (role == portNames::Port::kRoleInfo || role == kRoleInfoNv)) {
            info = c;
            infoFound = true;
        }
        if (!innerFound && (role == innerRole || role == innerRoleCapital)) {
            inner = c;
            innerFound = true;
        }
    }
    impl.pendingSequence.addContext(ReaderCore::endOf(inner));
    impl.pendingSequence.addContext(impl.portInfoElementRef);
    impl.pendingSequence.addContext(ReaderCore::endOf(info));
    impl.portInfoElementRef = Context();
}

} // namespace

const Impl::ComSpecRows Impl::kComSpecRows = {kProvidedComSpecs, kRequiredComSpecs, kComSpecs, std::size(kComSpecs),
                                              kDataFilterRows};

// --- Shared by both schemas --------------------------------------------------------------------------

namespace {

// The parameters of a data filter, whatever element holds its kind; none removes itself, so each
// filter of the com spec is read.
const Impl::ScopeRow kDataFilterParameters[] = {
    QZ_LEAF(tags::kMask, Attribute, valueNames::kInteger, portNames::DataFilter::kRoleMask, false,
            "postProcessFilterMask"),
    QZ_LEAF(tags::kMax, Attribute, valueNames::kInteger, portNames::DataFilter::kRoleMax, false,
            "postProcessFilterMax"),
    QZ_LEAF(tags::kMin, Attribute, valueNames::kInteger, portNames::DataFilter::kRoleMin, false,
            "postProcessFilterMin"),
    QZ_LEAF(tags::kOffset, Attribute, valueNames::kInteger, portNames::DataFilter::kRoleOffset, false,
            "postProcessFilterOffset"),
    QZ_LEAF(tags::kPeriod, Attribute, valueNames::kInteger, portNames::DataFilter::kRolePeriod, false,
            "postProcessFilterPeriod"),
    QZ_LEAF(tags::kX, Attribute, valueNames::kInteger, portNames::DataFilter::kRoleX, false, "postProcessFilterX"),
};

} // namespace

void ReaderCore::registerDataFilters() {
    registerScope(kDataFilterParameters);
    registerScope(comSpecRows->dataFilterRows);
}

Krel::String ReaderCore::shortClassNameOf(const Krel::String& className) {
    return Krel::String(className.view().substr(className.view().rfind(u'.') + 1));
}

namespace {

// A class name without its package, as the ids of the elements made take it: a view of the name,
// so that no text is made per element.
std::u16string_view shortClassView(const Krel::String& className) {
    return className.view().substr(className.view().rfind(u'.') + 1);
}

// The ids of the two elements a com spec or annotation opens, as getUniqueIdentifier(base, name)
// makes them, each numbered when made: the base, with its '/' turned to '_', is copied and scanned
// once for both instead of once per id.
class BlockIds {
public:
    explicit BlockIds(const std::u16string& base) : fId(base) {
        fId += u'_';
        for (char16_t& c : fId)
            if (c == u'/') c = u'_';
        fStem = fId.size();
    }
    Krel::String make(std::u16string_view name) {
        fId.resize(fStem);
        fId += name;
        for (std::size_t i = fStem; i < fId.size(); ++i)
            if (fId[i] == u'/') fId[i] = u'_';
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, ReaderCore::takeIdNumber());
        fId.append(digits, written.ptr);
        return Krel::String(fId);
    }

private:
    std::u16string fId;
    std::size_t fStem = 0;
};

} // namespace

// --- Com specs ---------------------------------------------------------------------------------------

void ReaderCore::registerComSpecs(PortKind kind) {
    if (kind == PortKind::ProvidedPort || kind == PortKind::ProvidedRequiredPort)
        registerScope(comSpecRows->providedComSpecs);
    if (kind == PortKind::RequiredPort || kind == PortKind::ProvidedRequiredPort)
        registerScope(comSpecRows->requiredComSpecs);
}

ContextSequence ReaderCore::processComSpec(const Context& context) {
    pushScope();
    inComSpec = true;
    portInfoElementRef = Context();
    // The invalidation texts of a com spec are its own: one without a data element reference files
    // none, rather than under the data element of the com spec before.
    canInvalidateText.clear();
    handleInvalidText.clear();
    const ComSpecRow* spec = nullptr;
    for (std::size_t i = 0; i < comSpecRows->comSpecCount; ++i)
        if (context.roleName() == comSpecRows->comSpecs[i].tag) spec = &comSpecRows->comSpecs[i];
    // Registered for the reader's com-spec tags only.
    if (spec->readsDataFilter) registerDataFilters();
    registerScope(spec->table);
    const std::u16string base = getQualifiedName(std::u16string());
    BlockIds ids(base);
    const Context info = createElement(spec->infoClass, spec->infoRole, ids.make(shortClassView(spec->infoClass)),
                                       Context());
    const Context comSpec = createElement(spec->comSpecClass, spec->comSpecRole,
                                          ids.make(shortClassView(spec->comSpecClass)), Context());
    registerPostTransform(context.roleName(), &ReaderCore::postProcessComSpec);
    pendingSequence.addContext(info);
    pendingSequence.addContext(comSpec);
    // A name of its own on the name paths, so that what is made inside (the initial value) lies
    // below the com spec; no element takes it.
    std::u16string name = Utils::createArIdentifier(u"ComSpec", 32, true);
    shortNamePath.push_back(name);
    shortNamePath2.push_back(std::move(name));
    ++openComSpecNames;
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessComSpec(const Context& context) {
    inComSpec = false;
    // The invalidation texts (AUTOSAR 2.x/3.x) under the com spec's data element; the first text
    // filed for a data element stays.
    const bool named = portInfoElementRef.kinds() != 0 && !portInfoElementRef.value().empty();
    if (!canInvalidateText.empty() && named)
        canInvalidateByDataElement.emplace(std::u16string(portInfoElementRef.value().view()), canInvalidateText);
    if (!handleInvalidText.empty() && named)
        handleInvalidByDataElement.emplace(std::u16string(portInfoElementRef.value().view()), handleInvalidText);
    canInvalidateText.clear();
    handleInvalidText.clear();
    closePortInfoBlock(*this, context, portNames::PortInfo::kRoleComSpec, kRoleComSpecNv);
    postProcessElement(context);
    popShortNamePath();
    popShortNamePath2();
    if (openComSpecNames > 0) --openComSpecNames;
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessDataElementRef(const Context& context) {
    portInfoElementRef = createReference(commonNames::Data::kClass, portNames::DataPortInfo::kRoleDataElements,
                                         getAbsoluteReference(context), Context(), Tamsk::Location());
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessOperationRef(const Context& context) {
    portInfoElementRef = createReference(interfaceNames::Operation::kClass,
                                         portNames::ClientServerPortInfo::kRoleOperations,
                                         getAbsoluteReference(context), Context(), Tamsk::Location());
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessTimeout(const Context& context) {
    const Krel::String text = getValue(context);
    if (inComSpec)
        pendingSequence.addContext(createAttribute(valueNames::kDouble,
                                                   portNames::DataSenderPortComSpec::kRoleTransAcqRequestTimeout,
                                                   text, Context()));
    else
        currentPortAccess.timeout = text;
    removeLastPostTransform(context);
    return ContextSequence();
}

// INIT-VALUE (and RAM-BLOCK-INIT-VALUE): a value read as a top-level value in the role InitValue.
ContextSequence Impl::processInitValue(const Context& context) {
    if (valueHolderMisplaced(context)) return ContextSequence();
    inArray = false;
    inRecord = false;
    constantSpecModeStack.clear();
    valueSpecRole = kRoleInitValue;
    return processValueSpecification(context);
}

// --- Port annotations --------------------------------------------------------------------------------

void ReaderCore::registerPortAnnotations() { registerScope(kPortAnnotations); }

ContextSequence ReaderCore::processPortAnnotation(const Context& context) {
    pushScope();
    portInfoElementRef = Context();
    const AnnotationRow* annotation = &kAnnotations[0];
    for (const AnnotationRow& row : kAnnotations)
        if (context.roleName() == row.tag) annotation = &row;
    registerScope(kAnnotationScope);
    if (annotation == &kAnnotations[1]) registerScope(kReceiverAnnotationScope);
    const std::u16string base = getQualifiedName(std::u16string());
    BlockIds ids(base);
    const Context info = createElement(annotation->infoClass, portNames::Port::kRoleInfo,
                                       ids.make(shortClassView(annotation->infoClass)), Context());
    const Context element = createElement(annotation->annotationClass, portNames::PortInfo::kRoleAnnotation,
                                          ids.make(shortClassView(annotation->annotationClass)), Context());
    registerPostTransform(context.roleName(), &ReaderCore::postProcessPortAnnotation);
    pendingSequence.addContext(info);
    pendingSequence.addContext(element);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessPortAnnotation(const Context& context) {
    closePortInfoBlock(*this, context, portNames::PortInfo::kRoleAnnotation, kRoleAnnotationCapital);
    postProcessElement(context);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessLimitKind(const Context& context) {
    const char* literal = literalOf(kLimitKinds, context.value());
    if (!literal)
        Krel::assertionFailed(assertionSource.name, __LINE__, __PRETTY_FUNCTION__,
                              "Invalid LIMIT-KIND value: %s should be NONE, MIN or MAX", context.value().c_str());
    pendingSequence.addContext(createAttribute(portNames::DataLimitKind::kClass,
                                               portNames::SenderReceiverPortAnnotation::kRoleLimitKind,
                                               Krel::String(literal), lookAheadContext));
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessProcessingKind(const Context& context) {
    const char* literal = literalOf(kProcessingKinds, context.value());
    if (!literal)
        Krel::assertionFailed(assertionSource.name, __LINE__, __PRETTY_FUNCTION__,
                              "Invalid PROCESSING-KIND value: %s should be NONE, RAW or FILTERED",
                              context.value().c_str());
    pendingSequence.addContext(createAttribute(portNames::ProcessingKind::kClass,
                                               portNames::SenderReceiverPortAnnotation::kRoleProcessingKind,
                                               Krel::String(literal), lookAheadContext));
    removeLastPostTransform(context);
    return ContextSequence();
}

// SIGNAL-AGE of a receiver annotation, as the export writes it: the age as a number. A text that is
// no number (the time written as its parts) sets nothing.
ContextSequence ReaderCore::postProcessSignalAge(const Context& context) {
    removeLastPostTransform(context);
    const std::string text = context.value().to_string();
    char* end = nullptr;
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    if (*begin == '\0') return ContextSequence();
    std::strtod(begin, &end);
    const std::string number(begin, static_cast<std::size_t>(end - begin));
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (number.empty() || *end != '\0') return ContextSequence();
    pendingSequence.addContext(createAttribute(valueNames::kDouble,
                                               portNames::DataReceiverPortAnnotation::kRoleSignalAge,
                                               Krel::String(number.c_str()), Context()));
    return ContextSequence();
}

// --- Data filters ------------------------------------------------------------------------------------

// FILTER (AUTOSAR 4.0), whose DATA-FILTER-TYPE names its kind, or the element of its kind
// (AUTOSAR 2.x/3.x).
ContextSequence ReaderCore::processDataFilter(const Context& context) {
    dataFilterContext = createElement(portNames::DataFilter::kClass,
                                      portNames::DataReceiverNonqueuedPortComSpec::kRoleFilter, Krel::String(),
                                      Context());
    dataFilterType.clear();
    if (filterKindOf(context.roleName().view())) dataFilterType = std::u16string(context.roleName().view());
    pendingSequence.addContext(dataFilterContext);
    return ContextSequence();
}

ContextSequence Impl::postProcessDataFilterType(const Context& context) {
    dataFilterType = std::u16string(getValue(context).view());
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessDataFilter(const Context&) {
    const char* literal = filterKindOf(dataFilterType);
    pendingSequence.addContext(createAttribute(portNames::DataFilterKind::kClass,
                                               portNames::DataFilter::kRoleDataFilterKind,
                                               Krel::String(literal ? literal : ""), Context()));
    pendingSequence.addContext(endOf(dataFilterContext));
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
