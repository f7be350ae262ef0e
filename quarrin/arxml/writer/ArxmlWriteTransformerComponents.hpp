#pragma once
// The component bodies both schemas write once, with the difference passed: the atomic component
// with its queued implementation, the SWC-IMPLEMENTATION frame, the composition with its
// prototypes and connectors, and the frame of a port interface. Included by the files of the
// writers that use them.
#include <map>
#include <vector>

#include "Velmora/metamodel/arplatform/common/DataTypeMappingSet.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "Velmora/metamodel/arplatform/component/Component.hpp"
#include "Velmora/metamodel/arplatform/composition/AssemblyConnector.hpp"
#include "Velmora/metamodel/arplatform/composition/ComponentPrototype.hpp"
#include "Velmora/metamodel/arplatform/composition/CompositionComponent.hpp"
#include "Velmora/metamodel/arplatform/composition/Connector.hpp"
#include "Velmora/metamodel/arplatform/composition/DelegationConnector.hpp"
#include "Velmora/metamodel/arplatform/composition/InstantiationTimingEventProps.hpp"
#include "Velmora/metamodel/arplatform/instance/CompositionPPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/CompositionPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/CompositionRPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/interface/PortInterface.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

namespace componentnames {
// The role of an atomic component's implementation element.
inline const Krel::String kImplRole = u"IMPL";
// The short name of the implementation's one code descriptor.
inline const Krel::String kCodeName = u"Code";
// The product whose version names the code generator.
inline const Krel::String kGeneratorProduct = u"ostrinex";
} // namespace componentnames

template <class Schema, class Behaviour>
void ArxmlWriteTransformer::writeAtomicComponent(const Velmora::metamodel::arplatform::component::AtomicComponent& atomic,
                                                 const Context& parent, const Krel::String& role,
                                                 Behaviour behaviour) {
    using componentnames::kImplRole;
    if (impl->moveElement(atomic, role)) return;
    if (role == kImplRole) {
        static_cast<Schema&>(*this).writeImplementation(atomic, parent);
        return;
    }
    if (!role.empty()) return;
    // The kind is checked before anything of the component is opened.
    const Krel::String tag(Schema::getAtomicComponentString(atomic));
    writeOwnedElement<Schema>(atomic, tag, parent, [&](AutosarElement& element) {
        element.addSequence(tags::kPorts, atomic.ownedPort(), Krel::String());
        behaviour(element);
        // The implementation goes to the implementation package beside the component's package (or
        // to the package the host mapped it to); the queue is built in the first pass only.
        const std::u16string defaultPath =
            ArxmlWriteTransformerImpl::getPackage(getAutosarQualifiedPkgName(atomic), impl->fImplementationPkgName);
        impl->addAdditionalElements(impl->getUserPath(atomic, defaultPath, kImplRole),
                                    DelayedElement(atomic, kImplRole), std::u16string());
    });
}

template <class Code, class Tail>
void ArxmlWriteTransformer::writeImplementationFrame(
    const Velmora::metamodel::arplatform::component::AtomicComponent& atomic, const Context& parent, Code code,
    Tail tail) {
    using componentnames::kImplRole;
    // Named in both passes, so that the implementation's path is known wherever it is written.
    const std::u16string shortName = impl->setQName(atomic, kImplRole);
    if (!impl->multiFileMode()) return;
    if (impl->fElementUserPaths.find(atomic) == impl->fElementUserPaths.end()) return;
    PathScope scope(impl->fPathStack, shortName);
    const Version generator = Utils::getVer(componentnames::kGeneratorProduct);
    AutosarElement element = addElement(parent, tags::kSwcImplementation, shortName, getUuid(atomic, kImplRole));
    {
        AutosarElement descriptors = addElement(element.getTop(), tags::kCodeDescriptors, Krel::String(), Krel::String());
        const Krel::Sequence<Krel::String>& files = impl->fCodeDescriptorFiles;
        // An unset list writes no files; a set but empty one an empty wrapper.
        const bool listed = files.isValid();
        std::vector<ImplementationFile> labelled;
        if (listed) {
            std::map<std::u16string, int> nameCounts;
            std::vector<std::u16string> names;
            for (const Krel::String& entry : files) {
                std::u16string folder, name, extension;
                Utils::getFileParts(entry.str(), folder, name, extension);
                ++nameCounts[name];
                names.push_back(name);
                labelled.push_back(ImplementationFile{entry, std::u16string(), extension});
            }
            // Files of the same name in different folders are told apart by their whole path.
            for (std::size_t index = 0; index < labelled.size(); ++index)
                labelled[index].label = Utils::fileNameToIdentifier(
                    nameCounts[names[index]] < 2 ? names[index] : labelled[index].entry.str());
        }
        AutosarElement codeElement = addElement(descriptors.getTop(), tags::kCode, componentnames::kCodeName,
                                                Krel::String());
        code(codeElement, listed, labelled, generator);
    }
    tail(element, generator);
}

