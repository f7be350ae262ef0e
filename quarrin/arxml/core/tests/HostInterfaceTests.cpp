/*
 * Checks how TarvoInterface turns host answers into versions, dates, checksums, model facts and
 * path parts, and how Utils forwards to the active interface object. The tests install fake host
 * functions by name, mostly built by answering or failing from small array makers, then compare
 * the returned texts and the recorded inputs. Host functions, the error mode and warning 3 are
 * state outside the test objects, so the fixture resets the functions after each test and the
 * guard test puts the two modes back itself. After a reset some queries still get a stand-alone
 * answer, which several tests check at their end.
 */
#include "arxml/core/Testing.hpp"
#include "quarrin/arxml/TarvoInterface.hpp"
#include "quarrin/arxml/Utils.hpp"

#include "Krel/String.hpp"
#include "ervask/inCallByName.hpp"
#include "kp/kp.hpp"
#include "zq/Array.hpp"
#include "zq/ErrorMode.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using mmArplatform::TarvoInterface;
using mmArplatform::Utils;
using mmArplatform::Version;
using namespace matrix::detail::noninlined::zq_array_api;
namespace host = zq::testing;

// Each UTF-16 unit is cut to one char, so the result is right only for ASCII text, which is what
// these tests use.
std::string narrow(const std::u16string& t) { return std::string(t.begin(), t.end()); }
std::string textOf(const zqArray_tag* a) { return narrow(matrix::textOf(a)); }

// Answers with fresh copies of the given arrays (null: a missing output), and records the inputs.
struct Answer {
    // Not owned. Copies of an Answer share the caller's record through this pointer, so the record
    // must live as long as the host function can be called.
    std::vector<std::vector<std::string>>* calls = nullptr;
    // Makers rather than arrays, because a host function can be called more than once and each
    // call has to hand out a new array.
    std::vector<std::function<zqArray_tag*()>> outputs;
    void operator()(int nOut, zqArray_tag** out, int nIn, zqArray_tag** in) const {
        if (calls) {
            std::vector<std::string> inputs;
            // An input that is not text is recorded as "#", so a comparison still shows its place
            // in the argument list.
            for (int i = 0; i < nIn; ++i) inputs.push_back(zqClassOf(in[i]) == zqClass::Char ? textOf(in[i]) : "#");
            calls->push_back(inputs);
        }
        // Bounded by both counts: outputs the caller did not ask for are never made, and requested
        // ones beyond the list are left as they were. An empty maker writes null.
        for (int i = 0; i < nOut && i < static_cast<int>(outputs.size()); ++i) out[i] = outputs[i] ? outputs[i]() : nullptr;
    }
};

zq::HostFunction answering(std::vector<std::function<zqArray_tag*()>> outputs,
                           std::vector<std::vector<std::string>>* calls = nullptr) {
    Answer a;
    a.calls = calls;
    a.outputs = std::move(outputs);
    return a;
}
// The lambda keeps only the pointer, so the text must outlive the host function; string literals
// do.
zq::HostFunction failing(const char* text = "host error") {
    return [text](int, zqArray_tag**, int, zqArray_tag**) { throw std::runtime_error(text); };
}

std::function<zqArray_tag*()> text(const char* t) {
    return [t] { return zq::makeText(std::string(t)); };
}
// The values are captured by copy, so the maker can run after the caller's list is gone. Callers
// pass rows times cols values.
std::function<zqArray_tag*()> doubles(std::size_t rows, std::size_t cols, std::vector<double> v) {
    return [=] { return zq::makeDouble(rows, cols, v); };
}
std::function<zqArray_tag*()> uint32s(std::size_t rows, std::size_t cols, std::vector<std::uint32_t> v) {
    return [=] { return zq::makeUInt32(rows, cols, v); };
}
// An empty std::function, which Answer turns into a null output: the host returned, but without
// this result.
const std::function<zqArray_tag*()> kMissing;

class HostInterface : public ::testing::Test {
protected:
    // Runs after the test body, when host functions may still refer to locals of that body.
    // Without the reset a later test could call one of them.
    void TearDown() override { host::resetHostFunctions(); }
    TarvoInterface tarvo;
};

