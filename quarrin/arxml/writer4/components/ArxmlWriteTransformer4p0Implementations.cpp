// AUTOSAR 4.0 SWC-IMPLEMENTATION: the implementation of an atomic component, with its code files
// as artifact descriptors, the model's software version, the code generator and the behaviour it
// implements. Written only for the components the host mapped to an AUTOSAR path.
#include <map>

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/behavior/ApplicationComponentBehavior.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerComponents.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

namespace component = Velmora::metamodel::arplatform::component;
using Krel::Serializer::Context;

namespace {
const char kSource[] = "arxml/ArxmlWriteTransformer4p0";
// The texts this file writes.
const Krel::String kLanguageC = u"C";
const Krel::String kHeaderCategory = u"SWHDR";
const Krel::String kSourceCategory = u"SWSRC";
const Krel::String kVendorZero = u"0";
const std::u16string kResourcePrefix = u"RsrcCons_";
} // namespace

// The schema-specific parts are two local callbacks, one for the code files and one for the
// closing elements, handed to writeImplementationFrame together with the component. Both capture
// by reference, so the frame has to run them before this call returns and must not keep them.
void ArxmlWriteTransformer4p0::writeImplementation(const component::AtomicComponent& atomic, const Context& parent) {
    auto code = [&](AutosarElement& element, bool listed, const std::vector<ImplementationFile>& files,
                    const Version&) {
        // An unlisted implementation gets no ARTIFACT-DESCRIPTORS at all, while a listed one with
        // an empty file vector still opens the wrapper.
        if (!listed) return;
        AutosarElement artifacts = addElement(element.getTop(), tags::kArtifactDescriptors, Krel::String(), Krel::String());
        for (const ImplementationFile& file : files) {
            AutosarElement object =
                addElement(artifacts.getTop(), tags::kAutosarEngineeringObject, Krel::String(), Krel::String());
            object.addElement(tags::kShortLabel, Utils::makeShort(file.label, impl->fMaxShortNameLength));
            KREL_ASSERT_AT(kSource, __LINE__, !file.extension.empty(), "File extension missing.");
            // The extension includes its dot and must match exactly: ".h" and ".hpp" give SWHDR,
            // and everything else gives SWSRC, so ".c" does, but so would ".hxx".
            const bool header = file.extension == u".h" || file.extension == u".hpp";
            object.addElement(tags::kCategory, header ? kHeaderCategory : kSourceCategory);
        }
    };
    auto tail = [&](AutosarElement& element, const Version& generator) {
        element.addElement(tags::kProgrammingLanguage, kLanguageC);
        {
            // A model named Engine yields RsrcCons_Engine, which makeShort then fits to the
            // configured maximum name length. The inner block ends the life of the consumption
            // element before the next sibling is added.
            const std::u16string& model = impl->fModelName;
            AutosarElement consumption = addElement(element.getTop(), tags::kResourceConsumption,
                                                    Utils::makeShort(kResourcePrefix + model, impl->fMaxShortNameLength),
                                                    Krel::String());
        }
        const std::u16string& model = impl->fModelName;
        // The name is tested first, so isModelLoaded is not asked about an empty one. Without a
        // loaded model there is no version to read, and SW-VERSION is left out.
        if (!model.empty() && Utils::isModelLoaded(model))
            element.addElement(tags::kSwVersion, Utils::getSwVersionFromModelVersion(Utils::getModelVersion(model)));
        element.addElement(tags::kUsedCodeGenerator, generator.toString());
        element.addElement(tags::kVendorId, kVendorZero);
        // A component without behaviour is still written, just without the reference.
        if (atomic.hasBehavior())
            element.addReference(tags::kBehaviorRef, tags::kSwcInternalBehavior, NamedElement(atomic.Behavior()));
    };
    writeImplementationFrame(atomic, parent, code, tail);
}

} // namespace Transforms
} // namespace mmArplatform
