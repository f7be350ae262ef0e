// AUTOSAR 4.0 SWC-IMPLEMENTATION: the implementation of an atomic component, with its code files
// as artifact descriptors, the model's software version, the code generator and the behaviour it
// implements. Written only for the components the host mapped to an AUTOSAR path.
#include <map>

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/behavior/ApplicationComponentBehavior.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

namespace component = Velmora::metamodel::arplatform::component;
using Krel::Serializer::Context;

namespace {
const char kSource[] = "arxml/ArxmlWriteTransformer4p0";
const Krel::String kImplRole = u"IMPL";
// The texts this file writes.
const Krel::String kCodeName = u"Code";
const Krel::String kLanguageC = u"C";
const Krel::String kHeaderCategory = u"SWHDR";
const Krel::String kSourceCategory = u"SWSRC";
const Krel::String kVendorZero = u"0";
const std::u16string kResourcePrefix = u"RsrcCons_";
// The product whose version names the code generator.
const Krel::String kGeneratorProduct = u"ostrinex";

struct FileParts {
    std::u16string folder;
    std::u16string name;
    std::u16string extension;
};
FileParts partsOf(const Krel::String& entry) {
    FileParts parts;
    Utils::getFileParts(entry.str(), parts.folder, parts.name, parts.extension);
    return parts;
}
} // namespace

void ArxmlWriteTransformer4p0::writeImplementation(const component::AtomicComponent& atomic, const Context& parent) {
    // Named in both passes, so that the implementation's path is known wherever it is written.
    const std::u16string shortName = impl->setQName(atomic, kImplRole);
    if (!impl->multiFileMode()) return;
    if (impl->fElementUserPaths.find(atomic) == impl->fElementUserPaths.end()) return;
    PathScope scope(impl->fPathStack, shortName);
    const Version generator = Utils::getVer(kGeneratorProduct);
    AutosarElement element = addElement(parent, tags::kSwcImplementation, shortName, getUuid(atomic, kImplRole));
    {
        AutosarElement descriptors = addElement(element.getTop(), tags::kCodeDescriptors, Krel::String(), Krel::String());
        const Krel::Sequence<Krel::String>& files = impl->fCodeDescriptorFiles;
        // An unset list writes no artifacts; a set but empty one an empty ARTIFACT-DESCRIPTORS.
        const bool listed = files.isValid();
        std::map<std::u16string, int> nameCounts;
        if (listed)
            for (const Krel::String& entry : files) ++nameCounts[partsOf(entry).name];
        AutosarElement code = addElement(descriptors.getTop(), tags::kCode, kCodeName, Krel::String());
        if (listed) {
            AutosarElement artifacts = addElement(code.getTop(), tags::kArtifactDescriptors, Krel::String(), Krel::String());
            for (const Krel::String& entry : files) {
                const FileParts parts = partsOf(entry);
                // Files of the same name in different folders are told apart by their whole path.
                const std::u16string label = Utils::fileNameToIdentifier(nameCounts[parts.name] < 2 ? parts.name
                                                                                                     : entry.str());
                AutosarElement object =
                    addElement(artifacts.getTop(), tags::kAutosarEngineeringObject, Krel::String(), Krel::String());
                object.addElement(tags::kShortLabel, Utils::makeShort(label, impl->fMaxShortNameLength));
                KREL_ASSERT_AT(kSource, __LINE__, !parts.extension.empty(), "File extension missing.");
                const bool header = parts.extension == u".h" || parts.extension == u".hpp";
                object.addElement(tags::kCategory, header ? kHeaderCategory : kSourceCategory);
            }
        }
    }
    element.addElement(tags::kProgrammingLanguage, kLanguageC);
    {
        const std::u16string& model = impl->fModelName;
        AutosarElement consumption = addElement(element.getTop(), tags::kResourceConsumption,
                                                Utils::makeShort(kResourcePrefix + model, impl->fMaxShortNameLength),
                                                Krel::String());
    }
    const std::u16string& model = impl->fModelName;
    if (!model.empty() && Utils::isModelLoaded(model))
        element.addElement(tags::kSwVersion, Utils::getSwVersionFromModelVersion(Utils::getModelVersion(model)));
    element.addElement(tags::kUsedCodeGenerator, generator.toString());
    element.addElement(tags::kVendorId, kVendorZero);
    if (atomic.hasBehavior())
        element.addReference(tags::kBehaviorRef, tags::kSwcInternalBehavior, NamedElement(atomic.Behavior()));
}

} // namespace Transforms
} // namespace mmArplatform
