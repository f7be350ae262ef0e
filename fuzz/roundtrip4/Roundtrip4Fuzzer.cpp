// The AUTOSAR 4.0 import of one file followed by an AUTOSAR 4.0 export of the model, as
// arxml-host roundtrip does it.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzInput.hpp"
#include "HostExport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarrinfuzz::writeInput(data, size);
    quarrinfuzz::runGuarded([](const std::string& file) {
        const Krel::ClassObject domain = quarrinfuzz::importAutosar4(file);
        if (!domain.isValid()) return;
        static const std::string output = quarrinfuzz::scratchPath("output.arxml");
        arxmlhost::ExportRequest request;
        request.output = output;
        (void)arxmlhost::exportModel(domain, request);
        std::remove(output.c_str());
    });
    return 0;
}
