#pragma once
// Timing of the benchmark: QueryPerformanceCounter, rounds long enough to be
// stable, medians, and the result table.

#include <functional>
#include <string>
#include <vector>

namespace bench {

// Seconds since an arbitrary start.
double Now();

// Microseconds per call of each operation: both are calibrated to rounds of
// at least minRoundMs, then timed in alternating rounds, and each answer is
// the median of its rounds. Alternating keeps a slow spell of the machine
// from landing on one side only.
struct Timings {
    double Figure = 0;
    double Baseline = 0;
};
Timings MeasurePair(const std::function<void()>& figure, const std::function<void()>& baseline, int rounds = 9,
                    double minRoundMs = 15);

double Median(std::vector<double> values);

struct Row {
    std::string Figure;
    double Time = 0;        // microseconds
    std::string Baseline;
    double BaselineTime = 0;
    double Goal = 0;        // largest ratio allowed; 0: shown for information
};

// The table: figure, median time, baseline, ratio, goal, verdict.
void PrintTable(const std::vector<Row>& rows);

}  // namespace bench
