// Writer state: the queues of elements and packages written at another place or in another file,
// the emptiness tests of packages, and the split-file protocol.
#include <cstdio>

#include "Krel/Log.hpp"
#include "Krel/Serializer/XmiWriter.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/arplatform/common/Package.hpp"
#include "Velmora/metamodel/foundation/Package.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"
#include "arxml/writer/PathSegments.hpp"
#include "bx/i18n.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;

namespace {

// The typed handle is the type test: wrapping the object in a Package gives a valid handle just
// when the object is a package. Callers pass the results of findElement straight in.
bool isPackage(const Krel::ClassObject& object) { return mm::foundation::Package(object).isValid(); }

// Whether the schema's writer writes the package's content; it writes no other kind of package.
bool isExportable(const ArxmlWriteTransformer& transformer, const mm::foundation::Package& package) {
    // The handle is checked first, so isExportablePackage is asked about valid packages of the
    // arplatform metamodel only; a package of any other kind counts as not exportable.
    const mm::arplatform::common::Package written(package);
    return written.isValid() && transformer.isExportablePackage(written);
}

} // namespace

// --- Split assignment --------------------------------------------------------------------------

void ArxmlWriteTransformerImpl::split(const Krel::ClassObject& object, const std::u16string& file,
                                      const Krel::String& role) {
    // The file set drives writeSplitFiles, so a file named here gets its own run there even if no
    // element ends up in it. A second call for the same object and role replaces the file of the
    // first one, but the earlier file stays in the set.
    fSplitFiles.insert(file);
    fSplitElements[DelayedElement(object, role)] = file;
}

void ArxmlWriteTransformerImpl::split(const Krel::String& qualifiedName, const std::u16string& file,
                                      const Krel::String& role) {
    // The key is the name, followed by '#' and the role if there is one: "/A/B" with role "x"
    // becomes "/A/B#x". An empty name without a role gives the empty key, which
    // getEffectiveFileName uses as the fallback for paths with no closer match.
    std::u16string key = qualifiedName.str();
    if (!role.empty()) key.append(1, u'#').append(role.view());
    fSplitFiles.insert(file);
    fSplitQNames[key] = file;
}

std::u16string ArxmlWriteTransformerImpl::getEffectiveFileName(const std::u16string& path,
                                                               const std::u16string& defaultFile) const {
    if (fSplitQNames.empty()) return defaultFile;
    const std::u16string* found = nullptr;
    std::u16string prefix;
    // The prefixes are tried from the shortest to the longest and a later hit replaces an earlier
    // one, so the closest enclosing assignment wins. With "/A" sent to f1 and "/A/B" to f2, the
    // path "/A/B/C" tests "/A", "/A/B" and "/A/B/C" and ends with f2, while "/A/D" ends with f1.
    for (const std::u16string_view segment : pathSegments(path)) {
        prefix.append(1, u'/').append(segment);
        const auto it = fSplitQNames.find(prefix);
        if (it != fSplitQNames.end()) found = &it->second;
    }
    if (found) return *found;
    const auto all = fSplitQNames.find(std::u16string());
    return all != fSplitQNames.end() ? all->second : defaultFile;
}

// --- Queueing ----------------------------------------------------------------------------------

