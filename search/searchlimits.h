#pragma once
// What a finished search could not list, found by setting the levels it listed (by their nodes)
// beside the exact Morse spectrum; and the note that tells the user so.
#include <set>
#include <string>

#include "search/autosearch.h"

// `listed` holds the node counts of the levels listed; `top` is the highest energy whose tail the
// runs could judge (E2 for the fixed runs).
SearchLimits LimitsOfSearch(const MorseModel &model, const AutoSearchInput &input, const std::set<long long> &listed,
                            Extended top);

// The note, in Russian, with numbers written with the given decimal separator; empty when every
// level of the interval was listed.
std::string SearchNote(const SearchLimits &limits, char decimalSeparator);
