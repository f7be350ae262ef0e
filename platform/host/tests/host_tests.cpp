/*
 * Pins down what the host side promises its callers: array makers and accessors, functions called
 * by name and their defaults, error and warning modes, and the library loader. Most function tests
 * go through call(), which owns the inputs, and collect results in Outputs, which frees them.
 * Replaced host functions are shared by the whole process, so the fixture puts the defaults back
 * after each test.
 */
#include "ervask/inCallByName.hpp"
#include "kp/kp.hpp"
#include "zq/Array.hpp"
#include "zq/ErrorMode.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace matrix::detail::noninlined::zq_array_api;
using zq::ArrayPtr;

// Owns whatever a call leaves in its slots; indexing only lends the pointer. Do not copy an
// Outputs, since both copies would destroy the same arrays.
struct Outputs {
    explicit Outputs(int n) : slots(n, nullptr) {}
    ~Outputs() {
        for (zqArray_tag* a : slots) zqDestroyArray(a);
    }
    std::vector<zqArray_tag*> slots;
    zqArray_tag* operator[](int i) const { return slots[i]; }
};

// Calls a host function with owned inputs and returns its outputs.
void call(const char* name, Outputs& out, std::vector<zqArray_tag*> in) {
    // Takes the inputs over before the call, so they are freed even when the function throws. The
    // caller must not use or free them afterwards.
    std::vector<ArrayPtr> owned;
    for (zqArray_tag* a : in) owned.emplace_back(a);
    inCallByName(static_cast<int>(out.slots.size()), out.slots.data(), static_cast<int>(in.size()), in.data(), name);
}

// Cuts each UTF-16 unit down to one char, so it suits plain ASCII results only.
std::string text(const zqArray_tag* a) {
    const std::u16string t = matrix::textOf(a);
    return std::string(t.begin(), t.end());
}

class HostTest : public ::testing::Test {
protected:
    void TearDown() override { zq::testing::resetHostFunctions(); }
};