// ---- productInfo --------------------------------------------------------------------------------

std::function<zqArray_tag*()> productStruct(std::vector<std::pair<const char*, std::function<zqArray_tag*()>>> fields,
                                            bool asObject = false) {
    // The field makers run on each call, so two calls never share a field array. Each field needs
    // a real maker here; calling an empty one would throw.
    return [=] {
        std::vector<zq::Field> made;
        for (const auto& f : fields) made.emplace_back(f.first, f.second());
        if (!asObject) return zq::makeStruct(std::move(made));
        // The object form is an array of one element with the same fields, so both forms differ
        // only in their container.
        std::vector<zq::ObjectElement> elements(1);
        elements[0].fields = std::move(made);
        return zq::makeObjectArray(std::move(elements));
    };
}

// All four fields must be there and be text. A structure and an object are accepted alike, and any
// other answer gives an invalid Version instead of an exception.
TEST_F(HostInterface, GetVer_ValidOnlyWithFourTexts) {
    using Fields = std::vector<std::pair<const char*, std::function<zqArray_tag*()>>>;
    const Fields all = {{"Name", text("Pellucor")}, {"Version", text("4.1")}, {"Release", text("(R9)")},
                        {"Date", text("01-Feb-2024")}};
    struct Case {
        const char* what;
        std::function<zqArray_tag*()> answer;
        bool valid;
    };
    std::vector<Case> cases = {
        {"structure", productStruct(all), true},
        {"object", productStruct(all, true), true},
        {"not a structure", doubles(1, 1, {1}), false},
        {"missing output", kMissing, false},
    };
    // Each of the four fields is once left out and once given as a number, which adds eight cases
    // to the four above. The field's name serves as the trace text for both.
    for (std::size_t drop = 0; drop < 4; ++drop) {
        Fields lacking = all, wrongKind = all;
        lacking.erase(lacking.begin() + drop);
        wrongKind[drop].second = doubles(1, 1, {3});
        cases.push_back({all[drop].first, productStruct(lacking), false});
        cases.push_back({all[drop].first, productStruct(wrongKind), false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<std::string>> calls;
        host::setHostFunction("productInfo", answering({c.answer}, &calls));
        const Version v = tarvo.getVer(Krel::String("pellucor"));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], std::vector<std::string>{"pellucor"});
        EXPECT_EQ(v.isValid, c.valid);
        // The product is the name that was asked for, kept even when the answer is unusable, since
        // the "Invalid ..." text needs it. The name field is the host's own: "Pellucor" for the
        // request "pellucor".
        EXPECT_EQ(v.product, u"pellucor");
        if (c.valid) {
            EXPECT_EQ(v.toString(), u"Pellucor 4.1 (R9) 01-Feb-2024");
        } else {
            // Joining the four texts checks at once that no field keeps a partial answer, for
            // example the name when only the date is lacking.
            EXPECT_EQ(v.name + v.version + v.release + v.date, u"");
            EXPECT_EQ(v.toString(), u"Invalid pellucor version");
        }
    }
}

TEST_F(HostInterface, GetVersion_HostFailureGivesInvalidText) {
    host::setHostFunction("productInfo", failing());
    // The same failure has two outcomes: the interface lets the exception through, while
    // Utils::getVersion catches it and returns text.
    EXPECT_THROW(tarvo.getVer(Krel::String("ostrinex")), std::runtime_error);
    EXPECT_EQ(Utils::getVersion(Krel::String("ostrinex")), u"Invalid ostrinex version");
    host::resetHostFunctions();
    const Version v = Utils::getVer(Krel::String("pellucor"));
    EXPECT_TRUE(v.isValid); // the stand-alone answer names the product
    EXPECT_EQ(v.name, u"pellucor");
    EXPECT_EQ(Utils::getVersion(Krel::String("pellucor")), v.toString());
}

// ---- date ---------------------------------------------------------------------------------------

