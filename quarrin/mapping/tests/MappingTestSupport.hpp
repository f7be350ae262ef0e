#pragma once
// Calling the library's script classes as the host does, with stand-in host arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Krel/Exception.hpp"
#include "dalv/host.hpp"
#include "quarrin/arxml/mapping/Module.hpp"
#include "zep/zep.hpp"

namespace mappingtest {

constexpr const char* kPackage = "Velmora.metamodel.arplatform";

inline std::string full(const char* cls) { return std::string(kPackage) + "." + cls; }

// The package exists and the library is initialised (once per process).
inline void initialised() {
    dalv::testing::createPackage(kPackage);
    ZLInitialize_quarrin();
}

// Owns the arrays handed to it.
struct Values {
    std::vector<zq::ArrayPtr> owned;
    zqArray_tag* keep(zqArray_tag* a) {
        owned.emplace_back(a);
        return a;
    }
};

using Args = std::vector<const zqArray_tag*>;

inline zq::ArrayPtr construct(const char* cls, Args in = {}) {
    const auto* members = dalv::host::membersOf(full(cls));
    if (!members) throw std::runtime_error(std::string("no class ") + cls);
    auto* ctor = dalv::host::choose(*members, dalv::host::Member::Kind::Constructor, "", int(in.size()), in.data());
    if (!ctor) throw std::runtime_error(std::string("no constructor of ") + cls + " fits");
    return zq::ArrayPtr(dalv::host::construct(full(cls), *ctor, int(in.size()), in.data()));
}

// Calls the method of the class (or, for a null class, the package function) that fits the inputs.
inline zq::ArrayPtr call(const char* cls, const char* name, Args in) {
    dalv::host::Member* member = nullptr;
    if (cls) {
        const auto* members = dalv::host::membersOf(full(cls));
        member = dalv::host::choose(*members, dalv::host::Member::Kind::Method, name, int(in.size()), in.data());
    } else {
        member = dalv::host::findFunction(full(name));
    }
    if (!member) throw std::runtime_error(std::string("no member ") + name + " fits");
    return zq::ArrayPtr(dalv::host::call(*member, int(in.size()), in.data()));
}

// The text of what the call raised: "id: text" for a host error, the message of an assertion.
template <class F>
std::string errorOf(F f) {
    try {
        f();
    } catch (const zep::HostError& e) {
        return e.id() + ": " + e.what();
    } catch (const Krel::Exception& e) {
        return e.getMessage();
    } catch (const std::exception& e) {
        return std::string("other: ") + e.what();
    }
    return "(none)";
}

inline dalv::KVXInterface* scriptOf(const zq::ArrayPtr& a) { return dalv::omGetArrayElement(a.get(), 0); }

inline double number(const zq::ArrayPtr& a) {
    using namespace matrix::detail::noninlined::zq_array_api;
    if (const double* d = zqDoubleData(a.get())) return *d;
    if (const std::uint8_t* l = zqLogicalData(a.get())) return *l;
    throw std::runtime_error("not a number");
}

} // namespace mappingtest
