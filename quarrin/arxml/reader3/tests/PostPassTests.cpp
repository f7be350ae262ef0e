// The passes after all files of a 2.x/3.x import: the holders of internal behaviours destroyed or
// kept, the behaviours' read paths, the parameters' init values, the tool information of
// identifiables and compu methods, and the UUID check across files.
#include "ReaderStateSupport.hpp"
#include "ReaderTestSupport.hpp"

#include <boost/pointer_cast.hpp>

#include <limits>

#include "Velmora/metamodel/Metamodel.hpp"
#include "arxml/core/ToolInfoHelper.hpp"

namespace {

using Impl = mmArplatform::Transforms::ArxmlReadTransformer::ArxmlReadTransformerImpl;
using Pairs = mmArplatform::ExternalInfo_Generic::Pairs;
using Scale = Impl::SemanticInfo;
namespace mm = Velmora::metamodel;

constexpr double kNone = std::numeric_limits<double>::infinity();

std::string storedText(const Krel::ClassObject& object, const char16_t* kind) {
    return mmArplatform::ToolInfoHelper::getExternalInfo(object, Krel::String(kind))->str().to_string();
}

Pairs storedPairs(const Krel::ClassObject& object) {
    Pairs pairs;
    const auto info = boost::dynamic_pointer_cast<mmArplatform::ExternalInfo_Generic>(
        mmArplatform::ToolInfoHelper::getExternalInfo(object, Krel::String(u"CompuMethodInfo")));
    if (info) info->GetData(pairs);
    return pairs;
}

std::vector<std::string> texts(const std::vector<Krel::UserMessage>& messages) {
    std::vector<std::string> result;
    for (const Krel::UserMessage& m : messages) result.push_back(m.getText().to_string());
    return result;
}

// A 2.x/3.x file around the content of TOP-LEVEL-PACKAGES.
std::string arxml3(const std::string& packages) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AUTOSAR xmlns=\"http://autosar.org/3.1.4\">\n"
           "<TOP-LEVEL-PACKAGES>\n" +
           packages + "</TOP-LEVEL-PACKAGES>\n</AUTOSAR>\n";
}

// The files read in one import with UUIDs, and the messages pushed.
readertest::Import import3(const std::vector<std::string>& files) {
    std::vector<std::unique_ptr<readertest::TempFile>> held;
    std::vector<std::string> paths;
    for (const std::string& text : files) {
        held.push_back(std::make_unique<readertest::TempFile>(text));
        paths.push_back(held.back()->path());
    }
    readertest::Import result;
    result.domain = arxmlhost::createDomain();
    arxmlhost::MessageCollector messages;
    arxmlhost::importFiles(paths, result.domain, mmArplatform::ArxmlImporterOptions(false, true));
    result.messages = messages.messages();
    return result;
}

// A component marked for deletion goes only when it holds nothing; one that still holds objects
// stays with a message of their count, and a marked object of another class is left alone.
TEST(Reader3PostPass, MarkedComponentsAreDestroyedOnlyWhenEmpty) {
    readertest::Reader3 r;
    readertest::Messages messages;
    const Krel::ClassObject empty = r.make("Velmora.metamodel.arplatform.component.AtomicComponent", "/P/E");
    const mm::arplatform::component::AtomicComponent holder(
        r.make("Velmora.metamodel.arplatform.component.AtomicComponent", "/P/H"));
    holder.setFromText("Name", Krel::String(u"Holder"));
    for (const char* port : {"/P/H/a", "/P/H/b"})
        holder.set("SenderPorts", r.make("Velmora.metamodel.arplatform.port.DataSenderPort", port));
    const Krel::ClassObject package = r.make("Velmora.metamodel.arplatform.common.Package", "/P/Q");
    r.impl.objectsToDelete = {empty, holder, package};
    r.impl.postProcessModel(r.model);
    EXPECT_FALSE(empty.isValid());
    EXPECT_TRUE(holder.isValid());
    EXPECT_TRUE(package.isValid());
    EXPECT_EQ(messages.keys(), std::vector<std::string>{"xmlReaderDestroyIntBhvFailed"});
    ASSERT_EQ(messages.stream.messages.size(), 1u);
    EXPECT_NE(messages.stream.messages[0].getText().to_string().find("Holder"), std::string::npos)
        << messages.stream.messages[0].getText().to_string();
    EXPECT_NE(messages.stream.messages[0].getText().to_string().find('2'), std::string::npos);
}

