#pragma once
// A script class's members as a table of rows, registered by one loop, and the two kinds of class
// info: plain ones with constant names (importer, exporter, element matcher, model finder) and
// handle-class ones that store their name and help text (comparator, modification, sequence).
#include <memory>

#include "Invokers.hpp"
#include "dalv/KVXClassInfo.hpp"

namespace Velmora {
namespace metamodel {
namespace arplatform {
namespace sx {

// Every script name starts with the package's.
#define QZ_SCRIPT_PACKAGE "Velmora.metamodel.arplatform"

using MakeInvoker = dalv::factory::impl::Invoker* (*)(const char* className, dalv::KVXMethodSignaturePtr signature);

// One member: constructors take the class's name and its script name as result type; instance
// methods get the class's script name as self type, unless their attribute word says that their
// first argument is the self; static members and package functions get none.
struct MemberRow {
    enum class Kind { Constructor, Method, Static };
    Kind kind;
    const char* name;    // null for a constructor (it is named after the class)
    const char* help;
    const char* result;  // null for a constructor
    const char* arguments[6];
    MakeInvoker makeInvoker;
    dalv::factory::MethodAttributes attributes = 0;
};

template <auto Fn>
dalv::factory::impl::Invoker* member(const char* className, dalv::KVXMethodSignaturePtr signature) {
    return new MemberInvoker<Fn>(className, std::move(signature));
}
template <class T, class... A>
dalv::factory::impl::Invoker* constructor(const char* className, dalv::KVXMethodSignaturePtr signature) {
    return new ConstructorInvoker<T, A...>(className, std::move(signature));
}
template <class H>
dalv::factory::impl::Invoker* handleConstructor(const char* className, dalv::KVXMethodSignaturePtr signature) {
    return new HandleConstructorInvoker<H>(className, std::move(signature));
}

// Registers the rows in order through the builder.
void registerRows(dalv::ClassBuilder& builder, const char* scriptName, const MemberRow* rows, std::size_t count);
template <std::size_t N>
void registerRows(dalv::ClassBuilder& builder, const char* scriptName, const MemberRow (&rows)[N]) {
    registerRows(builder, scriptName, rows, N);
}
// Adds the rows (package functions, static) to the package in order.
void addFunctions(dalv::KVXPackage* package, const MemberRow* rows, std::size_t count);

// The signature of a row, as registration builds it.
dalv::KVXMethodSignaturePtr signatureOf(const MemberRow& row, const char* scriptName);

// A plain class info: derives from the class-description interface and has no state; `Info`
// supplies kName, kHelp, kScriptName, kMembers and destroy(native).
template <class Info>
class PlainClassInfo : public dalv::KVXClassInfo {
public:
    const char* getClassName() const override { return Info::kName; }
    const char* getHelpText() const override { return Info::kHelp; }
    const char* getDetailedHelpText() const override { return Info::kHelp; }
    void registerMembers(dalv::ClassBuilder& builder) override { registerRows(builder, Info::kScriptName, Info::kMembers); }
    bool isAbstractAfterRegistration() const override { return false; }
    void destroyInstance(void* native) override {
        if (BindingRegistry::remove(native) && native) Info::destroy(native);
    }
    bool isUpdatable() const override { return true; }
    bool isContainable() const override { return true; }
};

// Instance destruction of a handle class: the binding goes, then the script object's reference.
template <class H>
void releaseRecord(void* native) {
    auto* record = static_cast<typename H::Data*>(native);
    BindingRegistry::remove(record);
    if (!record->counter.deref()) destroyPayload(record);
}

// Allocates a class info and hands it to the package at once.
template <class Info, class... A>
void addClassInfo(dalv::KVXPackage* package, A&&... arguments) {
    package->addClassInfo(new Info(std::forward<A>(arguments)...));
}

} // namespace sx
} // namespace arplatform
} // namespace metamodel
} // namespace Velmora
