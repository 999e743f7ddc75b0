#pragma once

// Every core source file that computes in floating point includes this header: the expected
// results and decoded values depend on strict IEEE 754 arithmetic, which -ffast-math gives up.
#ifdef __FAST_MATH__
#error "The core needs strict IEEE 754 arithmetic; build it without -ffast-math."
#endif
