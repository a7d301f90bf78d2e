// The number text: any text reads as nothing or as a finite float, and what a float is written
// as reads back as the float rounded to seven digits.
#include "engine/core/NumberText.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::seedCorpus(*argc, *argv, {"12.5", "-3", "1E-05", "1,5", "3.402823E+38", "1e39", "0.0001", "+7e-3"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto v = engine::textToNumber(text); v && !std::isfinite(*v)) fuzz::fail("read a number that is not finite");
    // The same bytes as a float, written and read back.
    if (size >= 4) {
        float f;
        std::memcpy(&f, data, 4);
        if (std::isfinite(f)) {
            const std::string written = engine::numberToText(f);
            const auto back = engine::textToNumber(written);
            if (!back) fuzz::fail("cannot read back " + written);
            const double tolerance = std::fabs(static_cast<double>(f)) * 1e-6 + 1e-38;
            if (std::fabs(static_cast<double>(*back) - static_cast<double>(f)) > tolerance)
                fuzz::fail(written + " reads back as another number");
        }
    }
    return 0;
}
