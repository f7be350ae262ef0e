// Release-3.1.4 component types: the five atomic kinds this release has an element for, the
// calibration-parameter component, and the SWC-IMPLEMENTATION of an atomic component.
//
// The internal behaviour is not written inside the component: like the implementation it is
// queued, with the empty role, for the behaviour package beside the component's package, where it
// is an element of its own.
#include "Velmora/metamodel/arplatform/behavior/ApplicationComponentBehavior.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "Velmora/metamodel/arplatform/component/ParameterComponent.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerComponents.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace component = Velmora::metamodel::arplatform::component;
using Krel::Serializer::Context;

namespace {
// The texts the implementation writes.
const Krel::String kSourceType = u"SRC";
// Goes into the CATEGORY of each XFILE, whatever the file's label or entry says.
const Krel::String kGeneratedFile = u"GeneratedFile";
const Krel::String kLanguageC = u"C";
} // namespace

// The shared body writes the component. The callback leaves its element unnamed because it adds
// nothing to it: its one task is to queue the behaviour.
void ArxmlWriteTransformer::writeAutosar(const component::AtomicComponent& atomic, const Context& parent,
                                         const Krel::String& role) {
    // A component whose behaviour handle is not valid leaves the callback early and queues
    // nothing.
    writeAtomicComponent<ArxmlWriteTransformer>(atomic, parent, role, [&](AutosarElement&) {
        const mm::arplatform::behavior::ApplicationComponentBehavior behaviour = atomic.Behavior();
        if (!behaviour.isValid()) return;
        // The default path is built from the component's own qualified package name and
        // fBehaviorPkgName, and getUserPath gets it together with the behaviour. What getUserPath
        // returns, not this default, is the path the behaviour is queued under.
        const std::u16string defaultPath =
            ArxmlWriteTransformerImpl::getPackage(getAutosarQualifiedPkgName(atomic), impl->fBehaviorPkgName);
        impl->addAdditionalElements(impl->getUserPath(behaviour, defaultPath, Krel::String()),
                                    DelayedElement(behaviour, Krel::String()), std::u16string());
    });
}

void ArxmlWriteTransformer::writeAutosar(const component::ParameterComponent& parameters, const Context& parent,
                                         const Krel::String& role) {
    // Asked before the role is looked at, so a call with any role passes through here; when it
    // answers true, nothing more is written by this call.
    if (impl->moveElement(parameters, role)) return;
    // Only the empty role writes the element. With any other role the ports are not visited
    // either.
    if (!role.empty()) return;
    writeOwnedElement<ArxmlWriteTransformer>(parameters, tags::kCalprmComponentType, parent,
                                             [&](AutosarElement& element) {
                                                 element.addSequence(tags::kPorts, parameters.ownedPort(),
                                                                     Krel::String());
                                             });
}

// Hands two callbacks to the shared frame: `code` writes the type and the file list, `tail` the
// generator, the language and the behaviour reference. Both capture by reference, so the frame has
// to call them before this method returns and must not keep them.
void ArxmlWriteTransformer::writeImplementation(const component::AtomicComponent& atomic, const Context& parent) {
    auto code = [&](AutosarElement& element, bool listed, const std::vector<ImplementationFile>& files,
                    const Version& generator) {
        // Written ahead of the `listed` test, so an implementation without a file list still has
        // its TYPE.
        element.addElement(tags::kType, kSourceType);
        // Not listed means no XFILES element at all, whereas a listed but empty `files` still
        // opens XFILES and adds nothing to it.
        if (!listed) return;
        AutosarElement xfiles = addElement(element.getTop(), tags::kXfiles, Krel::String(), Krel::String());
        for (const ImplementationFile& file : files) {
            // The short name is the label passed through makeShort with the configured maximum
            // length; URL below takes `entry` as it is, so the length limit never touches the
            // file's location.
            AutosarElement xfile = addElement(xfiles.getTop(), tags::kXfile,
                                              Utils::makeShort(file.label, impl->fMaxShortNameLength), Krel::String());
            xfile.addElement(tags::kCategory, kGeneratedFile);
            xfile.addElement(tags::kUrl, file.entry);
            // The generator's name and version go into two elements here, the same for each file,
            // while CODE-GENERATOR in `tail` takes both from toString as one text.
            xfile.addElement(tags::kTool, Krel::String(generator.name));
            xfile.addElement(tags::kToolVersion, Krel::String(generator.version));
        }
    };
    auto tail = [&](AutosarElement& element, const Version& generator) {
        element.addElement(tags::kCodeGenerator, generator.toString());
        element.addElement(tags::kProgrammingLanguage, kLanguageC);
        // The behaviour is only referenced here; its element comes from the entry that the
        // component's writer queued.
        if (atomic.hasBehavior())
            element.addReference(tags::kBehaviorRef, tags::kInternalBehavior, NamedElement(atomic.Behavior()));
    };
    writeImplementationFrame(atomic, parent, code, tail);
}

} // namespace Transforms
} // namespace mmArplatform
