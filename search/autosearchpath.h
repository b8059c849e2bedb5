#pragma once
// The automatic search with a choice of how its runs compute the potential: the plain way, one
// potential per step, or through the table shared by runs from the same start radius (the way
// AutoSearch takes). Both give the same levels and the same picture; tests and the benchmark
// compare them.
#include "search/autosearch.h"

enum class SearchPath { Plain, Cached };

SearchEnd AutoSearchOn(SearchPath path, MorseModel &model, PlotGeometry &geometry, TBitmap &bitmap,
                       LevelTable &table, const AutoSearchInput &input, const AutoSearchProgress &progress);