void ArxmlWriteTransformerImpl::addAdditionalElements(std::u16string path, const DelayedElement& element,
                                                      std::u16string file) {
    // Queues are filled in the first pass only. In multi-file mode they are read to produce the
    // output, so a request to add is ignored there.
    if (multiFileMode()) return;
    ++fPlacementChanges;
    // Keys end in a slash, the same form as the parent keys built in the loop below. Lookups
    // compare the whole string, so a key without the slash would be a different queue.
    if (!path.empty() && path.back() != u'/') path.push_back(u'/');
    if (file.empty()) file = getEffectiveFileName(path, fCurrentFile);

    // The element goes into two indexes. The one by path is drained by visitAdditionalElements in
    // the first pass; the one by file and path outlives that and tells the second pass what
    // belongs in which file.
    std::unique_ptr<QueuedElements>& all = fAdditionalElements[path];
    if (!all) all.reset(new QueuedElements);
    all->add(element);
    std::unique_ptr<QueuedElements>& ofFile = fFileAdditionalElements[file][path];
    if (!ofFile) ofFile.reset(new QueuedElements);
    ofFile->add(element);

    // Every package on the path is created in the output, whether the model has it or not.
    std::u16string parent(u"/");
    // For "/A/B/" this queues "A" below "/" and then "B" below "/A/". Each parent therefore knows
    // its direct children, which is what lets filterPackage and writeQueuedPackages descend level
    // by level.
    for (const std::u16string_view segment : pathSegments(path)) {
        const std::u16string name(segment);
        addAdditionalPackage(parent, name, file);
        parent.append(name).append(1, u'/');
    }
}

void ArxmlWriteTransformerImpl::removeAdditionalElement(std::u16string path, const DelayedElement& element,
                                                        std::u16string file) {
    // The path is used as given, so it must already carry the trailing slash that
    // addAdditionalElements puts on its keys. The file is resolved by the same rule as there, or
    // the search would look in another file's queues. Package names queued for the path stay;
    // filterPackage drops those left without content.
    if (file.empty()) file = getEffectiveFileName(path, fCurrentFile);
    const auto ofFile = fFileAdditionalElements.find(file);
    if (ofFile == fFileAdditionalElements.end()) return;
    const auto queue = ofFile->second.find(path);
    if (queue != ofFile->second.end() && queue->second && queue->second->remove(element)) ++fPlacementChanges;
}

void ArxmlWriteTransformerImpl::addAdditionalPackage(std::u16string parent, const std::u16string& name,
                                                     const std::u16string& file) {
    if (multiFileMode()) return;
    // The counter goes up even if the name is already in the sets. That costs isEmptyPackage a
    // cached result at worst, whereas a missed change would leave a stale one in use.
    ++fPlacementChanges;
    fAdditionalPackages[parent].insert(name);
    fFileAdditionalPackages[file][parent].insert(name);
}

const QueuedElements* ArxmlWriteTransformerImpl::getAdditionalElements(const std::u16string& path,
                                                                       const std::u16string& file) const {
    // The first pass ignores the file and looks at the queue of the path as a whole. Null means
    // that nothing was queued under the key, but a non-null queue can be empty too, since
    // removeAdditionalElement leaves an emptied queue in place.
    if (!multiFileMode()) {
        const auto it = fAdditionalElements.find(path);
        return it == fAdditionalElements.end() ? nullptr : it->second.get();
    }
    const auto ofFile = fFileAdditionalElements.find(file);
    if (ofFile == fFileAdditionalElements.end()) return nullptr;
    const auto it = ofFile->second.find(path);
    return it == ofFile->second.end() ? nullptr : it->second.get();
}

const std::set<std::u16string>* ArxmlWriteTransformerImpl::getAdditionalPackages(const std::u16string& path,
                                                                                 const std::u16string& file) const {
    // The lookup follows the same rule as getAdditionalElements. The result points into the live
    // map, and packageDone erases from these sets, so a caller that does more than read must copy
    // the names first.
    if (!multiFileMode()) {
        const auto it = fAdditionalPackages.find(path);
        return it == fAdditionalPackages.end() ? nullptr : &it->second;
    }
    const auto ofFile = fFileAdditionalPackages.find(file);
    if (ofFile == fFileAdditionalPackages.end()) return nullptr;
    const auto it = ofFile->second.find(path);
    return it == ofFile->second.end() ? nullptr : &it->second;
}

void ArxmlWriteTransformerImpl::packageDone(const std::u16string& parent, const std::u16string& name,
                                            const std::u16string& file) {
    // Taking the name off the file's set keeps writeQueuedPackages from writing the package again
    // after it was written from the model. The counter moves only if a name was really erased.
    if (!multiFileMode()) return;
    const auto ofFile = fFileAdditionalPackages.find(file);
    if (ofFile == fFileAdditionalPackages.end()) return;
    const auto names = ofFile->second.find(parent);
    if (names != ofFile->second.end() && names->second.erase(name) != 0) ++fPlacementChanges;
}

