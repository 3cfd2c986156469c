#pragma once
// The arithmetic the conversion shares on every platform it is built for.
//
// Reals are computed in extended precision (the x87 80-bit type, 64-bit
// significand, round to nearest). The trigonometric functions are our own,
// made of additions, multiplications, divisions and square roots only, which
// are exactly rounded on every x86 processor: the results do not depend on the
// C library (glibc and the Windows runtime compute sines differently) nor on
// the processor's transcendental instructions.
#include "text/numbers.h"

namespace corvane {

// Sets the x87 unit to a 64-bit significand, rounding to nearest and all
// faults masked. A program's start-up calls it once: some runtimes start with
// a 53-bit significand, which would round every extended result to Double.
void PrepareArithmetic();

// True when the x87 unit computes with a 64-bit significand right now.
bool ExtendedPrecisionActive();

// sin, cos and arccos of an extended value, within about one unit in the last
// place. The argument reduction of Sin and Cos keeps about 160 bits of pi/2,
// so an argument next to a multiple of pi/2 (pi as a Double, say) still gives
// its small result to full precision. Arguments beyond 2^30 are reduced with
// less care; NaN and infinities give NaN. ArcCos of |x| > 1 is NaN.
Extended Sin(Extended x);
Extended Cos(Extended x);
Extended ArcCos(Extended x);

}  // namespace corvane
