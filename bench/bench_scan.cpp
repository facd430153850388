// The source converter's scan of the largest unit of the corpus test (Free
// Pascal's own sources), in normal and in CONST mode, each against one
// compile of the same unit by fpc -s (no assembling, no linking), the
// units it uses compiled beforehand: the scan a user waits for beside the
// compile the user runs anyway.
#include "ide/QzxLangScan.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::string SourceRoot = "/usr/share/fpcsrc/3.2.2";

// The listed unit with the most bytes, its path under the source root.
std::string LargestUnit() {
    std::ifstream list(ZX_CORPUS_LIST);
    std::string largest;
    std::uintmax_t largestSize = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(SourceRoot + "/" + line, error);
        if (!error && size > largestSize) {
            largest = line;
            largestSize = size;
        }
    }
    return largest;
}

class TUnitCompile {
public:
    explicit TUnitCompile(const std::filesystem::path& Unit) {
        const std::string own = "'" + Unit.parent_path().string() + "'";
        std::filesystem::create_directories(FOut);
        FCommand = "fpc -s -vq -FU'" + FOut.string() + "' -Fu'" + FOut.string() + "' -Fu" + own +
                   " -Fi" + own + " '" + Unit.string() + "' > /dev/null 2>&1";
        Run();
    }
    ~TUnitCompile() { std::filesystem::remove_all(FOut); }
    TUnitCompile(const TUnitCompile&) = delete;
    TUnitCompile& operator=(const TUnitCompile&) = delete;

    bool Run() const { return std::system(FCommand.c_str()) == 0; }

private:
    std::filesystem::path FOut =
        std::filesystem::temp_directory_path() / ("bench_scan." + std::to_string(getpid()));
    std::string FCommand;
};

TScanTarget FormTarget() {
    TScanTarget target;
    target.FormName = "MainForm";
    target.FormClassName = "TMainForm";
    target.FormUnitName = "Main";
    target.ComponentName = "zxLang1";
    return target;
}

template <typename TScan> void ScanAgainstCompile(benchmark::State& State, TScan Scan) {
    const std::string unit = LargestUnit();
    if (unit.empty()) {
        State.SkipWithError("Free Pascal's sources (fpc-source-3.2.2) are not installed");
        return;
    }
    std::ifstream file(SourceRoot + "/" + unit, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const AnsiString text = bytes.str();
    const TUnitCompile compile(SourceRoot + "/" + unit);
    State.SetLabel(unit + ", " + std::to_string(text.size() / 1024) + " KiB");
    std::size_t found = 0;
    MeasureAgainst(
        State, [&] { found = Scan(text); },
        [&] {
            if (!compile.Run())
                State.SkipWithError("fpc does not compile the unit");
        });
    State.counters["found"] = static_cast<double>(found);
}

void BM_ScanLiteralsAgainstFpc(benchmark::State& State) {
    const TScanSettings settings;
    ScanAgainstCompile(State, [&](const AnsiString& Text) {
        return ScanLiterals(Text, settings, FormTarget()).size();
    });
}
BENCHMARK(BM_ScanLiteralsAgainstFpc)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ScanConstSectionsAgainstFpc(benchmark::State& State) {
    ScanAgainstCompile(State, [](const AnsiString& Text) {
        std::size_t declarations = 0;
        for (const TConstSection& section : ScanConstSections(Text))
            declarations += section.Declarations.size();
        return declarations;
    });
}
BENCHMARK(BM_ScanConstSectionsAgainstFpc)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