bool ArxmlWriteTransformerImpl::takeAdditionalElement(DelayedElement& element, std::u16string& path) {
    // The search starts at the beginning on every call and keeps no iterator between calls,
    // because writing the returned element may add or erase queues. Empty queues met on the way
    // are removed.
    for (auto it = fAdditionalElements.begin(); it != fAdditionalElements.end();) {
        if (!it->second || it->second->empty()) {
            it = fAdditionalElements.erase(it);
            continue;
        }
        element = it->second->takeFirst();
        ++fPlacementChanges;
        // The path is copied before the entry is erased below, since the key dies with it.
        path = it->first;
        if (it->second->empty()) fAdditionalElements.erase(it);
        return true;
    }
    return false;
}

// --- Counting and emptiness ----------------------------------------------------------------------

std::size_t ArxmlWriteTransformerImpl::getAdditionalElementCount(const std::u16string& file, bool packages) {
    // The count concerns the package on top of the path stack, so callers enter its PathScope
    // first. Packages that moveElement sends elsewhere are left out: a queue of two plain elements
    // and three packages, one of them moved on, gives 2 for either value of the flag.
    const QueuedElements* queued = getAdditionalElements(topPath(), file);
    if (!queued) return 0;
    std::size_t count = 0;
    if (!packages) {
        for (const DelayedElement& element : *queued)
            if (!isPackage(element.getObject())) ++count;
        return count;
    }
    // moveElement may change the queues (first pass): walk a copy.
    const std::vector<DelayedElement> elements(queued->begin(), queued->end());
    for (const DelayedElement& element : elements)
        if (isPackage(element.getObject()) && !moveElement(NamedElement(element.getObject()), Krel::String())) ++count;
    return count;
}

std::size_t ArxmlWriteTransformerImpl::getAdditionalPackagesCount(const std::u16string& file) {
    const std::set<std::u16string>* names = getAdditionalPackages(topPath(), file);
    if (!names) return 0;
    // Names are counted after filtering, so a result of 0 means that no queued package would be
    // written here, even if names are still in the set.
    return filterEmptyPackages(names, file)->size();
}

std::unique_ptr<std::set<std::u16string>> ArxmlWriteTransformerImpl::filterEmptyPackages(
    const std::set<std::u16string>* names, const std::u16string& file) {
    std::unique_ptr<std::set<std::u16string>> kept(new std::set<std::u16string>);
    if (!names) return kept;
    // The names are copied because moveElement and filterPackage may change the set that the
    // pointer refers to.
    const std::vector<std::u16string> candidates(names->begin(), names->end());
    const std::u16string top = topPath();
    for (const std::u16string& name : candidates) {
        const NamedElement element = findElement(top + name, Krel::String());
        // A name that the model has as a package is kept unless the package moves elsewhere; its
        // content is not tested here. Any other name exists only because something was queued
        // below it, so filterPackage decides whether anything is left.
        if (isPackage(element)) {
            if (!moveElement(element, Krel::String())) kept->insert(name);
        } else if (!filterPackage(name, file)) {
            kept->insert(name);
        }
    }
    return kept;
}

bool ArxmlWriteTransformerImpl::filterPackage(const std::u16string& name, const std::u16string& file) {
    // The parent path has to be read before the scope pushes the name; afterwards topPath() is the
    // path of the package itself, which the counts below rely on. A result of true means that the
    // package can be dropped, and the first pass drops none.
    const std::u16string parent = topPath();
    PathScope scope(fPathStack, name);
    if (!multiFileMode()) return false;
    // Queued elements and queued packages written here keep the package (a package moved here
    // would be lost with it otherwise).
    if (getAdditionalElementCount(file, false) != 0 || getAdditionalElementCount(file, true) != 0) return false;
    const NamedElement element = findElement(parent + name, Krel::String());
    if (isPackage(element)) return moveElement(element, Krel::String());
    const std::set<std::u16string>* subNames = getAdditionalPackages(topPath(), file);
    if (!subNames) return true;
    const std::vector<std::u16string> subs(subNames->begin(), subNames->end());
    // One sub-package with content keeps the whole chain above it. If "A" holds only "B" and "B"
    // holds one queued element, the call for "B" returns false, and so does the call for "A".
    for (const std::u16string& sub : subs)
        if (!filterPackage(sub, file)) return false;
    return true;
}

