#include "search/speculativetrials.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/core/errors.h"
#include "search/searchradii.h"

namespace {
// Equal as numbers and in the sign of a zero: the same energy as the search computes it.
bool Same(Extended a, Extended b) { return a == b && std::signbit(a) == std::signbit(b); }
} // namespace

SpeculativeTrials::SpeculativeTrials(const MorseModel &model, const TypedStep &radialStep, Extended E2,
                                     PotentialCache *table, int together, Worker *helper)
    : model(model), radialStep(radialStep), E2(E2), table(table), together(together), helper(helper)
{
}

Extended SpeculativeTrials::ScanTail(Extended E, Extended step) { return Take(E, false, step); }

Extended SpeculativeTrials::ResetTail(Extended E, Extended coarseStep) { return Take(E, true, coarseStep); }

Extended SpeculativeTrials::Take(Extended E, bool reset, Extended step)
{
    if (next >= round.size() || round[next].Reset != reset || !Same(round[next].E, E))
        MakeRound(E, reset, step);
    const Trial &trial = round[next++];
    if (trial.Failure)
        std::rethrow_exception(trial.Failure);
    return trial.Tail;
}

void SpeculativeTrials::MakeRound(Extended E, bool reset, Extended step)
{
    // The energies the search takes while no tail changes sign and none is a level: a group for
    // each thread.
    const std::size_t size = std::size_t((helper ? 2 : 1) * together);
    round.clear();
    round.emplace_back(E, reset);
    for (Extended e = E + step; round.size() < size && e < E2 && !Same(e, round.back().E); e = e + step)
        round.emplace_back(e);
    next = 0;

    // The table grows here, before the runs read it, over the radii all these runs reach.
    if (table != nullptr) {
        const Extended h = radialStep.Value;
        for (const Trial &trial : round) {
            try {
                const Extended rStart = StartRadius(model, trial.E);
                if (!table->TakesRunsFrom(model, rStart, h))
                    continue;
                const Extended REnd =
                    trial.Reset ? ResetEndRadius(model, trial.E) : ScanEndRadius(model, trial.E, E2);
                table->Reach(model, REnd);
            } catch (const Exception &) {
                // The run itself will meet this failure.
            }
        }
    }

    const auto runGroup = [this](std::size_t group) noexcept {
        const std::size_t from = group * together;
        const std::span<Trial> trials(round.data() + from, std::min(round.size() - from, std::size_t(together)));
        try {
            RunTrials(model, radialStep, E2, table, trials, together);
        } catch (...) { // out of memory: kept for whoever takes these tails
            for (Trial &trial : trials)
                trial.Failure = std::current_exception();
        }
    };
    const std::size_t made = (round.size() + together - 1) / together;
    if (helper && made > 1)
        helper->Share(made, runGroup);
    else
        for (std::size_t group = 0; group < made; ++group)
            runGroup(group);
}
