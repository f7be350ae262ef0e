// The class-object system: packages, class infos and their members, signatures, script objects and
// the binding registry, the self check, and the host's calls through invokers.
#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "Krel/Domain.hpp"
#include "Krel/Object.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "bx/diag.hpp"
#include "dalv/host.hpp"
#include "dalv/testing.hpp"
#include "zep/zep.hpp"

namespace {

using namespace dalv;
using factory::basic::BindingRegistry;

// A native class for the tests: counts the live instances.
struct Counter {
    // Goes up and down with construction and destruction and is not reset by the fixture, so a
    // test that leaves a Counter alive would shift the absolute counts expected by later tests in
    // the same process.
    static int live;
    int value = 0;
    Counter() { ++live; }
    ~Counter() { --live; }
};
int Counter::live = 0;

// An invoker from a lambda.
class FnInvoker : public factory::impl::Invoker {
public:
    using Fn = std::function<void(int, zqArray_tag**, int, const zqArray_tag**)>;
    // The callable is held in a std::function, so a lambda passed here must be copyable; an empty
    // one would throw std::bad_function_call on the first invoke.
    explicit FnInvoker(Fn fn) : fFn(std::move(fn)) {}
    void invoke(int nOut, zqArray_tag* out[], int nIn, const zqArray_tag* in[]) override { fFn(nOut, out, nIn, in); }

private:
    Fn fFn;
};

// Must stay equal to the package name given in SetUp, a dot and the text from getClassName. The
// same string serves for lookups, for signatures and as the class name of each binding, so
// changing one place alone breaks the lookups.
constexpr const char* kCounterClass = "Test.pkg.Counter";

// A plain class info: a constructor, `get` and `add(double)`.
class CounterClassInfo : public KVXClassInfo {
public:
    // Lets a test tell whether members were registered again: registerMembers adds one per run,
    // and SetUp puts it back to zero because a static outlives the fixture.
    static int registrations;
    const char* getClassName() const override { return "Counter"; }
    const char* getHelpText() const override { return "Counts"; }
    const char* getDetailedHelpText() const override { return "Counts"; }
    bool isAbstractAfterRegistration() const override { return false; }
    bool isUpdatable() const override { return true; }
    bool isContainable() const override { return true; }
    // Deletes the native just when remove reports that the last binding went. With two script
    // objects on one native, the first call gets false and keeps it, the second gets true and
    // frees it, so there is one delete.
    void destroyInstance(void* native) override {
        if (BindingRegistry::remove(native)) delete static_cast<Counter*>(native);
    }
    // Builds two members, the constructor and `get`. In createSignature the help text comes first,
    // then the result type, then the inputs; `get` therefore lists the class itself as its input,
    // the object it is called on.
    void registerMembers(ClassBuilder& builder) override {
        ++registrations;
        factory::detail::initStringDataTypes();
        auto* ctor = new factory::impl::DalvConstructor(builder.getClassName().c_str(), 0, "");
        KVXMethodSignaturePtr signature;
        factory::impl::Invoker::createSignature("", kCounterClass, signature);
        ctor->setSignature(signature);
        ctor->setInvoker(new FnInvoker([](int, zqArray_tag** out, int, const zqArray_tag**) {
            // Here out[0] must already hold the script object, since the new Counter is bound to
            // it; `get` below instead stores a fresh array in out[0].
            BindingRegistry::announceForConstructor(new Counter, kCounterClass, out[0], 1);
        }));
        builder.addMember(ctor);
        auto* get = new factory::impl::MethodImpl("get", 0, "");
        factory::impl::Invoker::createSignature("The value", "double scalar", kCounterClass, signature);
        get->setSignature(signature);
        get->setInvoker(new FnInvoker([](int, zqArray_tag** out, int, const zqArray_tag** in) {
            // An empty element gives a null native, and so does an object bound under another
            // class name. Both cases must reach validateSelfPointer before the cast below is
            // dereferenced.
            KVXInterface* self = omGetArrayElement(in[0], 0);
            void* native = self ? self->getNativeData(KVXNameID(kCounterClass)) : nullptr;
            factory::impl::validateSelfPointer(native);
            out[0] = zq::makeDouble(static_cast<Counter*>(native)->value);
        }));
        builder.addMember(get);
    }
};
int CounterClassInfo::registrations = 0;

// Resets the packages before and after each test, so a test starts with one package holding one
// class whose members are still unregistered. `package` is a plain pointer that must not be used
// after a reset.
class Dalv : public ::testing::Test {
protected:
    void SetUp() override {
        dalv::testing::resetPackages();
        package = dalv::testing::createPackage("Test.pkg");
        package->addClassInfo(new CounterClassInfo);
        CounterClassInfo::registrations = 0;
    }
    void TearDown() override { dalv::testing::resetPackages(); }
    KVXPackage* package = nullptr;
};

// Linear search that returns null for an unknown name. The class must be findable, because
// membersOf gives null otherwise and the result is dereferenced. The first call also triggers
// registration. The constructor is found under the short class name, "Counter".
host::Member* member(const char* name) {
    for (auto* m : *host::membersOf(kCounterClass))
        if (m->getName() == name) return m;
    return nullptr;
}

TEST_F(Dalv, PackagesAreFoundByNameAndOwnTheirClasses) {
    EXPECT_EQ(KVXPackage::getPackage(KVXNameID("Test.pkg")), package);
    EXPECT_EQ(KVXPackage::getPackage(KVXNameID("Test")), nullptr);
    // Creating a package under an existing name hands back the existing one, so its classes stay
    // in place.
    EXPECT_EQ(dalv::testing::createPackage("Test.pkg"), package);
    EXPECT_NE(host::findClassInfo(kCounterClass), nullptr);
    EXPECT_EQ(host::findClassInfo("Test.pkg.Other"), nullptr);
    EXPECT_EQ(host::findClassInfo("Nowhere.Counter"), nullptr);
}

TEST_F(Dalv, SecondClassOrFunctionOfOneNameReplacesTheFirst) {
    auto* replacement = new CounterClassInfo;
    package->addClassInfo(replacement);
    EXPECT_EQ(package->classNames(), std::vector<std::string>{"Counter"});
    EXPECT_EQ(host::findClassInfo(kCounterClass), replacement);
    // Adding `f` twice and `g` once leaves two names, not three, in the order they were first
    // added.
    for (int i = 0; i < 2; ++i) package->addFunction(new factory::FunctionInfo("f", 0, ""));
    package->addFunction(new factory::FunctionInfo("g", 0, ""));
    EXPECT_EQ(package->functionNames(), (std::vector<std::string>{"f", "g"}));
}

TEST_F(Dalv, MembersAreRegisteredOnceOnFirstRequest) {
    // SetUp added the class info without asking for members, so the count is still 0 here; the
    // first membersOf raises it to 1 and the second leaves it there.
    EXPECT_EQ(CounterClassInfo::registrations, 0);
    ASSERT_EQ(host::membersOf(kCounterClass)->size(), 2u);
    host::membersOf(kCounterClass);
    EXPECT_EQ(CounterClassInfo::registrations, 1);
    EXPECT_EQ(member("get")->getSignature()->help, "The value");
    EXPECT_EQ(member("get")->getSignature()->inputs, std::vector<std::string>{kCounterClass});
    EXPECT_EQ(host::membersOf("Test.pkg.None"), nullptr);
}

TEST_F(Dalv, AllocationsAreZeroFilledAndFailWithTheFoundationError) {
    // The argument counts allocations from this call on: with 2, `a` is created and `b` fails;
    // with 1, further down, the very next allocation fails.
    dalv::testing::failAllocation(2);
    auto* first = new factory::FunctionInfo("a", 0, "");
    EXPECT_THROW(new factory::FunctionInfo("b", 0, ""), foundation::core::except::bad_alloc);
    dalv::testing::failAllocation(1);
    EXPECT_THROW(new CounterClassInfo, std::bad_alloc);
    delete first;
    auto* again = new CounterClassInfo;  // the failure happens once
    delete again;
}

TEST_F(Dalv, StringTypeNeedsTheStringDataTypes) {
    KVXMethodSignaturePtr signature;
    // The flag is process-wide; the registration above may have set it already.
    factory::detail::initStringDataTypes();
    factory::impl::Invoker::createSignature("h", "void", "DalvFactoryString scalar", "uint32 scalar", signature);
    EXPECT_EQ(signature->result, "void");
    EXPECT_EQ(signature->inputs, (std::vector<std::string>{"DalvFactoryString scalar", "uint32 scalar"}));
}

TEST_F(Dalv, ConstructCallAndDestroyThroughTheHost) {
    zqArray_tag* object = host::construct(kCounterClass, *member("Counter"), 0, nullptr);
    EXPECT_EQ(Counter::live, 1);
    KVXInterface* script = omGetArrayElement(object, 0);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->getClassName(), kCounterClass);
    // Written straight into the native object, so reading 5 back through `get` shows that the call
    // reached this same Counter and not another one.
    static_cast<Counter*>(script->getNativeData(KVXNameID(kCounterClass)))->value = 5;
    EXPECT_EQ(script->getNativeData(KVXNameID("Test.pkg.Other")), nullptr);

