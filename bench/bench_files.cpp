// Translation files of a whole project: 10, 100 and 1,000 forms with 500
// lines in 3 languages each, every form saved into and loaded from one text
// file and one binary file through the dispatcher, and form by form through
// each form's own component as the expert's project commands and a program
// without a dispatcher do; each against one parse of the same text file by
// inih, a plain C ini parser, a plain writer of the same bytes, or the
// binary file saved all at once. Each run starts from caches that other
// data filled, as a command given once does.
#include "runtime/QzxComp.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>
#include <ini.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <strings.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace {

constexpr Integer LineCount = 500;
constexpr Integer LanguageCount = 3;
const WideString FileDelim = u"~!@#";

// A form's number in four digits: every form's lines and entries take the
// same bytes at every size of the project, so that the work per form is the
// same at 10 forms as at 1,000.
AnsiString FormNumber(Integer Form) {
    const AnsiString digits = IntToStr(Form);
    return AnsiString(4 - digits.size(), '0') + digits;
}

AnsiString FormClassName(Integer Form) {
    return "TBenchForm" + FormNumber(Form);
}

// A form of its own class: every file keeps a form's entries under its
// class name, so each benchmark form carries a class reference named for it.
class TBenchForm : public TComponent {
public:
    TBenchForm(const AnsiString& ClassName) : TComponent(nullptr), FClassName(ClassName) {}
    TClass ClassType() const override { return &FClass; }

private:
    AnsiString FClassName;
    TClassInfo FClass{FClassName.c_str(), TComponent::StaticClass()};
};

// The forms of the project, each owning a translation component full of
// lines and linked to one dispatcher, and a directory for their files.
class TBenchProject {
public:
    explicit TBenchProject(Integer FormCount) : FFormCount(FormCount) {
        InitQzxComp();
        std::filesystem::create_directories(FDirectory);
        FDispatcher->SetLangNames(&Names());
        for (Integer form = 0; form < FormCount; ++form) {
            FForms.push_back(std::make_unique<TBenchForm>(FormClassName(form)));
            FForms.back()->SetName("Form" + FormNumber(form));
            // Lines of components the form lacks would be dropped as stale.
            for (Integer line = 0; line < LineCount; ++line)
                NewComponent<TComponent>(FForms.back().get())->SetName("Label" + IntToStr(line));
            auto* lang = NewComponent<TzxLang>(FForms.back().get());
            lang->SetLangNames(&Names());
            Fill(*lang->Captions(), form);
            lang->SetLangDispatcher(FDispatcher.get());
            FLangs.push_back(lang);
        }
    }
    ~TBenchProject() {
        FForms.clear();
        std::filesystem::remove_all(FDirectory);
    }
    TBenchProject(const TBenchProject&) = delete;
    TBenchProject& operator=(const TBenchProject&) = delete;

    Integer FormCount() const { return FFormCount; }
    TzxLangDispatcher& Dispatcher() const { return *FDispatcher; }
    TzxLang* Lang(Integer Form) const { return FLangs[static_cast<std::size_t>(Form)]; }
    AnsiString File(const char* Name) const { return (FDirectory / Name).string(); }

    // The text file of every form, saved once: the reference's input.
    const AnsiString& TextFile() {
        if (FTextFile.empty()) {
            FTextFile = File("reference.zxl");
            FDispatcher->SaveAllToFile(UTF8Decode(FTextFile), FileDelim);
        }
        return FTextFile;
    }

    // Every line of every list of every form: the form's number, the
    // kind and the line.
    template <typename Visit> void ForEachLine(Visit VisitLine) const {
        for (Integer form = 0; form < FFormCount; ++form)
            Lang(form)->ForEachKeptList([&](TStringsType Kind, TStrings& List) {
                for (Integer line = 0; line < List.Count(); ++line)
                    VisitLine(form, Kind, List.Get(line));
            });
    }

    // Whether every form holds its own lines.
    bool HoldsItsLines() const {
        for (Integer form = 0; form < FFormCount; ++form) {
            TStrings& captions = *Lang(form)->Captions();
            if (captions.Count() != LineCount || captions.IndexOf(LineOf(LineCount - 1, form)) < 0)
                return false;
        }
        return true;
    }

private:
    static TStringList& Names() {
        static TStringList names;
        if (names.Count() == 0)
            names.SetCommaText("English,Deutsch,Francais");
        return names;
    }

