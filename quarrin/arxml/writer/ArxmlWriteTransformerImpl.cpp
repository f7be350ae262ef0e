// Writer state: construction, the path stack, element placement and the names of the output.
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"

#include <algorithm>
#include <cstdint>

#include "Krel/Uuid.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/arplatform/interface/PortInterface.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "Velmora/metamodel/foundation/NamedElement.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;

namespace {

const std::u16string kNoRefFound(u"NO REF FOUND");

// The key of findElement's index.
std::u16string nameKey(const std::u16string& qualifiedName, const Krel::String& role) {
    std::u16string key;
    key.reserve(qualifiedName.size() + role.size() + 1);
    key.append(qualifiedName).append(1, u'\0').append(role.view());
    return key;
}

// The tool name under which the UUID of a rendering is kept.
Krel::String uuidToolName(const Krel::String& role) {
    static const Krel::String plain(u"ARXML");
    return role.empty() ? plain : Krel::String(u"ARXML_" + role.str());
}

} // namespace

// --- PathScope and QueuedElements --------------------------------------------------------------

PathScope::PathScope(PathStack& stack, const std::u16string& name) : fStack(stack) {
    if (stack.empty()) {
        stack.push_back(name);
        return;
    }
    std::u16string path;
    path.reserve(stack.back().size() + name.size() + 1);
    path.append(stack.back()).append(name).append(1, u'/');
    stack.push_back(std::move(path));
}

PathScope::~PathScope() { fStack.pop_back(); }

bool QueuedElements::add(const DelayedElement& element) {
    if (!fMembers.insert(element).second) return false;
    fOrder.push_back(element);
    return true;
}

bool QueuedElements::remove(const DelayedElement& element) {
    if (fMembers.erase(element) == 0) return false;
    for (auto it = fOrder.begin(); it != fOrder.end(); ++it) {
        if (*it == element) {
            fOrder.erase(it);
            break;
        }
    }
    return true;
}

DelayedElement QueuedElements::takeFirst() {
    DelayedElement first = fOrder.front();
    fOrder.pop_front();
    fMembers.erase(first);
    return first;
}

// --- State ---------------------------------------------------------------------------------------

ArxmlWriteTransformerImpl::ArxmlWriteTransformerImpl(ArxmlWriteTransformer* transformer)
    : fTransformer(transformer), fSwCalibrationAccessDefault(u"READ-WRITE"), fCompuMethodDirection(u"InternalToPhys") {
    fAdditionalElements.max_load_factor(1.0f);
    fAdditionalPackages.max_load_factor(1.0f);
    fFileAdditionalElements.max_load_factor(1.0f);
    fFileAdditionalPackages.max_load_factor(1.0f);
}

ArxmlWriteTransformerImpl::~ArxmlWriteTransformerImpl() = default;

bool ArxmlWriteTransformerImpl::multiFileMode() const noexcept { return fTransformer->multiFileMode; }

const std::u16string& ArxmlWriteTransformerImpl::topPath() const {
    static const std::u16string empty;
    return fPathStack.empty() ? empty : fPathStack.back();
}

// --- Visited marks and user paths ------------------------------------------------------------------

namespace {
// The first slot to probe: the address (records sit at least 16 bytes apart) and the role hash,
// spread over the table by a multiplicative hash.
std::size_t firstSlot(const void* object, std::size_t roleHash, std::size_t mask) noexcept {
    const std::uint64_t h = ((reinterpret_cast<std::uintptr_t>(object) >> 4) ^ roleHash) * 0x9e3779b97f4a7c15ull;
    return static_cast<std::size_t>(h >> 32) & mask;
}
} // namespace

std::size_t ArxmlWriteTransformerImpl::roleHashOf(std::u16string_view role) noexcept {
    return role.empty() ? 0 : std::hash<std::u16string_view>()(role) | 1;
}

ArxmlWriteTransformerImpl::Rendering* ArxmlWriteTransformerImpl::findInIndex(const void* object,
                                                                             std::u16string_view role) const noexcept {
    if (fRenderingSlots.empty()) return nullptr;
    const std::size_t roleHash = roleHashOf(role);
    const std::size_t mask = fRenderingSlots.size() - 1;
    for (std::size_t i = firstSlot(object, roleHash, mask);; i = (i + 1) & mask) {
        const RenderingSlot& slot = fRenderingSlots[i];
        if (!slot.record) return nullptr;
        if (slot.object == object && slot.roleHash == roleHash &&
            (roleHash == 0 || slot.record->element.getRole().view() == role))
            return slot.record;
    }
}

