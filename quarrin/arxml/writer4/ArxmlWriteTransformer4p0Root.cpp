// The AUTOSAR 4.0 file frame: the Domain entry, the AUTOSAR root element with its admin data and
// top-level packages, the roots of split files, and the packages queued for a place or a file.
#include <boost/pointer_cast.hpp>

#include "Krel/Exception.hpp"
#include "Krel/Transaction.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/arplatform/common/AdminData.hpp"
#include "Velmora/metamodel/foundation/DomainRoot.hpp"
#include "Velmora/metamodel/foundation/Package.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"
#include "arxml/writer/AutosarElement.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using Krel::Serializer::Context;

namespace {


// The option's value stored on the root, empty when there is none.
Krel::String optionValue(const mm::arplatform::common::AUTOSAR& root, const char16_t* kind) {
    // The cast gives null both when nothing is stored under this kind and when the stored info is
    // of another class.
    const boost::shared_ptr<ExternalInfo_XmlOptions> option =
        boost::dynamic_pointer_cast<ExternalInfo_XmlOptions>(ToolInfoHelper::getExternalInfo(root, kind));
    return option ? option->getDefaultValue() : Krel::String();
}

} // namespace

// An option that is missing or empty leaves the current setting in impl as it was. The constraint
// setting read here is the one isExportablePackage tests first.
void ArxmlWriteTransformer4p0::readSchema4Options(const mm::arplatform::common::AUTOSAR& root) {
    // "SwCalibrationAccessDefault" and "CompuMethodDirection", as release 3.1.4 reads them.
    readRootOptions(root);
    const Krel::String basePackage = optionValue(root, u"SwBaseTypePackage");
    if (!basePackage.empty()) impl->fSwBaseTypePkgName = basePackage.str();
    const Krel::String constraints = optionValue(root, u"InternalDataConstraintExport");
    // Only the exact text "true" switches the export on; any other text that is not empty, such as
    // "True" or "1", switches it off.
    if (!constraints.empty()) impl->fInternalDataConstraintExport = constraints == u"true";
}

void ArxmlWriteTransformer4p0::writeAutosar(const mm::foundation::Domain& domain, const Context& parent,
                                            const Krel::String& role) {
    const Krel::Sequence<mm::foundation::DomainRoot> roots = domain.RootPackage();
    // A domain without a root writes nothing and is no error, while two or more roots fail the
    // assertion below.
    if (roots.empty()) return;
    KREL_ASSERT_AT("arxml/ArxmlWriteTransformer4p0", __LINE__, roots.size() == 1,
                   "Domain doesn't contain an AUTOSAR RootPackage");
    writeAutosarVisit(roots.front(), parent, role);
}

// Prepares options and caches, then either fills one split file or writes the main file and after
// it the split files or additional elements.
void ArxmlWriteTransformer4p0::writeAutosar(const mm::arplatform::common::AUTOSAR& root, const Context& parent,
                                            const Krel::String& role) {
    ArxmlWriteTransformerImpl& state = *impl;
    // These three steps come before the split-mode branch, so both paths work with this root's
    // options and caches.
    readSchema4Options(root);
    state.cacheQueuedness(root);
    state.cacheApplicationTypeness(root);
    // In split mode the main document is not written again: the call fills the current split file
    // if multiFileMode is set, and otherwise writes nothing. It returns before the transaction
    // below is opened.
    if (state.fSplitMode) {
        if (multiFileMode) splitAutosar(root, parent, role);
        return;
    }

    const mm::foundation::Domain domain = mm::foundation::DomainRoot(root).domain();
    setDomain(domain);
    // UUIDs given to elements while writing are stored on them; an exception cancels that.
    Krel::Transaction transaction(domain);
    PathScope rootScope(state.fPathStack, u"/");
    // The empty name stands for the main file; the queued packages are looked up under it further
    // down.
    state.fCurrentFile.clear();
    {
        // The enclosing block ends this element's lifetime before the split files or additional
        // elements are handled.
        AutosarElement autosar = openRoot(autosarNamespace, schemaLocation);
        setModelUUID(root);
        if (root.hasAdminData()) writeAutosarVisit(root.adminData(), autosar.getTop(), Krel::String());
        const Krel::Sequence<mm::foundation::Package> packages = root.nestedPackage();
        // The queued packages share this condition with the root's own, since both go into the
        // same AR-PACKAGES element.
        if (state.writesTopLevelPackages(packages)) {
            const Context arPackages = autosar.addElement(tags::kArPackages);
            for (const mm::foundation::Package& package : packages)
                writeAutosarVisit(package, arPackages, Krel::String());
            writeAutosarAdditionalPackages(arPackages, state.fCurrentFile);
        }
    }
    if (multiFileMode)
        state.writeSplitFiles(root);
    else
        state.visitAdditionalElements();
    // Comes after the split files and additional elements, so that changes made to the model while
    // writing them are kept too.
    transaction.commit();
}

void ArxmlWriteTransformer4p0::splitAutosar(const mm::arplatform::common::AUTOSAR&, const Context&,
                                            const Krel::String&) {
    // Opened before the count is checked, so a file with nothing queued still gets its root
    // element.
    AutosarElement autosar = openRoot(autosarNamespace, schemaLocation);
    const std::u16string& file = impl->fCurrentFile;
    // Avoids an empty AR-PACKAGES: 0 elements and 2 packages go on, 0 and 0 return. The flag
    // passed to the count must match the one passed to the write below, or the two could disagree.
    if (impl->getAdditionalElementCount(file, true) + impl->getAdditionalPackagesCount(file) == 0) return;
    const Context arPackages = autosar.addElement(tags::kArPackages);
    writeAutosarAdditionalElements(arPackages, file, true);
    writeAutosarAdditionalPackages(arPackages, file);
}

// Serves the main file and the split files alike; the file name selects which queued packages are
// written.
void ArxmlWriteTransformer4p0::writeAutosarAdditionalPackages(const Context& parent, const std::u16string& file) {
    writeQueuedPackages(parent, file, tags::kArPackages);
}

} // namespace Transforms
} // namespace mmArplatform
