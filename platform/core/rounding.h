#pragma once
#include <cmath>
#include <cstdint>

#include "platform/core/errors.h"
#include "platform/core/extended.h"

// Round to the nearest integer, a half to the even neighbour (the FPU's default mode).
// A value that no 64-bit integer holds is an invalid operation.
inline std::int64_t Round(Extended x)
{
    // rint rounds in the FPU's mode as nearbyint does, without saving and restoring the FPU
    // environment around it (which made nearbyintl cost more than an exponential); the inexact
    // flag it may raise is never read.
    const Extended r = std::rint(x);
    if (!(r >= -9223372036854775807.0L && r <= 9223372036854775807.0L))
        throw EInvalidOp();
    return static_cast<std::int64_t>(r);
}

// A pixel coordinate: Round, then kept in a range where the canvas clips it safely instead
// of wrapping around 32 bits.
inline int RoundPixel(Extended x)
{
    const std::int64_t r = Round(x);
    constexpr std::int64_t limit = 1 << 30;
    return static_cast<int>(r < -limit ? -limit : (r > limit ? limit : r));
}

inline Extended Frac(Extended x) { return x - std::trunc(x); }
