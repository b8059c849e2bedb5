#pragma once
// Floating-point operations that fail the way a trapping FPU would: invalid operation,
// division by zero and overflow raise; underflow and loss of precision pass silently.
// Each operation checks its own domain, which is exact and costs next to nothing, unlike
// reading the <cfenv> flags after every step.
#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/exponential.h"
#include "platform/core/extended.h"

namespace fp {

// Overflow to infinity raises; a NaN that appears from finite operands is an invalid operation.
inline Extended Checked(Extended x)
{
    if (std::isfinite(x))
        return x;
    if (std::isnan(x))
        throw EInvalidOp();
    throw EOverflow();
}

inline Extended Div(Extended a, Extended b)
{
    if (b == 0) {
        if (a == 0 || std::isnan(a))
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return Checked(a / b);
}

// A logarithm's argument: 0 is a pole (division by zero), a negative number is invalid.
inline Extended LogarithmArgument(Extended x)
{
    if (std::isnan(x) || x < 0)
        throw EInvalidOp();
    if (x == 0)
        throw EZeroDivide();
    return x;
}

inline Extended Ln(Extended x) { return Checked(std::log(LogarithmArgument(x))); }

inline Extended Log10(Extended x) { return Checked(std::log10(LogarithmArgument(x))); }

inline Extended Exp(Extended x) { return Checked(Exponential(x)); }

// 10^x; only overflow can fail for a finite exponent.
inline Extended Pow10(Extended x) { return Checked(std::pow(Extended(10), x)); }

} // namespace fp
