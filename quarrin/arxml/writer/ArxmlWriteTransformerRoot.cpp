// The release-3.1.4 file frame: file comment, the AUTOSAR root element, the top-level packages, the
// roots of split files and the packages and elements queued for a place or a file.
#include <boost/pointer_cast.hpp>

#include "Krel/Serializer/XmiWriter.hpp"
#include "Krel/Transaction.hpp"
#include "Tamsk/XmlConstants.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/arplatform/common/AdminData.hpp"
#include "Velmora/metamodel/foundation/DomainRoot.hpp"
#include "Velmora/metamodel/foundation/Package.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"
#include "arxml/writer/AutosarElement.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using AutosarElement = ArxmlWriteTransformerBase::AutosarElement;

namespace {

// The label of a comment line: the text padded to 29 characters, then ": " (the colon in column 30).
std::u16string label(const char16_t* text) {
    std::u16string line(text);
    // "Model version" has 13 characters and gets 16 spaces. The size test also keeps the unsigned
    // subtraction from wrapping around for a text longer than 29, which is left unpadded and moves
    // its colon to the right.
    if (line.size() < 29) line.append(29 - line.size(), u' ');
    line.append(u": ");
    return line;
}

// The option's value when the root stores it and it is not empty.
bool readOption(const mm::arplatform::common::AUTOSAR& root, const char16_t* kind, Krel::String& value) {
    // The cast gives null both when the root has no such information and when it is of another
    // type. In each case of failure the value is left untouched, so the caller's setting stays in
    // force.
    const boost::shared_ptr<ExternalInfo_XmlOptions> option =
        boost::dynamic_pointer_cast<ExternalInfo_XmlOptions>(ToolInfoHelper::getExternalInfo(root, kind));
    if (!option) return false;
    const Krel::String text = option->getDefaultValue();
    if (text.empty()) return false;
    value = text;
    return true;
}

} // namespace

const std::u16string& ArxmlWriteTransformer::autosarNamespace() {
    static const std::u16string text(u"http://autosar.org/3.1.4");
    return text;
}

const std::u16string& ArxmlWriteTransformer::schemaLocation() {
    // The attribute takes pairs of namespace and schema file separated by a space. Building the
    // pair from autosarNamespace() keeps it in step with the xmlns attribute.
    static const std::u16string text(autosarNamespace() + u" autosar.xsd");
    return text;
}

void ArxmlWriteTransformer::readRootOptions(const mm::arplatform::common::AUTOSAR& root) {
    // The results are ignored on purpose: an option that is missing or empty leaves the member as
    // it was.
    readOption(root, u"SwCalibrationAccessDefault", impl->fSwCalibrationAccessDefault);
    readOption(root, u"CompuMethodDirection", impl->fCompuMethodDirection);
}

AutosarElement ArxmlWriteTransformer::openRoot(const std::u16string& ns, const std::u16string& location) {
    // The comment has to be written before the root element is created, so that it stands ahead of
    // it in the file. The main file and the split files share this frame.
    writeFileComment(impl->fModelName);
    AutosarElement root(this, Krel::String(tags::kAutosar));
    root.addAttribute(u"xmlns", ns);
    root.addAttribute(u"xmlns:xsi", Tamsk::XmlConstants::XSI_NS_URI);
    root.addAttribute(u"xsi:schemaLocation", location);
    return root;
}

void ArxmlWriteTransformer::writeAutosar(const mm::arplatform::common::AUTOSAR& root, const Context& parent,
                                         const Krel::String& role) {
    readRootOptions(root);
    impl->cacheQueuedness(root);
    // A split file gets its content in multi-file mode only. Its first pass has nothing to
    // collect, because the main file's passes have already filled the queues, so it returns
    // without output.
    if (impl->fSplitMode) {
        if (multiFileMode) splitAutosar(root, parent, role);
        return;
    }

    const mm::foundation::Domain domain = mm::foundation::DomainRoot(root).domain();
    Krel::Transaction transaction(domain);
    setDomain(domain);
    // With "/" on the stack, topPath() matches the key under which root-level packages are queued.
    // The scope also covers writeSplitFiles below, and splitAutosar depends on that because it
    // pushes no path of its own.
    PathScope rootScope(impl->fPathStack, u"/");
    // The empty name stands for the main file in the per-file queues and is the default for
    // elements without a split assignment. writeSplitFiles changes the member, so it is reset
    // here.
    impl->fCurrentFile.clear();
    {
        AutosarElement autosar = openRoot(autosarNamespace(), schemaLocation());
        setModelUUID(root);
        if (root.hasAdminData()) writeAutosarVisit(root.adminData(), autosar.getTop(), Krel::String());
        const Krel::Sequence<mm::foundation::Package> packages = root.nestedPackage();
        // The element is opened only if a package will be written into it, so the file gets no
        // empty top-level element.
        if (impl->writesTopLevelPackages(packages)) {
            const Context topLevel = autosar.addElement(tags::kTopLevelPackages);
            for (const mm::foundation::Package& package : packages)
                writeAutosarVisit(package, topLevel, Krel::String());
            // Queued packages come after the model's own, by which time packageDone can have taken
            // off those already written.
            writeAutosarAdditionalPackages(topLevel, impl->fCurrentFile);
        }
    }
    // The block above ends the main root element before another writer is put in place. The first
    // pass then drains the path index, so that elements queued during the walk are visited too;
    // the index by file is untouched and serves the second pass.
    if (multiFileMode)
        impl->writeSplitFiles(root);
    else
        impl->visitAdditionalElements();
    transaction.commit();
}

