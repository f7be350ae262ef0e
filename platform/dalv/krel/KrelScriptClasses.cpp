/*
 * Fills the package "Krel" with functions, factory classes and sequence classes whose members are
 * plain C++ functions. Each member is described by a Row, which describe() turns into a member
 * description with a signature and an invoker; the host's call then runs through BodyInvoker into
 * the function. Framework records pass through scriptValue on the way out and recordOf on the way
 * in. A record's reference count and its script binding must stay in step: one reference is taken
 * for each newly bound script object, and its destructor gives it back.
 */
#include "dalv/KrelScriptClasses.hpp"

#include "Krel/Domain.hpp"
#include "Krel/Exception.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "Krel/Serializer/XmiWriterFactory.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include <cmath>

#include "dalv/host.hpp"
#include "zep/zep.hpp"

namespace dalv {
namespace krel {

namespace {

using factory::basic::BindingRegistry;
using factory::impl::Invoker;

// A script value for a framework record, as the bindings hand them out: one script object per
// record, holding one reference.
zqArray_tag* scriptValue(Krel::Interface* record, const char* declared, bool immutable) {
    // A missing record still gives the script an object of the declared class, but one bound to
    // nothing, so getNativeData answers null for it.
    if (!record) return makeScriptArray(*makeScriptObject(declared));
    std::string name = Krel::DeviantRegistry::getScriptClassName(record, immutable).to_string();
    bool created = false;
    // The record's own script class name goes first; the declared one stands in only when the
    // record has none. It matters only for a new script object, since one that is already bound
    // keeps its class.
    zqArray_tag* value = BindingRegistry::announce(Krel::DeviantRegistry::getId(record, Krel::Deviant(), immutable),
                                                   name.empty() ? declared : name.c_str(), created);
    // A script object that was already bound holds its reference from the first time. Retaining
    // again would leave one reference that no destructor releases.
    if (created) Krel::internal::retain(record);
    return value;
}

// Gives null when the value is not an object array, is empty, is bound to nothing or holds
// something that does not fit the type name, so callers must check before use.
Krel::Interface* recordOf(const zqArray_tag* value, const char* type) {
    KVXInterface* object = omGetArrayElement(value, 0);
    void* data = object ? object->getNativeData(KVXNameID(type)) : nullptr;
    return static_cast<Krel::Interface*>(data);
}

using Body = void (*)(int nIn, const zqArray_tag* in[], zqArray_tag* out[], const std::string& className);

class BodyInvoker : public Invoker {
public:
    // The class name is stored beside the function so that one body can serve several classes:
    // sequenceAt, for example, chooses its element type by it.
    BodyInvoker(Body body, std::string className) : fBody(body), fClassName(std::move(className)) {}
    void invoke(int, zqArray_tag* out[], int nIn, const zqArray_tag* in[]) override { fBody(nIn, in, out, fClassName); }

private:
    Body fBody;
    std::string fClassName;
};

// One member: kind, name, result, inputs (a "…" input takes any number of texts).
struct Row {
    factory::impl::MemberDescription::Kind kind;
    const char* name;
    const char* result;
    // The texts are only borrowed. describe() copies them into strings, so pointers such as
    // full.c_str() need to live just until it returns.
    std::vector<const char*> inputs;
    Body body;
};

// The caller gets a raw pointer and must pass it on to a class builder or a package, which then
// owns it.
factory::impl::MemberDescription* describe(const Row& row, const std::string& className) {
    factory::impl::MemberDescription* member = nullptr;
    using Kind = factory::impl::MemberDescription::Kind;
    if (row.kind == Kind::Constructor)
        member = new factory::impl::DalvConstructor(row.name, 0, "");
    else if (row.kind == Kind::Method)
        member = new factory::impl::MethodImpl(row.name, 0, "");
    else
        member = new factory::FunctionInfo(row.name, 0, "");
    auto signature = std::make_shared<KVXMethodSignature>();
    signature->result = row.result;
    for (const char* input : row.inputs) signature->inputs.emplace_back(input);
    member->setSignature(signature);
    member->setStatic(row.kind == Kind::Function);
    member->setInvoker(new BodyInvoker(row.body, className));
    return member;
}

// ---- functions ----

void newDomain(int, const zqArray_tag*[], zqArray_tag* out[], const std::string&) {
    // The handles in this function let go of the model when it returns; scriptValue has taken the
    // script object's own reference by then.
    Krel::Model model = Krel::Model::create(Velmora::metamodel::foundation::Domain::MetaClass());
    out[0] = scriptValue(model.getTopObject().getInterface(), "Velmora.metamodel.foundation.Domain", false);
}

void modelOf(int, const zqArray_tag* in[], zqArray_tag* out[], const std::string&) {
    Krel::Interface* record = recordOf(in[0], "Krel.ClassObject");
    // An argument that is no class object ends in the host error "Invalid or deleted object."
    // before the record is used.
    if (!record) factory::impl::validateSelfPointer(nullptr);
    const Krel::Model model = Krel::ClassObject(record, Krel::Deviant()).getModel();
    out[0] = scriptValue(model.getInterface(), "Krel.Model", false);
}

void classNamed(int, const zqArray_tag* in[], zqArray_tag* out[], const std::string&) {
    const Krel::String name(factory::extractString(in[0]));
    const Krel::ImmutableClass cls = Krel::DomainRegistry::instance().findClass(name);
    // The check comes before getInterface, so an unknown name gives an error with that name in it
    // instead of an unbound script object.
    if (!cls.isValid()) zepErrMsgIdAndTxt("Krel:UnknownClass", "No class is named '%s'.", name.to_string().c_str());
    out[0] = scriptValue(cls.getInterface(), "Krel.ImmutableClass", false);
}

// ---- factories ----

template <class Factory>
void constructFactory(int, const zqArray_tag*[], zqArray_tag* out[], const std::string& className) {
    // From here the factory belongs to its binding; destroyInstance below deletes it when the last
    // binding goes.
    BindingRegistry::announceForConstructor(new Factory, className.c_str(), out[0], 1);
}

template <class Factory>
class FactoryClassInfo : public factory::DalvFactoryClassInfo {
public:
    using DalvFactoryClassInfo::DalvFactoryClassInfo;
    void registerMembers(ClassBuilder& builder) override {
        const std::string full = std::string("Krel.") + getClassName();
        builder.addMember(describe({factory::impl::MemberDescription::Kind::Constructor, getClassName(), full.c_str(),
                                    {}, &constructFactory<Factory>},
                                   full));
    }
    void destroyInstance(void* native) override {
        // remove() is true only for the last binding; before that, another script object still
        // uses the factory. The cast needs the same Factory type that constructFactory created,
        // which is why both take it from this template argument.
        if (BindingRegistry::remove(native)) delete static_cast<Factory*>(native);
    }
};

// ---- sequences ----

void sequenceOfString(int nIn, const zqArray_tag* in[], zqArray_tag* out[], const std::string&) {
    auto* record = Krel::internal::seqCreate(Krel::Model(), Krel::SequenceKind::Indexed, false);
    Krel::Sequence<Krel::String> texts(record, Krel::Deviant());
    for (int i = 0; i < nIn; ++i) texts.append(Krel::String(factory::extractString(in[i])));
    KVXInterface* object = omGetArrayElement(out[0], 0);
    // The host has already made the script object and put it in out[0], so the record is bound to
    // that one; announce() would make a second.
    BindingRegistry::bindFramework(*object, Krel::DeviantRegistry::getId(record, Krel::Deviant(), false));
    // bindFramework takes no reference itself. This is the one the script object's destructor
    // releases.
    Krel::internal::retain(record);
}

Krel::Interface* sequenceSelf(const zqArray_tag* value, const std::string& className) {
    Krel::Interface* record = recordOf(value, className.c_str());
    factory::impl::validateSelfPointer(record);
    return record;
}

void sequenceSize(int, const zqArray_tag* in[], zqArray_tag* out[], const std::string& className) {
    out[0] = zq::makeDouble(double(Krel::internal::seqSize(sequenceSelf(in[0], className))));
}

void sequenceAt(int, const zqArray_tag* in[], zqArray_tag* out[], const std::string& className) {
    Krel::Interface* record = sequenceSelf(in[0], className);
    const double* index = matrix::detail::noninlined::zq_array_api::zqDoubleData(in[1]);
    const std::size_t size = Krel::internal::seqSize(record);
    // The index is tested as a double because converting an out-of-range double to an integer is
    // undefined. With size 3, the values 0, 4 and 1.5 are refused; NaN passes both range
    // comparisons but fails the last one, as it equals nothing. An empty sequence refuses every
    // index.
    if (!index || *index < 1 || *index > double(size) || *index != std::floor(*index))
        zepErrMsgIdAndTxt("Krel:IndexOutOfRange", "Index %g is out of range (size %zu).", index ? *index : 0.0, size);
    // Scripts count from one and the sequence from zero, so index 3 reads element 2.
    const std::size_t i = std::size_t(*index) - 1;
    // The element type follows from the script class name: texts for SequenceOfString, properties
    // for the two names containing "Property", and general objects for the others. A new sequence
    // class with another element type needs its own branch here.
    if (className == "Krel.SequenceOfString") {
        const Krel::String text = Krel::Sequence<Krel::String>(record, Krel::Deviant()).at(i);
        out[0] = matrix::detail::noninlined::zq_array_api::zqTextArray16(std::u16string(text).c_str());
    } else if (className.find("Property") != std::string::npos) {
        const Krel::ImmutableProperty p = Krel::Sequence<Krel::ImmutableProperty>(record, Krel::Deviant()).at(i);
        out[0] = scriptValue(p.getInterface(), "Krel.ImmutableProperty", true);
    } else {
        const Krel::Object o = Krel::Sequence<Krel::Object>(record, Krel::Deviant()).at(i);
        out[0] = scriptValue(o.getInterface(), "Krel.Object", false);
    }
}

class SequenceClassInfo : public factory::DalvFactoryClassInfo {
public:
    using DalvFactoryClassInfo::DalvFactoryClassInfo;
    void registerMembers(ClassBuilder& builder) override {
        using Kind = factory::impl::MemberDescription::Kind;
        const std::string full = std::string("Krel.") + getClassName();
        // Only the text sequence can be constructed by a script. Its single "..." input also
        // accepts no arguments at all, which gives an empty sequence.
        if (full == "Krel.SequenceOfString")
            builder.addMember(describe({Kind::Constructor, getClassName(), full.c_str(), {"..."}, &sequenceOfString}, full));
        builder.addMember(describe({Kind::Method, "size", "uint64 scalar", {full.c_str()}, &sequenceSize}, full));
        builder.addMember(describe({Kind::Method, "at", "Krel.Object", {full.c_str(), "uint64 scalar"}, &sequenceAt}, full));
    }
    // Sequences are framework records, and the destructor of KVXInterface releases those itself
    // without asking the class info.
    void destroyInstance(void*) override {}
};

const char* const kSequences[] = {
    "SequenceOfString",          "SequenceOfClassObject",
    "SequenceOfObject",          "ImmutableSequenceOfObject",
    "SequenceOfImmutableObject", "ImmutableSequenceOfImmutableObject",
    "SequenceOfImmutableProperty", "ImmutableSequenceOfImmutableProperty",
};

} // namespace

// Calling this again while the package exists replaces every entry and logs a warning for each.
void registerScriptClasses() {
    using Kind = factory::impl::MemberDescription::Kind;
    KVXPackage* package = testing::createPackage("Krel");
    const Row functions[] = {
        {Kind::Function, "newDomain", "Velmora.metamodel.foundation.Domain", {}, &newDomain},
        {Kind::Function, "modelOf", "Krel.Model", {"Krel.ClassObject"}, &modelOf},
        {Kind::Function, "classNamed", "Krel.ImmutableClass", {"character row"}, &classNamed},
    };
    // The cast holds because each row above is of kind Function, for which describe() creates a
    // FunctionInfo.
    for (const Row& row : functions) package->addFunction(static_cast<factory::FunctionInfo*>(describe(row, "Krel")));
    package->addClassInfo(new FactoryClassInfo<Krel::Serializer::XmiReaderFactory>("XmiReaderFactory", ""));
    package->addClassInfo(new FactoryClassInfo<Krel::Serializer::XmiWriterFactory>("XmiWriterFactory", ""));
    for (const char* name : kSequences) package->addClassInfo(new SequenceClassInfo(name, ""));
}

} // namespace krel
} // namespace dalv
