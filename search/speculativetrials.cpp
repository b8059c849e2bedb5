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

SpeculativeTrials::SpeculativeTrials(const MorseModel &model, const TypedStep &spaceStep, Extended E2,
                                     PotentialCache *table, int together)
    : model(model), spaceStep(spaceStep), E2(E2), table(table), together(together)
{
}

SpeculativeTrials::~SpeculativeTrials() { Settle(); }

Extended SpeculativeTrials::ScanTail(Extended E, Extended step) { return Take(E, false, step); }

Extended SpeculativeTrials::ResetTail(Extended E, Extended coarseStep) { return Take(E, true, coarseStep); }

void SpeculativeTrials::Settle()
{
    if (workerBusy) {
        worker.Wait();
        workerBusy = false;
    }
}

Extended SpeculativeTrials::Take(Extended E, bool reset, Extended step)
{
    if (next >= round.size() || round[next].Reset != reset || !Same(round[next].E, E))
        StartRound(E, reset, step);
    const std::size_t taken = next++;
    if (taken >= workerFrom)
        Settle();
    const Trial &trial = round[taken];
    if (trial.Failure)
        std::rethrow_exception(trial.Failure);
    return trial.Tail;
}

void SpeculativeTrials::StartRound(Extended E, bool reset, Extended step)
{
    Settle();
    // The energies the search takes while no tail changes sign and none is a level.
    const std::size_t size = std::size_t(2 * together);
    round.clear();
    round.emplace_back(E, reset);
    for (Extended e = E + step; round.size() < size && e < E2 && !Same(e, round.back().E); e = e + step)
        round.emplace_back(e);
    next = 0;

    // The table grows here, before the worker reads it, over the radii all these runs reach.
    if (table != nullptr) {
        const Extended h = spaceStep.Value;
        for (const Trial &trial : round) {
            try {
                const Extended rStart = StartRadius(model, trial.E);
                if (table->Size() == 0 && !table->Serves(model, rStart, h))
                    table->Start(model, rStart, h);
                if (!table->Serves(model, rStart, h))
                    continue;
                const Extended REnd =
                    trial.Reset ? ResetEndRadius(model, trial.E) : ScanEndRadius(model, trial.E, E2);
                table->Reach(model, REnd);
            } catch (const Exception &) {
                // The run itself will meet this failure.
            }
        }
    }

    workerFrom = std::min(round.size(), std::size_t(together));
    if (workerFrom < round.size()) {
        const std::span<Trial> theirs(round.data() + workerFrom, round.size() - workerFrom);
        worker.Start([this, theirs]() noexcept {
            try {
                RunTrials(model, spaceStep, E2, table, theirs, together);
            } catch (...) { // out of memory: kept for whoever takes these tails
                for (Trial &trial : theirs)
                    trial.Failure = std::current_exception();
            }
        });
        workerBusy = true;
    }
    RunTrials(model, spaceStep, E2, table, std::span<Trial>(round.data(), workerFrom), together);
}