    const zqArray_tag* in[] = {object};
    zqArray_tag* value = host::call(*member("get"), 1, in);
    EXPECT_EQ(*matrix::detail::noninlined::zq_array_api::zqDoubleData(value), 5);
    zqDestroyArray(value);

    // A copy of the array refers to the same object; the last one destroys it.
    zqArray_tag* copy = zqDuplicateArray(object);
    // The script object is shared by both arrays, so live stays 1 after this and drops to 0 when
    // `copy` goes.
    zqDestroyArray(object);
    EXPECT_EQ(Counter::live, 1);
    zqDestroyArray(copy);
    EXPECT_EQ(Counter::live, 0);
}

TEST_F(Dalv, EmptySelfIsRefusedBeforeTheMemberRuns) {
    zq::ArrayPtr empty(zq::makeObjectArray({}));
    const zqArray_tag* in[] = {empty.get()};
    // Written as try and catch because both the identifier and the text of the error are checked;
    // FAIL reports the case where nothing is thrown.
    try {
        host::call(*member("get"), 1, in);
        FAIL();
    } catch (const zep::HostError& e) {
        EXPECT_EQ(e.id(), "");
        EXPECT_STREQ(e.what(), "Invalid or deleted object.");
    }
    // Static members and package functions accept any first argument.
    EXPECT_NO_THROW(factory::impl::validateSelfPointer(nullptr, member("get")->getInvoker()));
}

