// Writers and helpers both schemas share: compu method conversions, port information collection,
// filtered access views and the caches built before the root element.
#include <gtest/gtest.h>

#include <limits>

#include <boost/lexical_cast.hpp>

#include "Velmora/metamodel/arplatform/behavior/Enums.hpp"
#include "Krel/Log.hpp"
#include "Velmora/metamodel/arplatform/common/DataTypeMap.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "Velmora/metamodel/arplatform/port/PortInfo.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "Velmora/metamodel/types/VoidPointer.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "WriterTestSupport.hpp"
#include "arxml/writer/FilteredAccess.hpp"
#include "arxml/writer/MetaClassWalk.hpp"
#include "quarrin/arxml/utils/ModelFinder.hpp"

namespace writertest {
namespace {

using Pairs = ArxmlWriteTransformer::Pairs;
using Texts = ArxmlWriteTransformer::Texts;
namespace port = mm::arplatform::port;
using Type = mm::foundation::Type;
// Runs single writer helpers on small hand-built models and checks the XML text, the sequences or
// the cache answers they give. The compu method tests open an element, let one helper fill it
// through runScript and search the text of the file. The port information tests collect com specs
// and annotations first, because collecting also records the port info that portInfoOf later
// returns. The cache tests fill a cache from the model once and then query it, or compare one walk
// over the model with separate searches.
const double kInf = std::numeric_limits<double>::infinity();

// The texts of the elements with the tag, in file order.
std::vector<std::string> textsOf(const std::string& file, const std::string& tag) {
    std::vector<std::string> out;
    // The closing bracket belongs to the searched text, so V does not match VT, and a tag with
    // attributes is not found.
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    // Searches on from one character after the last hit, so an element is never found twice. A
    // file without the tag gives an empty list.
    for (std::size_t at = file.find(open); at != std::string::npos; at = file.find(open, at + 1)) {
        const std::size_t begin = at + open.size();
        // The text ends at the first closing tag after it, so this suits leaf elements, not ones
        // that contain their own tag again.
        out.push_back(file.substr(begin, file.find(close, begin) - begin));
    }
    return out;
}

class CompuMethods : public ::testing::Test {
protected:
    // The file written by `body` inside an open COMPU-METHOD, with the direction set.
    std::string write(const char16_t* direction, std::function<void(ScriptedWriter&, AutosarElement&)> body) {
        // The direction is set before the element is opened and the body runs, since the helpers
        // read it to choose which blocks to write.
        return runScript(m.model, [&](ScriptedWriter& w) {
            w.getImpl().fCompuMethodDirection = direction;
            AutosarElement method = w.addElement(u"COMPU-METHOD");
            body(w, method);
        });
    }
    ArModel m;
    Krel::ClassObject pkg = m.package(m.root, "P");
    // A typed view of the model element, through which tests set category, display format and
    // unit.
    mm::types::CompuMethod method{m.element(pkg, "types.CompuMethod", "Cm")};
};

TEST_F(CompuMethods, Linear_DirectionsAndTheInverseZeroRule) {
    struct Case {
        const char16_t* direction;
        double bias, slope;
        std::vector<std::string> blocks, values;
    };
    // Bias 2 and slope 0.5 give phys = (4 + 1 * x) / 2, hence 4, 1, 2, and the inverse x = (-4 + 2
    // * phys) / 1, hence -4, 2, 1. With bias 0.25 the inverse starts with -1 over 4, while biases
    // as small as 0.0001 and -0.00005 come out as 0 there. The direction is compared exactly: in
    // lower case it writes nothing.
    const Case cases[] = {
        // Each triple (numerator constant, factor, denominator) after Utils::createIntegerValue.
        {u"Bidirectional", 2, 0.5, {"COMPU-INTERNAL-TO-PHYS", "COMPU-PHYS-TO-INTERNAL"}, {"4", "1", "2", "-4", "2", "1"}},
        {u"PhysToInternal", 0.0001, 1, {"COMPU-PHYS-TO-INTERNAL"}, {"0", "1", "1"}},
        {u"PhysToInternal", -0.00005, 1, {"COMPU-PHYS-TO-INTERNAL"}, {"0", "1", "1"}},
        {u"PhysToInternal", 0.25, 1, {"COMPU-PHYS-TO-INTERNAL"}, {"-1", "4", "4"}},
        {u"InternalToPhys", 0.25, 1, {"COMPU-INTERNAL-TO-PHYS"}, {"1", "4", "4"}},
        {u"internaltophys", 2, 1, {}, {}},
        // An infinite slope or bias is the import's mark of a function the file did not set.
        {u"Bidirectional", kInf, kInf, {}, {}},
        {u"InternalToPhys", 0, -kInf, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bx::i18n::to_string(c.direction) + " " + std::to_string(c.bias));
        const std::string file =
            write(c.direction, [&](ScriptedWriter& w, AutosarElement& e) { w.writeLinearCompuMethod(e, c.bias, c.slope); });
        std::vector<std::string> blocks;
        // Goes through the tags in a fixed order, so the list tells which blocks exist and not
        // where they stand. Their order in the file shows in the V values below.
        for (const char* tag : {"COMPU-INTERNAL-TO-PHYS", "COMPU-PHYS-TO-INTERNAL"})
            if (file.find(std::string("<") + tag + ">") != std::string::npos) blocks.push_back(tag);
        EXPECT_EQ(blocks, c.blocks) << file;
        // Values come in file order: in the bidirectional case the first three belong to the block
        // from internal to physical, the last three to its inverse.
        EXPECT_EQ(textsOf(file, "V"), c.values) << file;
    }
}

TEST_F(CompuMethods, LinearAndTextTable_AlwaysInternalToPhysWithClosedLimits) {
    const std::string file = write(u"PhysToInternal", [](ScriptedWriter& w, AutosarElement& e) {
        // One value fewer than texts: only complete pairs become scales.
        w.writeLinearAndTextTableCompuMethod(e, 1, 1, Texts{u"OFF", u"ON", u"LOST"}, Texts{u"0", u"1"});
    });
    EXPECT_EQ(file.find("COMPU-PHYS-TO-INTERNAL"), std::string::npos);
    // One scale for the linear function and one for each complete pair, OFF with 0 and ON with 1.
    // LOST has no value and gets none.
    EXPECT_EQ(count(file, "<COMPU-SCALE>"), 3u);
    EXPECT_EQ(textsOf(file, "VT"), (std::vector<std::string>{"OFF", "ON"}));
    // A text stands for a single value, so both limits are the same and closed. The line break and
    // indentation in the searched text make sure that the two limits are neighbours.
    EXPECT_NE(file.find("<LOWER-LIMIT INTERVAL-TYPE=\"CLOSED\">1</LOWER-LIMIT>\n"
                        "        <UPPER-LIMIT INTERVAL-TYPE=\"CLOSED\">1</UPPER-LIMIT>"),
              std::string::npos)
        << file;
}

TEST_F(CompuMethods, LinearAndTextTable_LeavesOutWhatTheImportDidNotSet) {
    // An unset function gives no rational scale, an unset value a text scale without limits, and
    // with neither a function nor a text there is no conversion.
    const std::string file = write(u"InternalToPhys", [](ScriptedWriter& w, AutosarElement& e) {
        // The value Inf marks INVALID as having no number. Its scale keeps the text but has no
        // limits, whereas ON gets the limits 1 and 1.
        w.writeLinearAndTextTableCompuMethod(e, kInf, kInf, Texts{u"INVALID", u"ON"}, Texts{u"Inf", u"1"});
    });
    EXPECT_EQ(count(file, "<COMPU-SCALE>"), 2u) << file;
    EXPECT_EQ(file.find("COMPU-RATIONAL-COEFFS"), std::string::npos) << file;
    // The blank after the tag name is needed because the element is written with an INTERVAL-TYPE
    // attribute.
    EXPECT_EQ(count(file, "<LOWER-LIMIT "), 1u) << file;
    EXPECT_NE(file.find("\"CLOSED\">1</LOWER-LIMIT>"), std::string::npos) << file;
    EXPECT_EQ(textsOf(file, "VT"), (std::vector<std::string>{"INVALID", "ON"}));
    const std::string empty = write(u"InternalToPhys", [](ScriptedWriter& w, AutosarElement& e) {
        // One infinite number is enough: the bias of 0 does not save a function whose slope is
        // unset. With no texts either, not even an empty block may be left behind.
        w.writeLinearAndTextTableCompuMethod(e, 0, kInf, Texts{}, Texts{});
    });
    EXPECT_EQ(empty.find("COMPU-INTERNAL-TO-PHYS"), std::string::npos) << empty;
}

TEST_F(CompuMethods, FromToolInfo_ByCategory) {
    const Krel::ClassObject unit = m.element(pkg, "types.Unit", "Kmh");
    struct Case {
        const char* category;
        Pairs pairs;
        std::vector<std::string> categoryText, vts, values;
    };
    // Empty expectations for RatFunc mean that this category writes nothing at all, whatever its
    // pairs say. In the linear case bias 3 with the missing slope gives (3 + 0 * x) / 1, and the
    // pair with the lower-case key and 9 is ignored. In the last case the missing bias counts as
    // 0, so slope 1 gives 0, 1, 1.
    const Case cases[] = {
        {"TextTable",
         {{u"LiteralValue", u"0"}, {u"LiteralText", u"OFF"}, {u"LiteralValue", u"1"}, {u"LiteralText", u"ON"}},
         {"TEXTTABLE"},
         {"OFF", "ON"},
         {}},
        {"RatFunc", {{u"Bias", u"1"}}, {}, {}, {}},
        {"Identical", {}, {"IDENTICAL"}, {}, {}},
        // No Slope pair: slope 0; keys are compared exactly.
        {"Linear", {{u"Bias", u"3"}, {u"bias", u"9"}}, {"LINEAR"}, {}, {"3", "0", "1"}},
        // BITFIELD_TEXTTABLE was read as LinearAndTextTable; ShortLabel and Mask pairs are skipped.
        {"LinearAndTextTable",
         {{u"ShortLabel", u"S"}, {u"Mask", u"3"}, {u"LiteralValue", u"2"}, {u"LiteralText", u"TWO"}, {u"Slope", u"1"}},
         {"SCALE_LINEAR_AND_TEXTTABLE"},
         {"TWO"},
         {"0", "1", "1"}},
    };
    // Format and unit are set once for all cases, so the checks below can tell whether a category
    // that writes nothing leaves these out too.
    method.setDisplayFormat(u"%3.1");
    method.setUnit(mm::types::Unit(unit));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        method.setFromText("Category", c.category);
        const std::string file = write(u"InternalToPhys", [&](ScriptedWriter& w, AutosarElement& e) {
            // Puts the writer into /P/ and names the unit there, which is the path the UNIT-REF is
            // expected to carry.
            w.getImpl().fPathStack.assign({u"/", u"/P/"});
            w.getImpl().setQName(unit, Krel::String());
            w.writeCompuMethodFromExternalToolInfo(method, e, c.pairs);
        });
        EXPECT_EQ(textsOf(file, "CATEGORY"), c.categoryText) << file;
        EXPECT_EQ(textsOf(file, "VT"), c.vts) << file;
        EXPECT_EQ(textsOf(file, "V"), c.values) << file;
        // An expected category text stands for the whole conversion: display format and unit
        // reference must be there with it and absent without it.
        const bool written = !c.categoryText.empty();
        EXPECT_EQ(file.find("<DISPLAY-FORMAT>%3.1</DISPLAY-FORMAT>") != std::string::npos, written) << file;
        EXPECT_EQ(file.find("<UNIT-REF DEST=\"UNIT\">/P/Kmh</UNIT-REF>") != std::string::npos, written) << file;
    }
}

TEST_F(CompuMethods, FromToolInfo_BadNumberEndsTheExport) {
    method.setFromText("Category", "Linear");
    EXPECT_THROW(runScript(m.model,
                           [&](ScriptedWriter& w) {
                               AutosarElement e = w.addElement(u"COMPU-METHOD");
                               // The word steep cannot be read as a number. The exception has to
                               // pass through the writer and runScript instead of being turned
                               // into a default slope.
                               w.writeCompuMethodFromExternalToolInfo(method, e, Pairs{{u"Slope", u"steep"}});
                           }),
                 boost::bad_lexical_cast);
}

// Ports with port infos holding com specs and annotations.
struct PortModel : ArModel {
    // Uses the helpers of the base class, which is complete before these members are initialised.
    // The port needs the component as its owner and so comes after it.
    Krel::ClassObject component =
        element(package(root, "C"), "arplatform.component.AtomicComponent", "Swc");
    Krel::ClassObject port = make("arplatform.port.DataReceiverPort", component, "ReceiverPorts", "In");
    // Adds one more port info to the port on each call, so the order of calls is the order of the
    // infos. An invalid argument leaves its role unset, which makes port infos without com spec or
    // annotation possible.
    Krel::ClassObject info(const Krel::ClassObject& comSpec, const Krel::ClassObject& annotation) const {
        const Krel::ClassObject i = make("arplatform.port.DataReceiverPortInfo", port, "info");
        if (comSpec.isValid()) i.set("comSpec", comSpec);
        if (annotation.isValid()) i.set("annotation", annotation);
        return i;
    }
};

TEST(PortInformation, CollectedOnceInOrderAndRecordedWithTheirPortInfo) {
    PortModel m;
    const Krel::ClassObject queued = m.make("arplatform.port.DataReceiverQueuedPortComSpec");
    const Krel::ClassObject nonqueued = m.make("arplatform.port.DataReceiverNonqueuedPortComSpec");
    const Krel::ClassObject annotation = m.make("arplatform.port.DataReceiverPortAnnotation");
    const Krel::ClassObject first = m.info(queued, Krel::ClassObject());
    const Krel::ClassObject second = m.info(nonqueued, annotation);
    // A port info holding neither must add nothing to either collection, least of all a null
    // entry.
    m.info(Krel::ClassObject(), Krel::ClassObject());
    ArxmlWriteTransformer writer;
    const Krel::Sequence<port::PortInfo> infos = port::Port(m.port).info();
    const auto comSpecs = writer.collectPortComSpecs(infos);
    ASSERT_EQ(comSpecs.size(), 2u);
    EXPECT_EQ(comSpecs[0], queued);
    EXPECT_EQ(comSpecs[1], nonqueued);
    const auto annotations = writer.collectPortAnnotations(infos);
    ASSERT_EQ(annotations.size(), 1u);
    // Collecting remembers where each member came from. The annotation was given to the second
    // port info and the queued com spec to the first.
    EXPECT_EQ(Krel::ClassObject(writer.portInfoOf(port::PortAnnotation(annotation))), second);
    EXPECT_EQ(Krel::ClassObject(writer.portInfoOf(port::PortComSpec(queued))), first);
    // A com spec held by a later port info too is listed once and recorded with that later one.
    m.info(Krel::ClassObject(), Krel::ClassObject()).set("comSpec", queued);  // moves it
    // The com spec now sits in the fourth port info and the first one holds none, so there are
    // still two: the nonqueued one and the moved one.
    EXPECT_EQ(writer.collectPortComSpecs(port::Port(m.port).info()).size(), 2u);
    // Never collected: a null port info (and an entry for it).
    const Krel::ClassObject stranger = m.make("arplatform.port.ClientPortComSpec");
    EXPECT_FALSE(writer.portInfoOf(port::PortComSpec(stranger)).isValid());
    // The lookup itself adds the entry, so asking about an unknown com spec makes the map grow.
    EXPECT_EQ(writer.comSpecPortInfos.count(port::PortComSpec(stranger)), 1u);
}

TEST(PortInformation, DelayedSequenceWritesOnlyPairsWithMembers) {
    PortModel m;
    const Krel::ClassObject comSpec = m.make("arplatform.port.DataReceiverQueuedPortComSpec");
    m.info(comSpec, Krel::ClassObject());
    Krel::testing::LogCapture log;  // the com spec has no writer in this writer
    const std::string file = runScript(m.model, [&](ScriptedWriter& w) {
        // Takes two pairs of members and tag. Only the first pair has members here, so only
        // REQUIRED-COM-SPECS may be opened.
        ArxmlWriteTransformerBase::DelayedSequence<port::PortComSpec> comSpecs{
            w.collectPortComSpecs(port::Port(m.port).info()), u"REQUIRED-COM-SPECS",
            Krel::Sequence<port::PortComSpec>(), u"PROVIDED-COM-SPECS"};
        // No port info has an annotation, so both pairs are empty and the tag given for the first
        // must not appear.
        ArxmlWriteTransformerBase::DelayedSequence<port::PortAnnotation> annotations{
            w.collectPortAnnotations(port::Port(m.port).info()), u"SENDER-RECEIVER-ANNOTATIONS",
            Krel::Sequence<port::PortAnnotation>(), Krel::String()};
        AutosarElement element = w.addElement(u"R-PORT-PROTOTYPE");
        annotations.write(w, element);
        comSpecs.write(w, element);
    });
    // The wrapper is opened because its sequence has a member, even though that member writes
    // nothing, which leaves it as an empty tag. The annotations, though written first, leave no
    // trace before it.
    EXPECT_NE(file.find("<R-PORT-PROTOTYPE>\n  <REQUIRED-COM-SPECS/>\n</R-PORT-PROTOTYPE>"), std::string::npos) << file;
}

TEST(FilteredAccesses, ParametersOfOneKindAndVariablesTheyReach) {
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "P");
    namespace behavior = mm::arplatform::behavior;
    const auto parameter = [&](const char* name, const char* kind) {
        const Krel::ClassObject p = m.element(pkg, "arplatform.interface.ParameterData", name);
        p.setFromText("Kind", kind);
        return p;
    };
    // Builds an access in three stages of completeness: without an instance reference if no class
    // is given for it, with a reference to nothing if the target is invalid, or with a full
    // reference.
    const auto access = [&](const char* cls, const char* refCls, const Krel::ClassObject& target) {
        const Krel::ClassObject a = m.make(cls);
        if (refCls) {
            const Krel::ClassObject ref = m.make(refCls);
            if (target.isValid()) ref.set("DataElements", target);
            a.set("instanceRef", ref);
        }
        return a;
    };
    const Krel::ClassObject pim = parameter("Pim", "Pim");
    const Krel::ClassObject shared = parameter("Shared", "Shared");
    Krel::Sequence<behavior::ComponentParameterAccess> accesses =
        Krel::MakeSequence<behavior::ComponentParameterAccess>();
    // The access in the middle has no instance reference. It has to be passed over by both filters
    // and must not end them, since the shared parameter comes after it.
    for (const Krel::ClassObject& a :
         {access("arplatform.behavior.ComponentParameterAccess", "arplatform.instance.ParameterDataCompInstanceRef", pim),
          access("arplatform.behavior.ComponentParameterAccess", nullptr, Krel::ClassObject()),
          access("arplatform.behavior.ComponentParameterAccess", "arplatform.instance.ParameterDataCompInstanceRef",
                 shared)})
        accesses.append(behavior::ComponentParameterAccess(a));
    using mmArplatform::Transforms::CompParameterData;
    using mmArplatform::Transforms::IrvAccessData;
    using ParameterData = mm::arplatform::interface::ParameterData;
    // The filter both selects and converts: it goes from each access through its reference to the
    // parameter, keeps it if the kind fits, and yields the parameter instead of the access.
    const auto pims = Krel::makeFilteredSequence<ParameterData>(accesses, CompParameterData<>(behavior::ParameterKind::Pim));
    const auto shareds =
        Krel::makeFilteredSequence<ParameterData>(accesses, CompParameterData<>(behavior::ParameterKind::Shared));
    ASSERT_EQ(pims.size(), 1u);
    EXPECT_EQ(pims[0], pim);
    ASSERT_EQ(shareds.size(), 1u);
    EXPECT_EQ(shareds[0], shared);

