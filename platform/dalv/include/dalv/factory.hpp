#pragma once
// The class-object system's factory: member descriptions, signatures, invokers, the binding
// registry that pairs script objects with native objects, and the handle-class info.
#include <cstdint>
#include <memory>
#include <string>

#include "Krel/Domain.hpp"
#include "dalv/KVXClassInfo.hpp"

namespace dalv {
namespace factory {

using MethodAttributes = std::uint32_t;

namespace impl {

// The function the host calls for a member: inputs are the script values (for an instance member
// the self first), outputs the slots for results. Whatever it throws reaches the host.
class Invoker {
public:
    virtual ~Invoker();
    virtual void invoke(int nOut, zqArray_tag* out[], int nIn, const zqArray_tag* in[]) = 0;

    // Builds a signature from the help text, the result type name and the input type names (the
    // self type first for an instance method), in that order.
    static void createSignature(const char* help, const char* result, KVXMethodSignaturePtr& signature);
    static void createSignature(const char* help, const char* result, const char* a1, KVXMethodSignaturePtr& signature);
    static void createSignature(const char* help, const char* result, const char* a1, const char* a2,
                                KVXMethodSignaturePtr& signature);
    static void createSignature(const char* help, const char* result, const char* a1, const char* a2,
                                const char* a3, KVXMethodSignaturePtr& signature);
    static void createSignature(const char* help, const char* result, const char* a1, const char* a2,
                                const char* a3, const char* a4, KVXMethodSignaturePtr& signature);
    static void createSignature(const char* help, const char* result, const char* a1, const char* a2,
                                const char* a3, const char* a4, const char* a5, KVXMethodSignaturePtr& signature);
    static void createSignature(const char* help, const char* result, const char* a1, const char* a2,
                                const char* a3, const char* a4, const char* a5, const char* a6,
                                KVXMethodSignaturePtr& signature);
};

// What every member description holds. Allocated zero-filled and released with kpFree.
class MemberDescription {
public:
    enum class Kind : std::uint8_t { Constructor, Method, Function };

    static void* operator new(std::size_t size);
    static void operator delete(void* memory) noexcept;

    MemberDescription(Kind kind, const char* name, MethodAttributes attributes, const char* description);
    virtual ~MemberDescription();
    MemberDescription(const MemberDescription&) = delete;
    MemberDescription& operator=(const MemberDescription&) = delete;

    Kind getKind() const noexcept { return fKind; }
    const std::string& getName() const noexcept { return fName; }
    MethodAttributes getAttributes() const noexcept { return fAttributes; }
    const std::string& getDescription() const noexcept { return fDescription; }
    bool isStatic() const noexcept { return fStatic; }
    void setStatic(bool isStatic) noexcept { fStatic = isStatic; }
    // For a method that is not static, the signature's first input is the self type.
    const KVXMethodSignaturePtr& getSignature() const noexcept { return fSignature; }
    void setSignature(KVXMethodSignaturePtr signature) { fSignature = std::move(signature); }
    Invoker* getInvoker() const noexcept { return fInvoker.get(); }
    // Takes ownership of the invoker, which holds the bound native member.
    void setInvoker(Invoker* invoker) { fInvoker.reset(invoker); }

private:
    Kind fKind;
    bool fStatic = false;
    MethodAttributes fAttributes;
    std::string fName;
    std::string fDescription;
    KVXMethodSignaturePtr fSignature;
    std::unique_ptr<Invoker> fInvoker;
};

class DalvConstructor : public MemberDescription {
public:
    DalvConstructor(const char* name, MethodAttributes attributes, const char* description)
        : MemberDescription(Kind::Constructor, name, attributes, description) {}
};

class MethodImpl : public MemberDescription {
public:
    MethodImpl(const char* name, MethodAttributes attributes, const char* description)
        : MemberDescription(Kind::Method, name, attributes, description) {}
};

// The host's check of the object pointer before a call: a null pointer raises the host error
// "Invalid or deleted object.". The form with the invoker is the one of static members and
// package functions, whose first argument stands in for a self: it accepts any pointer.
void validateSelfPointer(const void* pointer);
void validateSelfPointer(const void* pointer, const Invoker* invoker);

} // namespace impl

// A package function.
class FunctionInfo : public impl::MemberDescription {
public:
    FunctionInfo(const char* name, MethodAttributes attributes, const char* description)
        : MemberDescription(Kind::Function, name, attributes, description) {}
};

// The attribute bit that makes a member's first argument its self although the signature has none.
constexpr MethodAttributes kFirstArgumentIsSelf = 0x1000;

namespace detail {
// Makes the factory's string data type known; "DalvFactoryString scalar" needs it. Repeatable.
void initStringDataTypes();
bool stringDataTypesInitialised();
} // namespace detail

// The text of a host string (character array or text scalar) as UTF-16.
std::u16string extractString(const zqArray_tag* array);

namespace basic {

// Pairs native objects with script objects. A native object may be bound to several script objects
// (the shared empty record of a handle class is); announce hands out one of them.
class BindingRegistry {
public:
    // Binds a newly constructed native object to the new script object (first element of the array).
    static void announceForConstructor(void* native, const char* className, zqArray_tag* scriptArray, int count);
    // The script object for a native object or data record: a new 1 x 1 array referring to the one
    // already bound, else to a new script object of that class (`created` then true).
    static zqArray_tag* announce(void* native, const char* className, bool& created);
    // The same for a framework object under its binding identity. A new script object holds the one
    // reference the caller adds for it, and gives it back when it is destroyed.
    static zqArray_tag* announce(const Krel::DeviantRegistry::BindingId& identity, const char* className, bool& created);
    // Binds a script object (a new one, such as a constructor's output) to a framework record under
    // its identity; the caller adds the reference the script object holds.
    static void bindFramework(KVXInterface& object, const Krel::DeviantRegistry::BindingId& identity);
    // Drops one binding of the native object; true when it was the last one, so the native object
    // is to be destroyed now.
    static bool remove(void* native);
    // Moves the script object's binding from one native object to another.
    static void hijack(void* oldNative, void* newNative, zqArray_tag* scriptObject, const char* className);

    // The host's view: how many script objects are bound to the native object.
    static std::size_t bindingCount(const void* native);
};

} // namespace basic

// A class info with a stored 8-bit class name and help text.
class DalvFactoryClassInfo : public KVXClassInfo {
public:
    DalvFactoryClassInfo(const char* className, const char* helpText) : fClassName(className), fHelpText(helpText) {}
    ~DalvFactoryClassInfo() override;
    const char* getClassName() const override { return fClassName.c_str(); }
    const char* getHelpText() const override { return fHelpText.c_str(); }
    const char* getDetailedHelpText() const override { return fHelpText.c_str(); }
    bool isAbstractAfterRegistration() const override { return false; }
    bool isUpdatable() const override { return true; }
    bool isContainable() const override { return true; }

private:
    std::string fClassName;
    std::string fHelpText;
};

// The class info of a handle class T; its default instance destruction only removes the binding.
template <class T, bool Flag>
class HandleClassInfo : public DalvFactoryClassInfo {
public:
    using DalvFactoryClassInfo::DalvFactoryClassInfo;
    void destroyInstance(void* native) override { basic::BindingRegistry::remove(native); }
};

} // namespace factory
} // namespace dalv
