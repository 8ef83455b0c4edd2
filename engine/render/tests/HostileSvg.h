#pragma once

// SVG documents that take librsvg 2.54 down in the process that reads them,
// for the tests that check the programs live on: a convolution kernel past
// the 400 numbers the library parses (its parse aborts on a matrix of the
// wrong size), and an ordinary document that draws the same kernel as a
// picture of its own (the drawing aborts, after the size was read).

#include "files/Base64.h"

#include <string>

namespace hostilesvg {

// One square of the size, filled red through the filter.
inline std::string ConvolveKernelBomb(int side = 64) {
    std::string kernel;
    for (int i = 0; i < 900; ++i)
        kernel += i == 0 ? "1" : " 1";
    const std::string s = std::to_string(side);
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + s + "' height='" + s +
           "'><filter id='f'><feConvolveMatrix order='30' kernelMatrix='" + kernel +
           "'/></filter><rect width='" + s + "' height='" + s + "' fill='red' filter='url(#f)'/></svg>\n";
}

inline std::string NestedKernelBomb(int side = 64) {
    const std::string inner = ConvolveKernelBomb(side);
    const std::string s = std::to_string(side);
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='" + s +
           "' height='" + s + "'><image width='" + s + "' height='" + s +
           "' xlink:href='data:image/svg+xml;base64," + Base64Encode(inner.data(), uint32_t(inner.size())) +
           "'/></svg>\n";
}

} // namespace hostilesvg
