#pragma once
// Why the engine will not run a search or a check: what was refused, the text the user typed for
// it and the numbers that decide it. The engine builds no sentence; the window and
// morsevib-levels word a refusal for the user.
#include <string>
#include <utility>

#include "platform/core/errors.h"
#include "platform/core/extended.h"

enum class RefusalReason {
    // A trial energy at or above the depth D: above D no level is bound. Value is E, Limit is D.
    EnergyNotBelowDissociation,
};

class Refusal : public Exception {
public:
    Refusal(RefusalReason reason, std::string typed, Extended value, Extended limit)
        : Exception("refused"), Reason(reason), Typed(std::move(typed)), Value(value), Limit(limit)
    {
    }

    RefusalReason Reason;
    std::string Typed; // the refused input as typed, when the engine was given its text
    Extended Value = 0;
    Extended Limit = 0;
};
