#pragma once
// What a finished search could not list, found by setting the levels it listed (by their nodes)
// beside the exact Morse spectrum.
#include <functional>
#include <set>

#include "search/searchtypes.h"

// Whether a search with these inputs would be accepted (its kind of run refuses nothing).
using SearchAccepted = std::function<bool(const AutoSearchInput &)>;

// `listed` holds the node counts of the levels listed; `top` is the highest energy whose tail the
// runs could judge (E2 for the original runs). The steps it advises are ones `accepted` takes.
SearchLimits LimitsOfSearch(const MorseModel &model, const AutoSearchInput &input, const std::set<long long> &listed,
                            Extended top, const SearchAccepted &accepted);