// Each behaviour found through its alias keeps the path it was read under; an alias whose path
// names nothing is passed over without a message.
TEST(Reader3PostPass, BehavioursKeepThePathTheyWereReadUnder) {
    readertest::Reader3 r;
    readertest::Messages messages;
    const Krel::ClassObject behaviour =
        r.make("Velmora.metamodel.arplatform.behavior.ApplicationComponentBehavior", "/P/Holder/B");
    r.impl.addPackageAlias(u"/P/B", u"/P/Holder/B");
    r.impl.addPackageAlias(u"/P/Gone", u"/P/Holder/Gone");
    r.impl.postProcessModel(r.model);
    EXPECT_EQ(storedText(behaviour, u"IB_INFO"), "/P/B");
    EXPECT_TRUE(messages.keys().empty());
}

// An assignment sets the parameter's init value when both paths name objects of their kind;
// otherwise each path that does not is reported at the assignment, and the import goes on.
TEST(Reader3PostPass, InitValueAssignmentsSetOrReportEachPath) {
    struct Case {
        const char* what;
        const char16_t* parameter;
        const char16_t* value;
        std::vector<std::string> unresolved;
    };
    const Case cases[] = {
        {"BothFound", u"/P/I/Par", u"/P/C/V", {}},
        {"ParameterInNoFile", u"/P/I/Missing", u"/P/C/V", {"/P/I/Missing"}},
        {"ValueInNoFile", u"/P/I/Par", u"/P/C/Missing", {"/P/C/Missing"}},
        // The paths swapped: each names an object of the other kind.
        {"BothOfAnotherKind", u"/P/C/V", u"/P/I/Par", {"/P/C/V", "/P/I/Par"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        readertest::Reader3 r;
        readertest::Messages messages;
        const mm::arplatform::interface::ParameterData parameter(
            r.make("Velmora.metamodel.arplatform.interface.ParameterData", "/P/I/Par"));
        const Krel::ClassObject value = r.make("Velmora.metamodel.types.LiteralReal", "/P/C/V");
        r.impl.initValueAssignments[c.parameter] = {c.value, Tamsk::Location("behaviour.arxml", 42)};
        ASSERT_NO_THROW(r.impl.postProcessModel(r.model));
        EXPECT_EQ(parameter.hasDefaultValue(), c.unresolved.empty());
        if (c.unresolved.empty()) EXPECT_EQ(Krel::ClassObject(parameter.DefaultValue()).identity(), value.identity());
        ASSERT_EQ(messages.stream.messages.size(), c.unresolved.size());
        for (std::size_t i = 0; i < c.unresolved.size(); ++i) {
            const Krel::UserMessage& m = messages.stream.messages[i];
            EXPECT_EQ(messages.keys()[i], "xmlReaderCannotResolve");
            EXPECT_EQ(m.getText().to_string(), "Reference '" + c.unresolved[i] + "' cannot be resolved");
            EXPECT_EQ(m.getFile(), "behaviour.arxml");
            EXPECT_EQ(m.getLine(), 42);
        }
    }
}

Scale textScale(double value, const char16_t* text, const char16_t* label = u"", const char16_t* mask = u"") {
    Scale s;
    s.lowerLimit = value;
    s.upperLimit = value;
    s.text = text;
    s.shortLabel = label;
    s.mask = mask;
    return s;
}

// A rational scale whose slope and bias the fixed-point test filled in when its type was made.
Scale rationalScale(double bias, double slope) {
    Scale s;
    s.numerator = {bias, slope};
    s.denominator = {1};
    s.bias = bias;
    s.slope = slope;
    s.direction = Krel::String(u"COMPU-INTERNAL-TO-PHYS");
    return s;
}

// What a compu method keeps of its scales, by its category: the texts of each text scale (with
// label and mask in a bit field), the slope and bias of the first rational one; nothing for a
// rational function or an unknown category. A method read without CATEGORY takes the category its
// first deciding type implies.
TEST(Reader3PostPass, ComputationMethodsKeepTheirScalesByCategory) {
    enum class User { None, ScaledFixedPoint, IdentityFixedPoint, Enumeration, Integer };
    struct Case {
        const char* what;
        const char16_t* category;
        std::vector<Scale> scales;
        User user;
        mm::types::CompuMethodCategory derived;
        Pairs pairs;
    };
    using Category = mm::types::CompuMethodCategory;
    const Case cases[] = {
        {"TextTable",
         u"TEXTTABLE",
         {textScale(0, u"t1"), textScale(1, u"t2")},
         User::None,
         Category::Identical,
         {{u"LiteralValue", u"0"}, {u"LiteralText", u"t1"}, {u"LiteralValue", u"1"}, {u"LiteralText", u"t2"}}},
        {"BitfieldLabelAndMaskFirst",
         u"BITFIELD_TEXTTABLE",
         {textScale(0, u"t1", u"A", u"1"), textScale(1, u"t2", u"B", u"6")},
         User::None,
         Category::Identical,
         {{u"ShortLabel", u"A"},
          {u"Mask", u"1"},
          {u"LiteralValue", u"0"},
          {u"LiteralText", u"t1"},
          {u"ShortLabel", u"B"},
          {u"Mask", u"6"},
          {u"LiteralValue", u"1"},
          {u"LiteralText", u"t2"}}},
        {"LinearFromTheFirstRationalScale",
         u"LINEAR",
         {rationalScale(3, 0.5), rationalScale(7, 2)},
         User::None,
         Category::Identical,
         {{u"Slope", u"0.5"}, {u"Bias", u"3"}}},
        {"TextsThenSlope",
         u"SCALE_LINEAR_AND_TEXTTABLE",
         {rationalScale(-20, 0.1), textScale(255, u"Invalid")},
         User::None,
         Category::Identical,
         {{u"LiteralValue", u"255"}, {u"LiteralText", u"Invalid"}, {u"Slope", u"0.1"}, {u"Bias", u"-20"}}},
        {"RationalFunctionKeepsNothing", u"RATFUNC", {rationalScale(0, 2)}, User::None, Category::Identical, {}},
        {"UnknownCategoryKeepsNothing", u"TAB_NOINTP", {textScale(0, u"t1")}, User::None, Category::Identical, {}},
        {"NoCategoryNoUserKeepsNothing", u"", {textScale(0, u"t1")}, User::None, Category::Identical, {}},
        {"ScaledFixedPointMakesItLinear",
         u"",
         {rationalScale(0, 0.5)},
         User::ScaledFixedPoint,
         Category::Linear,
         {{u"Slope", u"0.5"}, {u"Bias", u"0"}}},
        {"ScaledFixedPointWithTextsMakesItBoth",
         u"",
         {rationalScale(0, 0.5), textScale(9, u"Off")},
         User::ScaledFixedPoint,
         Category::LinearAndTextTable,
         {{u"LiteralValue", u"9"}, {u"LiteralText", u"Off"}, {u"Slope", u"0.5"}, {u"Bias", u"0"}}},
        {"IdentityFixedPointDecidesNothing", u"", {rationalScale(0, 1)}, User::IdentityFixedPoint, Category::Identical,
         {}},
        {"EnumerationMakesItATextTable",
         u"",
         {textScale(1, u"One")},
         User::Enumeration,
         Category::TextTable,
         {{u"LiteralValue", u"1"}, {u"LiteralText", u"One"}}},
        {"IntegerDecidesNothing", u"", {rationalScale(0, 2)}, User::Integer, Category::Identical, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        readertest::Reader3 r;
        readertest::Messages messages;
        const mm::types::CompuMethod method(r.make("Velmora.metamodel.types.CompuMethod", "/P/C"));
        const char* userClass = c.user == User::Enumeration ? "Velmora.metamodel.types.Enumeration"
                                : c.user == User::Integer   ? "Velmora.metamodel.types.Integer"
                                                            : "Velmora.metamodel.types.FixedPoint";
        if (c.user != User::None) {
            const mm::types::PrimitiveType user(r.make(userClass, "/P/T"));
            user.setCompuMethod(method);
            if (c.user == User::ScaledFixedPoint) mm::types::FixedPoint(user).setSlopeFactor(0.5);
            if (c.user == User::IdentityFixedPoint) mm::types::FixedPoint(user).setSlopeFactor(1);
        }
        std::vector<Scale> scales = c.scales;
        for (Scale& s : scales) s.category = Krel::String(c.category);
        r.impl.compuMethodSemantics[u"/P/C"] = scales;
        r.impl.postProcessModel(r.model);
        EXPECT_EQ(method.Category(), c.derived);
        EXPECT_EQ(storedPairs(method), c.pairs);
        // Nothing kept, not even an empty record, where nothing is stored.
        EXPECT_EQ(storedText(method, u"CompuMethodInfo").empty(), c.pairs.empty());
        EXPECT_TRUE(messages.keys().empty());
    }
}

// The texts recorded under a path go to the object it names: through the UUID read under it, or
// through a behaviour's alias where one rewrites the path as the file wrote it (even when a UUID was
// read under that path too); a path that names nothing is passed over without a message.
TEST(Reader3PostPass, IdentifiableTextsGoToTheObjectTheirPathNames) {
    readertest::Reader3 r;
    readertest::Messages messages;
    const Krel::ClassObject package = r.make("Velmora.metamodel.arplatform.common.Package", "u-p");
    r.impl.pathToUuid.emplace(u"/P", Krel::String(u"u-p"));
    const Krel::ClassObject runnable = r.make("Velmora.metamodel.arplatform.behavior.Runnable", "/P/Holder/B/R");
    const Krel::ClassObject other = r.make("Velmora.metamodel.arplatform.behavior.Runnable", "u-r");
    r.impl.pathToUuid.emplace(u"/P/B/R", Krel::String(u"u-r"));
    r.impl.addPackageAlias(u"/P/B", u"/P/Holder/B");
    const auto record = [&](const char16_t* path, const char16_t* text) {
        r.impl.identifiableInfos[path][u"L-4"].push_back({u"EN", text});
    };
    record(u"/P", u"Engine");
    record(u"/P/B/R", u"Cyclic");
    record(u"/Q", u"Nowhere");
    // The same for a compu method's scales.
    const Krel::ClassObject method = r.make("Velmora.metamodel.types.CompuMethod", "/P/Holder/B/C");
    const Krel::ClassObject otherMethod = r.make("Velmora.metamodel.types.CompuMethod", "u-c");
    r.impl.pathToUuid.emplace(u"/P/B/C", Krel::String(u"u-c"));
    Scale scale = textScale(0, u"Off");
    scale.category = Krel::String(u"TEXTTABLE");
    r.impl.compuMethodSemantics[u"/P/B/C"] = {scale};
    r.impl.postProcessModel(r.model);
    EXPECT_EQ(storedPairs(method), (Pairs{{u"LiteralValue", u"0"}, {u"LiteralText", u"Off"}}));
    EXPECT_TRUE(storedPairs(otherMethod).empty());
    EXPECT_NE(storedText(package, u"IDENTIFIABLE_INFO").find("<L-4 L=\"EN\">Engine</L-4>"), std::string::npos)
        << storedText(package, u"IDENTIFIABLE_INFO");
    EXPECT_NE(storedText(runnable, u"IDENTIFIABLE_INFO").find("<L-4 L=\"EN\">Cyclic</L-4>"), std::string::npos)
        << storedText(runnable, u"IDENTIFIABLE_INFO");
    EXPECT_EQ(storedText(other, u"IDENTIFIABLE_INFO"), "");
    EXPECT_TRUE(messages.keys().empty());
}

// The UUID check on the identities recorded: every message of a path comes once for each
// identifier recorded under it, the texts recorded for paths (beginning with "/") counted but not
// compared, and a path read also without a UUID is reported with an empty first UUID.
TEST(Reader3PostPass, UuidConflictsAreReportedOncePerRecordedEntry) {
    struct Case {
        const char* what;
        std::vector<const char16_t*> identifiers;
        bool withoutUuid;
        std::vector<std::string> texts;
    };
    const std::string ab = "Element '/P' is read with different UUIDs: 'A' and 'B'";
    const std::string bc = "Element '/P' is read with different UUIDs: 'B' and 'C'";
    const std::string noneA = "Element '/P' is read with different UUIDs: '' and 'A'";
    const std::string noneB = "Element '/P' is read with different UUIDs: '' and 'B'";
    const Case cases[] = {
        {"OneUuid", {u"A"}, false, {}},
        {"OneUuidTwice", {u"A", u"A"}, false, {}},
        {"TwoUuids", {u"A", u"B"}, false, {ab, ab}},
        {"ThreeUuids", {u"A", u"B", u"C"}, false, {ab, bc, ab, bc, ab, bc}},
        {"AliasEntryCountsButIsSkipped", {u"A", u"/Q/Alias", u"B"}, false, {ab, ab, ab}},
        {"UuidAndWithout", {u"A"}, true, {noneA}},
        {"TwoUuidsAndWithout", {u"A", u"B"}, true, {ab, noneB, ab, noneB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        readertest::Reader3 r;
        readertest::Messages messages;
        for (const char16_t* id : c.identifiers) r.impl.pathToUuid.emplace(u"/P", Krel::String(id));
        // Another path, of one UUID, reports nothing.
        r.impl.pathToUuid.emplace(u"/Q", Krel::String(u"Q"));
        if (c.withoutUuid) r.impl.pathsWithoutUuid.set(r.impl.paths.add(u"/P"));
        r.impl.postProcessModel(r.model);
        EXPECT_EQ(texts(messages.stream.messages), c.texts);
        for (const std::string& key : messages.keys()) EXPECT_EQ(key, "xmlReaderTooManyUuids");
    }
}

// Whole files: a package read in two files with UUIDs A and B is reported once per file's entry;
// read with A and in the other file without a UUID, once, with an empty first UUID.
TEST(Reader3PostPass, PackagesReadInTwoFilesWithOtherUuids) {
    const auto package = [](const std::string& uuid) {
        return arxml3("<AR-PACKAGE" + (uuid.empty() ? std::string() : " UUID=\"" + uuid + "\"") +
                      "><SHORT-NAME>P</SHORT-NAME></AR-PACKAGE>\n");
    };
    const readertest::Import twoUuids = import3({package("A"), package("B")});
    EXPECT_EQ(texts(twoUuids.messages), std::vector<std::string>(2, "Element '/P' is read with different UUIDs: 'A' and 'B'"));
    EXPECT_EQ(twoUuids.keys(), std::vector<std::string>(2, "xmlReaderTooManyUuids"));
    for (const auto& files : {std::vector<std::string>{package("A"), package("")},
                              std::vector<std::string>{package(""), package("A")}}) {
        const readertest::Import withAndWithout = import3(files);
        EXPECT_EQ(texts(withAndWithout.messages),
                  std::vector<std::string>{"Element '/P' is read with different UUIDs: '' and 'A'"});
    }
    EXPECT_TRUE(import3({package("A"), package("A")}).messages.empty());
}

} // namespace
