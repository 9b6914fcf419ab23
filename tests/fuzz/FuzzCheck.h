#pragma once
// A broken invariant stops the run like a crash, so libFuzzer saves the input that broke it.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                                                    \
    do {                                                                                                                         \
        if (!(condition)) {                                                                                                      \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition);                               \
            std::abort();                                                                                                        \
        }                                                                                                                        \
    } while (false)
