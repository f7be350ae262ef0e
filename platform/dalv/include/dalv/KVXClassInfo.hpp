#pragma once
// The host class-object system: names, script objects, class descriptions and packages.
//
// A script class is described by a class info (KVXClassInfo) that a package owns. The host asks it
// for its name and help text, and once for its members, which it registers through the class builder
// it is given. A script object (KVXInterface) lives in host object arrays: every array element that
// refers to it shares it, and when the last one goes the host destroys it, handing the native object
// bound to it to its class info's instance destruction.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zq/Array.hpp"

namespace dalv {

class KVXClassInfo;

namespace factory {
class FunctionInfo;
namespace impl {
class MemberDescription;
} // namespace impl
} // namespace factory

// A name identifier, built from 8-bit text and compared by its text.
class KVXNameID {
public:
    explicit KVXNameID(const char* text) : fText(text ? text : "") {}
    explicit KVXNameID(std::string text) : fText(std::move(text)) {}
    const std::string& text() const noexcept { return fText; }
    const char* c_str() const noexcept { return fText.c_str(); }
    // Releases the identifier's text; it names nothing afterwards.
    void release() noexcept { fText.clear(); fText.shrink_to_fit(); }
    bool operator==(const KVXNameID& o) const noexcept { return fText == o.fText; }
    bool operator!=(const KVXNameID& o) const noexcept { return fText != o.fText; }

private:
    std::string fText;
};

// The signature of a member: help text, result type name and the input type names: the self type
// first for an instance method (none for constructors, static members and package functions), then
// one per argument.
struct KVXMethodSignature {
    std::string help;
    std::string result;
    std::vector<std::string> inputs;
};
using KVXMethodSignaturePtr = std::shared_ptr<KVXMethodSignature>;

// Given to a class info's member registration: the class's name (the name of every constructor)
// and the adding of member descriptions, which the builder then owns.
class ClassBuilder {
public:
    explicit ClassBuilder(std::string className) : fClassName(std::move(className)) {}
    ClassBuilder(const ClassBuilder&) = delete;
    ClassBuilder& operator=(const ClassBuilder&) = delete;
    ~ClassBuilder();

    const std::string& getClassName() const noexcept { return fClassName; }
    void addMember(factory::impl::MemberDescription* member);
    const std::vector<factory::impl::MemberDescription*>& members() const noexcept { return fMembers; }

private:
    std::string fClassName;
    std::vector<factory::impl::MemberDescription*> fMembers;
};

// The class-description interface, operations in the interface's order.
class KVXClassInfo {
public:
    // Zero-filled memory of the class info's size; foundation::core::except::bad_alloc when none is left.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory) noexcept;

    virtual ~KVXClassInfo();
    virtual const char* getClassName() const = 0;
    virtual const char* getHelpText() const = 0;
    virtual const char* getDetailedHelpText() const = 0;
    virtual int getAccess() const { return 0; }
    virtual void registerMembers(ClassBuilder& builder) = 0;
    virtual bool isAbstractAfterRegistration() const = 0;
    // The host destroys a script object bound to `native`.
    virtual void destroyInstance(void* native) = 0;
    virtual void updateInstance(void*) {}
    virtual bool isUpdatable() const = 0;
    virtual bool isHidden() const { return false; }
    virtual bool isFullNameDisplayed() const { return true; }
    virtual bool isPropertyNameReservedByThisClass(const char*) const { return false; }
    virtual bool canOtherClassContainThisClass() const { return true; }
    virtual bool canThisClassContainOtherClass() const { return true; }
    virtual bool isContainable() const = 0;
    virtual bool isHandleCompatible() const { return false; }
};

// A script object: its script class and the native object or data record bound to it. Shared by
// every host array element that refers to it. When the last one goes, the class info of its class
// destroys the bound native object; a framework object bound to it gets back the reference the
// binding held.
class KVXInterface : public std::enable_shared_from_this<KVXInterface> {
public:
    explicit KVXInterface(std::string className);
    KVXInterface(const KVXInterface&) = delete;
    KVXInterface& operator=(const KVXInterface&) = delete;
    ~KVXInterface();

    // The full script class name ("Velmora.metamodel.arplatform.ArxmlImporter").
    const std::string& getClassName() const noexcept { return fClassName; }
    // The native object or data record bound for that class name, or null. A framework object
    // answers for every type name it fits (its class or a base, or the framework's generic names).
    // An object under construction has no storage of the host's: null.
    void* getNativeData(const KVXNameID& className) const;
    void* getNative() const noexcept { return fNative; }
    bool isFrameworkBinding() const noexcept { return fFramework; }
    // A process-wide serial, from 1.
    std::uint64_t serial() const noexcept { return fSerial; }

    // Used by the binding registry; a framework record is bound under its identity.
    void bind(void* native, bool framework, std::uint64_t identity = 0, bool immutable = false);

private:
    std::string fClassName;
    void* fNative = nullptr;
    bool fFramework = false;
    bool fImmutable = false;
    std::uint64_t fIdentity = 0;
    std::uint64_t fSerial;
};
using KVXInterfacePtr = KVXInterface*;

// The script object of element `index` of a host object array; null for any other array or an
// empty one.
KVXInterfacePtr omGetArrayElement(const zqArray_tag* array, std::size_t index);
KVXInterfacePtr kvxiGetArrayElement(const zqArray_tag* array, std::size_t index);
// A new 1 x 1 object array referring to the script object.
zqArray_tag* makeScriptArray(KVXInterface& object);
// A new script object of that class, bound to nothing.
std::shared_ptr<KVXInterface> makeScriptObject(const std::string& className);

// A package of script classes and functions, found by name.
class KVXPackage {
public:
    static KVXPackage* getPackage(const KVXNameID& name);

    const std::string& getName() const noexcept { return fName; }
    // Takes ownership. A second class of the same name replaces the first, with a warning in the log.
    void addClassInfo(KVXClassInfo* classInfo);
    void addFunction(factory::FunctionInfo* function);

    // The host's view.
    // The class info whose name is `className` (without the package name), or null.
    KVXClassInfo* findClassInfo(const std::string& className) const;
    // Class names and function names in the order they were (last) added.
    std::vector<std::string> classNames() const;
    std::vector<std::string> functionNames() const;
    // The function registered under that name, or null.
    factory::FunctionInfo* findFunction(const std::string& name) const;
    // Every addition in order, "class NAME" or "function NAME" (replacements included).
    const std::vector<std::string>& registrationLog() const noexcept { return fLog; }

    explicit KVXPackage(std::string name) : fName(std::move(name)) {}
    ~KVXPackage();
    KVXPackage(const KVXPackage&) = delete;
    KVXPackage& operator=(const KVXPackage&) = delete;

private:
    std::string fName;
    std::vector<KVXClassInfo*> fClasses;
    std::vector<factory::FunctionInfo*> fFunctions;
    std::vector<std::string> fLog;
};

namespace testing {
// Makes the package exist (returns the existing one when it does).
KVXPackage* createPackage(const char* name);
// Drops every package with its classes and functions (between tests).
void resetPackages();
} // namespace testing

} // namespace dalv
