/*
 * Writes packages, package elements, composite values, ports and com specs as nested
 * AutosarElement objects, each opened on its parent's context. The Schema parameter is the
 * concrete writer: the static_cast to it reaches the steps that differ, such as writeIdentifiable,
 * isExportablePackage and writePort. A named element is first given its name through setQName,
 * then a PathScope on the shared fPathStack, then its element, its identifiable head and its body.
 * Children come back in through writeAutosarVisit while the scopes of their parents are still
 * alive, so that nesting has to be kept.
 */
#pragma once
// The element bodies both schemas write once, with the difference passed: the AR-PACKAGE with the
// schema's sub-package wrapper, the two heads every element writer starts with, the COMPU-METHOD,
// the array and record values, and the port element with its gathered annotations and com specs. Included by the files of the writers that use them.
#include "Velmora/metamodel/arplatform/common/Package.hpp"
#include "Velmora/metamodel/arplatform/interface/PortInterface.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "Velmora/metamodel/arplatform/port/PortInfo.hpp"
#include "Velmora/metamodel/foundation/Package.hpp"
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"
#include "arxml/writer/AutosarElement.hpp"
#include "arxml/writer/FilteredAccess.hpp"

namespace mmArplatform {
namespace Transforms {

// Three tests can end the call, all of them before setQName, so a package turned away here gets no
// name, no packageDone call and no AR-PACKAGE from this method.
template <class Schema>
void ArxmlWriteTransformer::writePackage(const Velmora::metamodel::arplatform::common::Package& package,
                                         const Context& parent, const Krel::String& role,
                                         const Krel::String& subPackagesTag) {
    namespace foundation = Velmora::metamodel::foundation;
    Schema& schema = static_cast<Schema&>(*this);
    ArxmlWriteTransformerImpl& state = *impl;
    if (state.moveElement(package, role)) return;
    // Being empty stops a package only outside split mode; with fSplitMode set it still goes on to
    // the export test.
    if (state.isEmptyPackage(package) && !state.fSplitMode) return;
    if (!schema.isExportablePackage(package)) return;

    const std::u16string shortName = state.setQName(package, Krel::String());
    // Runs before PathScope is given this package's name, so topPath() here is the path of the
    // surrounding level and the short name is passed beside it.
    state.packageDone(state.topPath(), shortName, state.fCurrentFile);
    PathScope scope(state.fPathStack, shortName);
    AutosarElement arPackage = addElement(parent, tags::kArPackage, shortName, getUuid(package, role));
    schema.writeIdentifiable(package, arPackage);

    // Nested packages are expected among packagedElement() too, which is why the test below
    // subtracts them. Five members, two of them packages, with no additional elements give 5 - 2 +
    // 0 = 3 and ELEMENTS is opened; two members that are both packages give 0 and it is left out.
    const Krel::Sequence<foundation::PackageableElement> members = package.packagedElement();
    const Krel::Sequence<foundation::Package> subPackages = package.nestedPackage();
    // Counted before the model test below: a package whose only member belongs to another model
    // still gets its (empty) ELEMENTS.
    if (members.size() - subPackages.size() + state.getAdditionalElementCount(state.fCurrentFile, false) != 0) {
        AutosarElement elements = addElement(arPackage.getTop(), tags::kElements, Krel::String(), Krel::String());
        for (const foundation::PackageableElement& member : members) {
            // Nested packages belong in the sub-package wrapper below; without this skip they
            // would be visited twice.
            if (foundation::Package(member).isValid()) continue;
            if (isInWrittenModel(member)) writeAutosarVisit(member, elements.getTop(), Krel::String());
        }
        // The flag is false for the ELEMENTS list, matching the count above, and true for the
        // sub-package wrapper.
        writeAutosarAdditionalElements(elements.getTop(), state.fCurrentFile, false);
    }
    // The current file is part of the question because the wrapper also takes additional and
    // queued packages, which follow the package's own sub-packages.
    if (state.hasSubPackages(subPackages, state.fCurrentFile)) {
        AutosarElement wrapper = addElement(arPackage.getTop(), subPackagesTag, Krel::String(), Krel::String());
        for (const foundation::Package& subPackage : subPackages)
            writeAutosarVisit(subPackage, wrapper.getTop(), Krel::String());
        writeAutosarAdditionalElements(wrapper.getTop(), state.fCurrentFile, true);
        writeQueuedPackages(wrapper.getTop(), state.fCurrentFile, subPackagesTag);
    }
}

// Returns false when moveElement has dealt with the element; body is then not called. True means
// the element was written under parent and body has run.
template <class Schema, class Body>
bool ArxmlWriteTransformer::writePackageElement(const NamedElement& element, const Krel::String& tag,
                                                const Context& parent, const Krel::String& role, Body body) {
    if (impl->moveElement(element, role)) return false;
    writeOwnedElement<Schema>(element, tag, parent, body);
    return true;
}

// Makes no moveElement test, so a caller whose element may be moved asks first, as
// writePackageElement and writeCompuMethod do. The body runs after the identifiable head, so what
// it adds follows that head.
template <class Schema, class Body>
void ArxmlWriteTransformer::writeOwnedElement(const NamedElement& element, const Krel::String& tag,
                                              const Context& parent, Body body) {
    const std::u16string shortName = impl->setQName(element, Krel::String());
    PathScope scope(impl->fPathStack, shortName);
    AutosarElement open = addElement(parent, tag, element);
    static_cast<Schema&>(*this).writeIdentifiable(element, open);
    body(open);
}

template <class Schema>
void ArxmlWriteTransformer::writeCompuMethod(const Velmora::metamodel::types::CompuMethod& method,
                                             const Context& parent, const Krel::String& role,
                                             const CompuRendering& rendering) {
    if (impl->moveElement(method, role)) return;
    const Krel::Sequence<Velmora::metamodel::types::PrimitiveType> users = method.Types();
    Pairs stored;
    // Has to come before the content is written, since stored starts empty, passes through this
    // test and is then used by the body. A rejected method gets neither a name nor an element.
    if (!isWrittenCompuMethod(method, users, rendering, stored)) return;
    // Capturing by reference is sound because writeOwnedElement calls the body before it returns.
    writeOwnedElement<Schema>(method, tags::kCompuMethod, parent, [&](AutosarElement& element) {
        writeCompuMethodContent(method, users, stored, element, rendering);
    });
}

template <class Members>
void ArxmlWriteTransformer::writeCompositeValue(const Velmora::metamodel::foundation::ValueSpecification& value,
                                                const Context& parent, const Krel::String& role,
                                                const Krel::String& tag, const Krel::String& membersTag,
                                                const Members& members, const CompositeValueRendering& rendering) {
    if (impl->moveElement(value, role)) return;
    // Covers both forms below, so members are visited under the value's name even when its element
    // is opened with an empty short name and carries a SHORT-LABEL instead.
    PathScope scope(impl->fPathStack, impl->setQName(value, Krel::String()));
    if (rendering.namedWithType) {
        AutosarElement element = addElement(parent, tag, value);
        writeValueTypeRef(element, value);
        element.addSequence(membersTag, members, Krel::String());
        return;
    }
    AutosarElement element = addElement(parent, tag, Krel::String(), Krel::String());
    element.addElement(tags::kShortLabel, value.Name());
    // In sequence order: a cell's index plays no part.
    element.addSequence(membersTag, members, Krel::String(), rendering.visitMember);
}

namespace detail {
// The port infos of a port: the NV data ports list theirs under "Info".
template <class P>
auto portInfosOf(const P& port, int) -> decltype(port.Info()) {
    return port.Info();
}
// Fallback for port types without Info(): the failed decltype drops the int overload and the
// argument 0 converts to long. Where both fit, int is the exact match and wins.
template <class P>
Krel::Sequence<Velmora::metamodel::arplatform::port::PortInfo> portInfosOf(const P& port, long) {
    return port.info();
}
} // namespace detail

template <class Schema, class Info, class PortT>
void ArxmlWriteTransformer::writePortOfKind(const PortT& port, const Context& parent, const PortKind& kind) {
    const Krel::Sequence<Info> infos =
        Krel::makeFilteredSequence<Info>(detail::portInfosOf(port, 0), PortInfoOf<Info>());
    // Both lists are gathered from the same filtered infos. A kind without a tag collects nothing
    // and hands writePort a default-constructed sequence.
    DelayedSequence<PortAnnotation> annotations;
    if (kind.annotationsTag) annotations = {collectPortAnnotations(infos), *kind.annotationsTag, {}, {}};
    DelayedSequence<PortComSpec> comSpecs;
    if (kind.comSpecsTag) comSpecs = {collectPortComSpecs(infos), *kind.comSpecsTag, {}, {}};
    static_cast<Schema&>(*this).writePort(port, parent, kind.provided, annotations, comSpecs, port.Type());
}

template <class Schema, class Middle>
void ArxmlWriteTransformer::writePortElement(const Velmora::metamodel::arplatform::port::Port& port,
                                             const Context& parent, const Krel::String& tag,
                                             const Krel::String& referenceTag,
                                             DelayedSequence<PortAnnotation>& annotations,
                                             DelayedSequence<PortComSpec>& comSpecs,
                                             const Velmora::metamodel::arplatform::interface::PortInterface& portInterface,
                                             Middle middle) {
    // Fixes the order of the children after the head: annotations, whatever middle adds, com
    // specs, then the interface reference.
    writeOwnedElement<Schema>(port, tag, parent, [&](AutosarElement& element) {
        annotations.write(*this, element);
        middle(element);
        comSpecs.write(*this, element);
        // An empty destination means the port is written without its interface reference.
        const Krel::String dest = Schema::getInterfaceDest(portInterface);
        if (!dest.empty()) element.addReference(referenceTag, dest, portInterface);
    });
}

template <class Sender>
void ArxmlWriteTransformer::writeTransmissionAcknowledge(const Sender& spec, AutosarElement& element) {
    // Without a timeout the whole acknowledge element is left out, not just its TIMEOUT.
    if (!spec.hasTransAcqRequestTimeout()) return;
    AutosarElement acknowledge = addElement(element.getTop(), tags::kTransmissionAcknowledge, Krel::String(), Krel::String());
    acknowledge.addElement(tags::kTimeout, ArxmlWriteTransformerImpl::getRealStringCompact(spec.transAcqRequestTimeout()));
}

// referenceFirst only moves the data reference: true gives reference then initial value, false the
// reverse. The two tests exclude each other, so the reference is written once either way.
template <class Spec, class InitialValue>
void ArxmlWriteTransformer::writeDataComSpec(const Spec& spec, const Context& parent, const Krel::String& tag,
                                             const Krel::String& refTag, const Krel::String& dest,
                                             bool referenceFirst, InitialValue initialValue) {
    AutosarElement element = addElement(parent, tag, Krel::String(), Krel::String());
    if (referenceFirst) writeComSpecDataRef(spec, element, refTag, dest);
    initialValue(element);
    if (!referenceFirst) writeComSpecDataRef(spec, element, refTag, dest);
}

} // namespace Transforms
} // namespace mmArplatform