    const Krel::ClassObject variable = m.make("arplatform.behavior.IrvData");
    Krel::Sequence<behavior::IrvAccess> irvs = Krel::MakeSequence<behavior::IrvAccess>();
    irvs.append(behavior::IrvAccess(
        access("arplatform.behavior.IrvAccess", "arplatform.instance.FlowDataCompInstanceRef", variable)));
    // Has a reference but no target. Such an access is left out of the result rather than yielded
    // as a null variable.
    irvs.append(behavior::IrvAccess(
        access("arplatform.behavior.IrvAccess", "arplatform.instance.FlowDataCompInstanceRef", Krel::ClassObject())));
    const auto reached = Krel::makeFilteredSequence<mm::arplatform::interface::FlowData>(irvs, IrvAccessData<>());
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0], variable);
}

TEST(Caches, QueuednessLastPortInfoWinsSendersAfterReceivers) {
    PortModel m;
    const Krel::ClassObject data = m.element(m.package(m.root, "I"), "arplatform.interface.FlowData", "D");
    const Krel::ClassObject other = m.element(m.package(m.root, "J"), "arplatform.interface.FlowData", "E");
    // The receiver side says queued for this data element, and the sender made below says
    // nonqueued for the same one.
    m.info(m.make("arplatform.port.DataReceiverQueuedPortComSpec"), Krel::ClassObject()).set("DataElements", data);
    const Krel::ClassObject sender = m.make("arplatform.port.DataSenderPort", m.component, "SenderPorts", "Out");
    const Krel::ClassObject senderInfo = m.make("arplatform.port.DataSenderPortInfo", sender, "info");
    senderInfo.set("comSpec", m.make("arplatform.port.DataSenderNonqueuedPortComSpec"));
    senderInfo.set("DataElements", data);
    ArxmlWriteTransformer writer;
    writer.getImpl().cacheQueuedness(m.autosar());
    // Starts as true so that the false found afterwards can only come from the cache.
    bool queued = true;
    // The return value tells whether the element is known and the second argument receives the
    // answer. Senders are taken after receivers, so the nonqueued one wins.
    EXPECT_TRUE(writer.getImpl().hasIsQueued(data, queued));
    EXPECT_FALSE(queued);
    // Set back to true to show that the lookup of an element without port infos does not write to
    // it.
    queued = true;
    EXPECT_FALSE(writer.getImpl().hasIsQueued(other, queued));
    EXPECT_TRUE(queued);  // untouched
}

