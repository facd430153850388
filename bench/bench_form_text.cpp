// The form converters on real form files: every Lazarus form that Debian's
// lazarus-src package ships, each read, turned into the binary form format
// and back into text, against Free Pascal's own converters doing the same
// in a program of their own (fpc_forms.pas), measured in the same
// iterations. The platform's libraries are shared, so this shows what
// calls between their functions cost.
#include "rtl/Classes.h"
#include "rtl/FormText.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

const char* const FormsRoot = "/usr/lib/lazarus";

bool Converts(const AnsiString& FileName) {
    TMemoryStream text;
    text.LoadFromFile(FileName);
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    binary.SetPosition(0);
    TMemoryStream back;
    ObjectBinaryToText(binary, back);
    return back.Size() > 0;
}

// The form files both converters read, in a stable order.
std::vector<AnsiString> FormFiles() {
    std::vector<AnsiString> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(FormsRoot, error), end;
         !error && entry != end; entry.increment(error))
        if (entry->is_regular_file() && entry->path().extension() == ".lfm")
            files.push_back(entry->path().string());
    std::sort(files.begin(), files.end());
    std::erase_if(files, [](const AnsiString& File) {
        try {
            return !Converts(File);
        } catch (const std::exception&) {
            return true;
        }
    });
    return files;
}

void BM_ConvertFormFiles(benchmark::State& State) {
    const std::vector<AnsiString> files = FormFiles();
    if (files.size() < 100) {
        State.SkipWithError("no form files (Debian package lazarus-src-2.2)");
        return;
    }
    if (access(ZX_FPC_FORMS, X_OK) != 0) {
        State.SkipWithError("the Free Pascal reference was not built (Debian package fpc)");
        return;
    }
    const std::string list = (std::filesystem::temp_directory_path() /
                              ("bench_form_text_" + std::to_string(getpid()) + ".txt"))
                                 .string();
    {
        std::ofstream out(list);
        for (const AnsiString& file : files)
            out << file << "\n";
    }
    const std::string reference = std::string(ZX_FPC_FORMS) + " " + list;
    bool referenceFailed = false;
    MeasureAgainst(
        State,
        [&] {
            for (const AnsiString& file : files)
                benchmark::DoNotOptimize(Converts(file));
        },
        [&] { referenceFailed = std::system(reference.c_str()) != 0 || referenceFailed; });
    std::filesystem::remove(list);
    if (referenceFailed)
        State.SkipWithError("the Free Pascal reference failed");
    State.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ConvertFormFiles)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
