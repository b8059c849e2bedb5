#pragma once
// One shooting run of the automatic search, up to an end radius and while |Psi| keeps within
// its bound, with the caller's work after every step: plain, one potential per step, or over
// the potential table that all runs from the same start radius share.
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "physics/morsemodel.h"
#include "search/potentialcache.h"

// The scan and reset runs stop as soon as |Psi| reaches 2; the normalisation and drawing runs
// go on while it is at most 2.
enum class PsiBound { Below2, AtMost2 };

inline bool WithinBound(PsiBound bound, Extended psi)
{
    const Extended magnitude = std::fabs(psi);
    return bound == PsiBound::Below2 ? magnitude < 2 : magnitude <= 2;
}

// Work is called as work(Psi, CurrentR) after Psi has been advanced and before the radius moves on.
template <class Work>
void RunPlain(MorseModel &model, ShootState &state, Extended E, Extended h, Extended REnd, PsiBound bound,
              Work &&work)
{
    while (model.CurrentR < REnd && WithinBound(bound, state.Psi))
        ShootStep(model, state, E, h, [&] { work(state.Psi, model.CurrentR); });
}

// The same run with the potential read from the table (its start radius is CurrentR's). The
// step's arithmetic is ShootStep's, operation for operation, so Psi, DPsi and the radius come out
// bit for bit as in RunPlain, and CurrentR and CurrentV are left as RunPlain leaves them, also
// when a step fails. The running values stay in registers: every way out of the loop, a
// failure included, first stores them where a plain run keeps them.
template <PsiBound bound, class Work>
void RunCached(MorseModel &model, PotentialCache &cache, ShootState &state, Extended E, Extended h,
               Extended REnd, Work &&work)
{
    const Extended massFactor = model.MassFactor;
    const Extended *values = cache.Values();
    std::size_t known = cache.Size();
    Extended r = model.CurrentR;
    Extended psi = state.Psi;
    Extended dpsi = state.DPsi;
    std::size_t k = 0;
    // Where a plain run would stand: radius r, potential of step k if `computed`, else of step k-1.
    const auto store = [&](bool computed) {
        model.CurrentR = r;
        if (computed)
            model.CurrentV = values[k];
        else if (k > 0)
            model.CurrentV = values[k - 1];
        state = ShootState{psi, dpsi};
    };
    while (r < REnd && WithinBound(bound, psi)) {
        if (k == known) [[unlikely]] {
            store(false);
            if (!cache.Grow(model, r)) {
                // The table is full: the rest of the run computes its potential itself.
                RunPlain(model, state, E, h, REnd, bound, work);
                return;
            }
            values = cache.Values();
            known = cache.Size();
        }
        const Extended acc = (values[k] - E) * massFactor * psi;
        const Extended nextDpsi = dpsi + acc * h;
        const Extended nextPsi = psi + nextDpsi * h;
        if (!std::isfinite(nextPsi) || !std::isfinite(nextDpsi)) [[unlikely]] {
            store(true); // as ShootStep leaves a failing step: nothing of it stored but the potential
            RaiseStepFailure(values[k], E, massFactor, psi, dpsi, h);
        }
        dpsi = nextDpsi;
        psi = nextPsi;
        if constexpr (std::is_nothrow_invocable_v<Work, Extended, Extended>) {
            work(psi, r);
        } else {
            try {
                work(psi, r);
            } catch (...) {
                store(true);
                throw;
            }
        }
        r = r + h;
        ++k;
    }
    store(false);
}
