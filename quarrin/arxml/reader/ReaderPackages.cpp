// AR-PACKAGE and its REFERENCE-BASES: short labels for other packages, through which a reference
// inside the package may give a path relative to such a base.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

const Krel::String kTrue = u"true";

const Impl::ScopeRow kArPackageScope[] = {
    // Read for what it holds: the elements in it that are not read are counted one by one.
    QZ_CONSUME(tags::kElements, Enter, "dontProcessElements"),
    QZ_CONSUME(tags::kElements, Leave, "dontPostProcessElements"),
    QZ_ENTER(tags::kReferenceBases, processReferenceBases),
    QZ_LEAVE(tags::kReferenceBases, postProcessReferenceBases),
};

// Registered in the package's own scope.
const Impl::ScopeRow kReferenceBasesScope[] = {
    QZ_ENTER(tags::kReferenceBase, processReferenceBase),
    QZ_LEAVE(tags::kReferenceBase, postProcessReferenceBase),
};

// Each leaf removes its own rule, so only the first of each element in one REFERENCE-BASE is read.
const Impl::ScopeRow kReferenceBaseScope[] = {
    QZ_LEAF(tags::kShortLabel, Attribute, valueNames::kString, commonNames::ReferenceBase::kRoleShortLabel, true,
            "postProcessReferenceBaseShortName"),
    QZ_LEAF(tags::kIsDefault, Attribute, valueNames::kBoolean, commonNames::ReferenceBase::kRoleIsDefault, true,
            "postProcessReferenceBaseIsDefault"),
    QZ_LEAF(tags::kBaseIsThisPackage, Attribute, valueNames::kBoolean,
            commonNames::ReferenceBase::kRoleBaseIsThisPackage, true, "postProcessBaseIsThisPackage"),
    QZ_LEAF(tags::kPackageRef, Reference, commonNames::Package::kClass, commonNames::ReferenceBase::kRolePackage, true,
            "postProcessPackageRef"),
};

} // namespace

