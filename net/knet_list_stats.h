// Median, mean and spread of a list of numbers, as the time synchronisation
// filters its latency samples. A null list stands for no list.
#pragma once

#include <optional>
#include <vector>

// Median; none for no list or an empty one. Unless `sorted`, the list is
// first sorted ascending in place (the caller keeps that order).
std::optional<double> list_median(std::vector<double>* list, bool sorted);

// Mean; none for no list or an empty one.
std::optional<double> list_average(const std::vector<double>* list);

// Square root of the summed squared deviations from the mean, NOT divided by
// the count (sqrt(n) times the population deviation): the filter's window is
// built on exactly this value. Without a mean, the list's own; a mean that is
// passed but none gives none, as do no list and an empty one.
std::optional<double> list_stddev(const std::vector<double>* list);
std::optional<double> list_stddev(const std::vector<double>* list, std::optional<double> mean);
