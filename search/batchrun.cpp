#include "search/batchrun.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "search/searchradii.h"
#include "search/searchrun.h"

namespace {
// A run under way: its energy, end radius and running values.
struct Lane {
    Trial *trial = nullptr;
    Extended E = 0;
    Extended REnd = 0;
    Extended r = 0;
    Extended psi = 0;
    Extended dpsi = 0;
};

bool Continues(const Lane &lane) { return lane.r < lane.REnd && std::fabs(lane.psi) < 2; }

// The start of a trial's run in the order a single run meets its failures: start radius, end
// radius, start slope, then the refusal of a step too fine for this run.
bool Prepare(const MorseModel &model, const TypedStep &spaceStep, Extended E2, Trial &trial, Lane &lane)
{
    try {
        const Extended rStart = StartRadius(model, trial.E);
        const Extended REnd = trial.Reset ? ResetEndRadius(model, trial.E) : ScanEndRadius(model, trial.E, E2);
        const ShootState start = StartRun(model, rStart, trial.E);
        RequireBoundedLoop(spaceStep, rStart, REnd, kMaxRadialSteps);
        lane = Lane{&trial, trial.E, REnd, start.R, start.Psi, start.DPsi};
        return true;
    } catch (...) {
        trial.Failure = std::current_exception();
        return false;
    }
}

void Finish(Lane &lane) { lane.trial->Tail = lane.psi; }

// The lane's next step, one run alone, taken again where the lanes together stopped: it either
// fails (the failure is kept and the lane ends) or it would succeed (the lane goes on).
bool StepFails(const Extended V, const Extended massFactor, const Extended h, Lane &lane)
{
    const Extended acc = (V - lane.E) * massFactor * lane.psi;
    const Extended dpsi = lane.dpsi + acc * h;
    const Extended psi = lane.psi + dpsi * h;
    if (std::isfinite(psi) && std::isfinite(dpsi))
        return false;
    try {
        RaiseStepFailure(V, lane.E, massFactor, lane.psi, lane.dpsi, h);
    } catch (...) {
        lane.trial->Failure = std::current_exception();
    }
    return true;
}

// Table runs all start at the table's start radius, so all stand at the same radius and read the
// same value. N lanes step together until one of them stops, would fail, or the table ends.
template <int N>
void TableSteps(const Extended *values, std::size_t known, Extended massFactor, Extended h, std::size_t &k,
                Extended &r, Lane *lanes)
{
    Extended E[N], REnd[N], psi[N], dpsi[N];
    for (int i = 0; i < N; ++i) {
        E[i] = lanes[i].E;
        REnd[i] = lanes[i].REnd;
        psi[i] = lanes[i].psi;
        dpsi[i] = lanes[i].dpsi;
    }
    Extended radius = r;
    std::size_t index = k;
    while (index < known) {
        bool go = true;
        for (int i = 0; i < N; ++i)
            go = go & (radius < REnd[i]) & (std::fabs(psi[i]) < 2);
        if (!go)
            break;
        const Extended v = values[index];
        Extended nextPsi[N], nextDpsi[N];
        bool finite = true;
        for (int i = 0; i < N; ++i) {
            const Extended acc = (v - E[i]) * massFactor * psi[i];
            nextDpsi[i] = dpsi[i] + acc * h;
            nextPsi[i] = psi[i] + nextDpsi[i] * h;
            finite = finite & std::isfinite(nextPsi[i]) & std::isfinite(nextDpsi[i]);
        }
        if (!finite) [[unlikely]]
            break;
        for (int i = 0; i < N; ++i) {
            psi[i] = nextPsi[i];
            dpsi[i] = nextDpsi[i];
        }
        radius = radius + h;
        ++index;
    }
    for (int i = 0; i < N; ++i) {
        lanes[i].r = radius;
        lanes[i].psi = psi[i];
        lanes[i].dpsi = dpsi[i];
    }
    r = radius;
    k = index;
}

// Runs whose start radius moves with the energy: each lane has its own radius and computes its
// own potential. N lanes step together until one of them stops or would fail.
template <int N>
void PlainSteps(const MorseModel &model, Extended h, Lane *lanes)
{
    Extended E[N], REnd[N], r[N], psi[N], dpsi[N];
    for (int i = 0; i < N; ++i) {
        E[i] = lanes[i].E;
        REnd[i] = lanes[i].REnd;
        r[i] = lanes[i].r;
        psi[i] = lanes[i].psi;
        dpsi[i] = lanes[i].dpsi;
    }
    const Extended massFactor = model.MassFactor;
    for (;;) {
        bool go = true;
        for (int i = 0; i < N; ++i)
            go = go & (r[i] < REnd[i]) & (std::fabs(psi[i]) < 2);
        if (!go)
            break;
        Extended v[N], nextPsi[N], nextDpsi[N];
        bool finite = true;
        for (int i = 0; i < N; ++i) {
            v[i] = MorseValue(model, r[i]);
            const Extended acc = (v[i] - E[i]) * massFactor * psi[i];
            nextDpsi[i] = dpsi[i] + acc * h;
            nextPsi[i] = psi[i] + nextDpsi[i] * h;
            finite = finite & std::isfinite(v[i]) & std::isfinite(nextPsi[i]) & std::isfinite(nextDpsi[i]);
        }
        if (!finite) [[unlikely]]
            break;
        for (int i = 0; i < N; ++i) {
            psi[i] = nextPsi[i];
            dpsi[i] = nextDpsi[i];
            r[i] = r[i] + h;
        }
    }
    for (int i = 0; i < N; ++i) {
        lanes[i].r = r[i];
        lanes[i].psi = psi[i];
        lanes[i].dpsi = dpsi[i];
    }
}

// Drops the lanes that stopped or failed at the step where the lanes together stopped; returns
// how many go on, moved to the front.
template <class StepFailsAt>
int Settle(Lane *lanes, int count, StepFailsAt &&stepFails)
{
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        Lane &lane = lanes[i];
        if (!Continues(lane))
            Finish(lane);
        else if (!stepFails(lane))
            lanes[kept++] = lane;
    }
    return kept;
}

