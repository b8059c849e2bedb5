#pragma once
// The automatic search with a choice of how its runs compute the potential: the plain way, one
// potential per step, or through the table shared by runs from the same start radius, one run at
// a time; or several runs at once on both cores, computed ahead and taken in order (the way
// AutoSearch takes). Runs that follow the well read the table whenever the path is not the plain
// one (they share one start radius), one run at a time. All report the same levels, traces and
// progress; tests and the benchmark compare them.
#include <optional>

#include "search/searchtypes.h"
#include "search/runmethod.h"

enum class SearchPath { Plain, Cached, Speculative };

// `method` overrides the runs that the molecule would take (tests of the fixed runs' machinery).
SearchEnd AutoSearchOn(SearchPath path, const MorseModel &model, const AutoSearchInput &input,
                       AutoSearchSink &sink, std::optional<RunMethod> method = std::nullopt);