    static AnsiString LineOf(Integer Line, Integer Form) {
        const AnsiString delim(1, '\1');
        AnsiString text = "Label" + IntToStr(Line) + delim;
        for (Integer language = 1; language <= LanguageCount; ++language)
            text += "Text " + IntToStr(Line) + " of form " + FormNumber(Form) + " in language " +
                    IntToStr(language) + delim;
        return text;
    }

    static void Fill(TStrings& List, Integer Form) {
        for (Integer line = 0; line < LineCount; ++line)
            List.Add(LineOf(line, Form));
    }

    Integer FFormCount;
    std::filesystem::path FDirectory =
        std::filesystem::temp_directory_path() / ("bench_files_" + std::to_string(getpid()));
    std::unique_ptr<TzxLangDispatcher> FDispatcher = std::make_unique<TzxLangDispatcher>(nullptr);
    std::vector<std::unique_ptr<TBenchForm>> FForms;
    std::vector<TzxLang*> FLangs;
    AnsiString FTextFile;
};

// One project at a time: the benchmarks run size by size.
TBenchProject& Project(Integer FormCount) {
    static std::unique_ptr<TBenchProject> project;
    if (!project || project->FormCount() != FormCount) {
        project.reset();
        project = std::make_unique<TBenchProject>(FormCount);
    }
    return *project;
}

int CountEntry(void* User, const char*, const char*, const char*) {
    ++*static_cast<long*>(User);
    return 1;
}

// The reference: one inih parse of the project's text file.
auto ParseWithInih(TBenchProject& Project) {
    const AnsiString file = Project.TextFile();
    return [file] {
        long entries = 0;
        ini_parse(file.c_str(), CountEntry, &entries);
        benchmark::DoNotOptimize(entries);
    };
}