TEST(Caches, OneWalkFindsWhatTheSearchesByMetaClassFindInTheirOrder) {
    // Port infos in ports of several kinds (one through a redefined role), parameters, pointers and
    // mappings spread over nested packages, between elements holding none of them.
    PortModel m;
    // Gives a port one info of the named class. The role is passed in because the ports do not all
    // use the same name for it.
    const auto infoIn = [&](const Krel::ClassObject& port, const char* cls, const char* role) {
        m.make((std::string("arplatform.port.") + cls).c_str(), port, role);
    };
    infoIn(m.port, "DataReceiverPortInfo", "info");
    const Krel::ClassObject both = m.make("arplatform.port.DataSenderReceiverPort", m.component, "SenderReceiverPorts", "Both");
    infoIn(both, "DataSenderPortInfo", "info");
    infoIn(both, "DataReceiverPortInfo", "info");
    // This kind of port holds its infos in a role named Info with a capital letter. A walk that
    // knew only info would miss this one.
    const Krel::ClassObject nv = m.make("arplatform.port.NvDataSenderPort", m.component, "NvSenderPorts", "Nv");
    infoIn(nv, "DataReceiverPortInfo", "Info");
    const Krel::ClassObject outer = m.package(m.root, "Outer");
    const Krel::ClassObject inner = m.package(outer, "Inner");
    // The same contents are repeated at three depths, so both the recursion into nested packages
    // and the order between the levels are tested.
    for (const Krel::ClassObject& pkg : {outer, inner, m.package(inner, "Deep")}) {
        m.element(pkg, "types.VoidPointer", "Pointer");
        const Krel::ClassObject parameters = m.element(pkg, "arplatform.interface.ParameterInterface", "Params");
        m.make("arplatform.interface.ParameterData", parameters, "DataElements", "P1");
        m.make("arplatform.interface.ParameterData", parameters, "DataElements", "P2");
        const Krel::ClassObject mappings = m.element(pkg, "arplatform.common.DataTypeMappingSet", "Maps");
        m.make("arplatform.common.DataTypeMap", mappings, "dataTypeMap");
        // A constant with a long name gives the walk an element with content of its own in which
        // nothing of the wanted classes lies.
        const Krel::ClassObject constant = m.element(pkg, "arplatform.variant.SystemConst", "Const");
        m.make("arplatform.documentation.LLongName",
               m.make("arplatform.documentation.MultiLanguageLongName", constant, "longName"), "L4");
        const Krel::ClassObject component = m.element(pkg, "arplatform.component.AtomicComponent", "Swc");
        infoIn(m.make("arplatform.port.DataSenderPort", component, "SenderPorts", "Out"), "DataSenderPortInfo", "info");
    }
    const std::vector<Krel::ImmutableClass> classes{
        port::DataReceiverPortInfo::MetaClass(), port::DataSenderPortInfo::MetaClass(), Type::MetaClass(),
        mm::types::VoidPointer::MetaClass(), mm::arplatform::common::DataTypeMap::MetaClass(),
        mm::arplatform::interface::ParameterData::MetaClass()};
    // All classes are looked for in one walk, and the results come back in the order of the class
    // list.
    const auto found = mmArplatform::Transforms::findObjectsOfMetaClasses(m.root, classes);
    ASSERT_EQ(found.size(), classes.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        SCOPED_TRACE(classes[i].getName().to_string());
        // The separate search for each class is the yardstick: the shared walk must find the same
        // objects in the same order.
        const auto expected = mmArplatform::utils::ModelFinder::findObjectByMetaClass(m.root, classes[i], true);
        // Stops here if the sizes differ, since the loop below indexes both sequences.
        ASSERT_EQ(found[i].size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(found[i][k], expected[k]) << k;
        total += found[i].size();
    }
    // Fixed counts guard against both ways finding nothing. Receiver infos: 3. Sender infos: 1 in
    // the mixed port and 1 in each of 3 packages, so 4. Type itself: 0, as the pointers count only
    // under their own class. Then 3 pointers, 3 mappings and 2 parameters in each of 3 packages,
    // so 6.
    EXPECT_EQ(total, 3u + 4u + 0u + 3u + 3u + 6u);
}

TEST(Caches, ApplicationTypesFromMappingsMatrixChainsAndTables) {
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "T");
    const auto type = [&](const char* cls, const char* name) {
        return m.element(pkg, (std::string("types.") + cls).c_str(), name);
    };
    const Krel::ClassObject outer = type("Matrix", "Outer");
    const Krel::ClassObject inner = type("Matrix", "Inner");
    const Krel::ClassObject element = type("Integer", "Element");
    // Outer leads through Inner to Element. Only Outer is mapped below, so Inner can become an
    // application type solely through this chain.
    outer.set("BaseType", inner);
    inner.set("BaseType", element);
    const Krel::ClassObject loopA = type("Matrix", "LoopA");
    const Krel::ClassObject loopB = type("Matrix", "LoopB");
    loopA.set("BaseType", loopB);
    loopB.set("BaseType", loopA);  // a cycle must end the walk
    const Krel::ClassObject table = type("LookupTableType", "Table");
    const Krel::ClassObject base = type("FloatingPoint", "Base");
    // A table passes the mark on to its base type and to the types of its axes, whether an axis
    // has its own type or points to a shared one.
    table.set("BaseType", base);
    const Krel::ClassObject ownAxisType = type("Integer", "OwnAxis");
    m.make("types.Axis", table, "Axes").set("Type", ownAxisType);
    const Krel::ClassObject shared = type("SharedAxisType", "Shared");
    const Krel::ClassObject sharedAxisType = type("Boolean", "SharedAxis");
    m.make("types.Axis", shared, "Axis").set("Type", sharedAxisType);
    m.make("types.Axis", table, "Axes").set("SharedAxis", shared);
    const Krel::ClassObject mappings = m.element(pkg, "arplatform.common.DataTypeMappingSet", "Maps");
    // Only these three are named as application types. The others expected below have to be
    // reached from them.
    for (const Krel::ClassObject& application : {outer, loopA, table}) {
        const Krel::ClassObject map = m.make("arplatform.common.DataTypeMap", mappings, "dataTypeMap");
        map.set("ApplicationType", application);
        map.set("ImplementationType", element);
    }
    ArxmlWriteTransformer writer;
    ArxmlWriteTransformerImpl& state = writer.getImpl();
    state.cacheApplicationTypeness(m.autosar());
    // Both members of the loop are marked although only LoopA is mapped, so the walk takes in
    // LoopB before it stops at the type it has already seen.
    for (const Krel::ClassObject& t : {outer, inner, loopA, loopB, table, base, ownAxisType, sharedAxisType})
        EXPECT_TRUE(state.IsApplicationType(Type(t))) << Krel::getName(t).to_string();
    // Element ends the matrix chain and is the implementation type of all the mappings, yet stays
    // unmarked. The shared axis type is only passed through on the way to its own axis.
    for (const Krel::ClassObject& t : {element, shared})
        EXPECT_FALSE(state.IsApplicationType(Type(t))) << Krel::getName(t).to_string();
    EXPECT_EQ(state.get4p0TypeDest(Type(outer)), u"APPLICATION-ARRAY-DATA-TYPE");
    // The implementation type is recorded under the application type that the mapping names.
    EXPECT_EQ(state.fImplementationTypes[outer], element);
    // With the pass flag set nothing changes.
    writer.multiFileMode = true;
    // Emptied by hand first: if the call below filled the cache in the second pass, the set would
    // not stay empty.
    state.fApplicationTypes.clear();
    state.cacheApplicationTypeness(m.autosar());
    EXPECT_TRUE(state.fApplicationTypes.empty());
}

} // namespace
} // namespace writertest