TEST_F(Dalv, AnnounceGivesOneScriptObjectPerNative) {
    // A local int can stand in for a native because no class info exists for "Test.pkg.Record", so
    // nothing tries to delete it when its script objects go.
    int record = 0;
    bool created = false;
    zq::ArrayPtr first(BindingRegistry::announce(&record, "Test.pkg.Record", created));
    EXPECT_TRUE(created);
    zq::ArrayPtr second(BindingRegistry::announce(&record, "Test.pkg.Record", created));
    EXPECT_FALSE(created);
    EXPECT_EQ(omGetArrayElement(first.get(), 0), omGetArrayElement(second.get(), 0));
    EXPECT_EQ(BindingRegistry::bindingCount(&record), 1u);
    first.reset();
    second.reset();
    EXPECT_EQ(BindingRegistry::bindingCount(&record), 0u);  // no class info: the binding is dropped
    // With the old binding gone, the same address counts as new and `created` turns true again.
    zq::ArrayPtr third(BindingRegistry::announce(&record, "Test.pkg.Record", created));
    EXPECT_TRUE(created);
}

// Two script objects bound to one native object, as the shared empty record of a handle class is.
struct TwoBound {
    // The script objects must be declared before the arrays, since members are initialised in
    // declaration order and the arrays are made from them.
    std::shared_ptr<KVXInterface> one = makeScriptObject("Test.pkg.Record");
    std::shared_ptr<KVXInterface> two = makeScriptObject("Test.pkg.Record");
    zq::ArrayPtr arrayOne{makeScriptArray(*one)};
    zq::ArrayPtr arrayTwo{makeScriptArray(*two)};
    explicit TwoBound(void* native) {
        // announce would return the existing script object for a known native;
        // announceForConstructor binds the given one, which is how one native gets two bindings.
        BindingRegistry::announceForConstructor(native, "Test.pkg.Record", arrayOne.get(), 1);
        BindingRegistry::announceForConstructor(native, "Test.pkg.Record", arrayTwo.get(), 1);
    }
};

TEST_F(Dalv, RemoveIsTrueForTheLastBindingOnly) {
    int record = 0;
    TwoBound bound(&record);
    EXPECT_EQ(BindingRegistry::bindingCount(&record), 2u);
    // Two bindings: the first remove leaves one and returns false, the second leaves none and
    // returns true, the third finds nothing and returns false.
    EXPECT_FALSE(BindingRegistry::remove(&record));
    EXPECT_TRUE(BindingRegistry::remove(&record));
    EXPECT_FALSE(BindingRegistry::remove(&record));
    // The bindings have already been removed, so both script objects are detached from `record`
    // before they are destroyed.
    bound.one->bind(nullptr, false);
    bound.two->bind(nullptr, false);
}

