#pragma once
// The automatic search: scans E1..E2 with a coarse step, closes in on every sign change of the
// tail, and reports to a sink the progress, every level it records and the normalised trace of
// the level's wave function. It draws and writes nothing itself.
#include "search/runkind.h"
#include "search/searchtypes.h"

// The whole search, with the kind of run chosen for the molecule when it was accepted: the
// original runs of the H2 exercise where they suit it, runs that follow the well elsewhere
// (search/runkind.h). A search whose E2 lies above D is the
// search up to D. A level is listed once: a sign change that leads back to a level already
// listed, whose wave function has the same nodes, is no new level. Steps that could never end
// it, or that would make it run for longer than about half a minute, are refused before the
// first report.
SearchEnd AutoSearch(const AcceptedMolecule &molecule, const AutoSearchInput &input, AutoSearchSink &sink);

// The search's first trial energy is E1: from E1 at or below -0.001 eV, where no run can start,
// a search that makes any iteration (E1 < E2) is refused (RefusalReason::EnergyBelowRuns, with
// E1 and that limit). AutoSearch asks this first, before any other refusal and its first report.
void RequireRunnableStart(const AutoSearchInput &input);
