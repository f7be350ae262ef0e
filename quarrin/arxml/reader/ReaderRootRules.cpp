// The AUTOSAR root element: its domain and root package, and the rules of the package-level
// elements, which stay in force while the root is open and take their element at any depth, where
// each is read only in its place.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <iostream>
#include <string>
#include <vector>

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

struct PackageLevelRule {
    const Krel::String& tag;
    Impl::Handler enter;
    Impl::Handler leave;
    // Read only with the option importCompositions.
    bool compositionOnly;
};

// The element kinds that may stand in the ELEMENTS of an AR-PACKAGE, and ADMIN-DATA of the root.
const PackageLevelRule kPackageLevelRules[] = {
    {tags::kAdminData, &Impl::processAdminData, &Impl::postProcessAdminData, false},
    {tags::kArPackage, &Impl::processArPackage, &Impl::postProcessArPackage, false},
    {tags::kApplicationSwComponentType, &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent, false},
    {tags::kSensorActuatorSwComponentType, &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent,
     false},
    {tags::kParameterSwComponentType, &Impl::processParameterComponent, &Impl::postProcessSoftwareComponent, false},
    {tags::kCompositionSwComponentType, &Impl::processCompositionComponent, &Impl::postProcessCompositionComponent,
     true},
    {tags::kComplexDeviceDriverSwComponentType, &Impl::processSoftwareComponent,
     &Impl::postProcessSoftwareComponent, false},
    {tags::kEcuAbstractionSwComponentType, &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent,
     false},
    {tags::kNvBlockSwComponentType, &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent, false},
    {tags::kServiceProxySwComponentType, &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent,
     false},
    {tags::kServiceSwComponentType, &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent, false},
    {tags::kImplementationDataType, &Impl::processImplementationType, &Impl::postProcessImplementationType, false},
    {tags::kApplicationPrimitiveDataType, &Impl::processApplicationPrimitiveType,
     &Impl::postProcessApplicationPrimitiveType, false},
    {tags::kApplicationArrayDataType, &Impl::processApplicationArrayType, &Impl::postProcessIdentifiableElement,
     false},
    {tags::kApplicationRecordDataType, &Impl::processApplicationRecordType, &Impl::postProcessApplicationComplexType,
     false},
    {tags::kDataTypeMappingSet, &Impl::processDataTypeMappingSet, &Impl::postProcessDataTypeMappingSet, false},
    {tags::kConstantSpecification, &Impl::processConstantSpecification, &Impl::postProcessConstantSpecification, false},
    {tags::kClientServerInterface, &Impl::processClientServerInterface, &Impl::postProcessClientServerInterface,
     false},
    {tags::kSenderReceiverInterface, &Impl::processSenderReceiverInterface,
     &Impl::postProcessSenderReceiverInterface, false},
    {tags::kModeSwitchInterface, &Impl::processModeSwitchInterface, &Impl::postProcessModeSwitchInterface, false},
    {tags::kNvDataInterface, &Impl::processNvDataInterface, &Impl::postProcessNvDataInterface, false},
    {tags::kParameterInterface, &Impl::processCalPrmInterface, &Impl::postProcessCalPrmInterface, false},
    {tags::kModeDeclarationGroup, &Impl::processModeDeclarationGroup, &Impl::postProcessModeDeclarationGroup, false},
    {tags::kCompuMethod, &Impl::processCompuMethod, &Impl::postProcessCompuMethod, false},
    {tags::kSwBaseType, &Impl::processSwBaseType, &Impl::postProcessSwBaseType, false},
    {tags::kDataConstr, &Impl::processDataConstr, &Impl::postProcessDataConstr, false},
    {tags::kSwSystemconst, &Impl::processSystemConst, &Impl::postProcessSystemConst, false},
    {tags::kSwSystemconstantValueSet, &Impl::processSystemConstValueSet, &Impl::postProcessSystemConstValueSet,
     false},
    {tags::kPredefinedVariant, &Impl::processPredefinedVariant, &Impl::postProcessPredefinedVariant, false},
    {tags::kSwAddrMethod, &Impl::processSwAddrMethod, &Impl::postProcessSwAddrMethod, false},
    {tags::kUnit, &Impl::processUnit, &Impl::postProcessUnit, false},
    {tags::kPhysicalDimension, &Impl::processPhysicalDimension, &Impl::postProcessPhysicalDimension, false},
    {tags::kSwRecordLayout, &Impl::processSwRecordLayout, &Impl::postProcessSwRecordLayout, false},
    {tags::kTriggerInterface, &Impl::processTriggerInterface, &Impl::postProcessTriggerInterface, false},
};

