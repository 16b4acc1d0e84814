#pragma once

#include <cstdio>
#include <cstdlib>

namespace tilewick::fuzz {

// A property the reader must keep for every input: a broken one is a finding, reported as a crash so
// that libFuzzer keeps the input.
inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

}  // namespace tilewick::fuzz