TEST_F(HostInterface, GetDate_DayNameBlankAndRest) {
    std::vector<std::vector<std::string>> formatCalls;
    host::setHostFunction("currentTime", answering({doubles(1, 1, {739000.25})}));
    host::setHostFunction("timeVector", answering({doubles(1, 6, {2023, 4, 5, 6, 0, 0})}));
    // Counts the calls of "formatTime": the first one answers with the day name, the second with
    // the rest of the date.
    int n = 0;
    host::setHostFunction("formatTime", [&](int nOut, zqArray_tag** out, int nIn, zqArray_tag** in) {
        // A fatal assertion only leaves this lambda, not the test, and it needs the lambda to
        // return void.
        ASSERT_EQ(nIn, 2);
        EXPECT_EQ(zqColumnCount(in[0]), 6u); // the date vector of "timeVector"
        formatCalls.push_back({textOf(in[1])});
        if (nOut > 0) out[0] = zq::makeText(std::string(n++ == 0 ? " Wed" : "Apr 05 06:00:00 2023 "));
    });
    // The two answers are joined by one blank: " Wed" + " " + "Apr 05 06:00:00 2023 ". The blanks
    // at both ends are there to show that they survive.
    EXPECT_EQ(tarvo.getDate(), u" Wed Apr 05 06:00:00 2023 "); // nothing trimmed or added
    ASSERT_EQ(formatCalls.size(), 2u);
    // The order of the two format calls matters, because the day name has to come first in the
    // text.
    EXPECT_EQ(formatCalls[0][0], "ddd");
    EXPECT_EQ(formatCalls[1][0], "mmm dd HH:MM:SS YYYY");
}

// Wrong kinds and shapes come back as text, not as exceptions. "Bad time" stands for the first
// host call and "Bad time vector" for the second; the first two cases give a correct vector, so
// only the time can be at fault.
TEST_F(HostInterface, GetDate_WrongAnswers) {
    struct Case {
        std::function<zqArray_tag*()> now, vector;
        const char16_t* text;
    };
    // The time vector must be one row of six numbers: five columns are refused, and so are six
    // values in a column.
    const Case cases[] = {
        {text("noon"), doubles(1, 6, {2023, 1, 1, 0, 0, 0}), u"Bad time"},
        {kMissing, doubles(1, 6, {2023, 1, 1, 0, 0, 0}), u"Bad time"},
        {doubles(1, 1, {1}), doubles(1, 5, {2023, 1, 1, 0, 0}), u"Bad time vector"},
        {doubles(1, 1, {1}), doubles(6, 1, {2023, 1, 1, 0, 0, 0}), u"Bad time vector"},
        {doubles(1, 1, {1}), text("2023"), u"Bad time vector"},
        {doubles(1, 1, {1}), kMissing, u"Bad time vector"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        host::setHostFunction("currentTime", answering({c.now}));
        host::setHostFunction("timeVector", answering({c.vector}));
        EXPECT_EQ(tarvo.getDate(), c.text);
    }
}

// "Ddd Mmm dd HH:MM:SS YYYY": 'A' an upper-case letter, 'a' a lower-case one, '9' a digit.
bool hasShape(const std::string& text, const std::string& shape) {
    // Equal lengths are required first, which also keeps the index into the shape within range.
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Characters of the shape other than 'A', 'a' and '9' stand for themselves, so blanks and
        // colons must match exactly. "Wed Apr 05 06:00:00 2023" fits "Aaa Aaa 99 99:99:99 9999".
        const char t = text[i], s = shape[i];
        const bool ok = s == 'A' ? (t >= 'A' && t <= 'Z') : s == 'a' ? (t >= 'a' && t <= 'z')
                        : s == '9' ? (t >= '0' && t <= '9') : t == s;
        if (!ok) return false;
    }
    return true;
}

TEST_F(HostInterface, GetDate_StandAloneAnswerIsTheRealDate) {
    // No host function is installed here, so the text depends on the clock and only its form and
    // day name can be checked.
    const std::string date = narrow(Utils::getDate());
    EXPECT_TRUE(hasShape(date, "Aaa Aaa 99 99:99:99 9999")) << date;
    const std::string day = date.substr(0, 3);
    // A plain search is enough: the shape asks for a capital and two small letters, so a match
    // cannot start in the middle of a day name or span a blank.
    EXPECT_NE(std::string("Mon Tue Wed Thu Fri Sat Sun").find(day), std::string::npos) << date;
}

// ---- model queries ------------------------------------------------------------------------------

