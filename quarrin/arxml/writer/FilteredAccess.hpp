#pragma once
// Views of a runnable's accesses as the data they reach, for reference lists
// (AutosarElement::addReferences):
//   Krel::Sequence<interface::ParameterData> pims =
//       Krel::makeFilteredSequence<interface::ParameterData>(runnable.ParameterAccesses(),
//                                                           CompParameterData<>(behavior::ParameterKind::Pim));
// An access that reaches nothing (or a parameter of another kind) maps to null and is left out of
// the view. InvalidationPolicyData views an interface's data elements as those with a policy;
// ComSpec and PortInfoOf keep the members of one class (a PR port's sender and receiver com specs,
// a port's infos of its own kind).
#include "Krel/FilteredSequence.hpp"
#include "Velmora/metamodel/arplatform/behavior/ComponentParameterAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/Enums.hpp"
#include "Velmora/metamodel/arplatform/behavior/IrvAccess.hpp"
#include "Velmora/metamodel/arplatform/instance/FlowDataCompInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ParameterDataCompInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/interface/FlowData.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/arplatform/port/PortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/PortInfo.hpp"

namespace mmArplatform {
namespace Transforms {

// The parameter a component parameter access reaches, when it is of the kind kept.
template <class Data = Velmora::metamodel::arplatform::interface::ParameterData,
          class Access = Velmora::metamodel::arplatform::behavior::ComponentParameterAccess>
class CompParameterData {
public:
    explicit CompParameterData(Velmora::metamodel::arplatform::behavior::ParameterKind kind) : fKind(kind) {}

    Data operator()(const Access& access) const {
        if (!access.isValid() || !access.hasInstanceRef()) return Data();
        const auto reference = access.instanceRef();
        if (!reference.isValid()) return Data();
        // A valid reference that reaches no parameter raises the null-handle assertion here.
        const Data data(reference.DataElements());
        return data.Kind().value() == fKind.value() ? data : Data();
    }

private:
    Velmora::metamodel::arplatform::behavior::ParameterKind fKind;
};

// The inter-runnable variable an access reaches (null when it reaches none).
template <class Data = Velmora::metamodel::arplatform::interface::FlowData,
          class Access = Velmora::metamodel::arplatform::behavior::IrvAccess>
class IrvAccessData {
public:
    Data operator()(const Access& access) const {
        if (!access.isValid() || !access.hasInstanceRef()) return Data();
        const auto reference = access.instanceRef();
        if (!reference.isValid()) return Data();
        return Data(reference.DataElements());
    }
};

// The data element itself when it has an invalidation policy (a kind other than 0), else null.
class InvalidationPolicyData {
public:
    Velmora::metamodel::arplatform::interface::FlowData
    operator()(const Velmora::metamodel::arplatform::interface::FlowData& data) const {
        if (!data.isValid() || data.InvalidationPolicy().value() == 0)
            return Velmora::metamodel::arplatform::interface::FlowData();
        return data;
    }
};

// The com spec itself when it is a Derived (or of a class derived from it), else null.
template <class Derived, class PortComSpec = Velmora::metamodel::arplatform::port::PortComSpec>
class ComSpec {
public:
    PortComSpec operator()(const PortComSpec& comSpec) const {
        const Derived derived(comSpec);
        return derived.isValid() ? comSpec : PortComSpec();
    }
};

// The port info as an Info when it is one, else null.
template <class Info>
class PortInfoOf {
public:
    Info operator()(const Velmora::metamodel::arplatform::port::PortInfo& info) const { return Info(info); }
};

} // namespace Transforms
} // namespace mmArplatform
