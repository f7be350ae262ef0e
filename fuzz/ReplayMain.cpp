// Runs a fuzz target once on each file named on the command line, without libFuzzer: the kept
// inputs of past findings run as regression tests in every build. Under the address sanitizer the
// memory an input leaks is reported after each input, as libFuzzer does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "bx/sanitizers.hpp"
#if BX_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot open\n", argv[i]);
            return 1;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "%s\n", argv[i]);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
#if BX_ADDRESS_SANITIZER
        // What one input leaves behind, before the program's static objects free what they hold.
        if (__lsan_do_recoverable_leak_check()) return 1;
#endif
    }
    return 0;
}
