#pragma once
// The scan and its refinements, whatever runs make the tails: the scan walks up from E1 by the
// coarse step; a change of the tail's sign turns the step back and divides it by ten; a tail
// smaller than kLevelTail (in the unit the runs measure psi in) is a level, after which the scan
// goes on from one coarse step above the first sign change that led to it.
//
// `Runs` provides, for a trial energy E:
//   Extended Scan(E, step), Extended Reset(E, coarseStep): the tails of the scan run at E (whose
//     next energy would be E + step) and of the run after a level; either raises the run's failure;
//   bool Continues(E): false where the runs cannot judge E any more (the scan ends there);
//   std::optional<long long> Record(E, EnergyStep, stalled, index, label, recordedNodes, sink):
//     the level accepted at E (by a small tail, or where the refinement stalled): reports it and
//     its trace and returns its node count; or reports nothing and returns nothing when it is no
//     new level (its wave function has the nodes of a level already recorded, or the runs find
//     no level there).
#include <climits>
#include <cmath>
#include <set>
#include <string>

#include "platform/core/fpcheck.h"
#include "platform/core/rounding.h"
#include "search/searchtypes.h"

namespace scan {
// A run whose tail is this small has found a level (the manual check is content with 0.05).
inline constexpr Extended kLevelTail = 0.0001L;
} // namespace scan

inline int GaugeValue(Extended percent)
{
    const std::int64_t rounded = Round(percent);
    return int(rounded < INT_MIN ? INT_MIN : (rounded > INT_MAX ? INT_MAX : rounded));
}

template <class Runs>
SearchEnd ScanAndRefine(const AutoSearchInput &input, AutoSearchSink &sink, Runs &runs, std::set<long long> &recorded)
{
    const Extended E1 = input.E1;
    const Extended E2 = input.E2;
    const Extended coarseStep = input.Step.Value;
    Extended E = E1;
    Extended EnergyStep = coarseStep;
    int PrevSign = 1; // the tail's sign below the lowest level
    bool Refining = false;
    Extended ResumeEnergy = 0;
    int index = 0;

    while (E < E2) {
        const Extended percent = fp::Checked(fp::Div(E, E2) * 100);
        sink.Progress(percent);
        sink.Gauge(GaugeValue(percent));
        if (sink.StopRequested())
            return SearchEnd::Stopped;
        if (!runs.Continues(E))
            break;

        Extended tail = runs.Scan(E, EnergyStep);

        // A sign change brackets a level: turn back with a ten times smaller step.
        if (SignOf(tail) != PrevSign) {
            if (!Refining) {
                ResumeEnergy = E + EnergyStep;
                Refining = true;
            }
            EnergyStep = -EnergyStep / 10;
        }

        // A step too small to move E any more ends the refinement: the level is as close as
        // the energy's precision allows.
        const bool stalled = Refining && E + EnergyStep == E;
        if (std::fabs(tail) < scan::kLevelTail || stalled) {
            // A level met without a sign change before it: go on from here, not from an
            // energy left from the previous level.
            if (!Refining)
                ResumeEnergy = E + EnergyStep;
            if (E >= E1) {
                const std::string label = (E1 != 0 ? "+" : "") + std::to_string(index);
                if (const auto nodes = runs.Record(E, EnergyStep, stalled, index, label, recorded, sink)) {
                    recorded.insert(*nodes);
                    ++index;
                }
            }

            E = ResumeEnergy;
            EnergyStep = coarseStep;
            Refining = false;
            // Past the end of the interval no tail could change what the scan does next.
            if (!(E < E2))
                break;
            tail = runs.Reset(E, EnergyStep);
        }

        PrevSign = SignOf(tail);
        E = E + EnergyStep;
    }
    return SearchEnd::Finished;
}