void ArxmlWriteTransformer::splitAutosar(const mm::arplatform::common::AUTOSAR&, const Context&, const Krel::String&) {
    AutosarElement autosar = openRoot(autosarNamespace(), schemaLocation());
    const std::u16string& file = impl->fCurrentFile;
    // A split file with nothing queued still gets its comment and root element, but no package
    // element inside.
    if (impl->getAdditionalElementCount(file, true) + impl->getAdditionalPackagesCount(file) == 0) return;
    const Context topLevel = autosar.addElement(tags::kTopLevelPackages);
    // Packages moved to the root of this file as a whole come first, then the packages that exist
    // here only to hold queued content.
    writeAutosarAdditionalElements(topLevel, file, true);
    writeAutosarAdditionalPackages(topLevel, file);
}

void ArxmlWriteTransformer::writeFileComment(const std::u16string& modelName) {
    const std::u16string version = Utils::getVersion(Krel::String(u"pellucor"));
    const std::u16string date = Utils::getDate();
    std::u16string text(u"\n");
    // Model version and checksum are asked for only if the model is loaded; otherwise the shorter
    // text without them is written.
    if (!modelName.empty() && Utils::isModelLoaded(modelName)) {
        const std::u16string modelVersion = Utils::getModelVersion(modelName);
        const std::u16string checksum = Utils::getModelChecksum(modelName);
        text.append(u"Auto generated XML Component Description for model ").append(modelName).append(u"\n");
        text.append(label(u"Model version")).append(modelVersion).append(u"\n");
        text.append(label(u"Pellucor version")).append(version).append(u"\n");
        text.append(label(u"XML source code generated on")).append(date).append(u"\n");
        text.append(label(u"Model Checksum")).append(checksum).append(u"\n");
    } else {
        text.append(u"Auto generated XML Component Description\n");
        text.append(label(u"Pellucor version")).append(version).append(u"\n");
        text.append(label(u"XML source code generated on")).append(date).append(u"\n");
    }
    ContextSequence comment;
    createCommentContext(comment, Context(), text);
    ScopedContextSequence scope(fWriter, comment);
}

void ArxmlWriteTransformer::writeAutosarAdditionalPackages(const Context& parent, const std::u16string& file) {
    writeQueuedPackages(parent, file, Krel::String(tags::kSubPackages));
}

void ArxmlWriteTransformer::writeQueuedPackages(const Context& parent, const std::u16string& file,
                                                const Krel::String& subPackagesTag) {
    if (!multiFileMode) return;
    // The filter accepts a null set and returns a set of its own, so the walk does not depend on
    // later changes to the queue.
    const std::unique_ptr<std::set<std::u16string>> names =
        impl->filterEmptyPackages(impl->getAdditionalPackages(impl->topPath(), file), file);
    if (!names || names->empty()) return;
    // The path is read before the scope below pushes a package name, since each name is looked up
    // relative to this level.
    const std::u16string top = impl->topPath();
    for (const std::u16string& name : *names) {
        const NamedElement element = impl->findElement(top + name, Krel::String());
        // A name unknown to the model still gets a package element, built from the name alone,
        // because the elements queued below it need a parent.
        AutosarElement package = element.isValid() ? addElement(parent, tags::kArPackage, element)
                                                   : addElement(parent, tags::kArPackage, name, Krel::String());
        // A queued package gets no identifiable content, so comments that the element builder leaves
        // to it (the package has texts of its own) are written here, after SHORT-NAME.
        if (element.isValid() && !element.ownedComment().empty() && hasOwnDocumentation(element))
            package.addComment(element);
        // The counts and the nested call look at the top of the path stack, so the package must be
        // entered first. For an element queued under "/A/B/", this level writes "A", finds no
        // elements there but one queued sub-package, and the nested call writes "B" with the
        // element.
        PathScope scope(impl->fPathStack, name);
        if (impl->getAdditionalElementCount(file, false) != 0) {
            AutosarElement elements = addElement(package.getTop(), tags::kElements, Krel::String(), Krel::String());
            writeAutosarAdditionalElements(elements.getTop(), file, false);
        }
        // Either kind of sub-package is enough to open the element, and both are written into the
        // same one.
        if (impl->getAdditionalElementCount(file, true) + impl->getAdditionalPackagesCount(file) != 0) {
            AutosarElement subPackages = addElement(package.getTop(), subPackagesTag, Krel::String(), Krel::String());
            writeAutosarAdditionalElements(subPackages.getTop(), file, true);
            writeQueuedPackages(subPackages.getTop(), file, subPackagesTag);
        }
    }
}

void ArxmlWriteTransformer::writeAutosarAdditionalElements(const Context& parent, const std::u16string& file,
                                                           bool packages) {
    if (!multiFileMode) return;
    const QueuedElements* queued = impl->getAdditionalElements(impl->topPath(), file);
    if (!queued) return;
    // Writing a queued element never changes the queues of the second pass; the copy keeps the walk
    // independent of that all the same.
    const std::vector<DelayedElement> elements(queued->begin(), queued->end());
    for (const DelayedElement& element : elements) {
        // One queue holds both kinds, but they belong under different parent elements. The method
        // is therefore called once for each kind and skips the other, with the same test that
        // getAdditionalElementCount uses.
        const bool isPackage = mm::foundation::Package(element.getObject()).isValid();
        if (isPackage == packages) element.writeElement(this, parent);
    }
}

} // namespace Transforms
} // namespace mmArplatform