void ArxmlWriteTransformerImpl::placeInIndex(Rendering* record) noexcept {
    const void* object = record->element.getObject().getInterface();
    const std::size_t roleHash = roleHashOf(record->element.getRole().view());
    const std::size_t mask = fRenderingSlots.size() - 1;
    std::size_t i = firstSlot(object, roleHash, mask);
    while (fRenderingSlots[i].record) i = (i + 1) & mask;
    fRenderingSlots[i] = RenderingSlot{object, record, roleHash};
}

void ArxmlWriteTransformerImpl::addToIndex(Rendering* record) {
    if (2 * fRenderings.size() > fRenderingSlots.size()) {
        fRenderingSlots.assign(std::max<std::size_t>(1024, 2 * fRenderingSlots.size()), RenderingSlot());
        for (Rendering& known : fRenderings)
            if (&known != record) placeInIndex(&known);
    }
    placeInIndex(record);
}

const ArxmlWriteTransformerImpl::Rendering* ArxmlWriteTransformerImpl::findRendering(const Krel::ClassObject& object,
                                                                                     const Krel::String& role) const {
    if (isLastRendering(object, role)) return fLastRendering;
    Rendering* found = findInIndex(object.getInterface(), role.view());
    if (found) fLastRendering = found;
    return found;
}

ArxmlWriteTransformerImpl::Rendering& ArxmlWriteTransformerImpl::rendering(const Krel::ClassObject& object,
                                                                           const Krel::String& role) {
    if (isLastRendering(object, role)) return *fLastRendering;
    Rendering* found = findInIndex(object.getInterface(), role.view());
    if (!found) {
        found = &fRenderings.emplace_back(DelayedElement(object, role));
        addToIndex(found);
    }
    fLastRendering = found;
    return *found;
}

bool ArxmlWriteTransformerImpl::alreadyVisited(const NamedElement& element, const Krel::String& role) const {
    const Rendering* record = findRendering(element, role);
    return record && record->visited;
}

void ArxmlWriteTransformerImpl::goingToVisit(const NamedElement& element, const Krel::String& role) {
    rendering(element, role).visited = true;
}

namespace {
const std::u16string* findRolePath(const ArxmlWriteTransformerImpl::RolePaths& paths, const Krel::String& role) {
    const auto it = paths.find(role.str());
    return it == paths.end() ? nullptr : &it->second;
}
} // namespace

bool ArxmlWriteTransformerImpl::hasUserName(const NamedElement& element, const Krel::String& role) const {
    if (fElementUserPaths.empty() && fQnameUserPaths.empty()) return false;
    const auto byElement = fElementUserPaths.find(element);
    if (byElement != fElementUserPaths.end() && findRolePath(byElement->second, role)) return true;
    if (fQnameUserPaths.empty()) return false;
    const auto byName = fQnameUserPaths.find(element.qualifiedName().str());
    return byName != fQnameUserPaths.end() && findRolePath(byName->second, role);
}

std::u16string ArxmlWriteTransformerImpl::getUserName(const NamedElement& element, const Krel::String& role) const {
    if (fElementUserPaths.empty() && fQnameUserPaths.empty()) return std::u16string();
    const auto byElement = fElementUserPaths.find(element);
    if (byElement != fElementUserPaths.end()) {
        if (const std::u16string* path = findRolePath(byElement->second, role)) return *path;
    }
    if (fQnameUserPaths.empty()) return std::u16string();
    const auto byName = fQnameUserPaths.find(element.qualifiedName().str());
    if (byName != fQnameUserPaths.end()) {
        if (const std::u16string* path = findRolePath(byName->second, role)) return *path;
    }
    return std::u16string();
}

std::u16string ArxmlWriteTransformerImpl::getUserPath(const NamedElement& element, const std::u16string& defaultPath,
                                                      const Krel::String& role) const {
    if (!hasUserName(element, role)) return defaultPath;
    return getPath(getUserName(element, role));
}

// --- Paths ---------------------------------------------------------------------------------------

std::u16string ArxmlWriteTransformerImpl::getPath(const std::u16string& qualifiedName) {
    const std::size_t slash = qualifiedName.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : qualifiedName.substr(0, slash + 1);
}