// Where a package-level element may stand: an AR-PACKAGE among the AR-PACKAGES, ADMIN-DATA in any
// element that has one, every other kind in the ELEMENTS of an AR-PACKAGE. The rules take their
// element at any depth, so that one inside another element (an IMPLEMENTATION-DATA-TYPE in a
// SW-BASE-TYPE, a UNIT in a SHORT-NAME) would otherwise open while the element around it records.
// `ancestors` are the tags of the elements open around it, its parent last.
bool standsInItsPlace(const PackageLevelRule& rule, const std::vector<Krel::String>& ancestors) {
    if (rule.tag == tags::kAdminData) return true;
    const std::size_t n = ancestors.size();
    if (rule.tag == tags::kArPackage) return n > 0 && ancestors[n - 1] == tags::kArPackages;
    return n > 1 && ancestors[n - 1] == tags::kElements && ancestors[n - 2] == tags::kArPackage;
}

void trace(const char* what, const Context& context, int depth) {
    std::cout << what << context.toString() << ", nestingDepth = " << depth << std::endl;
}

} // namespace

Context Impl::createAutosarContext(const Krel::String& tag, const Krel::String& uri, const Krel::String& parentTag,
                                   const Krel::String& parentUri) const {
    Context context;
    context.setRoleName(tag);
    if (!uri.empty())
        context.setUri(uri);
    else if (!tag.empty())
        context.setUri(workingNamespace);
    if (!parentTag.empty()) {
        context.setParentRoleName(parentTag);
        context.setParentUri(parentUri.empty() ? workingNamespace : parentUri);
    }
    return context;
}

ContextSequence Impl::enterContext(const Context& context) {
    static bool fDump = false;
    if (fDump) trace("enterContext: ", context, nestingDepth);
    if (context.isElement()) ++nestingDepth;
    return ContextSequence();
}

ContextSequence Impl::leaveContext(const Context& context) {
    static bool fDump = false;
    if (context.isEndElement()) {
        if (__builtin_expect(notRead.openDepth != 0, 0)) closeNotRead();
        --nestingDepth;
    }
    if (fDump) trace("leaveContext: ", context, nestingDepth);
    return ContextSequence();
}

ContextSequence Impl::processAutosar(const Context& context) {
    pushScope();
    ContextSequence result;
    const Context domainElement =
        createElement(foundationNames::Domain::kClass, Impl::kRoleDomain, tags::kAutosar, Context());
    result.addContext(domainElement);
    result.addContext(
        createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, tags::kAutosar, domainElement));
    const Context rootPackage = createElement(commonNames::AUTOSAR::kClass, foundationNames::Domain::kRoleRootPackage,
                                              tags::kAutosar, domainElement);
    result.addContext(rootPackage);
    workingNamespace = context.uri();
    ++fileNumber;
    referenceBaseOpen = false;
    passedOverDepth = 0;
    notRead = NotReadTally();
    result.addContext(
        createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, tags::kAutosar, rootPackage));

    for (const PackageLevelRule& rule : kPackageLevelRules) {
        if (rule.compositionOnly && !options.importCompositions) continue;
        registerPreTransform(rule.tag, &Impl::processPackageLevelElement);
        registerPostTransform(rule.tag, rule.leave);
    }
    return result;
}

ContextSequence Impl::processPackageLevelElement(const Context& context) {
    for (const PackageLevelRule& rule : kPackageLevelRules) {
        if (rule.tag != context.roleName()) continue;
        // Left out with its content where it does not belong; its end meets the skipped scope.
        if (!standsInItsPlace(rule, openTags)) {
            skipMisplacedElement(context);
            return ContextSequence();
        }
        return (this->*rule.enter)(context);
    }
    return ContextSequence();
}

ContextSequence Impl::postProcessAutosar(const Context& context) {
    postProcessElement(context);
    // Every element is closed at the root's end; what is held is counted.
    notRead.open.clear();
    notRead.openDepth = 0;
    countHeldNotRead();
    reportNotRead();
    ContextSequence result;
    result.addContext(context);
    Context domainEnd = createElement(foundationNames::Domain::kClass, Impl::kRoleDomain, tags::kAutosar, Context());
    domainEnd.setIsEndElement(true);
    result.addContext(domainEnd);
    result.addContext(
        createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, tags::kAutosar, domainEnd));
    return result;
}

