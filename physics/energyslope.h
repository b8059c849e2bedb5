#pragma once
// How psi moves with the trial energy: phi = d(psi)/dE carried along a run, step for step, by
// differentiating the semi-implicit Euler step (physics/morsemodel.h) with respect to E:
//   acc' = MassFactor ((V - E) phi - psi),   dphi := dphi + acc' h,   phi := phi + dphi h,
// psi being the value before the step, as in the step itself. Near a level the tail of a run
// passes through zero linearly in E, so tail / phi at the end of the run is how far the trial
// energy lies from the energy at which it vanishes (one Newton step).
//
// phi starts at 0 with a slope of 0: the start values' own dependence on E only scales psi, which
// does not move the energy at which the tail vanishes.
#include "physics/morsemodel.h"

class EnergySlope {
public:
    EnergySlope(Extended E, Extended massFactor, Extended h) : E(E), massFactor(massFactor), h(h) {}

    // After each step of the run: V the potential of the step, psi its new value.
    [[gnu::always_inline]] void Step(Extended V, Extended psi)
    {
        const Extended acc = ((V - E) * phi - psiBefore) * massFactor;
        dphi = dphi + acc * h;
        phi = phi + dphi * h;
        psiBefore = psi;
    }

    Extended Psi() const { return psiBefore; } // psi after the last step: the run's tail, unscaled
    Extended Phi() const { return phi; }       // d(psi)/dE there

private:
    Extended E;
    Extended massFactor;
    Extended h;
    Extended phi = 0;
    Extended dphi = 0;
    Extended psiBefore = 0; // every run starts at psi = 0
};

// For a run whose verdict needs no slope: nothing is carried.
struct NoEnergySlope {
    [[gnu::always_inline]] void Step(Extended, Extended) {}
};
