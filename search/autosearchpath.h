#pragma once
// The automatic search with a choice of how its runs compute the potential: the plain way, one
// potential per step, or through the table shared by runs from the same start radius (the way
// AutoSearch takes). Both report the same levels and the same traces; tests and the benchmark
// compare them.
#include "search/autosearch.h"

enum class SearchPath { Plain, Cached };

SearchEnd AutoSearchOn(SearchPath path, const MorseModel &model, const AutoSearchInput &input,
                       AutoSearchSink &sink);