void Impl::passedOverByFramework(const Krel::String& tag, const std::string& file, unsigned line, bool whole) {
    // Inside an element misplaced in a REFERENCE-BASE, reported as such already.
    if (passedOverDepth > 0) return;
    if (whole) return noteNotRead(tag, file, line);
    notRead.heldFile = &file;
    notRead.held.emplace_back(tag, line);
    // Its start is counted into nestingDepth next.
    notRead.openDepth = nestingDepth + 1;
    notRead.open.push_back({notRead.openDepth, notRead.held.size() - 1, false});
}

void Impl::passOverNotRead(const Context& context) {
    const Tamsk::Location at = getLocation(context);
    noteNotRead(context.roleName(), at.getFileName(), at.getLine());
    ignoreElement();
}

void Impl::noteNotRead(const Krel::String& tag, const std::string& file, unsigned line) {
    if (!notRead.open.empty()) {
        notRead.held.emplace_back(tag, line);
        return;
    }
    const auto [entry, added] = notRead.kindIndex.try_emplace(tag, notRead.kinds.size());
    if (added) notRead.kinds.emplace_back(tag, 0);
    ++notRead.kinds[entry->second].second;
    if (notRead.total++ == 0) notRead.first = Tamsk::Location(file, line);
}

void Impl::noteReadInNotRead(const Context& event) {
    NotReadTally::Open& inner = notRead.open.back();
    // The depth of the event's element: a start comes before its count, an end before its uncount.
    const int depth = event.isEndElement() ? nestingDepth : nestingDepth + 1;
    if (inner.inIdentifiableText) {
        if (event.isEndElement() && depth == inner.depth + 1) inner.inIdentifiableText = false;
        return;
    }
    if (depth == inner.depth + 1) {
        const Krel::String& tag = event.roleName();
        if (tag == tags::kShortName || tag == tags::kLongName || tag == tags::kDesc || tag == tags::kCategory ||
            tag == tags::kAdminData) {
            inner.inIdentifiableText = event.isElement() && !event.isEndElement();
            return;
        }
    }
    for (const NotReadTally::Open& holder : notRead.open) notRead.held[holder.entry].first = Krel::String();
    notRead.open.clear();
    notRead.openDepth = 0;
    countHeldNotRead();
}

void Impl::closeNotRead() {
    NotReadTally::Open& inner = notRead.open.back();
    if (nestingDepth == inner.depth + 1) inner.inIdentifiableText = false;
    if (nestingDepth != inner.depth) return;
    // Not read: what was found inside it is part of it.
    notRead.held.resize(inner.entry + 1);
    notRead.open.pop_back();
    notRead.openDepth = notRead.open.empty() ? 0 : notRead.open.back().depth;
    if (notRead.open.empty()) countHeldNotRead();
}

void Impl::countHeldNotRead() {
    // Nothing is open now, so noteNotRead adds nothing to the list.
    for (const auto& [tag, line] : notRead.held)
        if (!tag.empty()) noteNotRead(tag, *notRead.heldFile, line);
    notRead.held.clear();
}

void Impl::reportNotRead() {
    if (notRead.total == 0) return;
    constexpr std::size_t kNamedKinds = 10;
    std::u16string kinds;
    for (std::size_t k = 0; k < notRead.kinds.size() && k < kNamedKinds; ++k) {
        if (k > 0) kinds += u", ";
        kinds += notRead.kinds[k].first.view();
        kinds += u" \u00D7";
        kinds += Krel::String::fromUtf8(std::to_string(notRead.kinds[k].second)).view();
    }
    if (notRead.kinds.size() > kNamedKinds)
        kinds += Krel::String::fromUtf8(" and " + std::to_string(notRead.kinds.size() - kNamedKinds) + " more kinds")
                     .view();
    Utils::pushMsg(Krel::UserMessage::Warning,
                   qdk::autosar::xmlReaderElementsNotRead(static_cast<long long>(notRead.total), kinds,
                                                          notRead.first.getFileName(), notRead.first.getLine()));
    notRead = NotReadTally();
}

} // namespace Transforms
} // namespace mmArplatform
