// The reader core: its construction, the root rules, the AUTOSAR root element with its domain and
// root package, the tally of the elements a file has that no rule reads, and the integer sizes the
// creator hook sets.
#include "arxml/reader/ReaderCore.hpp"

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "Krel/Domain.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/AutosarMerger.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/components/InstanceRefKeyMap.hpp"
#include "quarrin/arxml/Utils.hpp"
#include "quarrin/arxml/utils/FixedPt.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ReaderCore;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

void trace(const char* what, const Context& context, int depth) {
    std::cout << what << context.toString() << ", nestingDepth = " << depth << std::endl;
}

} // namespace

ContextSequence Impl::RootRule::operator()(const Context& context) const {
    if (impl->passesOver(context, handler != &Impl::enterContext && handler != &Impl::leaveContext))
        return ContextSequence();
    // An element no rule takes, inside a text: left out with everything inside it.
    if (handler == &Impl::enterContext && impl->skipsElementInText(context))
        return impl->checkPlacement(ContextSequence(), context);
    return impl->checkPlacement((impl->*handler)(context), context);
}

Impl::ReaderCore(Velmora::metamodel::foundation::Domain domain_, Krel::Serializer::Resolver* resolver_,
                 Krel::Merger* merger_, ArxmlReadTransformerBase& owner_, const ArxmlImporterOptions& options_,
                 const Krel::String& workingNamespace_, AssertionSource assertionSource_,
                 const CompuScaleRules& compuScaleRules_)
    : owner(owner_),
      assertionSource(assertionSource_),
      compuScaleRules(compuScaleRules_),
      domainRegistry(&Krel::DomainRegistry::instance()),
      arplatformUri(domainRegistry->getDomainCanonicalUri(u"arplatform")),
      typesUri(domainRegistry->getDomainCanonicalUri(u"types")),
      krelUri(domainRegistry->getDomainCanonicalUri(u"Krel")),
      workingNamespace(workingNamespace_),
      resolver(resolver_),
      merger(merger_),
      domain(domain_),
      options(options_) {
    // The ids of the elements read without UUID stand for their paths, by which the objects of the
    // domain before the read are known. The merger may outlive the reader, and then asks no more.
    if (AutosarMerger* autosarMerger = dynamic_cast<AutosarMerger*>(merger)) {
        const std::weak_ptr<Self> reader = self;
        autosarMerger->setPathOfId([reader](const Krel::String& id) {
            const std::shared_ptr<Self> impl = reader.lock();
            return impl ? (*impl)->pathOfId(id) : id;
        });
    }
}

Impl::~ReaderCore() = default;

void Impl::registerRootRules(const Krel::String* namespaces, std::size_t count, const Krel::String* unread,
                             std::size_t unreadCount) {
    owner.addPreTransform(Context(), RootRule{this, &Impl::enterContext});
    owner.addPostTransform(Context(), RootRule{this, &Impl::leaveContext});
    // Over a whole element and its content they count up and down again (the open tags of the
    // placement check and the depths inside a guarded region too), so the framework may pass over
    // an element that reaches only them.
    owner.passOverCatchAlls = true;
    owner.passOverHandler = [this](const Krel::String& tag, const std::string& file, unsigned line, bool whole) {
        passedOverByFramework(tag, file, line, whole);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const Context root = createAutosarContext(tags::kAutosar, namespaces[i], Krel::String(), Krel::String());
        owner.addPreTransform(root, RootRule{this, &Impl::processAutosar});
        owner.addPostTransform(root, RootRule{this, &Impl::postProcessAutosar});
        // A release by its number; the unversioned namespace as it is.
        constexpr std::u16string_view kReleasePrefix = u"http://autosar.org/";
        std::u16string_view release = namespaces[i].view();
        if (release.substr(0, kReleasePrefix.size()) == kReleasePrefix) release.remove_prefix(kReleasePrefix.size());
        if (!readReleases.empty()) readReleases += u", ";
        readReleases += release;
    }
    for (std::size_t i = 0; i < unreadCount; ++i) {
        const Context root = createAutosarContext(tags::kAutosar, unread[i], Krel::String(), Krel::String());
        owner.addPreTransform(root, RootRule{this, &Impl::processUnreadRoot});
        owner.addPostTransform(root, RootRule{this, &Impl::postProcessUnreadRoot});
    }
    currentScope = ScopeContexts{owner.preTransforms.size(), owner.postTransforms.size()};
}

bool Impl::passesOverInRegion(const Context&, bool) { return false; }

void Impl::resolveRelativeReference(const Context&, Krel::String&) {}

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
    passOverRegionOpen = false;
    passedOverDepth = 0;
    notRead = NotReadTally();
    result.addContext(
        createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, tags::kAutosar, rootPackage));

    registerPackageLevelRules();
    return result;
}

ContextSequence Impl::processUnreadRoot(const Context& context) {
    const Tamsk::Location location = getLocation(context);
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::xmlReaderUnsupportedRelease(std::u16string(context.uri().view()), readReleases,
                                                             location.getFileName(), location.getLine()));
    return ContextSequence();
}

ContextSequence Impl::postProcessUnreadRoot(const Context&) {
    // The root's content reached no rule: the message said that none of it is read.
    notRead = NotReadTally();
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
    // Inside an element misplaced in a region the reader guards (a REFERENCE-BASE), reported as such
    // already.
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

void Impl::processInteger(Velmora::metamodel::types::Integer& integer, bool setsSignedness) {
    int bits = -1;
    // A size recorded for the type's id takes the place of the one its limits give.
    if (!integerTypeNames.empty()) {
        if (AutosarMerger* autosarMerger = dynamic_cast<AutosarMerger*>(merger)) {
            const auto recorded = integerTypeNames.find(pathOfId(autosarMerger->getExternalId(integer, true)).str());
            if (recorded != integerTypeNames.end() && recorded->second >= 0) bits = recorded->second;
        }
    }
    bool isSigned = false;
    if ((bits < 0 || setsSignedness) && integer.hasMinValue() && integer.hasMaxValue()) {
        const double minimum = integer.minValue().value();
        const double maximum = integer.maxValue().value();
        // The word length of a range with an infinite or missing-number limit is undefined: such an
        // Integer keeps its size.
        if (bits < 0 && std::isfinite(minimum) && std::isfinite(maximum))
            bits = utils::FixedPt::wordLength(minimum, maximum);
        isSigned = minimum != std::numeric_limits<double>::infinity() && utils::FixedPt::isSigned(minimum);
    }
    if (setsSignedness) integer.setIsSigned(Krel::Boolean(isSigned));
    if (bits >= 0)
        integer.setSize(Velmora::metamodel::types::DataSize(Krel::Integer(bits),
                                                            Velmora::metamodel::types::DataSizeUnitKind(0)));
}

} // namespace Transforms
} // namespace mmArplatform