TEST_F(HostInterface, IsModelLoaded_OnlyForADoubleAnswer) {
    struct Case {
        zq::HostFunction modelParam;
        bool loaded;
    };
    std::vector<std::vector<std::string>> calls;
    // Only the first case records its inputs, so the single entry checked after the loop belongs
    // to it and also shows that the host was asked once.
    const Case cases[] = {
        {answering({doubles(1, 1, {12.5})}, &calls), true},
        {answering({text("no")}), false},
        {answering({kMissing}), false},
        {failing("Model not loaded"), false},
    };
    for (const Case& c : cases) {
        host::setHostFunction("modelParam", c.modelParam);
        EXPECT_EQ(tarvo.isModelLoaded(u"demo"), c.loaded);
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"demo", "Handle"}));
    host::resetHostFunctions();
    EXPECT_FALSE(Utils::isModelLoaded(u"demo"));
}

TEST_F(HostInterface, GetModelVersion) {
    std::vector<std::vector<std::string>> calls;
    host::setHostFunction("modelParam", answering({text("1.42")}, &calls));
    EXPECT_EQ(tarvo.getModelVersion(u"demo"), u"1.42");
    EXPECT_EQ(calls[0], (std::vector<std::string>{"demo", "ModelVersion"}));
    host::setHostFunction("modelParam", answering({doubles(1, 1, {1.42})}));
    // A numeric version is refused rather than formatted, even though 1.42 could be printed as the
    // same text.
    EXPECT_EQ(tarvo.getModelVersion(u"demo"), u"Invalid model version");
    host::setHostFunction("modelParam", failing());
    EXPECT_THROW(tarvo.getModelVersion(u"demo"), std::runtime_error); // not caught here
}

TEST_F(HostInterface, GetSwVersion_ThreeNumbersInStreamForm) {
    struct Case {
        std::function<zqArray_tag*()> answer;
        const char16_t* text;
    };
    const Case cases[] = {
        {doubles(1, 3, {4, 2.5, 1}), u"4.2.5.1"},
        {doubles(3, 1, {1.0 / 3.0, 1e7, 0}), u"0.333333.1e+07.0"},
        {doubles(1, 4, {1, 2, 3, 4}), u"1.2.3"},
        {doubles(1, 2, {1, 2}), u"Could not retrieve SwVersion"}, // fewer than three numbers
        {text("1.2.3"), u"Could not retrieve SwVersion"},
        {kMissing, u"Could not retrieve SwVersion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        std::vector<std::vector<std::string>> calls;
        host::setHostFunction("arxml.util.swVersionOfModel", answering({c.answer}, &calls));
        EXPECT_EQ(tarvo.getSwVersionFromModelVersion(u"1.42"), c.text);
        EXPECT_EQ(calls[0], std::vector<std::string>{"1.42"});
    }
}

std::function<zqArray_tag*()> buildInfo(std::function<zqArray_tag*()> checksum) {
    return [=] {
        std::vector<zq::Field> fields;
        // With an empty maker the field is left out, which gives a structure without "checkSum"
        // rather than one with an empty field.
        if (checksum) fields.emplace_back("checkSum", checksum());
        return zq::makeStruct(std::move(fields));
    };
}

TEST_F(HostInterface, GetModelChecksum_FromBuildInformation) {
    struct Case {
        std::function<zqArray_tag*()> answer;
        const char16_t* text;
    };
    // Exactly four rows and one column of uint32 are accepted; the same count in a row has bad
    // dimensions. 2147483648 does not fit a signed 32-bit integer, so it shows that the values are
    // printed unsigned. A lacking field is reported like one of the wrong kind.
    const Case cases[] = {
        {buildInfo(uint32s(4, 1, {1, 22, 333, 2147483648u})), u"1 22 333 2147483648"},
        {buildInfo(uint32s(1, 4, {1, 22, 333, 7})), u"Invalid model checksum in binfo.tvo (bad dimensions)"},
        {buildInfo(doubles(4, 1, {1, 2, 3, 4})), u"Invalid model checksum in binfo.tvo (not uint32)"},
        {buildInfo(nullptr), u"Invalid model checksum in binfo.tvo (not uint32)"},
        {uint32s(4, 1, {1, 2, 3, 4}), u"Could not retrieve binfo.tvo"},
        {kMissing, u"Could not retrieve binfo.tvo"},
    };
    // Counts calls of the other checksum query, which getModelChecksum uses only when the build
    // information query throws.
    int fallbacks = 0;
    host::setHostFunction("Velmora.Model.checksumOf", [&](int, zqArray_tag**, int, zqArray_tag**) { ++fallbacks; });
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        std::vector<std::vector<std::string>> calls;
        host::setHostFunction("ravik.internal.buildInfoStore", answering({c.answer}, &calls));
        EXPECT_EQ(tarvo.getModelChecksum(u"demo"), c.text);
        EXPECT_EQ(calls[0], (std::vector<std::string>{"load", "binfo", "demo", "NONE"}));
    }
    EXPECT_EQ(fallbacks, 0); // wrong answers do not fall back
}

