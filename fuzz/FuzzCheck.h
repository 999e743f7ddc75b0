#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the fuzzer with a readable reason when a property of the code under test fails;
// libFuzzer then saves the input that broke it.
#define FPW_FUZZ_CHECK(condition)                                                        \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
