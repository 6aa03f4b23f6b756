// One fuzz target under libFuzzer; TOLLAVINE_FUZZ_TARGET names it. A broken
// rule is reported like a sanitizer's finding (libFuzzer keeps that output
// when it closes the game's own) and aborts, so that libFuzzer keeps the
// input like any crash.
#include <cstdint>
#include <cstdlib>
#include <sanitizer/common_interface_defs.h>
#include <string>

#include "tests/fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzTarget* target = findFuzzTarget(TOLLAVINE_FUZZ_TARGET);
    if (!target) std::abort();
    const std::string broken = target->run(std::string(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        __sanitizer_report_error_summary(
            (std::string("fuzz target ") + target->name + ": " + broken).c_str());
        std::abort();
    }
    return 0;
}
