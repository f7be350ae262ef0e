// Module initialisation: the once-flag, the missing package, a failure in the third group and the
// retry, and termination.
#include "MappingTestSupport.hpp"
#include "dalv/testing.hpp"

namespace {

using namespace mappingtest;

std::vector<std::string> classNames() {
    auto* package = dalv::KVXPackage::getPackage(dalv::KVXNameID(kPackage));
    return package ? package->classNames() : std::vector<std::string>();
}
std::vector<std::string> functionNames() {
    auto* package = dalv::KVXPackage::getPackage(dalv::KVXNameID(kPackage));
    return package ? package->functionNames() : std::vector<std::string>();
}

const std::vector<std::string> kAllClasses = {"ArxmlImporter", "ArxmlExporter",        "ModelFinder", "ElementMatcher",
                                              "Comparator",    "Modification", "ModificationSequence"};
const std::vector<std::string> kFunctions = {"TypeIsSigned", "TypeWordLength", "getRealStringCompact"};

// The steps share the process's once-flag, so they run in this order in one test.
TEST(ModuleInitialisation, MissingPackageThenFailureInTheThirdGroupThenRetryThenOnce) {
    dalv::testing::resetPackages();

    // No package: the failed check is reported and nothing is registered.
    ::testing::internal::CaptureStderr();
    ZLInitialize_quarrin();
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("ourPkg!=__null"), std::string::npos) << report;
    EXPECT_NE(report.find("mapping/KVXPkgInfo:18"), std::string::npos) << report;
    EXPECT_NE(report.find("void ZLInitialize_quarrin()"), std::string::npos) << report;
    dalv::KVXPackage* package = dalv::testing::createPackage(kPackage);
    EXPECT_TRUE(classNames().empty());

    // Out of memory while the modification class info is made (the ninth allocation: two class
    // infos, three functions and a class info, then the matcher, the comparator and that one).
    dalv::testing::failAllocation(9);
    EXPECT_THROW(ZLInitialize_quarrin(), std::bad_alloc);
    EXPECT_EQ(classNames(), (std::vector<std::string>{"ArxmlImporter", "ArxmlExporter", "ModelFinder",
                                                      "ElementMatcher", "Comparator"}));
    EXPECT_EQ(functionNames(), kFunctions);

    // The flag stayed clear: the next call registers all three groups again, replacing the first ones.
    dalv::KVXClassInfo* firstImporter = package->findClassInfo("ArxmlImporter");
    ZLInitialize_quarrin();
    EXPECT_EQ(classNames(), kAllClasses);
    EXPECT_EQ(functionNames(), kFunctions);
    dalv::KVXClassInfo* importer = package->findClassInfo("ArxmlImporter");
    EXPECT_NE(importer, firstImporter);

    // Groups in order, each class info added before the next one is made; the failed first call
    // stopped at the modification class info.
    const std::vector<std::string> firstTwoGroups = {
        "class ArxmlImporter",  "class ArxmlExporter",           "function TypeIsSigned", "function TypeWordLength",
        "function getRealStringCompact", "class ModelFinder", "class ElementMatcher",   "class Comparator"};
    std::vector<std::string> expected = firstTwoGroups;
    expected.insert(expected.end(), firstTwoGroups.begin(), firstTwoGroups.end());
    expected.insert(expected.end(), {"class Modification", "class ModificationSequence"});
    EXPECT_EQ(package->registrationLog(), expected);

    // Once set, later calls, also after termination, register nothing.
    ZLInitialize_quarrin();
    ZLTerminate_quarrin();
    ZLInitialize_quarrin();
    EXPECT_EQ(package->findClassInfo("ArxmlImporter"), importer);
    EXPECT_EQ(package->registrationLog(), expected);
}

} // namespace
