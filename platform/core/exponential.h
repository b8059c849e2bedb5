#pragma once
// e^x on the x87 unit, inline: every integration step of a run whose start radius moves with the
// energy computes one.
//
// x = (n + f) / log2 e with n a whole number and |f| <= 1/2, so e^x = 2^n * 2^f: f2xm1 gives
// 2^f - 1 and fscale multiplies by 2^n exactly. f must carry the full precision of x log2 e, not
// the rounded product, so log2 e is split into a 16-bit head, whose product with the whole part
// of x is exact, and a tail: f = (xi head - n) + (x - xi) head + x tail.
//
// This is, operation for operation, how the GNU C library computes expl on x86-64, so the
// results are the same bit for bit, on Linux and on Windows (whose runtime computes e^x another
// way and differs in the last bit of one result in six). Unlike the library it relies on the
// rounding control being left at round-to-nearest, as this program always leaves it, rather than
// switching it twice a call: that and the call itself made up two thirds of the time.
#include <cmath>
#include <limits>

#include "platform/core/extended.h"

#if !(defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)))
#error "e^x is computed through GCC-style inline assembly on the x87 unit"
#endif

namespace x87 {

inline constexpr Extended kLog2e = 0x1.71547652b82fe1777d0ffda0d23a7d12p+0L;
inline constexpr Extended kLog2eHead = 0x1.7154p+0L;          // the first 16 bits of log2 e
inline constexpr Extended kLog2eTail = 0xe.ca5705fc2eefa2p-21L; // log2 e - head, to 64 bits

// 2^f - 1 for |f| <= 1.
inline Extended TwoToTheMinusOne(Extended f)
{
    asm("f2xm1" : "+t"(f));
    return f;
}

// x * 2^n for a whole number n.
inline Extended Scale(Extended x, Extended n)
{
    Extended result;
    asm("fscale" : "=t"(result) : "0"(x), "u"(n));
    return result;
}

} // namespace x87

#ifdef MORSEVIB_LIBRARY_EXPONENTIAL
// The benchmarks' baseline: the library call, as the program made it before.
inline Extended Exponential(Extended x) { return std::exp(x); }
#else
inline Extended Exponential(Extended x)
{
    // Past +-2^15 the result is infinite or zero whatever the fraction, and so it is for the
    // infinities; a NaN stays a NaN. Below 2^-67 e^x rounds to 1 + x.
    const Extended magnitude = std::fabs(x);
    if (!(magnitude < 32768)) [[unlikely]] {
        if (std::isnan(x))
            return x;
        return x > 0 ? std::numeric_limits<Extended>::infinity() : 0;
    }
    if (magnitude < 0x1p-67L) [[unlikely]]
        return 1 + x;
    const Extended n = __builtin_rintl(x * x87::kLog2e);
    const Extended xi = __builtin_rintl(x);
    const Extended f = ((xi * x87::kLog2eHead - n) + (x - xi) * x87::kLog2eHead) + x87::kLog2eTail * x;
    return x87::Scale(x87::TwoToTheMinusOne(f) + 1, n);
}
#endif