bool ArxmlWriteTransformerImpl::isEmptyPackage(const Package& package) {
    if (!multiFileMode()) return false;
    const std::u16string name = setQName(package, Krel::String());
    // Results are valid for one state of the queues and one current file. If either differs from
    // the stamp, the whole cache is dropped, because a package that is empty in one file can have
    // content in another. The path stack must stand at the parent, as the package's own name is
    // pushed below.
    const std::uint64_t changes = fPlacementChanges;
    if (fEmptyPackagesAt != changes || fEmptyPackagesFile != fCurrentFile) {
        fEmptyPackages.clear();
        fEmptyPackagesAt = changes;
        fEmptyPackagesFile = fCurrentFile;
    }
    const void* key = package.getInterface();
    const auto known = fEmptyPackages.find(key);
    if (known != fEmptyPackages.end()) return known->second;
    PathScope scope(fPathStack, name);
    const bool empty = testEmptyPackage(package);
    // A result found while the state changed under it is not kept.
    if (fPlacementChanges == changes && fEmptyPackagesAt == changes) fEmptyPackages.emplace(key, empty);
    return empty;
}

bool ArxmlWriteTransformerImpl::testEmptyPackage(const Package& package) {
    // What was queued for this package is content too, packages moved here included.
    if (getAdditionalElementCount(fCurrentFile, false) != 0 || getAdditionalElementCount(fCurrentFile, true) != 0 ||
        getAdditionalPackagesCount(fCurrentFile) != 0)
        return false;
    // An element that moveElement sends elsewhere does not count as content, so a package whose
    // elements all move away is empty. An element that is neither a package nor a named element
    // cannot be asked about and counts as content.
    for (const mm::foundation::PackageableElement& element : package.packagedElement()) {
        const Package subPackage(element);
        if (subPackage.isValid()) {
            // A sub-package the schema's writer leaves out holds nothing of this package either.
            if (!isEmptyPackage(subPackage) && isExportable(*fTransformer, subPackage)) return false;
        } else if (NamedElement(element).isValid()) {
            if (!moveElement(NamedElement(element), Krel::String())) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool ArxmlWriteTransformerImpl::hasSubPackages(const Krel::Sequence<Package>& subPackages, const std::u16string& file) {
    if (getAdditionalElementCount(file, true) != 0) return true;
    if (getAdditionalPackagesCount(file) != 0) return true;
    // The first pass answers from the list alone, because writesPackage would ask moveElement
    // about each sub-package before its own visit.
    if (!multiFileMode()) return !subPackages.empty();
    for (const Package& subPackage : subPackages)
        if (writesPackage(subPackage)) return true;
    return false;
}

bool ArxmlWriteTransformerImpl::writesPackage(const Package& package) {
    if (moveElement(package, Krel::String())) return false;
    // Split mode keeps empty packages, but a package that moves elsewhere or is not exportable is
    // refused there as well.
    if (isEmptyPackage(package) && !fSplitMode) return false;
    return isExportable(*fTransformer, package);
}

bool ArxmlWriteTransformerImpl::writesTopLevelPackages(const Krel::Sequence<Package>& packages) {
    // Packages queued for the root are enough to need the top-level element, even if the model's
    // own packages all move to split files. The path stack must stand at the root here.
    if (getAdditionalPackagesCount(fCurrentFile) != 0) return true;
    // The first pass writes nothing, and asks where an element goes only once: a second question
    // would take it for visited.
    if (!multiFileMode()) return !packages.empty();
    for (const Package& package : packages)
        if (writesPackage(package)) return true;
    return false;
}

// --- Leftover elements and split files -----------------------------------------------------------

void ArxmlWriteTransformerImpl::visitAdditionalElements() {
    // A queue's key is a full path, so it is put on an emptied stack; on top of the current one it
    // would be taken for a place below the current package. The caller's stack is put back at the
    // end.
    fSavedPathStack = fPathStack;
    fPathStack.clear();
    DelayedElement element;
    std::u16string path;
    // Elements queued while another one is written are picked up by this same loop, which ends
    // only when the path index is drained.
    while (takeAdditionalElement(element, path)) {
        fPathStack.clear();
        PathScope scope(fPathStack, path);
        element.writeElement(fTransformer, Krel::Serializer::Context());
    }
    fPathStack = fSavedPathStack;
}

void ArxmlWriteTransformerImpl::writeSplitFiles(const mm::arplatform::common::AUTOSAR& root) {
    // Restores the main writer and leaves split mode, also when a split file fails.
    struct Restore {
        ArxmlWriteTransformerImpl& state;
        Krel::Serializer::TransformingXmiWriter* saved;
        ~Restore() {
            state.fTransformer->setTransformingWriter(saved);
            state.fSplitMode = false;
        }
    } restore{*this, fTransformer->getWriter()};

    // While this is set, writeAutosar takes its split branch. Without it, the same root would
    // produce the main file's content again and reach this method a second time.
    fSplitMode = true;
    // The first file that fails ends the loop, so the files after it are not tried.
    for (const std::u16string& file : fSplitFiles) {
        fCurrentFile = file;
        const auto writer = fFileWriters.find(file);
        bool written = false;
        // A missing writer leaves the written flag false and so fails the export in the same way
        // as a write that went wrong.
        if (writer == fFileWriters.end() || !writer->second) {
            krelLogError("No output writer for the split file %s", bx::i18n::to_string(file).c_str());
        } else {
            fTransformer->setTransformingWriter(writer->second);
            // Each split file starts in the first-pass state, whatever the main file or the
            // previous split file left behind.
            fTransformer->multiFileMode = false;
            written = writer->second->writeObject(Krel::String(fFilePaths[file]), root);
            fTransformer->setTransformingWriter(restore.saved);
        }
        if (!written) {
            // The elements sent to that file are in no file: the export fails (the main file is not
            // written) rather than report success.
            krelLogError("The split file %s could not be written", bx::i18n::to_string(file).c_str());
            if (restore.saved) restore.saved->failed = true;
            return;
        }
    }
}

void ArxmlWriteTransformerImpl::dumpAdditionalElements() const {
    // A debugging aid that prints both indexes to stderr and changes nothing. A null queue is
    // reported and skipped before it could be dereferenced; queued package names are not printed.
    const auto dumpQueues = [this](const ElementQueues& queues) {
        for (const auto& entry : queues) {
            std::fprintf(stderr, "- %s:\n", bx::i18n::to_string(entry.first).c_str());
            if (!entry.second) {
                std::fprintf(stderr, "  - [NULL]\n");
                continue;
            }
            if (entry.second->empty()) std::fprintf(stderr, "  - [empty]\n");
            for (const DelayedElement& element : *entry.second)
                std::fprintf(stderr, "  - qname = '%s'; context = '%s'\n",
                             bx::i18n::to_string(getQName(element.getObject(), element.getRole())).c_str(),
                             element.getRole().c_str());
        }
    };
    std::fprintf(stderr, "additionalElements =\n");
    dumpQueues(fAdditionalElements);
    for (const auto& file : fFileAdditionalElements) {
        std::fprintf(stderr, "fFileAdditionalElements[%s] =\n", bx::i18n::to_string(file.first).c_str());
        dumpQueues(file.second);
    }
}

} // namespace Transforms
} // namespace mmArplatform
