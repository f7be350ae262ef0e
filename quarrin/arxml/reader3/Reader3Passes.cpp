// The passes after all files of a 2.x/3.x import, in the order postProcessModel runs them:
//   destroyEmptyHolders                 the components that held internal behaviours read at package
//                                       level go when the behaviours have left them;
//   createOrUpdateInternalBehaviorName  each internal behaviour keeps the path it was read under
//                                       ("IB_INFO");
//   assignParameterInitValue            each parameter named by a LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENT
//                                       takes the value it names as its init value;
//   SetIdentifiableToolInfo             the texts of identifiables and the scales of compu methods, as
//                                       the reader core keeps them for both schemas;
//   tooManyUuidsCheck                   the core's check, its messages repeated once per identifier
//                                       recorded under a path.
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include <unordered_set>

#include <boost/pointer_cast.hpp>

#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;

namespace {

const Krel::String kIbInfo(u"IB_INFO");

} // namespace

void Impl::destroyEmptyHolders() {
    for (const Krel::ClassObject& object : objectsToDelete) {
        const Velmora::metamodel::arplatform::component::AtomicComponent component(object);
        if (!component.isValid()) continue;
        const std::size_t held = object.getContent().size();
        if (held == 0) {
            object.destroy();
            continue;
        }
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderDestroyIntBhvFailed(std::u16string(Krel::getName(object).view()),
                                                                 static_cast<long long>(held)));
    }
}

void Impl::createOrUpdateInternalBehaviorName() {
    // The key is the path as the file wrote it; resolving it goes through its own alias to the
    // behaviour, wherever the behaviour moved.
    for (const auto& alias : packageAliases) {
        const Krel::ClassObject behaviour = resolveReference(alias.first);
        if (!behaviour.isValid()) continue;
        const auto info = boost::dynamic_pointer_cast<ExternalInfo_ib>(ToolInfoHelper::getExternalInfo(kIbInfo));
        info->setQname(Krel::String(alias.first));
        ToolInfoHelper::storeExternalInfo(behaviour, kIbInfo, info);
    }
}

void Impl::assignParameterInitValue(const std::u16string& parameterPath, const InitValueAssignment& assignment) {
    const Velmora::metamodel::arplatform::interface::ParameterData parameter(resolveReference(parameterPath));
    const Velmora::metamodel::foundation::ValueSpecification value(resolveReference(assignment.initValuePath));
    // A path that names nothing read (or an element of another kind) leaves the assignment out,
    // reported at the assignment, instead of ending the import.
    const auto unresolved = [&](const std::u16string& path) {
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderCannotResolve(path, assignment.location.getFileName(),
                                                           assignment.location.getLine()));
    };
    if (!parameter.isValid()) unresolved(parameterPath);
    if (!value.isValid()) unresolved(assignment.initValuePath);
    if (parameter.isValid() && value.isValid()) parameter.setDefaultValue(value);
}

void Impl::SetIdentifiableToolInfo() {
    // The slopes of a compu method's rational scales are filled in by the fixed-point test of the
    // type building, as the types that name the method find them.
    ToolInfoSteps steps;
    steps.fillSlopes = [this](std::vector<SemanticInfo>& scales) { updateSemanticsForFixedPoint(scales); };
    // A behaviour's alias rewrites the paths that begin with its key, up to a "/" or the end: the
    // paths of the key's node and of the nodes below it. Any other path is looked up as it is,
    // while no whole path has an alias of its own.
    std::unordered_set<PathIndex::Node> aliasedNodes;
    for (const auto& alias : packageAliases) {
        const PathIndex::Node node = paths.findQuietly(alias.first);
        if (node != PathIndex::kNone) aliasedNodes.insert(node);
    }
    if (referenceAliases.empty())
        steps.keepsPath = [this, &aliasedNodes](PathIndex::Node node) {
            for (; node != 0; node = paths.parentOf(node))
                if (aliasedNodes.count(node) != 0) return false;
            return true;
        };
    storeRecordedToolInfo(steps);
}

} // namespace Transforms
} // namespace mmArplatform
