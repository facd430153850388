// Measures a subject and its reference in the same iterations, so the
// ratio between them holds for one state of the machine: the subject's time
// is the benchmark's, the reference's and the ratio are counters. The
// ratio of the two threads' CPU times is one more: where a subject waits
// for the disk, it tells the work done apart from the wait. The subject's
// CPU time per iteration is another, steadier than its wall time on a
// machine whose other work takes turns on the same core.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <utility>
#include <vector>

inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Subject and reference run one after the other, each finding in the
// caches what the other left.
struct TWarmStart {
    void operator()() const {}
};

// Before each run the core's caches are filled with other data, so that
// subject and reference start from memory, as a command a user gives once
// does: a benchmark that repeats a command on a small project otherwise
// finds the project in the caches every time, and a large one does not.
// 64 MB is four times the size above which this machine's loads reach
// memory; each cache line is written, so that what the run before left
// dirty is written back here and not during the next run.
struct TColdStart {
    void operator()() const {
        static std::vector<char> other(std::size_t{64} << 20);
        for (std::size_t at = 0; at < other.size(); at += 64)
            ++other[at];
        benchmark::DoNotOptimize(other.data());
    }
};

template <typename TSubject, typename TReference, typename TStart = TWarmStart>
void MeasureAgainst(benchmark::State& State, TSubject Subject, TReference Reference,
                    TStart Start = {}) {
    using TClock = std::chrono::steady_clock;
    double subjectSeconds = 0;
    double referenceSeconds = 0;
    double subjectCpuSeconds = 0;
    double referenceCpuSeconds = 0;
    // Wall and CPU seconds of one run of Work.
    auto timed = [](auto& Work) {
        const double cpuStart = ThreadCpuSeconds();
        const auto start = TClock::now();
        Work();
        const auto end = TClock::now();
        return std::pair(std::chrono::duration<double>(end - start).count(),
                         ThreadCpuSeconds() - cpuStart);
    };
    for (auto _ : State) {
        Start();
        const auto [reference, referenceCpu] = timed(Reference);
        Start();
        const auto [subject, subjectCpu] = timed(Subject);
        referenceSeconds += reference;
        subjectSeconds += subject;
        referenceCpuSeconds += referenceCpu;
        subjectCpuSeconds += subjectCpu;
        State.SetIterationTime(subject);
    }
    const auto iterations = static_cast<double>(State.iterations());
    State.counters["reference_ms"] = referenceSeconds / iterations * 1e3;
    State.counters["ratio"] = referenceSeconds > 0 ? subjectSeconds / referenceSeconds : 0;
    State.counters["cpu_ms"] = subjectCpuSeconds / iterations * 1e3;
    State.counters["cpu_ratio"] =
        referenceCpuSeconds > 0 ? subjectCpuSeconds / referenceCpuSeconds : 0;
}
