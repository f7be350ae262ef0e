// Module initialisation: registers every script class and package function of the library into the
// host's package "Velmora.metamodel.arplatform", once per process. A failed registration leaves the
// flag clear, so the next call registers all three groups again.
#include "ClassInfos.hpp"
#include "bx/diag.hpp"
#include "quarrin/arxml/mapping/Module.hpp"

namespace {
// Set once all registration has succeeded; never cleared.
unsigned char sInitialized = 0;
} // namespace

extern "C" void ZLInitialize_quarrin() {
    namespace sx = Velmora::metamodel::arplatform::sx;
    if (sInitialized) return;
    dalv::KVXNameID name(QZ_SCRIPT_PACKAGE);
    dalv::KVXPackage* ourPkg = dalv::KVXPackage::getPackage(name);
    name.release();
    if (!ourPkg) {
        // The host defines the package before the library is initialised.
        if (bx_diag_terminate())
            foundation::core::diag::terminate("ourPkg!=__null", "mapping/KVXPkgInfo", 18, "void ZLInitialize_quarrin()");
        return;
    }
    sx::initArxmlHandWrapper(ourPkg);
    sx::initUtilsHandWrapper(ourPkg);
    sx::initMatcherHandWrapper(ourPkg);
    sInitialized = 1;
}

extern "C" void ZLTerminate_quarrin() {}
