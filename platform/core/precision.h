#pragma once
// The x87 unit rounds every result to the mantissa width its precision control names, whatever the
// type's format: a runtime that leaves it at 53 bits (as some Windows runtimes and threads do)
// silently turns Extended arithmetic into double arithmetic. The control belongs to each thread.
#include <cmath>

#include "platform/core/extended.h"

#if !(defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)))
#error "the x87 precision control is reached through GCC-style inline assembly on x86"
#endif

// Sets the calling thread's x87 precision control to the 64-bit mantissa if it is not; returns
// whether it already was. Every thread that computes calls it before its first computation.
inline bool EnsureExtendedPrecision()
{
    constexpr unsigned short precisionControl = 0x0300; // bits 8 and 9; both set: 64-bit mantissa
    unsigned short control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    if ((control & precisionControl) == precisionControl)
        return true;
    control |= precisionControl;
    asm volatile("fldcw %0" : : "m"(control));
    return false;
}

// Whether the calling thread's arithmetic carries the full 64-bit mantissa right now: 1 + 2^-63
// differs from 1 only then. The operands are volatile so that the sum is made at run time by the
// x87 unit, not folded by the compiler.
inline bool ExtendedPrecisionActive()
{
    volatile Extended one = 1;
    volatile Extended lastBit = std::ldexp(Extended(1), -63);
    return one + lastBit != one;
}