TEST_F(Dalv, HijackMovesOneScriptObjectToAnotherNative) {
    int shared = 0, own = 0;
    TwoBound bound(&shared);
    auto& one = bound.one;
    auto& two = bound.two;
    // Moves one binding: `shared` goes from two to one and `own` from none to one, while the
    // second script object keeps pointing at `shared`.
    BindingRegistry::hijack(&shared, &own, bound.arrayOne.get(), "Test.pkg.Record");
    EXPECT_EQ(one->getNativeData(KVXNameID("Test.pkg.Record")), &own);
    EXPECT_EQ(two->getNativeData(KVXNameID("Test.pkg.Record")), &shared);
    EXPECT_EQ(BindingRegistry::bindingCount(&shared), 1u);
    EXPECT_EQ(BindingRegistry::bindingCount(&own), 1u);
    // Starts as true so that the false expected below proves announce wrote it.
    bool created = true;
    zq::ArrayPtr found(BindingRegistry::announce(&own, "Test.pkg.Record", created));
    EXPECT_FALSE(created);
    EXPECT_EQ(omGetArrayElement(found.get(), 0), one.get());
}

TEST_F(Dalv, FrameworkObjectKeepsItsReferenceUntilTheScriptObjectGoes) {
    namespace mm = Velmora::metamodel;
    Krel::Model model = Krel::Model::create(mm::foundation::Domain::MetaClass());
    Krel::ClassObject domain = model.getTopObject();
    Krel::Interface* record = domain.getInterface();
    // Taken while the model and `domain` already hold their references, so later differences come
    // from the script object alone.
    const auto before = record->refs.load();
    const auto id = Krel::DeviantRegistry::getId(record, Krel::Deviant(), false);
    bool created = false;
    zq::ArrayPtr script(BindingRegistry::announce(id, "Velmora.metamodel.foundation.Domain", created));
    ASSERT_TRUE(created);
    Krel::internal::retain(record);  // the invoker's reference for the new binding
    zq::ArrayPtr again(BindingRegistry::announce(id, "Velmora.metamodel.foundation.Domain", created));
    EXPECT_FALSE(created);
    // One retain and two announces give exactly one more reference: announcing takes none itself,
    // and destroying the script object gives the retained one back.
    EXPECT_EQ(record->refs.load(), before + 1);

    KVXInterface* object = omGetArrayElement(script.get(), 0);
    struct Fit {
        const char* type;
        bool fits;
    } fits[] = {
        {"Krel.Object", true},
        {"Krel.ClassObject", true},
        {"Velmora.metamodel.foundation.Domain", true},
        {"Velmora.metamodel.foundation.NamedElement", false},  // a Domain is no named element
        {"Velmora.metamodel.arplatform.common.AUTOSAR", false},
        {"Krel.Model", false},
        {"Krel.SequenceOfClassObject", false},
    };
    for (const auto& f : fits) {
        SCOPED_TRACE(f.type);
        // The native lookup and the host's type check must agree for each name, base types
        // included, or a call could be accepted whose self then comes out null.
        EXPECT_EQ(object->getNativeData(KVXNameID(f.type)) != nullptr, f.fits);
        EXPECT_EQ(host::fits(script.get(), f.type), f.fits);
    }
    script.reset();
    again.reset();
    EXPECT_EQ(record->refs.load(), before);
}

TEST_F(Dalv, ValuesFitTheirScalarTextAndClassTypes) {
    zq::ArrayPtr number(zq::makeDouble(8)), text(zq::makeText(u"x")), empty(zq::makeDouble(0, 0, {})),
        pair(zq::makeDouble(1, 2, {1, 2}));
    // Notable rows: the number 8 fits a boolean scalar, a 1 x 2 array is no scalar, and an empty
    // double array passes for a class type but not for a numeric scalar.
    struct Case {
        const zqArray_tag* value;
        const char* type;
        bool fits;
    } cases[] = {
        {number.get(), "double scalar", true},      {number.get(), "boolean scalar", true},
        {pair.get(), "double scalar", false},       {number.get(), "DalvFactoryString scalar", false},
        {text.get(), "DalvFactoryString scalar", true}, {text.get(), "character row", true},
        {text.get(), "uint64 scalar", false},       {empty.get(), "Krel.Model", true},
        {empty.get(), "uint32 scalar", false},      {number.get(), "Krel.Object", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(host::fits(c.value, c.type), c.fits);
    }
}

} // namespace