std::string Bytes(const AnsiString& Name) {
    std::ifstream file(Name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The file's time moved on, as when a program starts again after the file
// was written: no reading of it is taken for current.
void Touch(const AnsiString& Name) {
    static time_t tick = time(nullptr);
    const utimbuf times{++tick, tick};
    utime(Name.c_str(), &times);
}

// A plain writer of the text file every save of the project gives: each
// form's lines as entries of their kind's section, sections and keys sorted
// ignoring case, written in one pass through a temporary file that is
// flushed to the disk and renamed over the target, as the runtime replaces
// a file.
class TPlainWriter {
public:
    explicit TPlainWriter(const TBenchProject& Project) : FProject(Project) {}

    void Write(const AnsiString& FileName) const {
        using TEntries = std::vector<std::pair<std::string, std::string>>;
        std::vector<std::pair<std::string, TEntries>> sections;
        for (const WideString& name : IniNames)
            sections.emplace_back(UTF8Encode(name), TEntries());
        FProject.ForEachLine([&](Integer Form, TStringsType Kind, const AnsiString& Line) {
            const auto at = Line.find('\1');
            std::string value = Line.substr(at + 1);
            for (auto delim = value.find('\1'); delim != std::string::npos;
                 delim = value.find('\1', delim))
                value.replace(delim, 1, "~!@#");
            sections[static_cast<std::size_t>(Kind)].second.emplace_back(
                FormClassName(Form) + "." + Line.substr(0, at), std::move(value));
        });
        sections.emplace_back("Language names - for internal use only!",
                              TEntries{{"Language_1", "English"},
                                       {"Language_2", "Deutsch"},
                                       {"Language_3", "Francais"}});
        sections.emplace_back("OPTIONS", TEntries{{"DELIMITER", "~!@#"}});
        auto before = [](const std::string& A, const std::string& B) {
            return strcasecmp(A.c_str(), B.c_str()) < 0;
        };
        std::sort(sections.begin(), sections.end(),
                  [&](const auto& A, const auto& B) { return before(A.first, B.first); });
        std::string text;
        for (auto& [name, entries] : sections) {
            if (entries.empty())
                continue;
            std::sort(entries.begin(), entries.end(),
                      [&](const auto& A, const auto& B) { return before(A.first, B.first); });
            text.append("[").append(name).append("]\n");
            for (const auto& [key, value] : entries)
                text.append(key).append("=").append(value).append("\n");
            text += "\n";
        }
        const AnsiString temporary = FileName + ".tmp";
        FILE* file = std::fopen(temporary.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fflush(file);
        fsync(fileno(file));
        std::fclose(file);
        std::rename(temporary.c_str(), FileName.c_str());
    }

private:
    const TBenchProject& FProject;
};

void Finish(benchmark::State& State, TBenchProject& Project) {
    if (!Project.HoldsItsLines())
        State.SkipWithError("a form lost its lines");
    State.counters["forms"] = static_cast<double>(Project.FormCount());
}

void BM_SaveTextFile(benchmark::State& State) {
    TBenchProject& project = Project(static_cast<Integer>(State.range(0)));
    const WideString file = UTF8Decode(project.File("save.zxl"));
    MeasureAgainst(
        State, [&] { project.Dispatcher().SaveAllToFile(file, FileDelim); }, ParseWithInih(project),
        TColdStart{});
    Finish(State, project);
}

void BM_LoadTextFile(benchmark::State& State) {
    TBenchProject& project = Project(static_cast<Integer>(State.range(0)));
    const WideString file = UTF8Decode(project.TextFile());
    MeasureAgainst(
        State, [&] { project.Dispatcher().LoadAllFromFile(file); }, ParseWithInih(project),
        TColdStart{});
    Finish(State, project);
}

void BM_SaveBinaryFile(benchmark::State& State) {
    TBenchProject& project = Project(static_cast<Integer>(State.range(0)));
    const WideString file = UTF8Decode(project.File("save.zxb"));
    MeasureAgainst(
        State, [&] { project.Dispatcher().SaveAllToBinaryFile(file); }, ParseWithInih(project),
        TColdStart{});
    Finish(State, project);
}

void BM_LoadBinaryFile(benchmark::State& State) {
    TBenchProject& project = Project(static_cast<Integer>(State.range(0)));
    const WideString file = UTF8Decode(project.File("load.zxb"));
    project.Dispatcher().SaveAllToBinaryFile(file);
    MeasureAgainst(
        State, [&] { project.Dispatcher().LoadAllFromFile(file); }, ParseWithInih(project),
        TColdStart{});
    Finish(State, project);
}

// Step with every form's own component in turn.
template <typename TStep> void FormByForm(TBenchProject& Project, TStep Step) {
    for (Integer form = 0; form < Project.FormCount(); ++form)
        Step(*Project.Lang(form));
}

// Steps run in one file session on File, as the expert's project commands
// run, and what they saved written once.
template <typename TSteps> void InSession(const AnsiString& File, TSteps Steps) {
    TzxFileSession session(File);
    Steps();
    session.Commit();
}

// Every form's own component saves into the text file in turn, as the
// expert's project Save does.
void BM_SaveTextFileFormByForm(benchmark::State& State) {
    TBenchProject& project = Project(static_cast<Integer>(State.range(0)));
    const AnsiString file = project.File("forms.zxl");
    const AnsiString plain = project.File("plain.zxl");
    const TPlainWriter writer(project);
    MeasureAgainst(
        State,
        [&] {
            InSession(file, [&] {
                FormByForm(project,
                           [&](TzxLang& Lang) { Lang.SaveAllToFile(UTF8Decode(file), FileDelim); });
            });
        },
        [&] { writer.Write(plain); }, TColdStart{});
    if (Bytes(file) != Bytes(plain))
        State.SkipWithError("the plain writer wrote other bytes");
    Finish(State, project);
}

// Every form's own component loads File in turn, as the forms of a program
// without a dispatcher do when it starts, the file read afresh.
template <typename TLoad>
void LoadFormByForm(benchmark::State& State, TBenchProject& Project, const AnsiString& File,
                    TLoad Load) {
    MeasureAgainst(
        State,
        [&] {
            Touch(File);
            FormByForm(Project, Load);
        },
        ParseWithInih(Project), TColdStart{});
    Finish(State, Project);
}

void BM_LoadTextFileFormByForm(benchmark::State& State) {
    TBenchProject& project = Project(static_cast<Integer>(State.range(0)));
    const AnsiString file = project.TextFile();
    LoadFormByForm(State, project, file,
                   [&](TzxLang& Lang) { Lang.LoadAllFromFile(UTF8Decode(file), true); });
}

// Every form's own component merges the text file in turn, as the
// expert's project Merge does.
void BM_MergeTextFileFormByForm(benchmark::State& State) {
    TBenchProject& project = Project(static_cast<Integer>(State.range(0)));
    const AnsiString file = project.TextFile();
    MeasureAgainst(
        State,
        [&] {
            InSession(file, [&] {
                FormByForm(project,
                           [&](TzxLang& Lang) { Lang.MergeAllFromFile(UTF8Decode(file)); });
            });
        },
        ParseWithInih(project), TColdStart{});
    Finish(State, project);
}

// Every form's own component saves into the binary file in turn, against
// the dispatcher's save of every form at once.
void BM_SaveBinaryFileFormByForm(benchmark::State& State) {
    TBenchProject& project = Project(static_cast<Integer>(State.range(0)));
    const AnsiString file = project.File("forms.zxb");
    const WideString atOnce = UTF8Decode(project.File("at_once.zxb"));
    MeasureAgainst(
        State,
        [&] {
            InSession(file, [&] {
                FormByForm(project, [&](TzxLang& Lang) { Lang.SaveAllToBinaryFile(file); });
            });
        },
        [&] { project.Dispatcher().SaveAllToBinaryFile(atOnce); }, TColdStart{});
    if (Bytes(file) != Bytes(UTF8Encode(atOnce)))
        State.SkipWithError("the saves wrote other bytes");
    Finish(State, project);
}

void BM_LoadBinaryFileFormByForm(benchmark::State& State) {
    TBenchProject& project = Project(static_cast<Integer>(State.range(0)));
    const AnsiString file = project.File("forms_load.zxb");
    project.Dispatcher().SaveAllToBinaryFile(UTF8Decode(file));
    LoadFormByForm(State, project, file, [&](TzxLang& Lang) { Lang.LoadAllFromBinaryFile(file); });
}

// The last form's entry of the binary file, the file read afresh: the
// whole directory is walked first.
void BM_LoadOneFormFromBinaryFile(benchmark::State& State) {
    TBenchProject& project = Project(static_cast<Integer>(State.range(0)));
    const AnsiString file = project.File("one.zxb");
    project.Dispatcher().SaveAllToBinaryFile(UTF8Decode(file));
    const Integer last = project.FormCount() - 1;
    for (auto _ : State) {
        Touch(file);
        TZXBFileManager().LoadFromFile(project.Lang(last), FormClassName(last), file);
    }
    Finish(State, project);
}

// Size by size, so that each project is built once. Two seconds of each
// subject at least, so that the largest project runs a few iterations too.
const bool Registered = [] {
    for (const Integer forms : {10, 100, 1000}) {
        using TBenchmark = void (*)(benchmark::State&);
        const std::pair<const char*, TBenchmark> measured[] = {
            {"BM_SaveTextFile", BM_SaveTextFile},
            {"BM_LoadTextFile", BM_LoadTextFile},
            {"BM_SaveBinaryFile", BM_SaveBinaryFile},
            {"BM_LoadBinaryFile", BM_LoadBinaryFile},
            {"BM_SaveTextFileFormByForm", BM_SaveTextFileFormByForm},
            {"BM_LoadTextFileFormByForm", BM_LoadTextFileFormByForm},
            {"BM_MergeTextFileFormByForm", BM_MergeTextFileFormByForm},
            {"BM_SaveBinaryFileFormByForm", BM_SaveBinaryFileFormByForm},
            {"BM_LoadBinaryFileFormByForm", BM_LoadBinaryFileFormByForm}};
        for (const auto& [name, function] : measured)
            benchmark::RegisterBenchmark(name, function)
                ->Arg(forms)
                ->MinTime(2.0)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LoadOneFormFromBinaryFile", BM_LoadOneFormFromBinaryFile)
            ->Arg(forms)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
