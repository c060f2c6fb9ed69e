/*
 * Times two operations against each other and prints the results as a table. MeasurePair first
 * finds a repetition count for each operation, then times rounds of both in turn and reduces each
 * side to its median; Now is the clock for both steps. Times travel as microseconds per call and
 * get a unit only when PrintTable formats them.
 */
#include "Timing.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

double Frequency()
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
}

// Calls per round so that one round lasts at least minRoundMs.
int Calibrate(const std::function<void()>& op, double minRoundMs)
{
    int reps = 1;
    for (;;) {
        const double start = Now();
        for (int i = 0; i < reps; ++i)
            op();
        const double ms = (Now() - start) * 1000;
        if (ms >= minRoundMs || reps >= (1 << 24))
            return reps;
        // Aims 20% past the target so that the next try is likely to pass: one call of 3 ms with
        // 15 ms wanted gives 15 / 3 * 1.2 = 6. A reading of 0 ms allows no ratio, hence the flat
        // 16.
        const double scale = ms > 0 ? minRoundMs / ms * 1.2 : 16;
        // Each try at least doubles the count, so the loop moves on even when the scale is near 1.
        // With reps below 1 << 24 and the scale capped at 64, the product stays below 1 << 30 and
        // fits an int.
        reps = std::max(reps * 2, static_cast<int>(reps * std::min(scale, 64.0)));
    }
}

double Round(const std::function<void()>& op, int reps)
{
    const double start = Now();
    for (int i = 0; i < reps; ++i)
        op();
    return (Now() - start) * 1e6 / reps;
}

std::string Duration(double us)
{
    char text[32];
    if (us >= 10000)
        std::snprintf(text, sizeof text, "%.1f ms", us / 1000);
    else if (us >= 1000)
        std::snprintf(text, sizeof text, "%.2f ms", us / 1000);
    else
        std::snprintf(text, sizeof text, "%.1f us", us);
    return text;
}

}  // namespace

double Now()
{
    // The tick rate is fixed while the system runs, so it is asked for once, on the first call.
    static const double frequency = Frequency();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count has no middle value, so the two around the middle are averaged: 1, 2, 4, 9
    // gives 3.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Timings MeasurePair(const std::function<void()>& figure, const std::function<void()>& baseline, int rounds,
                    double minRoundMs)
{
    const int figureReps = Calibrate(figure, minRoundMs);
    const int baselineReps = Calibrate(baseline, minRoundMs);
    std::vector<double> a, b;
    for (int r = 0; r < rounds; ++r) {
        a.push_back(Round(figure, figureReps));
        b.push_back(Round(baseline, baselineReps));
    }
    return Timings{Median(a), Median(b)};
}

void PrintTable(const std::vector<Row>& rows)
{
    std::printf("| %-52s | %10s | %-40s | %10s | %6s | %5s | %-7s |\n", "figure", "median", "baseline", "baseline",
                "ratio", "goal", "verdict");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(12, '-').c_str(),
                std::string(42, '-').c_str(), std::string(12, '-').c_str(), std::string(8, '-').c_str(),
                std::string(7, '-').c_str(), std::string(9, '-').c_str());
    for (const Row& row : rows) {
        const double ratio = row.BaselineTime > 0 ? row.Time / row.BaselineTime : 0;
        char goal[16] = "-";
        if (row.Goal > 0)
            std::snprintf(goal, sizeof goal, "%.1f", row.Goal);
        const char* verdict = row.Goal <= 0 ? "info" : ratio <= row.Goal ? "ok" : "MISSED";
        std::printf("| %-52s | %10s | %-40s | %10s | %6.2f | %5s | %-7s |\n", row.Figure.c_str(),
                    Duration(row.Time).c_str(), row.Baseline.c_str(), Duration(row.BaselineTime).c_str(), ratio,
                    goal, verdict);
    }
    std::fflush(stdout);
}

}  // namespace bench