template <class Schema>
void ArxmlWriteTransformer::writeComposition(
    const Velmora::metamodel::arplatform::composition::CompositionComponent& component, const Context& parent,
    const Krel::String& role, const CompositionTags& names) {
    if (impl->moveElement(component, role)) return;
    if (!role.empty()) return;
    writeOwnedElement<Schema>(component, *names.composition, parent, [&](AutosarElement& element) {
        // The path scope of the composition is open: its prototypes and connectors are named below it.
        element.addSequence(tags::kPorts, component.ownedPort(), Krel::String());
        element.addSequence(tags::kComponents, component.Components(), Krel::String());
        element.addSequence(tags::kConnectors, component.Connectors(), Krel::String());
        element.addSequence(tags::kInstantiationTimingEventProps, component.InstantiationTimingEventProps(),
                            Krel::String());
        if (names.dataTypeMappings)
            element.addReferences(tags::kDataTypeMappingRefs, component.DataTypeMapping(), tags::kDataTypeMappingRef,
                                  tags::kDataTypeMappingSet);
    });
}

template <class Schema>
void ArxmlWriteTransformer::writeComponentPrototype(
    const Velmora::metamodel::arplatform::composition::ComponentPrototype& prototype, const Context& parent,
    const CompositionTags& names) {
    writeOwnedElement<Schema>(prototype, *names.prototype, parent, [&](AutosarElement& element) {
        const Velmora::metamodel::arplatform::component::Component type = prototype.Type();
        element.addReference(tags::kTypeTref, Schema::getComponentString(type), NamedElement(type));
    });
}

template <class Schema>
void ArxmlWriteTransformer::writeAssemblyConnector(
    const Velmora::metamodel::arplatform::composition::AssemblyConnector& connector, const Context& parent,
    const CompositionTags& names) {
    writeOwnedElement<Schema>(connector, *names.assembly, parent, [&](AutosarElement& element) {
        writeConnectorEnd(connector.Provider(), element, tags::kProviderIref);
        writeConnectorEnd(connector.Requester(), element, tags::kRequesterIref);
    });
}

template <class Schema>
void ArxmlWriteTransformer::writeDelegationConnector(
    const Velmora::metamodel::arplatform::composition::DelegationConnector& connector, const Context& parent,
    const CompositionTags& names) {
    writeOwnedElement<Schema>(connector, *names.delegation, parent, [&](AutosarElement& element) {
        if (connector.InnerPort().isValid())
            static_cast<Schema&>(*this).writeCompositionPortIRef(connector.InnerPort(), element.getTop());
        else
            reportIncomplete(tags::kInnerPortIref);
        const Velmora::metamodel::arplatform::port::Port outer = connector.OuterPort();
        if (outer.isValid())
            element.addReference(tags::kOuterPortRef, ArxmlWriteTransformerImpl::getPortString(outer),
                                 NamedElement(outer));
        else
            reportIncomplete(tags::kOuterPortRef);
    });
}

template <class Schema, class Body>
void ArxmlWriteTransformer::writePortInterface(const Velmora::metamodel::arplatform::interface::PortInterface& portInterface,
                                               const Krel::String& tag, const Context& parent,
                                               const Krel::String& role, Body body) {
    writePackageElement<Schema>(portInterface, tag, parent, role, [&](AutosarElement& element) {
        element.addElement(tags::kIsService, isServiceText(portInterface));
        body(element);
    });
}

} // namespace Transforms
} // namespace mmArplatform