std::u16string ArxmlWriteTransformerImpl::getName(const std::u16string& path) {
    const std::size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string ArxmlWriteTransformerImpl::getName(const Krel::ClassObject& object) {
    const NamedElement named(object);
    return named.isValid() ? named.Name().str() : std::u16string(u"[not a named element]");
}

std::u16string ArxmlWriteTransformerImpl::getPackage(const std::u16string& parent, const std::u16string& name) {
    if (!name.empty() && name[0] == u'/') return name;
    return parent + u"/" + name;
}

bool ArxmlWriteTransformerImpl::getOriginalQname(const NamedElement& element, std::u16string& qualifiedName) const {
    const Krel::String recorded = ToolInfoHelper::getToolInfo(element, kOrgPathKind).getExternalId();
    if (recorded.empty()) return false;
    qualifiedName = recorded.str();
    return true;
}

namespace {
// The package-name setting of the element's kind (the first kind that fits decides), or null.
const std::u16string* defaultPackageSetting(const ArxmlWriteTransformerImpl& state,
                                            const mm::foundation::NamedElement& element) {
    if (mm::foundation::Type(element).isValid()) return &state.fDataTypesPkgName;
    if (mm::foundation::ValueSpecification(element).isValid()) return &state.fConstantSpecPkgName;
    if (mm::arplatform::interface::PortInterface(element).isValid()) return &state.fInterfacePkgName;
    return nullptr;
}
} // namespace

bool ArxmlWriteTransformerImpl::hasDefaultPkg(const NamedElement& element) const {
    const std::u16string* setting = defaultPackageSetting(*this, element);
    return setting && !setting->empty();
}

std::u16string ArxmlWriteTransformerImpl::getDefaultPkg(const NamedElement& element) {
    const std::u16string* setting = defaultPackageSetting(*this, element);
    if (setting && !setting->empty() && (*setting)[0] == u'/') return *setting;
    // A relative setting is joined to the element's package. Once computed for an element, the
    // result is kept: the element stays in that package when it is reached there later.
    const DelayedElement pair(element, Krel::String());
    const auto known = fDefaultPackages.find(pair);
    if (known != fDefaultPackages.end()) return known->second;
    std::u16string base;
    if (findQName(element, Krel::String())) {
        base = fTransformer->getAutosarQualifiedPkgName(element);
    } else {
        // Not named yet: the package being written.
        base = topPath();
        if (!base.empty() && base.back() == u'/') base.pop_back();
    }
    std::u16string result = setting ? getPackage(base, *setting) : base;
    fDefaultPackages.emplace(pair, result);
    return result;
}

// --- Placement -------------------------------------------------------------------------------------

bool ArxmlWriteTransformerImpl::moveElement(const NamedElement& element, const Krel::String& role) {
    const bool secondPass = multiFileMode();
    if (!secondPass && alreadyVisited(element, role)) return true;

    const std::u16string& top = topPath();
    const DelayedElement pair(element, role);

    bool otherFile = false;
    std::u16string file;
    const auto byObject = fSplitElements.find(pair);
    if (byObject != fSplitElements.end()) {
        // An assignment of the object itself takes precedence over one of its qualified name.
        if (byObject->second != fCurrentFile) {
            otherFile = true;
            file = byObject->second;
        }
    } else if (!fSplitQNames.empty()) {
        std::u16string key = top + fTransformer->getAutosarShortName(element, role);
        if (!role.empty()) key.append(1, u'#').append(role.view());
        const auto byName = fSplitQNames.find(key);
        if (byName != fSplitQNames.end() && byName->second != fCurrentFile) {
            otherFile = true;
            file = byName->second;
        }
    }

    bool moved = false;
    bool recordedPathMove = false;
    std::u16string target = top;
    std::u16string recorded;
    if (hasUserName(element, role)) {
        const std::u16string pkg = getPath(getUserName(element, role));
        if (pkg != top) {
            moved = true;
            target = getUserPath(element, std::u16string(), role);
        }
    } else if (getOriginalQname(element, recorded)) {
        const std::u16string pkg = getPath(recorded);
        if (pkg != top) {
            moved = true;
            recordedPathMove = true;
            target = pkg;
        }
    } else if (hasDefaultPkg(element)) {
        const std::u16string pkg = getDefaultPkg(element) + u"/";
        if (pkg != top) {
            moved = true;
            target = pkg;
        }
    }

    // Second pass: nothing is queued or marked. An element that belongs to another file, or that
    // was queued for another package in the first pass, is written there, not here as well.
    if (secondPass) return otherFile || moved;

    if (otherFile) removeAdditionalElement(target, pair, fCurrentFile);
    if (otherFile || moved) addAdditionalElements(target, pair, otherFile ? file : std::u16string());
    if (recordedPathMove) removeAdditionalElement(top, pair, otherFile ? file : std::u16string());
    if (moved) return true;
    goingToVisit(element, role);
    return false;
}

// --- Names ------------------------------------------------------------------------------------------

bool ArxmlWriteTransformerImpl::isPrefixRole(const Krel::String& role) {
    const auto it = fPrefixRoles.find(role.view());
    if (it != fPrefixRoles.end()) return it->second;
    fPrefixRoles.emplace(role.str(), false);
    return false;
}

std::u16string ArxmlWriteTransformerImpl::computeShortName(const NamedElement& element, const Krel::String& role) {
    // A named pair keeps the SHORT-NAME it was given (the settings do not change during an export).
    if (const std::u16string* recorded = findQName(element, role)) return getName(*recorded);
    std::u16string name;
    if (hasUserName(element, role)) {
        name = getName(getUserName(element, role));
    } else {
        name = element.Name().str();
        if (isPrefixRole(role)) name = role.str() + u"_" + name;
    }
    return Utils::makeShort(name, fMaxShortNameLength);
}

const std::u16string* ArxmlWriteTransformerImpl::findQName(const Krel::ClassObject& object,
                                                           const Krel::String& role) const {
    const Rendering* record = findRendering(object, role);
    return record && record->named ? &record->qualifiedName : nullptr;
}

std::u16string ArxmlWriteTransformerImpl::setQName(const Krel::ClassObject& object, const Krel::String& role) {
    Rendering& record = rendering(object, role);
    if (record.named) return getName(record.qualifiedName);

    const std::u16string name = fTransformer->getAutosarShortName(mm::foundation::ImmutableNamedElement(object), role);
    const std::u16string& top = topPath();
    record.qualifiedName.reserve(top.size() + name.size());
    record.qualifiedName.append(top).append(name);
    record.named = true;
    if (fNamedElementsIndexed) fNamedElements.emplace(nameKey(record.qualifiedName, role), record.element);

    if (fTransformer->isInWrittenModel(object)) {
        const Krel::String toolName = uuidToolName(role);
        if (object.getExternalToolInfo(toolName).getExternalId().empty())
            object.setExternalToolInfo(
                Krel::ExternalToolInfo(toolName, Krel::getUuid(object, fTransformer->uuidSeed(role))));
    }
    return name;
}

std::u16string ArxmlWriteTransformerImpl::getQName(const Krel::ClassObject& object, const Krel::String& role) const {
    if (const std::u16string* recorded = findQName(object, role)) return *recorded;
    std::u16string path = unwrittenPath(object, role);
    if (!path.empty()) return path;
    if (multiFileMode()) {
        // The element being written is the innermost open one: the top of the path stack.
        std::u16string referrer = topPath();
        if (referrer.size() > 1 && referrer.back() == u'/') referrer.pop_back();
        const NamedElement named(object);
        std::u16string text = named.isValid() ? named.qualifiedName().str() : std::u16string();
        if (text.empty()) text = u"[unnamed]";
        Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::xmlWriterCannotReference(referrer, text));
    }
    return kNoRefFound;
}

