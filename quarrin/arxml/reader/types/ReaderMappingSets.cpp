// DATA-TYPE-MAPPING-SET: the set and its maps in the model, and every valid pair in the reader's
// tables, where type building finds the implementation type behind an application type. A
// DATA-TYPE-MAP is held back until its end and kept only with both references; a
// MODE-REQUEST-TYPE-MAP is made as it is read.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using namespace names;

namespace {

// The two map kinds are the elements handled inside a set. Each has an enter and a leave handler,
// since its references are gathered between the two and judged at the leave.
const Impl::ScopeRow kMappingSetScope[] = {
    QZ_ENTER(tags::kDataTypeMap, processDataTypeMap),
    QZ_LEAVE(tags::kDataTypeMap, postProcessDataTypeMap),
    QZ_ENTER(tags::kModeRequestTypeMap, processModeRequestTypeMap),
    QZ_LEAVE(tags::kModeRequestTypeMap, postProcessModeRequestTypeMap),
};
// References have leave handlers only, and both map kinds share the same one. The fields it works
// with are therefore cleared at the start of each map.
const Impl::ScopeRow kDataTypeMapScope[] = {
    QZ_LEAVE(tags::kApplicationDataTypeRef, postProcessTypeReference),
    QZ_LEAVE(tags::kImplementationDataTypeRef, postProcessTypeReference),
};
const Impl::ScopeRow kModeRequestTypeMapScope[] = {
    QZ_LEAVE(tags::kImplementationDataTypeRef, postProcessTypeReference),
    QZ_LEAVE(tags::kModeGroupRef, postProcessTypeReference),
};

} // namespace

ContextSequence Impl::processDataTypeMappingSet(const Context& context) {
    // A set starts with recording off. In this group of handlers only a DATA-TYPE-MAP turns it on,
    // and its end turns it off again.
    recording = false;
    openIdentifiableElement(context, kDataTypeMappingSet, foundationNames::Package::kRolePackagedElement,
                            kMappingSetScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessDataTypeMappingSet(const Context& context) {
    return postProcessIdentifiableElement(context);
}

ContextSequence Impl::processDataTypeMap(const Context&) {
    pushScope();
    registerScope(kDataTypeMapScope);
    recording = true;
    inTypeMap = true;
    // A map pairs only the references it holds itself.
    typeMapApplicationRef.clear();
    typeMapImplementationRef.clear();
    typeMapModeGroupRef.clear();
    // The opening context goes into pendingSequence instead of being returned, so the model sees
    // nothing of the map until its end hands the sequence over.
    pendingSequence.addContext(createElement(kDataTypeMap, kRoleDataTypeMap, Krel::String(), Context()));
    return ContextSequence();
}

ContextSequence Impl::postProcessDataTypeMap(const Context& context) {
    inTypeMap = false;
    ContextSequence result;
    if (!typeMapApplicationRef.empty() && !typeMapImplementationRef.empty()) {
        dataTypeMaps.emplace(typeMapApplicationRef,
                             DataTypeMapInfo{typeMapImplementationRef, getQualifiedName(std::u16string())});
        dataTypeMapsByImplementation[typeMapImplementationRef].push_back(typeMapApplicationRef);
        // The copy starts with the opening context held back at the enter handler. Adding the end
        // context closes it, so an accepted map arrives as one balanced sequence.
        result = pendingSequence;
        result.addContext(endContext());
    } else {
        const Tamsk::Location location = getLocation(context);
        // A map with neither reference gives a warning, one with just one of them an error. Either
        // way result stays empty and the map is dropped.
        const bool none = typeMapApplicationRef.empty() && typeMapImplementationRef.empty();
        Utils::pushMsg(none ? Krel::UserMessage::Warning : Krel::UserMessage::Error,
                       qdk::autosar::mmInvalidDataTypeMap(typeMapApplicationRef, typeMapImplementationRef,
                                                          location.getFileName(), location.getLine()));
    }
    typeMapApplicationRef.clear();
    typeMapImplementationRef.clear();
    postProcessElement(context);
    recording = false;
    // This must follow the copy into result. The enter handler only appends, so contexts left here
    // would come out with the next map.
    pendingSequence.clear();
    return result;
}

ContextSequence Impl::processModeRequestTypeMap(const Context&) {
    pushScope();
    registerScope(kModeRequestTypeMapScope);
    inTypeMap = true;
    // This scope has no handler for an application reference, but the field is shared with
    // DATA-TYPE-MAP, so all three are reset.
    typeMapApplicationRef.clear();
    typeMapImplementationRef.clear();
    typeMapModeGroupRef.clear();
    ContextSequence result;
    result.addContext(createElement(kModeRequestTypeMap, kRoleModeRequestTypeMap, Krel::String(), Context()));
    return result;
}

ContextSequence Impl::postProcessModeRequestTypeMap(const Context& context) {
    if (typeMapModeGroupRef.empty() || typeMapImplementationRef.empty()) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::mmInvalidModeRequestTypeMap(typeMapModeGroupRef, typeMapImplementationRef,
                                                                 location.getFileName(), location.getLine()));
    }
    // Keyed by the implementation type, whereas dataTypeMaps is keyed by the application type.
    modeRequestTypeMaps.emplace(typeMapImplementationRef, typeMapModeGroupRef);
    typeMapImplementationRef.clear();
    typeMapModeGroupRef.clear();
    inTypeMap = false;
    postProcessElement(context);
    ContextSequence result;
    // The opening context was already returned by the enter handler, so the end context has to
    // follow on every path.
    result.addContext(endContext());
    return result;
}

} // namespace Transforms
} // namespace mmArplatform
