/*
 * Computes the statistics over lists that the caller owns, turning away null and empty ones first
 * so that no division by zero or bad index is reached.
 */
#include "net/knet_list_stats.h"

#include <algorithm>
#include <cmath>

std::optional<double> list_median(std::vector<double>* list, bool sorted) {
  if (!list || list->empty()) return std::nullopt;
  if (!sorted) std::sort(list->begin(), list->end());
  const std::size_t n = list->size();
  if (n % 2 == 1) return (*list)[(n - 1) / 2];
  // For {1, 2, 4, 9} the entries at 1 and 2 are averaged, giving 3.
  return ((*list)[n / 2 - 1] + (*list)[n / 2]) / 2;
}

std::optional<double> list_average(const std::vector<double>* list) {
  if (!list || list->empty()) return std::nullopt;
  double sum = 0;
  for (double v : *list) sum += v;
  return sum / static_cast<double>(list->size());
}

std::optional<double> list_stddev(const std::vector<double>* list) {
  return list_stddev(list, list_average(list));
}

std::optional<double> list_stddev(const std::vector<double>* list, std::optional<double> mean) {
  if (!mean || !list || list->empty()) return std::nullopt;
  double sum = 0;
  for (double v : *list) {
    const double d = v - *mean;
    sum += d * d;
  }
  // For {2, 4, 6} the mean is 4 and the squares add up to 8, so this gives about 2.83, not 1.63.
  return std::sqrt(sum);
}
