// Packages, class infos, member descriptions, script objects and the binding registry.
#include <cstdlib>
#include <map>
#include <memory>

#include "Krel/Log.hpp"
#include "Krel/Object.hpp"
#include "bx/diag.hpp"
#include "dalv/host.hpp"
#include "dalv/testing.hpp"
#include "kp/kp.hpp"
#include "zep/zep.hpp"

namespace dalv {

namespace {

// The map is made on first use and not destroyed at exit, so static destructors that run late can
// still look up packages.
std::map<std::string, std::unique_ptr<KVXPackage>>& packages() {
    static auto* all = new std::map<std::string, std::unique_ptr<KVXPackage>>;  // kept to the end of the process
    return *all;
}

// Registered members per class info, made on the first request.
std::map<const KVXClassInfo*, std::unique_ptr<ClassBuilder>>& builders() {
    static auto* all = new std::map<const KVXClassInfo*, std::unique_ptr<ClassBuilder>>;  // kept to the end of the process
    return *all;
}

int gFailAllocation = 0;  // the n-th next allocation fails (0: none)

void* zeroFilled(std::size_t size) {
    // The counter goes down once per allocation. With 2, the first allocation brings it to 1 and
    // succeeds, the second brings it to 0 and throws, and later ones succeed because 0 means off.
    if (gFailAllocation > 0 && --gFailAllocation == 0) throw foundation::core::except::bad_alloc();
    void* memory = std::calloc(1, size);
    if (!memory) throw foundation::core::except::bad_alloc();
    return memory;
}

// Splits at the last dot, since package names contain dots themselves:
// "Velmora.metamodel.foundation.Domain" gives "Velmora.metamodel.foundation" and "Domain". A name
// without a dot gets an empty package part.
std::pair<std::string, std::string> splitName(const std::string& fullName) {
    const auto dot = fullName.rfind('.');
    if (dot == std::string::npos) return {std::string(), fullName};
    return {fullName.substr(0, dot), fullName.substr(dot + 1)};
}

std::uint64_t gNextSerial = 1;

} // namespace

// ---- class builder, class info, package ----

ClassBuilder::~ClassBuilder() {
    for (auto* member : fMembers) delete member;
}

void ClassBuilder::addMember(factory::impl::MemberDescription* member) { fMembers.push_back(member); }

// Derived class infos inherit this pair, so memory from calloc goes back through kpFree. The size
// passed in is that of the derived class.
void* KVXClassInfo::operator new(std::size_t size) { return zeroFilled(size); }
void KVXClassInfo::operator delete(void* memory) noexcept { kpFree(memory); }
KVXClassInfo::~KVXClassInfo() = default;

// Only looks up; an unknown name gives null and creates no package.
KVXPackage* KVXPackage::getPackage(const KVXNameID& name) {
    auto it = packages().find(name.text());
    return it == packages().end() ? nullptr : it->second.get();
}

KVXPackage::~KVXPackage() {
    for (auto* info : fClasses) {
        // The members are stored under the address of the class info, so they go before it does. A
        // stale entry could otherwise be taken for the members of a new class info at the same
        // address.
        builders().erase(info);
        delete info;
    }
    for (auto* function : fFunctions) delete function;
}

void KVXPackage::addClassInfo(KVXClassInfo* classInfo) {
    const std::string name = classInfo->getClassName();
    for (auto it = fClasses.begin(); it != fClasses.end(); ++it) {
        if (name == (*it)->getClassName()) {
            krelLogWarning("Class %s.%s is registered again; the new one replaces the old one", fName.c_str(),
                           name.c_str());
            // Dropping the stored members makes pointers obtained from membersOf for the old class
            // invalid; the next request registers the new class's members.
            builders().erase(*it);
            delete *it;
            fClasses.erase(it);
            // The loop must stop here because erase has invalidated the iterator. One match is
            // enough, as this method keeps class names unique within the package.
            break;
        }
    }
    // A replacement goes to the end: adding A, B and A again leaves the order B, A, while the log
    // keeps all three additions.
    fClasses.push_back(classInfo);
    fLog.push_back("class " + name);
}

void KVXPackage::addFunction(factory::FunctionInfo* function) {
    for (auto it = fFunctions.begin(); it != fFunctions.end(); ++it) {
        if ((*it)->getName() == function->getName()) {
            krelLogWarning("Function %s.%s is registered again; the new one replaces the old one", fName.c_str(),
                           function->getName().c_str());
            // Functions are not in the builders map, so deleting the old one is all that is
            // needed. Pointers to it from findFunction end here.
            delete *it;
            fFunctions.erase(it);
            break;
        }
    }
    fFunctions.push_back(function);
    fLog.push_back("function " + function->getName());
}

KVXClassInfo* KVXPackage::findClassInfo(const std::string& className) const {
    for (auto* info : fClasses)
        if (className == info->getClassName()) return info;
    return nullptr;
}

factory::FunctionInfo* KVXPackage::findFunction(const std::string& name) const {
    for (auto* function : fFunctions)
        if (function->getName() == name) return function;
    return nullptr;
}

std::vector<std::string> KVXPackage::classNames() const {
    std::vector<std::string> names;
    for (auto* info : fClasses) names.emplace_back(info->getClassName());
    return names;
}

std::vector<std::string> KVXPackage::functionNames() const {
    std::vector<std::string> names;
    for (auto* function : fFunctions) names.push_back(function->getName());
    return names;
}

namespace testing {
KVXPackage* createPackage(const char* name) {
    // operator[] makes an empty slot for a new name, filled on the next line. An existing package
    // is returned with all its classes and functions.
    auto& slot = packages()[name];
    if (!slot) slot = std::make_unique<KVXPackage>(name);
    return slot.get();
}
// Each package's destructor also removes its classes from the builders map, so no members outlast
// their class info.
void resetPackages() { packages().clear(); }
void failAllocation(int nth) { gFailAllocation = nth; }
} // namespace testing

// ---- script objects ----

namespace {

struct Binding {
    // Counts the bindings that remove() has yet to drop, and so decides when the native object
    // ends. It can be one higher than the list is long, because a script object being destroyed
    // leaves the list first.
    std::size_t count = 0;
    std::vector<KVXInterface*> objects;  // live script objects bound to the native object
};

std::map<const void*, Binding>& bindings() {
    static auto* all = new std::map<const void*, Binding>;  // kept to the end of the process
    return *all;
}

// Holds one script object per record identity. The pointers own nothing; the destructor of the
// script object takes its entry out.
std::map<Krel::DeviantRegistry::BindingId, KVXInterface*>& frameworkBindings() {
    static auto* all = new std::map<Krel::DeviantRegistry::BindingId, KVXInterface*>;  // kept to the end of the process
    return *all;
}

// Takes the script object off the list but leaves the count and the entry, which are for remove()
// to handle. An unknown native object or script object changes nothing.
void forget(const void* native, KVXInterface* object) {
    auto it = bindings().find(native);
    if (it == bindings().end()) return;
    auto& objects = it->second.objects;
    for (auto o = objects.begin(); o != objects.end(); ++o) {
        if (*o == object) {
            objects.erase(o);
            break;
        }
    }
}

void addBinding(void* native, KVXInterface* object) {
    Binding& binding = bindings()[native];
    ++binding.count;
    binding.objects.push_back(object);
}

void releaseFrameworkRecord(void* native) { Krel::internal::release(static_cast<Krel::Interface*>(native)); }

// Whether a framework record fits the declared type name.
bool frameworkFits(Krel::Interface* record, const std::string& ownClass, const std::string& typeName) {
    // rfind with start position 0 can match only at the beginning, so this is a prefix test that
    // does not search the rest of the name.
    const auto starts = [&](const char* prefix) { return typeName.rfind(prefix, 0) == 0; };
    switch (record->kind) {
    case Krel::Interface::ObjectKind: {
        if (typeName == "Krel.Object" || typeName == "Krel.ImmutableObject" || typeName == "Krel.ClassObject" ||
            typeName == "Krel.ImmutableClassObject")
            return true;
        // Names in the framework's own packages are settled above by exact comparison; only
        // Velmora names are looked up as metaclasses. A name the registry does not know does not
        // fit.
        if (!starts("Velmora.")) return false;
        const Krel::ImmutableClass cls = Krel::DomainRegistry::instance().findClass(typeName.c_str());
        return cls.isValid() && Krel::ClassObject(record, Krel::Deviant()).conformsTo(cls);
    }
    case Krel::Interface::ValueKind:
        return typeName == "Krel.Object" || typeName == "Krel.ImmutableObject";
    case Krel::Interface::ModelKind:
        return typeName == "Krel.Model";
    case Krel::Interface::TypeKind:
        return typeName == "Krel.ImmutableClass";
    case Krel::Interface::PropertyKind:
        return typeName == "Krel.ImmutableProperty";
    case Krel::Interface::SequenceKind: {
        if (!starts("Krel.SequenceOf") && !starts("Krel.ImmutableSequenceOf")) return false;
        // A sequence made by a member carries no element type; its script name says what it holds.
        const bool texts = ownClass == "Krel.SequenceOfString";
        // Text sequences and the others must not be mixed, but among the others any name fits. A
        // "Krel.SequenceOfObject" answers for "Krel.SequenceOfClassObject" and not for
        // "Krel.SequenceOfString".
        return texts == (typeName == "Krel.SequenceOfString");
    }
    default:
        return false;
    }
}

} // namespace

KVXInterface::KVXInterface(std::string className) : fClassName(std::move(className)), fSerial(gNextSerial++) {}

KVXInterface::~KVXInterface() {
    // Nothing was bound, as when a constructor threw before announcing its object, so there is
    // nothing to give back.
    if (!fNative) return;
    if (fFramework) {
        Krel::DeviantRegistry::BindingId id;
        id.identity = fIdentity;
        id.immutable = fImmutable;
        auto it = frameworkBindings().find(id);
        // A later bindFramework for the same identity may have put another script object in this
        // entry, which must then stay. The reference below is released in either case, as each
        // script object holds its own.
        if (it != frameworkBindings().end() && it->second == this) frameworkBindings().erase(it);
        releaseFrameworkRecord(fNative);
        return;
    }
    // The object leaves the list before its native object is destroyed. Otherwise announce() could
    // pick it during that destruction, and shared_from_this fails on an object whose last owner
    // has gone.
    forget(fNative, this);
    // An exception leaving a destructor would end the program, so it is logged instead. The class
    // info is looked up by name at this moment: after a replacement the new one does the work, and
    // if there is none, only the binding is dropped.
    try {
        if (KVXClassInfo* info = host::findClassInfo(fClassName))
            info->destroyInstance(fNative);
        else
            factory::basic::BindingRegistry::remove(fNative);
    } catch (const std::exception& e) {
        krelLogError("Destroying a script object of class %s failed: %s", fClassName.c_str(), e.what());
    }
}

void* KVXInterface::getNativeData(const KVXNameID& className) const {
    if (!fNative) return nullptr;
    if (fFramework)
        return frameworkFits(static_cast<Krel::Interface*>(fNative), fClassName, className.text()) ? fNative : nullptr;
    // Ordinary native objects answer only for their exact class name, as base classes are not
    // known here.
    return className.text() == fClassName ? fNative : nullptr;
}

KVXInterfacePtr omGetArrayElement(const zqArray_tag* array, std::size_t index) {
    using namespace matrix::detail::noninlined::zq_array_api;
    if (zqClassOf(array) != zqClass::Object) return nullptr;
    // The index runs over all elements, so a 2 x 3 array accepts 0 to 5. An empty array has none
    // and gives null.
    if (index >= zqRowCount(array) * zqColumnCount(array)) return nullptr;
    // The pointer does not share ownership; it is good only as long as an array element or another
    // owner keeps the script object.
    return static_cast<KVXInterface*>(zqObjectPayload(array, index));
}

KVXInterfacePtr kvxiGetArrayElement(const zqArray_tag* array, std::size_t index) { return omGetArrayElement(array, index); }

zqArray_tag* makeScriptArray(KVXInterface& object) {
    zq::ObjectElement element;
    // The array becomes one more owner. This works only for objects already held by a shared_ptr,
    // as those from makeScriptObject are; for others shared_from_this throws.
    element.payload = object.shared_from_this();
    return zq::makeObjectArray({std::move(element)});
}

std::shared_ptr<KVXInterface> makeScriptObject(const std::string& className) {
    return std::make_shared<KVXInterface>(className);
}

// ---- member descriptions ----

namespace factory {
namespace impl {

Invoker::~Invoker() = default;

namespace {
// Builds the whole signature before touching the caller's pointer, so a throw leaves that pointer
// as it was. Help and result may be null and become empty texts; the input names must not be null.
void fill(KVXMethodSignaturePtr& signature, const char* help, const char* result,
          std::initializer_list<const char*> inputs) {
    auto made = std::make_shared<KVXMethodSignature>();
    made->help = help ? help : "";
    made->result = result ? result : "";
    for (const char* input : inputs) made->inputs.emplace_back(input);
    const auto usesString = [&](const std::string& name) { return name == "DalvFactoryString scalar"; };
    bool strings = usesString(made->result);
    for (const auto& input : made->inputs) strings = strings || usesString(input);
    // The string type counts whether it is the result or any input, so initStringDataTypes has to
    // run before the first such signature is created.
    if (strings && !detail::stringDataTypesInitialised())
        throw std::logic_error("The type DalvFactoryString scalar is used before initStringDataTypes");
    signature = std::move(made);
}
} // namespace

void Invoker::createSignature(const char* h, const char* r, KVXMethodSignaturePtr& s) { fill(s, h, r, {}); }
void Invoker::createSignature(const char* h, const char* r, const char* a1, KVXMethodSignaturePtr& s) {
    fill(s, h, r, {a1});
}
void Invoker::createSignature(const char* h, const char* r, const char* a1, const char* a2, KVXMethodSignaturePtr& s) {
    fill(s, h, r, {a1, a2});
}
void Invoker::createSignature(const char* h, const char* r, const char* a1, const char* a2, const char* a3,
                              KVXMethodSignaturePtr& s) {
    fill(s, h, r, {a1, a2, a3});
}
void Invoker::createSignature(const char* h, const char* r, const char* a1, const char* a2, const char* a3,
                              const char* a4, KVXMethodSignaturePtr& s) {
    fill(s, h, r, {a1, a2, a3, a4});
}
void Invoker::createSignature(const char* h, const char* r, const char* a1, const char* a2, const char* a3,
                              const char* a4, const char* a5, KVXMethodSignaturePtr& s) {
    fill(s, h, r, {a1, a2, a3, a4, a5});
}
void Invoker::createSignature(const char* h, const char* r, const char* a1, const char* a2, const char* a3,
                              const char* a4, const char* a5, const char* a6, KVXMethodSignaturePtr& s) {
    fill(s, h, r, {a1, a2, a3, a4, a5, a6});
}

void* MemberDescription::operator new(std::size_t size) { return zeroFilled(size); }
void MemberDescription::operator delete(void* memory) noexcept { kpFree(memory); }

// A new description is not static and has neither signature nor invoker. Both must be set before
// the host uses it, because choose() reads the signature and call() the invoker without checking.
MemberDescription::MemberDescription(Kind kind, const char* name, MethodAttributes attributes, const char* description)
    : fKind(kind), fAttributes(attributes), fName(name ? name : ""), fDescription(description ? description : "") {}

MemberDescription::~MemberDescription() = default;

void validateSelfPointer(const void* pointer) {
    if (!pointer) zepErrMsgIdAndTxt("", "Invalid or deleted object.");
}

void validateSelfPointer(const void*, const Invoker*) {}

} // namespace impl

namespace detail {
namespace {
// Once set, the flag stays set for the whole process; dropping the packages does not clear it.
bool gStringTypes = false;
}
void initStringDataTypes() { gStringTypes = true; }
bool stringDataTypesInitialised() { return gStringTypes; }
} // namespace detail

std::u16string extractString(const zqArray_tag* array) { return Quennel::String::getUString(array); }

DalvFactoryClassInfo::~DalvFactoryClassInfo() = default;

// ---- binding registry ----

namespace basic {

void BindingRegistry::announceForConstructor(void* native, const char*, zqArray_tag* scriptArray, int) {
    KVXInterface* object = omGetArrayElement(scriptArray, 0);
    // The host must have put the script object into the output before the constructor runs, as
    // host::construct does.
    if (!object) throw std::logic_error("announceForConstructor: the output is not a script object");
    object->bind(native, false);
    // Each call adds a binding, so a native object announced for three script objects has a count
    // of 3 and lives until the third is gone.
    addBinding(native, object);
}

zqArray_tag* BindingRegistry::announce(void* native, const char* className, bool& created) {
    auto it = bindings().find(native);
    // An entry can exist with an empty list while its last script object is being destroyed. That
    // one can no longer be shared, so a new script object is made.
    if (it != bindings().end() && !it->second.objects.empty()) {
        created = false;
        return makeScriptArray(*it->second.objects.front());
    }
    auto object = makeScriptObject(className);
    object->bind(native, false);
    addBinding(native, object.get());
    created = true;
    // The array takes its share before the local pointer goes. After the return it is the only
    // owner, so destroying the array also ends the binding.
    return makeScriptArray(*object);
}

zqArray_tag* BindingRegistry::announce(const Krel::DeviantRegistry::BindingId& identity, const char* className,
                                       bool& created) {
    auto it = frameworkBindings().find(identity);
    if (it != frameworkBindings().end()) {
        // Tells the caller not to add a reference, since this script object already holds one.
        created = false;
        return makeScriptArray(*it->second);
    }
    auto object = makeScriptObject(className);
    bindFramework(*object, identity);
    created = true;
    return makeScriptArray(*object);
}

void BindingRegistry::bindFramework(KVXInterface& object, const Krel::DeviantRegistry::BindingId& identity) {
    object.bind(const_cast<Krel::Interface*>(identity.interface), true, identity.identity, identity.immutable);
    // Replaces any earlier entry for the identity. The earlier script object keeps its record and
    // reference but is no longer the one that announce() finds.
    frameworkBindings()[identity] = &object;
}

bool BindingRegistry::remove(void* native) {
    auto it = bindings().find(native);
    // False for an unknown object keeps callers such as destroyInstance from deleting something
    // the registry does not hold.
    if (it == bindings().end() || it->second.count == 0) return false;
    // With a count of 2, the first call leaves 1 and returns false; the second reaches 0, erases
    // the entry and returns true. The caller must destroy the native object only on true.
    if (--it->second.count > 0) return false;
    bindings().erase(it);
    return true;
}

void BindingRegistry::hijack(void* oldNative, void* newNative, zqArray_tag* scriptObject, const char*) {
    KVXInterface* object = omGetArrayElement(scriptObject, 0);
    if (!object) throw std::logic_error("hijack: not a script object");
    forget(oldNative, object);
    // The result is dropped on purpose of the call order: the old native object is not destroyed
    // here even if this was its last binding, so it remains the caller's.
    remove(oldNative);
    object->bind(newNative, false);
    addBinding(newNative, object);
}

// Framework records are kept in a separate map and are not counted here.
std::size_t BindingRegistry::bindingCount(const void* native) {
    auto it = bindings().find(native);
    return it == bindings().end() ? 0 : it->second.count;
}

} // namespace basic
} // namespace factory

// Only overwrites the fields. It neither undoes an earlier binding nor updates the registry's
// maps, so callers do both around it, as hijack shows.
void KVXInterface::bind(void* native, bool framework, std::uint64_t identity, bool immutable) {
    fNative = native;
    fFramework = framework;
    fIdentity = identity;
    fImmutable = immutable;
}

// ---- the host's view ----

namespace host {

KVXClassInfo* findClassInfo(const std::string& fullName) {
    const auto parts = splitName(fullName);
    KVXPackage* package = KVXPackage::getPackage(KVXNameID(parts.first));
    // "Krel.XmiReaderFactory" asks the package "Krel" for "XmiReaderFactory". A missing package
    // and a missing class both give null.
    return package ? package->findClassInfo(parts.second) : nullptr;
}

const std::vector<Member*>* membersOf(const std::string& fullName) {
    KVXClassInfo* info = findClassInfo(fullName);
    if (!info) return nullptr;
    auto& slot = builders()[info];
    if (!slot) {
        // The builder stays local until registration has finished. If registerMembers throws, the
        // members added so far are deleted with it and the slot stays null, so the next request
        // tries again.
        auto builder = std::make_unique<ClassBuilder>(info->getClassName());
        info->registerMembers(*builder);
        slot = std::move(builder);
    }
    return &slot->members();
}

factory::FunctionInfo* findFunction(const std::string& fullName) {
    const auto parts = splitName(fullName);
    KVXPackage* package = KVXPackage::getPackage(KVXNameID(parts.first));
    return package ? package->findFunction(parts.second) : nullptr;
}

bool isPackage(const std::string& name) { return KVXPackage::getPackage(KVXNameID(name)) != nullptr; }

zqArray_tag* construct(const std::string& fullName, Member& constructor, int nIn, const zqArray_tag* in[]) {
    auto object = makeScriptObject(fullName);
    zqArray_tag* out[1] = {makeScriptArray(*object)};
    // Leaves the array as the only owner, so that destroying it on failure also destroys the
    // script object and whatever the constructor had already bound to it.
    object.reset();
    try {
        constructor.getInvoker()->invoke(1, out, nIn, in);
    } catch (...) {
        zqDestroyArray(out[0]);
        throw;
    }
    return out[0];
}

zqArray_tag* call(Member& member, int nIn, const zqArray_tag* in[]) {
    zqArray_tag* out[1] = {nullptr};
    // A member without a signature is treated like one with result "void": it is called with no
    // outputs, and null comes back unless it fills the slot anyway.
    const bool wantsOutput = member.getSignature() && member.getSignature()->result != "void";
    member.getInvoker()->invoke(wantsOutput ? 1 : 0, out, nIn, in);
    return out[0];
}

bool fits(const zqArray_tag* value, const std::string& typeName) {
    using namespace matrix::detail::noninlined::zq_array_api;
    const zqClass cls = zqClassOf(value);
    const std::size_t count = zqRowCount(value) * zqColumnCount(value);
    const bool numeric = cls == zqClass::Double || cls == zqClass::UInt32 || cls == zqClass::Logical;
    // This test must come first, because "DalvFactoryString scalar" also ends in " scalar" and
    // would otherwise ask for a number. Character arrays fit at any size, string arrays only with
    // one element.
    if (typeName == "DalvFactoryString scalar" || typeName == "character row")
        return cls == zqClass::Char || (cls == zqClass::String && count == 1);
    // The suffix " scalar" has 7 characters, so in "uint64 scalar", 13 long, the comparison starts
    // at 6. The part before it is not looked at: any double, uint32 or logical value with one
    // element fits.
    if (typeName.size() > 7 && typeName.compare(typeName.size() - 7, 7, " scalar") == 0)
        return numeric && count == 1;
    if (typeName == "void") return false;
    // Class-typed: an empty array stands for none; otherwise the first element must fit.
    if (count == 0) return cls != zqClass::Char && cls != zqClass::String;
    KVXInterface* object = omGetArrayElement(value, 0);
    // Only the first element is tested. A number gives no script object here, and an object bound
    // to nothing gives no data, so neither fits.
    return object && object->getNativeData(KVXNameID(typeName)) != nullptr;
}

Member* choose(const std::vector<Member*>& members, Member::Kind kind, const std::string& name, int nIn,
               const zqArray_tag* const in[]) {
    // The first match wins, so where overloads overlap the order of registration decides.
    for (Member* member : members) {
        if (member->getKind() != kind || (kind != Member::Kind::Constructor && member->getName() != name)) continue;
        const auto& inputs = member->getSignature()->inputs;
        // A last input "..." takes any number of texts.
        const bool rest = !inputs.empty() && inputs.back() == "...";
        const std::size_t fixed = inputs.size() - (rest ? 1 : 0);
        // With inputs {"..."} fixed is 0 and any number of values passes; with one named input
        // before it, at least one value is needed. Without "..." the counts must be equal.
        if (rest ? static_cast<std::size_t>(nIn) < fixed : inputs.size() != static_cast<std::size_t>(nIn)) continue;
        bool all = true;
        for (std::size_t i = 0; all && i < static_cast<std::size_t>(nIn); ++i)
            all = fits(in[i], i < fixed ? inputs[i] : std::string("character row"));
        // A member without inputs called with no values skips the loop and matches.
        if (all) return member;
    }
    return nullptr;
}

} // namespace host
} // namespace dalv
