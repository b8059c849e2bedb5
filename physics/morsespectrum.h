#pragma once
// The exact bound levels of the Morse oscillator, to set beside the levels the search finds:
// E_v = w (v + 1/2) - w^2 (v + 1/2)^2 / (4 D), where w = hbar*omega = 2 B sqrt(D / MassFactor)
// (MassFactor = 2 mu / hbar^2, so hbar*omega = hbar B sqrt(2 D / mu)). The levels rise up to
// v + 1/2 = 2 D / w, the top of the spectrum at the dissociation energy D.
#include <optional>

#include "physics/morsemodel.h"

struct MorseLevel {
    long long v = 0;
    Extended energy = 0;
};

// hbar*omega of the model, in eV.
Extended MorseQuantum(const MorseModel &model);
// The highest bound v, or nothing when the model has no bound level.
std::optional<long long> HighestBoundLevel(const MorseModel &model);
Extended MorseEnergy(const MorseModel &model, long long v);
// The bound level nearest in energy to E, or nothing when there is none.
std::optional<MorseLevel> NearestMorseLevel(const MorseModel &model, Extended E);
