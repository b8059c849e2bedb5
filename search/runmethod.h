#pragma once
// Which runs suit a molecule.
//
// The fixed runs (start at 0.09000001 A, or a little farther for M > 0.6, with the start slope
// 10^(1.27 (lg(E + 0.001) + 1.007)^2 - 8.25), and tails judged against the absolute bounds 2,
// 1e-4 and 0.05) were made for H2: there psi rises through the wall to a size between about
// 0.03 and 2 in the well, so the bound |psi| < 2 stops only the tails and a tail below 1e-4 or
// 0.05 means a level. A search or a check takes them, unchanged to the bit, wherever that still
// holds: for every level of the exact Morse spectrum that lies at least 1 % of D below D, the
// fixed run at that energy keeps |psi| within [kFixedLeastSize, 2) up to the outer turning point.
// Elsewhere psi passes 2 in the wall (heavier or steeper wells: no level is ever seen) or stays
// far below 1e-4 (shallow wells: every energy looks like a level), and the runs follow the well
// instead (physics/wellrun.h).
#include "physics/morsemodel.h"

enum class RunMethod { Fixed, WellFollowing };

inline constexpr Extended kFixedLeastSize = 0.02L;

RunMethod ChooseRunMethod(const MorseModel &model);
