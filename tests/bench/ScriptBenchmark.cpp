// Loading and running scripts of 10^4, 10^5 and 10^6 lines, against a baseline that only
// reads the same file line by line with the standard library. script_table.py prints the
// figures, their ratio to the baseline and their growth.

#include "FakeUi.h"
#include "GeneratedScript.h"
#include "script/OrvoScript3.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <climits>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace orvo::bench {
namespace {

// The script of that many lines, written on first use and removed at exit.
std::string ScriptOf(long lineCount) {
    static std::map<long, GeneratedScript> scripts;
    return scripts.try_emplace(lineCount, lineCount).first->second.Path();
}

// A memo that only counts its lines: the benchmark measures the engine, not the storage of
// the test fakes (the window's real memo is a Windows control either way).
struct CountingMemo : test::FakeMemo {
    void Clear() override { count = 0; }
    void AppendLine(const std::string&) override { ++count; }
    void InsertLine(int, const std::string&) override { ++count; }
    void DeleteLine(int) override { --count; }
    int LineCount() const override { return count; }
    int count = 0;
};

// An engine with every control role bound to a fake, as the main window binds them.
struct BoundEngine {
    BoundEngine() {
        engine.BindControls(&openingMemo, &messageMemo, &promptLabel, &titleLabel, &editBox, &nextButton,
                            &quitButton, &moreButton, &openingButton);
    }
    test::FakeApplication app;
    test::FakeDialogFactory dialogs;
    CountingMemo openingMemo, messageMemo;
    test::FakeLabel promptLabel, titleLabel;
    test::FakeEdit editBox;
    test::FakeButton nextButton, quitButton, moreButton, openingButton;
    TOrvoScript engine{app, dialogs};
};

// Loads the script and runs it to its end; false when either fails.
bool LoadAndRunOnce(TOrvoScript& engine, const std::string& path) {
    std::string errorText, abortText;
    return engine.LoadScript(path, errorText) == 0 && engine.Run(abortText) == ReadEndOfScript;
}

// A fresh engine for every load, as in the program; making the next one and freeing the
// loaded one is not timed.
void LoadAndRun(benchmark::State& state) {
    const std::string path = ScriptOf(state.range(0));
    auto bound = std::make_unique<BoundEngine>();
    for (auto _ : state) {
        if (!LoadAndRunOnce(bound->engine, path)) return state.SkipWithError("the script did not load and run");
        state.PauseTiming();
        bound = std::make_unique<BoundEngine>();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReadLinesBaseline(benchmark::State& state) {
    const std::string path = ScriptOf(state.range(0));
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        std::string line;
        long lines = 0;
        while (std::getline(file, line)) ++lines;
        benchmark::DoNotOptimize(lines);
        if (lines != state.range(0)) return state.SkipWithError("the baseline read a wrong number of lines");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(LoadAndRun)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLinesBaseline)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::bench

// Memory freed by one load stays with the process for the next. On our virtual machines the
// kernel takes some 35 us to hand out a fresh page, about a hundred times what a bare machine
// takes; without this, every load of a large script would mostly time the kernel handing the
// same pages back and forth, not the engine.
int main(int argc, char** argv) {
    mallopt(M_MMAP_MAX, 0);                // large blocks from the heap too...
    mallopt(M_TRIM_THRESHOLD, INT_MAX);    // ...which is never given back
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
