// A directory of the fuzz run in memory, where writing a file costs no disk
// flush. The settings store keeps its files beside the program, so the
// program path points into it; emptying it before each input keeps what one
// input wrote from reaching the next, and a finding reproduces alone. It
// goes when the run ends.
#pragma once

#include "rtl/System.h"

#include <cstdlib>
#include <filesystem>

inline const AnsiString& ScratchDir() {
    static char directory[] = "/dev/shm/zx_fuzz.XXXXXX";
    static const AnsiString path = [] {
        if (!mkdtemp(directory))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(directory); });
        SetProgramPath(AnsiString(directory) + "/program");
        return AnsiString(directory) + "/";
    }();
    return path;
}

// The directory emptied for the next input.
inline const AnsiString& CleanScratchDir() {
    const AnsiString& path = ScratchDir();
    for (const auto& entry : std::filesystem::directory_iterator(path))
        std::filesystem::remove_all(entry.path());
    return path;
}