ContextSequence Impl::processArPackage(const Context& context) {
    openIdentifiableElement(context, commonNames::Package::kClass, foundationNames::Package::kRolePackagedElement,
                            kArPackageScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessArPackage(const Context& context) {
    // A package without SHORT-NAME shares its container's qualified name and never has an entry of
    // its own: it must not remove its container's.
    if (!isUnnamedIdentifiable() && !referenceBaseStack.empty() &&
        referenceBaseStack.back().packagePath == getQualifiedName(std::u16string()))
        referenceBaseStack.pop_back();
    return postProcessIdentifiableElement(context);
}

ContextSequence Impl::processReferenceBases(const Context&) {
    // The bases of a package without SHORT-NAME have no package to belong to: passed over, like the
    // rest of such a package's own content.
    if (isUnnamedIdentifiable()) return ContextSequence();
    // One entry per package: a second REFERENCE-BASES (not valid AUTOSAR) adds to the first, so
    // that the package's end removes all its bases.
    std::u16string path = getQualifiedName(std::u16string());
    if (referenceBaseStack.empty() || referenceBaseStack.back().packagePath != path) {
        PackageReferenceBases entry;
        entry.packagePath = std::move(path);
        referenceBaseStack.push_back(std::move(entry));
    }
    registerScope(kReferenceBasesScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessReferenceBases(const Context&) { return ContextSequence(); }

ContextSequence Impl::processReferenceBase(const Context& context) {
    passOverRegionOpen = true;
    referenceBaseDepth = 0;
    // The REFERENCE-BASE rules of an enclosing package are still in force inside a package without
    // SHORT-NAME, whose bases are passed over.
    if (isUnnamedIdentifiable()) return ContextSequence();
    openScope(kReferenceBaseScope);
    recording = true;
    lookAheadContext = createElement(commonNames::ReferenceBase::kClass, commonNames::Package::kRoleReferenceBase,
                                     Krel::String(), Context());
    processUuid(context, lookAheadContext);
    return ContextSequence();
}

ContextSequence Impl::postProcessReferenceBase(const Context& context) {
    passOverRegionOpen = false;
    if (isUnnamedIdentifiable()) return ContextSequence();
    std::u16string label;
    std::u16string packageRef;
    bool isDefault = false;
    bool thisPackage = false;
    for (const Context& c : pendingSequence) {
        const Krel::String& role = c.roleName();
        if (role == commonNames::ReferenceBase::kRoleShortLabel)
            label = c.value().str();
        else if (role == commonNames::ReferenceBase::kRoleIsDefault)
            isDefault = c.value() == kTrue;
        else if (role == commonNames::ReferenceBase::kRoleBaseIsThisPackage)
            thisPackage = c.value() == kTrue;
        else if (role == commonNames::ReferenceBase::kRolePackage)
            packageRef = c.value().str();
    }
    if (!referenceBaseStack.empty() && !label.empty()) {
        std::vector<ReferenceBaseInfo>& bases = referenceBaseStack.back().bases;
        if (!packageRef.empty())
            bases.push_back(ReferenceBaseInfo{label, isDefault, packageRef});
        else if (thisPackage)
            bases.push_back(ReferenceBaseInfo{label, isDefault, getQualifiedName(std::u16string())});
    }

    ContextSequence result;
    result.reserve(pendingSequence.size() + 2);
    result.addContext(lookAheadContext);
    result.append(pendingSequence);
    result.addContext(endOf(lookAheadContext));
    recording = false;
    // A UUID on a REFERENCE-BASE (not valid AUTOSAR) must not be taken for the next SHORT-NAME's.
    uuidSeen = false;
    resetLookAhead();
    postProcessElement(context);
    return result;
}

bool Impl::passesOverInReferenceBase(const Context& event, bool byRule) {
    const bool starts = event.isElement() && !event.isEndElement();
    if (passedOverDepth > 0) {
        if (starts) ++passedOverDepth;
        else if (event.isEndElement()) --passedOverDepth;
        return true;
    }
    if (event.isEndElement()) {
        // The end of one of the base's own elements, or of the REFERENCE-BASE itself.
        if (referenceBaseDepth > 0) --referenceBaseDepth;
        return false;
    }
    if (!starts) return false;
    bool own = !byRule;
    if (referenceBaseDepth == 0)
        for (const ScopeRow& row : kReferenceBaseScope) own = own || event.roleName() == row.tag;
    if (own) {
        ++referenceBaseDepth;
        return false;
    }
    const Tamsk::Location at = getLocation(event);
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::xmlReaderMisplacedElement(event.roleName().str(),
                                                           referenceBaseDepth == 0 ? tags::kReferenceBase.str()
                                                                                   : event.parentRoleName().str(),
                                                           at.getFileName(), at.getLine()));
    passedOverDepth = 1;
    return true;
}

void Impl::resolveRelativeReference(const Context& context, Krel::String& path) {
    if (!referenceBaseStack.empty())
        resolveReferenceUsingReferenceBase(referenceBaseStack.size(), getAttributeText(tags::kAttrBase, context).view(),
                                           path);
}

void Impl::resolveReferenceUsingReferenceBase(std::uint64_t count, std::u16string_view label,
                                              Krel::String& path) const {
    for (std::uint64_t i = count; i-- > 0;) {
        for (const ReferenceBaseInfo& base : referenceBaseStack[i].bases) {
            if (label.empty() ? base.isDefault : base.shortLabel == label) {
                std::u16string absolute;
                absolute.reserve(base.packageRef.size() + 1 + path.size());
                absolute += base.packageRef;
                absolute += u'/';
                absolute += path.view();
                path = Krel::String(std::move(absolute));
                return;
            }
        }
    }
}

} // namespace Transforms
} // namespace mmArplatform