constexpr int kMostTogether = 4;

template <class Steps>
void Dispatch(int count, Steps &&steps)
{
    switch (count) {
    case 1: steps.template operator()<1>(); break;
    case 2: steps.template operator()<2>(); break;
    case 3: steps.template operator()<3>(); break;
    default: steps.template operator()<4>(); break;
    }
}

// One group of table lanes from the table's start radius to their ends.
void RunOnTable(const MorseModel &model, Extended h, const PotentialCache &table, Lane *lanes, int count)
{
    const Extended *values = table.Values();
    const std::size_t known = table.Size();
    const Extended massFactor = model.MassFactor;
    std::size_t k = 0;
    Extended r = table.StartRadius();
    while (count > 0 && k < known) {
        Dispatch(count, [&]<int N>() { TableSteps<N>(values, known, massFactor, h, k, r, lanes); });
        if (k == known)
            break;
        count = Settle(lanes, count, [&](Lane &lane) { return StepFails(values[k], massFactor, h, lane); });
    }
    // Past the end of the table each run goes on alone, computing its potential as a plain run does.
    for (int i = 0; i < count; ++i) {
        Lane &lane = lanes[i];
        try {
            const ShootState end = RunPlain(model, ShootState{lane.r, 0, lane.psi, lane.dpsi}, lane.E, h, lane.REnd,
                                            PsiBound::Below2, [](Extended, Extended) noexcept {});
            lane.psi = end.Psi;
            Finish(lane);
        } catch (...) {
            lane.trial->Failure = std::current_exception();
        }
    }
}

void RunPlainTogether(const MorseModel &model, Extended h, Lane *lanes, int count)
{
    while (count > 0) {
        Dispatch(count, [&]<int N>() { PlainSteps<N>(model, h, lanes); });
        count = Settle(lanes, count, [&](Lane &lane) {
            const Extended v = MorseValue(model, lane.r);
            if (std::isfinite(v))
                return StepFails(v, model.MassFactor, h, lane);
            try {
                RaisePotentialFailure(model, lane.r);
            } catch (...) {
                lane.trial->Failure = std::current_exception();
            }
            return true;
        });
    }
}
} // namespace

void RunTrials(const MorseModel &model, const TypedStep &spaceStep, Extended E2, const PotentialCache *table,
               std::span<Trial> trials, int together)
{
    together = std::clamp(together, 1, kMostTogether);
    const Extended h = spaceStep.Value;
    std::vector<Lane> onTable, plain;
    for (Trial &trial : trials) {
        trial.Failure = nullptr;
        Lane lane;
        if (!Prepare(model, spaceStep, E2, trial, lane))
            continue;
        const bool served = table != nullptr && table->Serves(model, lane.r, h);
        (served ? onTable : plain).push_back(lane);
    }
    for (std::size_t from = 0; from < onTable.size(); from += together)
        RunOnTable(model, h, *table, onTable.data() + from, int(std::min<std::size_t>(together, onTable.size() - from)));
    for (std::size_t from = 0; from < plain.size(); from += together)
        RunPlainTogether(model, h, plain.data() + from, int(std::min<std::size_t>(together, plain.size() - from)));
}