TEST_F(HostInterface, GetModelChecksum_FailingBuildInformationFallsBack) {
    // Only an exception leads to the fallback; a wrong answer is reported as text, as the previous
    // test shows.
    host::setHostFunction("ravik.internal.buildInfoStore", failing());
    host::setHostFunction("Velmora.Model.checksumOf", answering({uint32s(4, 1, {7, 0, 4294967295u, 10})}));
    EXPECT_EQ(tarvo.getModelChecksum(u"demo"), u"7 0 4294967295 10");

    // The fallback is a virtual call.
    struct Override : TarvoInterface {
        std::u16string getModelChecksumNotInBuild(const std::u16string& model) override { return u"own " + model; }
    } own;
    // The build information query still fails at this point, so the text "own demo" can only come
    // from the overriding method.
    EXPECT_EQ(own.getModelChecksum(u"demo"), u"own demo");

    // Without a host both fail, and the second failure reaches the caller.
    host::resetHostFunctions();
    EXPECT_THROW(Utils::getModelChecksum(u"demo"), std::runtime_error);
}

TEST_F(HostInterface, GetModelChecksumNotInBuild) {
    struct Case {
        std::function<zqArray_tag*()> answer;
        const char16_t* text;
    };
    // The shape is checked, not just the number of values: two by two also holds four, yet has bad
    // dimensions. A missing output is reported as not uint32.
    const Case cases[] = {
        {uint32s(4, 1, {1, 22, 333, 7}), u"1 22 333 7"},
        {uint32s(2, 2, {1, 22, 333, 7}), u"Invalid model checksum (bad dimensions)"},
        {doubles(4, 1, {1, 22, 333, 7}), u"Invalid model checksum (not uint32)"},
        {kMissing, u"Invalid model checksum (not uint32)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        std::vector<std::vector<std::string>> calls;
        host::setHostFunction("Velmora.Model.checksumOf", answering({c.answer}, &calls));
        EXPECT_EQ(tarvo.getModelChecksumNotInBuild(u"demo"), c.text);
        EXPECT_EQ(calls[0], std::vector<std::string>{"demo"});
    }
    // There is no further fallback behind this query, so the host error goes to the caller.
    host::setHostFunction("Velmora.Model.checksumOf", failing());
    EXPECT_THROW(tarvo.getModelChecksumNotInBuild(u"demo"), std::runtime_error);
}

// ---- file parts ---------------------------------------------------------------------------------

TEST_F(HostInterface, GetFileParts) {
    struct Case {
        const char* what;
        std::vector<std::function<zqArray_tag*()>> answer;
        const char16_t *folder, *name, *extension;
    };
    // Folder and name must both be text, or none of the three outputs is written. The extension is
    // optional: as text it is stored and also appended to the name, so "a" and ".c" give "a.c";
    // otherwise the name stays "a" and the extension output keeps its old value.
    const Case cases[] = {
        {"all three", {text("src"), text("a"), text(".c")}, u"src", u"a.c", u".c"},
        {"empty extension text", {text("src"), text("a"), text("")}, u"src", u"a", u""},
        {"no extension text", {text("src"), text("a"), doubles(1, 1, {0})}, u"src", u"a", u"old-ext"},
        {"missing extension", {text("src"), text("a"), kMissing}, u"src", u"a", u"old-ext"},
        {"no folder text", {doubles(1, 1, {0}), text("a"), text(".c")}, u"old-folder", u"old-name", u"old-ext"},
        {"no name text", {text("src"), kMissing, text(".c")}, u"old-folder", u"old-name", u"old-ext"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::setHostFunction("splitPath", answering(c.answer));
        // The outputs start with recognisable values, so one that was left alone can be told from
        // one set to empty text.
        std::u16string folder = u"old-folder", name = u"old-name", extension = u"old-ext";
        tarvo.getFileParts(u"src/a.c", folder, name, extension);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(extension, c.extension);
    }
    // The stand-alone answer follows the same rule: the name comes back with its extension, and
    // the folder without a slash at its end.
    host::resetHostFunctions();
    std::u16string folder, name, extension;
    Utils::getFileParts(u"/work/src/main.cpp", folder, name, extension);
    EXPECT_EQ(folder, u"/work/src");
    EXPECT_EQ(name, u"main.cpp");
    EXPECT_EQ(extension, u".cpp");
}

// ---- the guard ----------------------------------------------------------------------------------

TEST_F(HostInterface, EveryQueryRestoresErrorModeAndWarning3AlsoWhenItThrows) {
    struct Query {
        const char* name;
        std::function<void(TarvoInterface&)> run;
    };
    // All eight queries are run with warning 3 on and off before the call, and with a host that
    // answers or throws, which makes 32 runs.
    const Query queries[] = {
        {"getVer", [](TarvoInterface& t) { t.getVer(Krel::String("p")); }},
        {"getDate", [](TarvoInterface& t) { t.getDate(); }},
        {"getModelVersion", [](TarvoInterface& t) { t.getModelVersion(u"m"); }},
        {"getModelChecksumNotInBuild", [](TarvoInterface& t) { t.getModelChecksumNotInBuild(u"m"); }},
        {"getModelChecksum", [](TarvoInterface& t) { t.getModelChecksum(u"m"); }},
        {"getSwVersionFromModelVersion", [](TarvoInterface& t) { t.getSwVersionFromModelVersion(u"1"); }},
        {"isModelLoaded", [](TarvoInterface& t) { t.isModelLoaded(u"m"); }},
        {"getFileParts",
         [](TarvoInterface& t) {
             std::u16string a, b, c;
             t.getFileParts(u"p", a, b, c);
         }},
    };
    kpWarningContext_tag* context = kpWarningContext();
    // The test changes modes that outlive it, so their values are kept here and put back at the
    // end.
    const matrix::ErrorMode outerMode = matrix::getErrorMode();
    const bool outerWarning = kpWarningModeIsOn(context, 3);
    for (bool warningBefore : {true, false}) {
        for (bool hostThrows : {true, false}) {
            for (const Query& q : queries) {
                SCOPED_TRACE(std::string(q.name) + (hostThrows ? " throwing" : " answering") +
                             (warningBefore ? ", warning on" : ", warning off"));
                int calls = 0;
                // Every host function that the queries may reach gets the same handler, so the
                // state inside the guard is checked at whichever one is called.
                for (const char* f : {"productInfo", "currentTime", "timeVector", "formatTime", "modelParam",
                                      "Velmora.Model.checksumOf", "ravik.internal.buildInfoStore",
                                      "arxml.util.swVersionOfModel", "splitPath"}) {
                    // hostThrows is captured by value and the rest by reference; the handler is
                    // installed again for each run, so it counts into that run's calls.
                    host::setHostFunction(f, [&, hostThrows](int nOut, zqArray_tag** out, int, zqArray_tag**) {
                        ++calls;
                        // While a host function runs, the guard must have set the error mode to 1
                        // and switched warning 3 off, whatever they were before.
                        EXPECT_EQ(matrix::getErrorMode(), 1);
                        EXPECT_FALSE(kpWarningModeIsOn(context, 3));
                        if (hostThrows) throw std::runtime_error("host error");
                        // One number is a wrong answer for most of these queries, so these runs
                        // also cover their early exits.
                        if (nOut > 0) out[0] = zq::makeDouble(1);
                    });
                }
                // 7 differs from the 1 expected inside the host call, so a guard that forgets to
                // restore the mode is noticed. It is set anew for each run, so that one failing
                // query does not disturb the next.
                matrix::setErrorMode(7);
                kpSetWarningModeTo(context, 3, warningBefore ? 1 : 0);
                try {
                    q.run(tarvo);
                } catch (const std::runtime_error&) {
                }
                // Without at least one host call the checks inside the handler would not have run,
                // and the test would pass without showing anything.
                EXPECT_GT(calls, 0);
                EXPECT_EQ(matrix::getErrorMode(), 7);
                EXPECT_EQ(kpWarningModeIsOn(context, 3), warningBefore);
            }
        }
    }
    matrix::setErrorMode(outerMode);
    kpSetWarningModeTo(context, 3, outerWarning ? 1 : 0);
}

// ---- Utils forwards to the active object ---------------------------------------------------------

struct Recording : TarvoInterface {
    Version getVer(const Krel::String& product) override {
        Version v;
        v.isValid = true;
        v.product = product.str();
        v.name = u"N";
        v.version = u"V";
        v.release = u"R";
        v.date = u"D";
        return v;
    }
    std::u16string getDate() override { return u"date"; }
    std::u16string getModelVersion(const std::u16string& m) override { return u"version of " + m; }
    std::u16string getModelChecksumNotInBuild(const std::u16string& m) override { return u"sum* of " + m; }
    std::u16string getModelChecksum(const std::u16string& m) override { return u"sum of " + m; }
    std::u16string getSwVersionFromModelVersion(const std::u16string& v) override { return u"sw of " + v; }
    bool isModelLoaded(const std::u16string& m) override { return m == u"yes"; }
    void getFileParts(const std::u16string& p, std::u16string& f, std::u16string& n, std::u16string& e) override {
        f = p + u"/f";
        n = u"n";
        e = u"e";
    }
};

TEST_F(HostInterface, UtilsForwardsToTheActiveInterface) {
    TarvoInterface* const before = mmArplatform::testing::ScopedTarvoInterface::active();
    ASSERT_NE(before, nullptr); // created when the library was loaded
    {
        mmArplatform::testing::ScopedTarvoInterface scope(std::unique_ptr<TarvoInterface>(new Recording));
        // Version joins name, version, release and date with blanks, so the single letters also
        // show their order.
        EXPECT_EQ(Utils::getVersion(Krel::String("p")), u"N V R D");
        EXPECT_EQ(Utils::getVer(Krel::String("p")).product, u"p");
        EXPECT_EQ(Utils::getDate(), u"date");
        EXPECT_EQ(Utils::getModelVersion(u"m"), u"version of m");
        EXPECT_EQ(Utils::getModelChecksum(u"m"), u"sum of m");
        EXPECT_EQ(Utils::getModelChecksumNotInBuild(u"m"), u"sum* of m");
        EXPECT_EQ(Utils::getSwVersionFromModelVersion(u"1"), u"sw of 1");
        EXPECT_TRUE(Utils::isModelLoaded(u"yes"));
        EXPECT_FALSE(Utils::isModelLoaded(u"no"));
        std::u16string f, n, e;
        Utils::getFileParts(u"p", f, n, e);
        // One comparison covers all three outputs: "p/f" + "n" + "e". Swapped outputs would change
        // the joined text.
        EXPECT_EQ(f + n + e, u"p/fne");
    }
    EXPECT_EQ(mmArplatform::testing::ScopedTarvoInterface::active(), before);
}

TEST_F(HostInterface, VersionText) {
    Version v;
    // A Version is invalid until someone sets the flag, and its text then names only the requested
    // product.
    EXPECT_FALSE(v.isValid);
    v.product = u"ostrinex";
    EXPECT_EQ(v.toString(), u"Invalid ostrinex version");
    // The values follow the order in which Version declares its members: flag, product, name,
    // version, release, date. Reordering the members would move the texts. The product "p" does
    // not appear in a valid version's text.
    v = Version{true, u"p", u"Name", u"1.0", u"(R1)", u"today"};
    EXPECT_EQ(v.toString(), u"Name 1.0 (R1) today");
}

} // namespace