std::u16string ArxmlWriteTransformerImpl::unwrittenPath(const Krel::ClassObject& object, const Krel::String& role) const {
    if (!object.isValid()) return std::u16string();
    const Krel::String recorded = ToolInfoHelper::getToolInfo(object, kOrgPathKind).getExternalId();
    if (!recorded.empty()) return recorded.str();
    const NamedElement element(object);
    // The named objects from the object up to (not including) the AUTOSAR root or the domain.
    std::vector<std::u16string> names;
    const Krel::String ownName = element.isValid() && element.hasName() ? element.Name() : Krel::String();
    for (Krel::ClassObject c = object; c.isValid(); c = c.getContainer()) {
        if (mm::arplatform::common::AUTOSAR(c).isValid() || mm::foundation::Domain(c).isValid()) break;
        const NamedElement named(c);
        const bool hasName = named.isValid() && named.hasName() && !named.Name().empty();
        if (c == object && !hasName) return std::u16string();
        if (hasName) names.push_back(Utils::makeShort(named.Name().str(), fMaxShortNameLength));
    }
    const auto prefix = fPrefixRoles.find(role.view());
    if (prefix != fPrefixRoles.end() && prefix->second)
        names.front() = Utils::makeShort(role.str() + u"_" + ownName.str(), fMaxShortNameLength);
    std::u16string path;
    for (std::size_t i = names.size(); i-- > 0;) path.append(1, u'/').append(names[i]);
    return path;
}

ArxmlWriteTransformerImpl::NamedElement ArxmlWriteTransformerImpl::findElement(const std::u16string& qualifiedName,
                                                                                const Krel::String& role) const {
    // The index is built on first use (only exports with queued packages ask) and kept up to date
    // by setQName from then on. Of two elements with the same name and role, the one named first
    // is found.
    if (!fNamedElementsIndexed) {
        fNamedElementsIndexed = true;
        fNamedElements.reserve(fRenderings.size());
        for (const Rendering& record : fRenderings) {
            if (record.named)
                fNamedElements.emplace(nameKey(record.qualifiedName, record.element.getRole()), record.element);
        }
    }
    const auto it = fNamedElements.find(nameKey(qualifiedName, role));
    return it == fNamedElements.end() ? NamedElement() : NamedElement(it->second.getObject());
}

} // namespace Transforms
} // namespace mmArplatform
