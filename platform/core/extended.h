#pragma once
#include <limits>

// Every physical value and every intermediate result is held in the x87 80-bit format.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "morsevib needs long double with a 64-bit mantissa (x87 extended precision)");