TEST_F(HostTest, Arrays_MakersAndAccessorsAgree) {
    ArrayPtr d(zq::makeDouble(2, 3, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(zqClassOf(d.get()), zqClass::Double);
    EXPECT_EQ(zqRowCount(d.get()), 2u);
    EXPECT_EQ(zqColumnCount(d.get()), 3u);
    EXPECT_EQ(zqDoubleData(d.get())[5], 6.0);
    EXPECT_EQ(zqUInt32Data(d.get()), nullptr);

    // 4294967295 is the largest 32-bit unsigned value and would show a detour through a signed
    // type.
    ArrayPtr u(zq::makeUInt32(4, 1, {1, 22, 333, 4294967295u}));
    EXPECT_EQ(zqClassOf(u.get()), zqClass::UInt32);
    EXPECT_EQ(zqUInt32Data(u.get())[3], 4294967295u);
    EXPECT_EQ(zqDoubleData(u.get()), nullptr);

    // The three bytes are UTF-8 for two characters, so the array has two columns: text is counted
    // in UTF-16 units, not bytes.
    ArrayPtr t(zqTextArray("h\xC3\xA9"));
    EXPECT_EQ(zqClassOf(t.get()), zqClass::Char);
    EXPECT_EQ(zqRowCount(t.get()), 1u);
    EXPECT_EQ(zqColumnCount(t.get()), 2u);
    EXPECT_EQ(matrix::textOf(t.get()), u"h\u00E9");

    // Empty text is 1-by-0, which sets it apart from the 0-by-0 numeric array.
    ArrayPtr empty(zqTextArray16(u""));
    EXPECT_EQ(zqClassOf(empty.get()), zqClass::Char);
    EXPECT_EQ(zqRowCount(empty.get()), 1u);
    EXPECT_EQ(zqColumnCount(empty.get()), 0u);

    // Missing is a flag beside the text: the same x counts as missing with the flag and as set
    // without it.
    ArrayPtr missing(zq::makeStringScalar(u"x", true));
    EXPECT_EQ(zqClassOf(missing.get()), zqClass::String);
    EXPECT_TRUE(zqIsMissing(missing.get()));
    ArrayPtr set(zq::makeStringScalar(u"x"));
    EXPECT_FALSE(zqIsMissing(set.get()));
    EXPECT_EQ(matrix::textOf(set.get()), u"x");

    ArrayPtr logical(zq::makeLogical(true));
    EXPECT_EQ(zqClassOf(logical.get()), zqClass::Logical);
    EXPECT_EQ(zqLogicalData(logical.get())[0], 1);

    // A 2-by-2 array needs exactly four values; three are refused instead of being padded.
    EXPECT_THROW(zq::makeDouble(2, 2, {1, 2, 3}), std::invalid_argument);
}

// Queries on null or on the wrong class give an empty answer and do not throw, so callers can
// chain them without checks.
TEST_F(HostTest, Arrays_NullAndWrongKindsAnswerAsEmpty) {
    EXPECT_EQ(zqClassOf(nullptr), zqClass::Other);
    EXPECT_EQ(zqRowCount(nullptr), 0u);
    EXPECT_EQ(zqColumnCount(nullptr), 0u);
    EXPECT_EQ(zqDoubleData(nullptr), nullptr);
    EXPECT_EQ(zqFieldOf(nullptr, 0, "Name"), nullptr);
    EXPECT_EQ(matrix::textOf(nullptr), u"");
    ArrayPtr d(zq::makeDouble(1));
    EXPECT_EQ(matrix::textOf(d.get()), u"");
    EXPECT_EQ(zqFieldOf(d.get(), 0, "Name"), nullptr);
    // An empty double array keeps its class but has no data pointer, so null data alone does not
    // mean a wrong class.
    ArrayPtr none(zq::makeDouble(0, 0, {}));
    EXPECT_EQ(zqClassOf(none.get()), zqClass::Double);
    EXPECT_EQ(zqDoubleData(none.get()), nullptr);
}

TEST_F(HostTest, Arrays_FieldsOfStructuresAndObjects) {
    ArrayPtr s(zq::makeStruct({{"A", zq::makeDouble(1)}, {"B", zq::makeText(std::string("b"))},
                               {"A", zq::makeDouble(2)}}));
    EXPECT_EQ(zqClassOf(s.get()), zqClass::Struct);
    ASSERT_NE(zqFieldOf(s.get(), 0, "A"), nullptr);
    EXPECT_EQ(zqDoubleData(zqFieldOf(s.get(), 0, "A"))[0], 2.0); // the later field replaces the earlier
    EXPECT_EQ(text(zqFieldOf(s.get(), 0, "B")), "b");
    EXPECT_EQ(zqFieldOf(s.get(), 0, "C"), nullptr);
    // A single structure has only index 0; an index past the end gives null, like an unknown
    // field.
    EXPECT_EQ(zqFieldOf(s.get(), 1, "A"), nullptr);

    auto payload = std::make_shared<int>(7);
    // One element has only fields and the other only a payload, to show that neither needs the
    // other.
    std::vector<zq::ObjectElement> elements(2);
    elements[0].fields.emplace_back("Name", zq::makeText(std::string("first")));
    elements[1].payload = payload;
    ArrayPtr o(zq::makeObjectArray(std::move(elements)));
    EXPECT_EQ(zqClassOf(o.get()), zqClass::Object);
    EXPECT_EQ(zqColumnCount(o.get()), 2u);
    EXPECT_EQ(text(zqFieldOf(o.get(), 0, "Name")), "first");
    EXPECT_EQ(zqObjectPayload(o.get(), 0), nullptr);
    EXPECT_EQ(zqObjectPayload(o.get(), 1), payload.get());

    // The source is destroyed before the copy is read, so the duplicate must own its fields.
    ArrayPtr copy(zqDuplicateArray(s.get()));
    s.reset();
    EXPECT_EQ(zqDoubleData(zqFieldOf(copy.get(), 0, "A"))[0], 2.0);
}

TEST_F(HostTest, CallByName_UnknownNameThrows) {
    Outputs out(1);
    try {
        call("no.such.function", out, {});
        // Reached only when nothing was thrown; the try block is there so the exact message can be
        // compared.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Undefined function 'no.such.function'");
    }
}

TEST_F(HostTest, CallByName_ReplacedFunctionAnswersAndResetRestoresDefaults) {
    int calls = 0;
    zq::testing::setHostFunction("currentTime", [&](int nOut, zqArray_tag** out, int nIn, zqArray_tag**) {
        ++calls;
        EXPECT_EQ(nIn, 0);
        if (nOut > 0) out[0] = zq::makeText(std::string("not a time"));
    });
    // Slots start with stale values; one the function leaves alone comes back null.
    ArrayPtr stale(zq::makeDouble(5));
    // Both slots point at the array that `stale` owns. The call must overwrite them without
    // destroying what they held, or the array would be freed more than once.
    zqArray_tag* slots[2] = {stale.get(), stale.get()};
    inCallByName(2, slots, 0, nullptr, "currentTime");
    ArrayPtr answer(slots[0]);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text(answer.get()), "not a time");
    EXPECT_EQ(slots[1], nullptr);

    zq::testing::resetHostFunctions();
    Outputs again(1);
    call("currentTime", again, {});
    EXPECT_EQ(zqClassOf(again[0]), zqClass::Double);
    // Still 1: the default answered the second call, not the lambda.
    EXPECT_EQ(calls, 1);

    // Setting a null function removes the name altogether, even one that has a default.
    zq::testing::setHostFunction("splitPath", nullptr);
    EXPECT_FALSE(zq::hasHostFunction("splitPath"));
}

// The function fills its slot and then throws. The slot must come back null, so that a caller who
// catches the error is not left holding a partial result.
TEST_F(HostTest, CallByName_ThrowingFunctionLeavesNoOutputs) {
    zq::testing::setHostFunction("failing", [](int nOut, zqArray_tag** out, int, zqArray_tag**) {
        if (nOut > 0) out[0] = zq::makeDouble(1);
        throw std::runtime_error("host error");
    });
    Outputs out(1);
    EXPECT_THROW(call("failing", out, {}), std::runtime_error);
    EXPECT_EQ(out[0], nullptr);
}

TEST_F(HostTest, Defaults_ProductInfoNamesTheKeyWithTextFields) {
    Outputs out(1);
    call("productInfo", out, {zq::makeText(std::string("pellucor"))});
    ASSERT_EQ(zqClassOf(out[0]), zqClass::Struct);
    EXPECT_EQ(text(zqFieldOf(out[0], 0, "Name")), "pellucor");
    // Only the kind and presence of these texts are checked, so their values can change freely.
    for (const char* field : {"Version", "Release", "Date"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(zqClassOf(zqFieldOf(out[0], 0, field)), zqClass::Char);
        EXPECT_FALSE(text(zqFieldOf(out[0], 0, field)).empty());
    }
}

TEST_F(HostTest, Defaults_TimeVectorAndFormatTime) {
    Outputs v(1);
    // The whole part counts days and the fraction is the time of day: .5 is half a day, hence hour
    // 12 in the expected vector.
    call("timeVector", v, {zq::makeDouble(719529.5)}); // 1 Jan 1970, noon
    ASSERT_EQ(zqRowCount(v[0]), 1u);
    ASSERT_EQ(zqColumnCount(v[0]), 6u);
    const std::vector<double> expected{1970, 1, 1, 12, 0, 0};
    EXPECT_EQ(std::vector<double>(zqDoubleData(v[0]), zqDoubleData(v[0]) + 6), expected);

    struct Case {
        std::vector<double> vector;
        const char* pattern;
        const char* text;
    };
    // The case of the letters tells minutes from months: MM in HH:MM:SS gives 04, while mm in
    // dd-mm-yy gives 02. The number of letters picks the form, so ddd is Mon and dddd is Thursday.
    // Characters that belong to no field, such as the comma and "!", are copied as they are.
    const Case cases[] = {
        {{2006, 1, 2, 3, 4, 5}, "ddd", "Mon"},
        {{2006, 1, 2, 3, 4, 5}, "mmm dd HH:MM:SS YYYY", "Jan 02 03:04:05 2006"},
        {{2024, 2, 29, 23, 59, 59}, "dddd dd-mm-yy", "Thursday 29-02-24"},
        {{1970, 1, 1, 0, 0, 0}, "ddd, mmmm yyyy!", "Thu, January 1970!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        Outputs out(1);
        call("formatTime", out, {zq::makeDouble(1, 6, c.vector), zq::makeText(std::string(c.pattern))});
        EXPECT_EQ(text(out[0]), c.text);
    }
}

TEST_F(HostTest, Defaults_CurrentTimeIsTheLocalDate) {
    Outputs now(1);
    call("currentTime", now, {});
    ASSERT_NE(zqDoubleData(now[0]), nullptr);
    Outputs v(1);
    // A duplicate is passed because call() frees its inputs, while `now` still owns the original.
    call("timeVector", v, {zqDuplicateArray(now[0])});
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // Local time, not UTC: near midnight the two can fall on different days.
    localtime_r(&t, &local);
    const double* dv = zqDoubleData(v[0]);
    EXPECT_EQ(dv[0], local.tm_year + 1900);
    EXPECT_EQ(dv[1], local.tm_mon + 1);
    EXPECT_NEAR(dv[2], local.tm_mday, 1); // the test may run across midnight
}

TEST_F(HostTest, Defaults_SplitPath) {
    struct Case {
        const char* path;
        const char* folder;
        const char* base;
        const char* extension;
    };
    // Only the last dot of the last path part starts the extension, so a.tar.gz splits into a.tar
    // and .gz, and the dot in d.x/file is ignored. The slash before the last part is dropped,
    // except for the root, where it is the whole folder. A trailing slash leaves the base empty.
    const Case cases[] = {
        {"src/a.c", "src", "a", ".c"},    {"a.tar.gz", "", "a.tar", ".gz"}, {"/x/y/Makefile", "/x/y", "Makefile", ""},
        {"/a.c", "/", "a", ".c"},          {"dir/", "dir", "", ""},          {"d.x/file", "d.x", "file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Outputs out(3);
        call("splitPath", out, {zq::makeText(std::string(c.path))});
        // Parts that are empty still come back as text arrays, not as null.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(zqClassOf(out[i]), zqClass::Char);
        EXPECT_EQ(text(out[0]), c.folder);
        EXPECT_EQ(text(out[1]), c.base);
        EXPECT_EQ(text(out[2]), c.extension);
    }
}

TEST_F(HostTest, Defaults_ModelQueriesSayNotLoaded) {
    for (const char* name : {"modelParam", "Velmora.Model.checksumOf", "ravik.internal.buildInfoStore"}) {
        SCOPED_TRACE(name);
        Outputs out(1);
        EXPECT_THROW(call(name, out, {zq::makeText(std::string("demo")), zq::makeText(std::string("Handle"))}),
                     std::runtime_error);
    }
    // The loop above already requires modelParam to throw; this call looks only at the message,
    // which has to name the model asked for.
    Outputs out(1);
    try {
        call("modelParam", out, {zq::makeText(std::string("demo")), zq::makeText(std::string("Handle"))});
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'demo' is not loaded"), std::string::npos);
    }
}

TEST_F(HostTest, Defaults_SwVersionOfModelTakesTheFirstThreeNumbers) {
    struct Case {
        const char* version;
        std::vector<double> parts;
    };
    const Case cases[] = {{"1.5", {1, 5, 0}}, {"v2.10.3.9", {2, 10, 3}}, {"7", {7, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Outputs out(1);
        call("arxml.util.swVersionOfModel", out, {zq::makeText(std::string(c.version))});
        ASSERT_EQ(zqColumnCount(out[0]), 3u);
        EXPECT_EQ(std::vector<double>(zqDoubleData(out[0]), zqDoubleData(out[0]) + 3), c.parts);
    }
    Outputs out(1);
    // Text without any number is an error and does not turn into 0, 0, 0.
    EXPECT_THROW(call("arxml.util.swVersionOfModel", out, {zq::makeText(std::string("Invalid model version"))}),
                 std::runtime_error);
}

TEST_F(HostTest, State_ErrorModeAndWarningModes) {
    // The mode is saved and put back by hand, because TearDown resets only the host functions.
    const matrix::ErrorMode before = matrix::getErrorMode();
    matrix::setErrorMode(1);
    EXPECT_EQ(matrix::getErrorMode(), 1);
    matrix::setErrorMode(before);

    kpWarningContext_tag* context = kpWarningContext();
    // Repeated calls return the same context, so a mode set through one pointer is seen by all its
    // users.
    EXPECT_EQ(context, kpWarningContext());
    // Mode 3 starts on and mode 4 off. Mode 3 is switched back on below, which leaves the shared
    // context as it was found.
    EXPECT_TRUE(kpWarningModeIsOn(context, 3));
    EXPECT_FALSE(kpWarningModeIsOn(context, 4));
    kpSetWarningModeTo(context, 3, 0);
    EXPECT_FALSE(kpWarningModeIsOn(context, 3));
    kpSetWarningModeTo(context, 3, 1);
    EXPECT_TRUE(kpWarningModeIsOn(context, 3));
    EXPECT_FALSE(kpWarningModeIsOn(nullptr, 3));
}

TEST_F(HostTest, Loader_LoadsAndFindsSymbolsOrReportsFailure) {
    // Starts at -1, so that the 0 checked below must have been written by the call.
    int code = -1;
    void* lib = kpLoadLibraryWithLocalSymbolVisibility(std::u16string(u"libm.so.6"), &code);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_NE(kpFindSymbolInLibrary(lib, "cos"), nullptr);
    EXPECT_EQ(kpFindSymbolInLibrary(lib, "no_such_symbol_here"), nullptr);
    // A null library finds nothing and does not fall back to symbols of the running program, where
    // cos might be found.
    EXPECT_EQ(kpFindSymbolInLibrary(nullptr, "cos"), nullptr);

    // Set back to -1 so that the 1 comes from this call. The path is a narrow string here and a
    // UTF-16 one above, which covers both forms the loader takes.
    code = -1;
    EXPECT_EQ(kpLoadLibraryWithLocalSymbolVisibility(std::string("/nonexistent/libnothing.so"), &code), nullptr);
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(kpLastLoadError().empty());
}

} // namespace
