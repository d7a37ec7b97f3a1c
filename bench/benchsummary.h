#pragma once
// What the benchmark programs share for their closing summaries: a console
// reporter that also keeps, for each benchmark and its one numeric argument
// ("scale:4", "MB:10"; none reads as 1), the time of one iteration of its
// fastest repetition. A program prints its own comparison from them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class FastestRuns : public benchmark::ConsoleReporter
{
public:
    // Processor time where the machine may be shared; wall time where waits count.
    enum class Clock { Processor, Wall };
    explicit FastestRuns(Clock clock) : m_clock(clock) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const std::string &args = run.run_name.args;
            const int argument = args.empty() ? 1 : std::stoi(args.substr(args.find(':') + 1));
            const std::string &name = run.run_name.function_name;
            if (std::find(m_names.begin(), m_names.end(), name) == m_names.end())
                m_names.push_back(name);
            const double total =
                m_clock == Clock::Processor ? run.cpu_accumulated_time : run.real_accumulated_time;
            const double seconds = total / double(run.iterations);
            const auto known = m_seconds[name].find(argument);
            if (known == m_seconds[name].end() || seconds < known->second)
                m_seconds[name][argument] = seconds;
        }
    }

protected:
    // The benchmarks in the order they first ran.
    const std::vector<std::string> &names() const { return m_names; }
    // Seconds of one iteration by argument; empty for a benchmark that did not run.
    const std::map<int, double> &seconds(const std::string &name) { return m_seconds[name]; }

private:
    Clock m_clock;
    std::vector<std::string> m_names;
    std::map<std::string, std::map<int, double>> m_seconds;
};
