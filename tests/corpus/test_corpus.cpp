// The source converter on units nobody here wrote: Free Pascal's own
// sources. Each unit is converted through the expert over the headless host,
// for a form of the example project whose unit it is made to use, in normal
// and in CONST mode. The converted text must be the original with exactly the
// reported spans replaced, and a unit that compiled with fpc must still
// compile: literals passed to PChar parameters are the one known exception,
// counted apart and proven mended by the review's typecast.
#include "ClxTestSupport.h"
#include "ExpertTestSupport.h"

#include "ide/Q_scan.h"
#include "ide/QzxLangForm.h"
#include "ide/QzxLangScan.h"
#include "ide/QzxPasLexer.h"
#include "runtime/QzxComp.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

using namespace experttest;
using hosttest::ReadFile;

namespace {

// The global is initialized at load time, so the application environment is registered before any
// test of the binary runs.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new zxtest::TApplicationEnvironment);

const char* const MissingSources =
    "Free Pascal's sources are not installed (Debian package fpc-source-3.2.2, which "
    "scripts/deps.sh installs): the corpus test is skipped";

// ZX_FPC_SOURCE overrides the default root. The unit test and Totals both skip when that directory
// is missing.
std::string SourceRoot() {
    const char* root = std::getenv("ZX_FPC_SOURCE");
    return root ? root : "/usr/share/fpcsrc/3.2.2";
}

std::string ResultsDir() {
    return zxtest::TestOutputDir() + "/corpus";
}
// The unit's results file: its path with the separators made dashes.
std::string ResultsFile(std::string Unit) {
    // Only '/' is replaced: "a/b/u.pp" gives "<results dir>/a-b-u.pp.txt".
    std::replace(Unit.begin(), Unit.end(), '/', '-');
    return ResultsDir() + "/" + Unit + ".txt";
}

// Lines that are empty or start with '#' are skipped, and every other line is kept exactly as a
// path under the source root. A list file that cannot be opened gives no units, which fails the
// minimum count in Totals.
std::vector<std::string> ListedUnits() {
    std::ifstream list(ZX_CORPUS_LIST);
    std::vector<std::string> units;
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#')
            units.push_back(line);
    return units;
}

// Single quotes keep the shell from splitting a path that holds spaces.
std::string Quoted(const std::string& Path) {
    return "'" + Path + "'";
}

// fpc's complaints, empty when the file compiled.
std::string Compile(const std::string& Dir, const std::string& File, const std::string& Options) {
    // Both output streams go to fpc.log in the compiled file's directory.
    const std::string log = Dir + "/fpc.log";
    const std::string command = "cd " + Quoted(Dir) + " && fpc -Cn -vq " + Options + " " +
                                Quoted(File) + " > " + Quoted(log) + " 2>&1";
    // Only the exit status decides the result: zero gives an empty string, and anything else gives
    // the whole log, so callers treat any text as a failure.
    return std::system(command.c_str()) == 0 ? std::string() : ReadFile(log);
}

// Comments and directives are dropped, so checks on neighbouring tokens, such as the first word
// being program, see only code.
std::vector<TPasToken> CodeTokens(const AnsiString& Text) {
    std::vector<TPasToken> tokens = TokenizePascal(Text);
    std::erase_if(tokens, [](const TPasToken& Each) {
        return Each.Kind == TPasTokenKind::Comment || Each.Kind == TPasTokenKind::Directive;
    });
    return tokens;
}

bool IsWord(const AnsiString& Text, const TPasToken& Token, const char* Word) {
    return AnsiSameText(TokenText(Text, Token), Word);
}

// The text with Unit named in its first uses clause outside compiler
// conditions; where there is none, in one added after the program's header
// or the word implementation.
AnsiString UsingUnit(const AnsiString& Text, const AnsiString& Unit) {
    // conditions is the nesting depth of conditional directives, and only a uses clause at depth 0
    // is taken.
    Integer conditions = 0;
    std::size_t after = AnsiString::npos;
    bool header = false;
    for (const TPasToken& token : TokenizePascal(Text)) {
        const AnsiString text = UpperCase(TokenText(Text, token));
        // $ENDIF and $IFEND close a level before "$IF" is tested, since both also contain "$IF".
        // "$IF" at offset 1 ("{$IFDEF") or at offset 2 ("(*$IF") opens a level. $ELSE changes
        // nothing.
        if (token.Kind == TPasTokenKind::Directive)
            conditions +=
                text.find("$ENDIF") != AnsiString::npos || text.find("$IFEND") != AnsiString::npos
                    ? -1
                : text.find("$IF") == 1 || text.find("$IF") == 2 ? 1
                                                                 : 0;
        // Unit goes right after the word: "uses SysUtils;" becomes "uses Main, SysUtils;".
        if (conditions == 0 && IsKeyword(Text, token, "uses"))
            return Text.substr(0, token.End()) + " " + Unit + "," + Text.substr(token.End());
        // Once PROGRAM is seen, the next ';' ends the header. Otherwise the word implementation
        // marks the place. Only the first such place is kept.
        header = header || text == "PROGRAM";
        if (after == AnsiString::npos &&
            ((header && text == ";") || IsKeyword(Text, token, "implementation")))
            after = token.End();
    }
    // A text with no usable uses clause, no program header and no implementation is returned
    // unchanged.
    if (after == AnsiString::npos)
        return Text;
    return Text.substr(0, after) + " uses " + Unit + ";" + Text.substr(after);
}

// The text with " end" after each class, object or interface declared by
// its ancestors alone ("class(Exception);"); Count gets how many.
AnsiString WithEndAfterShortDeclarations(const AnsiString& Text, Integer& Count) {
    const std::vector<TPasToken> tokens = CodeTokens(Text);
    AnsiString result;
    std::size_t copied = 0;
    Count = 0;
    // The first and last tokens are passed over, because each match reads the tokens on both sides
    // of the type word.
    for (std::size_t index = 1; index + 1 < tokens.size(); ++index) {
        const bool typeWord = IsKeyword(Text, tokens[index], "class") ||
                              IsKeyword(Text, tokens[index], "object") ||
                              IsKeyword(Text, tokens[index], "interface");
        if (!typeWord || TokenText(Text, tokens[index - 1]) != "=" ||
            TokenText(Text, tokens[index + 1]) != "(")
            continue;
        std::size_t close = index + 1;
        // The token after the type word is "(", so depth reaches 1 there, and close stops on its
        // matching ")": in "= class(TA, TB);" that is the ")".
        for (Integer depth = 0; close < tokens.size(); ++close) {
            const AnsiString symbol = TokenText(Text, tokens[close]);
            depth += symbol == "(" ? 1 : symbol == ")" ? -1 : 0;
            if (depth == 0)
                break;
        }
        // Only a ")" followed directly by ";" counts, so "class(TObject) private ..." keeps its
        // body untouched. A bracket left open up to the end adds nothing.
        if (close + 1 >= tokens.size() || TokenText(Text, tokens[close + 1]) != ";")
            continue;
        // Text is copied up to the ")", then " end" is added: "class(Exception);" becomes
        // "class(Exception) end;".
        result += Text.substr(copied, tokens[close].End() - copied) + " end";
        copied = tokens[close].End();
        ++Count;
    }
    return result + Text.substr(copied);
}

// Each literal as the scan reports it, its place in the text left out.
std::vector<std::string> Reached(const std::vector<TFoundLiteral>& Found) {
    // Each value is tagged with "|label" or with its prefix, so two scans compare equal only when
    // the same values reach the same kind of replacement in the same order.
    std::vector<std::string> reached;
    for (const TFoundLiteral& each : Found)
        reached.push_back(each.Value + (each.ConstantContext ? "|label" : "|" + each.Prefix));
    return reached;
}

// The lines (1-based) of fpc's errors, and whether every error is a
// string given where a PChar is expected.
struct TCompileErrors {
    std::vector<Integer> Lines;
    bool OnlyPChar = true;
};

bool HasAny(const std::string& Line, std::initializer_list<const char*> Parts) {
    return std::any_of(Parts.begin(), Parts.end(),
                       [&Line](const char* Part) { return Line.find(Part) != std::string::npos; });
}

// The line of "File(line,column) Error: ...", 0 for any other line.
Integer ErrorLine(const std::string& Line, const std::string& File) {
    // "File(12,5) Error: ..." gives 12. Another file's line, a warning, or a line with no comma
    // before ") Error: " gives 0.
    const std::string opening = File + "(";
    if (Line.compare(0, opening.size(), opening) != 0)
        return 0;
    const std::size_t close = Line.find(") Error: ", opening.size());
    const std::size_t comma = Line.find(',', opening.size());
    if (close == std::string::npos || comma == std::string::npos || comma > close)
        return 0;
    return std::atoi(Line.substr(opening.size(), comma - opening.size()).c_str());
}

TCompileErrors ErrorsOf(const std::string& Log, const std::string& File) {
    TCompileErrors errors;
    std::istringstream lines(Log);
    for (std::string line; std::getline(lines, line);) {
        // The closing lines that count the errors and give up.
        if (HasAny(line, {"errors compiling module", "Compilation aborted",
                          "returned an error exitcode"}))
            continue;
        // Errors located in the unit's file are recorded. An Error or Fatal line anywhere else,
        // such as one from another unit or one without a position, clears OnlyPChar.
        if (const Integer at = ErrorLine(line, File)) {
            errors.Lines.push_back(at);
            errors.OnlyPChar =
                errors.OnlyPChar && HasAny(line, {"expected \"PChar\"", "expected \"PAnsiChar\"",
                                                  "expected \"PWideChar\""});
        } else if (HasAny(line, {"Error:", "Fatal:"})) {
            errors.OnlyPChar = false;
        }
    }
    // With no located error, OnlyPChar is false, so a failure shown only by unlocated lines is
    // never counted as the PChar case.
    errors.OnlyPChar = errors.OnlyPChar && !errors.Lines.empty();
    return errors;
}

// Text with each replacement standing on one of Lines wrapped in a PChar
// typecast, as the review's "Typecast to PChar..." wraps it.
AnsiString WithPCharTypecasts(const AnsiString& Text, const std::vector<Integer>& Lines,
                              const std::vector<AnsiString>& Replacements) {
    std::vector<AnsiString> lines;
    // Lines keep their '\n'. For the last line without one, min(npos, size - 1) + 1 gives the
    // text's end.
    for (std::size_t start = 0; start < Text.size();) {
        const std::size_t end = std::min(Text.find('\n', start), Text.size() - 1) + 1;
        lines.push_back(Text.substr(start, end - start));
        start = end;
    }
    for (Integer line : Lines)
        for (const AnsiString& replacement : Replacements) {
            // Lines are 1-based, and at() throws for a line past the text's end. Each replacement
            // is wrapped where it first occurs on that line; a line that lacks it is left as it
            // is.
            AnsiString& text = lines.at(static_cast<std::size_t>(line - 1));
            const std::size_t at = text.find(replacement);
            if (at != AnsiString::npos)
                text.replace(at, replacement.size(), TypecastToPChar(replacement));
        }
    AnsiString joined;
    for (const AnsiString& line : lines)
        joined += line;
    return joined;
}

class TCorpusTest : public TExpertTest {
protected:
    // Sources go missing before anything opens. The translation component must be inserted on
    // MainForm before FirstLangOf can find it, and Main.pas must already contain "QStdCtrls;" to
    // gain QzxComp.
    void SetUp() override {
        if (!std::filesystem::is_directory(SourceRoot()))
            GTEST_SKIP() << MissingSources;
        InitQzxComp();
        OpenExample();
        OpenExpertWindow();
        ASSERT_TRUE(frmzxLang);
        TListItem* main = frmzxLang->FormRow("MainForm");
        ASSERT_TRUE(frmzxLang->InsertTzxLang(main));
        Lang = FirstLangOf(Host.FormOf(File("Main.pas")));
        ASSERT_TRUE(Lang);
        EditMain("QStdCtrls;", "QStdCtrls, QzxComp;");
        std::filesystem::create_directories(File("unit"));
        std::filesystem::create_directories(File("out"));
    }
    void TearDown() override { Application->ProcessMessages(); }

    // Only the first occurrence is replaced. The assertion stops a changed example from passing
    // silently, but it returns only from this helper.
    void EditMain(const std::string& From, const std::string& To) {
        std::string text = Module("Main.pas")->Source().Text();
        ASSERT_NE(text.find(From), std::string::npos) << From;
        Module("Main.pas")->Source().SetText(text.replace(text.find(From), From.size(), To));
    }
    TDesignModule* UnitModule() const { return Host.FindModule(UnitFile); }
    std::string UnitText() const { return UnitModule()->Source().Text(); }
    void SetUnitText(const std::string& Text) { UnitModule()->Source().SetText(Text); }

    // The form unit compiled as the example's tests compile it (Delphi
    // mode, the libraries as stub units); the corpus unit in its own mode
    // with its own directory for includes and units.
    std::string CompileMain() {
        // The host's edited texts are written out first, so fpc compiles them rather than older
        // files. "not saved" is non-empty, so callers count it as a failed compile.
        for (const char* each : {"Main.pas", "Orders.pas", "Data.pas"})
            if (!Host.SaveFile(File(each)))
                return "not saved";
        return Compile(Dir.Path(), "Main.pas",
                       "-Mdelphi -Sj- -FU" + Quoted(File("out")) + " -Fu" + Quoted(File("out")) +
                           " -Fu" + Quoted(ZX_PASCAL_STUBS));
    }
    std::string CompileUnit() {
        if (!Host.SaveFile(UnitFile))
            return "not saved";
        // The unit's own directory serves both units (-Fu) and include files (-Fi). out/ receives
        // the compiled units, so Main's compile finds the unit.
        const std::string own = Quoted(SourceDir);
        return Compile(File("unit"), UnitName,
                       "-FU" + Quoted(File("out")) + " -Fu" + Quoted(File("out")) + " -Fu" + own +
                           " -Fi" + own);
    }

    // The form's unit after the unit it uses.
    std::string CompileUnitAndMain() {
        // Main uses the unit, so Main is compiled only after the unit compiled. The first failing
        // log is returned.
        const std::string unit = CompileUnit();
        return unit.empty() ? CompileMain() : unit;
    }

    // The options come from the expert itself, so this direct scan should report what the expert's
    // conversion sees.
    TScanSettings Settings() const {
        TScanSettings settings;
        settings.HCPrefix = Expert->HCPrefix;
        settings.ReplaceMethod = Expert->ReplaceMethod;
        settings.IgnorableLength = Expert->IgnorableLength;
        settings.SkipLines = Expert->SkipLines.get();
        settings.IsExcluded = [this](const AnsiString& Value) {
            return Expert->IsExcludeString(Value);
        };
        return settings;
    }
    // The example's MainForm in unit Main, with the component inserted in SetUp.
    TScanTarget Target() const {
        TScanTarget target;
        target.FormName = "MainForm";
        target.FormClassName = "TMainForm";
        target.FormUnitName = "Main";
        target.ComponentName = Lang->Name();
        return target;
    }

    // The files that did not compile, kept beside the results to look at.
    void KeepFailed(std::initializer_list<std::string> Files) {
        // The copies go to "<results file>.failed", which the unit test clears at its start, so it
        // holds only this run's failures.
        const std::string kept = ResultsFile(Unit) + ".failed";
        std::filesystem::create_directories(kept);
        for (const std::string& each : Files)
            std::filesystem::copy_file(each,
                                       kept + "/" + std::filesystem::path(each).filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // The unit converted as "Source" (or "Const section") "Without
    // form..." converts it: the review, when one is Due, read row by row
    // and applied, then the closing message.
    void Convert(bool ConstMode, bool Due, std::function<void(TfrmFound&, Integer)> ReadRow) {
        // Answers are queued before DoScanReplace runs. When Due, the review grid is read from row
        // 1 on and OK is clicked, then the next dialog gets Yes. The closing message always gets
        // OK. An answer left over means an expected dialog never appeared.
        if (Due) {
            Dialogs.AnswerModal(mrNone, [&ReadRow](TCustomForm& Form) {
                auto& review = dynamic_cast<TfrmFound&>(Form);
                for (Integer row = 1; row < review.sgStrings->RowCount(); ++row)
                    ReadRow(review, row);
                review.tbtOK->Click();
            });
            Dialogs.Answer(mrYes);
        }
        Dialogs.Answer(mrOk);
        frmzxLang->DoScanReplace("MainForm", UnitFile, ConstMode);
        EXPECT_EQ(Dialogs.PendingAnswers(), 0) << Dialogs.LastRequest().Text;
    }
    void ConvertNormal();
    void ConvertConstants();
    void CheckShortDeclarations();
    void WriteResults();

    TzxCustomLang* Lang = nullptr;
    std::string Unit;      // path under the source root
    std::string SourceDir; // the unit's own directory
    std::string UnitName;  // its file name
    std::string UnitFile;  // the copy the host edits
    AnsiString Original;
    AnsiString Prepared; // the unit using the form's unit
    bool IsProgram = false;
    std::map<std::string, std::string> Figures;
    std::ostringstream Details;
};

void TCorpusTest::ConvertNormal() {
    // Skipped literals outside constant contexts are unreachable, and those in constant contexts
    // (case labels) are counted apart. A literal that is both counts only as a constant. Each
    // remaining literal should get exactly one review row.
    const std::vector<TFoundLiteral> found = ScanLiterals(Prepared, Settings(), Target());
    Integer unreachable = 0;
    Integer constants = 0;
    for (const TFoundLiteral& each : found) {
        unreachable += each.Skipped() && !each.ConstantContext;
        constants += each.ConstantContext;
        if (each.ConstantContext)
            Details << "  case label: " << Trim(each.Line) << "\n";
    }
    const Integer replaceable = static_cast<Integer>(found.size()) - unreachable - constants;
    // Whether the prepared unit compiles decides whether a compile after the conversion is
    // meaningful.
    const std::string before = CompileUnit();
    std::vector<Integer> positions;
    std::vector<AnsiString> values;
    std::vector<AnsiString> replacements;
    Convert(false, replaceable > 0, [&](TfrmFound& Review, Integer Row) {
        // Positions are 1-based offsets into the prepared text, hence the - 1 at lookup. Column 1
        // holds the value and column 2 its replacement.
        positions.push_back(StrToInt(Review.Positions->Get(Row)));
        values.push_back(Review.sgStrings->Cells(1, Row));
        replacements.push_back(Review.sgStrings->Cells(2, Row));
    });
    EXPECT_EQ(static_cast<Integer>(positions.size()), replaceable);

    // The original with each reported literal replaced, and nothing else.
    std::map<std::size_t, TPasToken> literalAt;
    // Keyed by start offset, so a row's position must fall exactly on a literal's first character.
    for (const TPasToken& token : TokenizePascal(Prepared))
        if (token.Kind == TPasTokenKind::QuotedString)
            literalAt.emplace(token.Start, token);
    std::vector<TSpanEdit> edits;
    for (std::size_t row = 0; row < positions.size(); ++row) {
        const auto literal = literalAt.find(static_cast<std::size_t>(positions[row] - 1));
        ASSERT_NE(literal, literalAt.end()) << "row " << row + 1 << " reports no literal's place";
        EXPECT_EQ(QuotedValue(Prepared, literal->second), values[row]);
        edits.push_back({literal->second.Start, literal->second.Length, replacements[row]});
    }
    const AnsiString converted = UnitText();
    EXPECT_TRUE(converted == ApplyEdits(Prepared, edits)) << "more than the reported spans changed";

    // The unit is recompiled only when it compiled before. Otherwise after stays empty, and the
    // unit counts as neither failing nor a PChar case.
    const std::string after = before.empty() ? CompileUnit() : std::string();
    const TCompileErrors errors = ErrorsOf(after, UnitName);
    if (!after.empty() && errors.OnlyPChar) {
        Details << "  PChar arguments on lines:";
        for (Integer line : errors.Lines)
            Details << " " << line;
        // The review's typecast, on the lines fpc names, round after round.
        TCompileErrors left = errors;
        // At most five rounds. Each wraps the replacements on the lines fpc names, then
        // recompiles, until the errors are no longer all PChar ones. pchar_mended is 1 only when
        // the last compile located no error in the unit.
        for (Integer round = 0; round < 5 && left.OnlyPChar; ++round) {
            SetUnitText(WithPCharTypecasts(UnitText(), left.Lines, replacements));
            left = ErrorsOf(CompileUnit(), UnitName);
        }
        Figures["pchar_mended"] = left.Lines.empty() ? "1" : "0";
        Details << (left.Lines.empty() ? "; the review's typecast mends them\n"
                                       : "; the review's typecast does not mend them all\n");
    }
    // A unit that fails after conversion passes only when every error is a PChar argument. Any
    // other failure keeps the converted file for inspection.
    EXPECT_TRUE(after.empty() || errors.OnlyPChar) << "compiled before, not after the conversion:\n"
                                                   << after;
    if (!after.empty() && !errors.OnlyPChar)
        KeepFailed({UnitFile});
    Figures["found"] = std::to_string(found.size());
    Figures["replaced"] = std::to_string(positions.size());
    Figures["unreachable"] = std::to_string(unreachable);
    Figures["constant_contexts"] = std::to_string(constants);
    Figures["compiles_before"] = before.empty() ? "1" : "0";
    Figures["fails_after"] = before.empty() && !after.empty() && !errors.OnlyPChar ? "1" : "0";
    Figures["pchar"] = !after.empty() && errors.OnlyPChar ? "1" : "0";
    // emplace keeps a value set above and adds "0" only when the PChar branch did not run, so the
    // key is always written.
    Figures.emplace("pchar_mended", "0");
    if (!before.empty())
        Details << "  does not compile as it is:\n" << before.substr(0, 1500);
}

void TCorpusTest::ConvertConstants() {
    // The form's unit uses the unit as it is, so its UpdateStrings reaches
    // the constants.
    SetUnitText(Original);
    // The unit is named by its file name without extension and added after Orders in Main's uses.
    // EditMain asserts Main still holds "  Orders;".
    const AnsiString unitName = ChangeFileExt(UnitName, "");
    EditMain("  Orders;", "  Orders, " + unitName + ";");
    frmzxLang->InsertConstMethods(frmzxLang->FormRow("MainForm"));
    const std::string before = CompileUnitAndMain();
    const bool compiled = before.empty();
    if (!compiled)
        Details << "  CONST mode: the form's unit using it does not compile:\n"
                << before.substr(0, 1500);
    Integer entries = 0;
    // The expected rows are string constants in the interface that no other declaration uses, that
    // stand outside conditions, and that are longer than IgnorableLength characters and at least 2
    // characters: with IgnorableLength 0 or 1, "ab" counts and "a" does not.
    for (const TConstSection& section : ScanConstSections(Original))
        for (const TConstDeclaration& each : section.Declarations)
            entries += each.IsString && !each.UsedInDeclarations && each.InInterface &&
                       !each.Conditional &&
                       CharacterCount(each.Value) >
                           static_cast<std::size_t>(std::max(1, Expert->IgnorableLength));
    std::vector<AnsiString> names;
    Convert(true, entries > 0, [&](TfrmFound& Review, Integer Row) {
        names.push_back(Review.sgStrings->Cells(1, Row));
    });
    EXPECT_EQ(static_cast<Integer>(names.size()), entries);

    // A declaration counts as converted when its name is among the review's rows. Those marks give
    // the exact edits the text must equal.
    const std::vector<TConstSection> sections = ScanConstSections(Original);
    std::vector<std::vector<bool>> convert;
    for (const TConstSection& section : sections) {
        convert.emplace_back();
        for (const TConstDeclaration& each : section.Declarations)
            convert.back().push_back(std::find(names.begin(), names.end(), each.Name) !=
                                     names.end());
    }
    EXPECT_TRUE(UnitText() == ApplyEdits(Original, ConstantEdits(sections, convert)))
        << "more than the reviewed declarations changed";
    // As in normal mode, but with no PChar allowance: any failure fails the test and keeps both
    // the unit and Main.pas.
    const std::string after = compiled ? CompileUnitAndMain() : std::string();
    EXPECT_EQ(after, "") << "compiled before, not after the CONST conversion";
    if (!after.empty())
        KeepFailed({UnitFile, File("Main.pas")});
    Figures["constants"] = std::to_string(names.size());
    Figures["const_compiles_before"] = compiled ? "1" : "0";
    Figures["const_fails_after"] = compiled && !after.empty() ? "1" : "0";
}

void TCorpusTest::CheckShortDeclarations() {
    Integer count = 0;
    // The scan must report the same values, kinds and order for the prepared text and for the same
    // text with " end" after each short declaration.
    const AnsiString ended = WithEndAfterShortDeclarations(Prepared, count);
    EXPECT_EQ(Reached(ScanLiterals(Prepared, Settings(), Target())),
              Reached(ScanLiterals(ended, Settings(), Target())))
        << "the short declarations change what the scan reaches";
    Figures["short_declarations"] = std::to_string(count);
}

void TCorpusTest::WriteResults() {
    // Figures is sorted by name. Each line is "name=value", the form Totals reads back.
    std::ofstream results(ResultsFile(Unit));
    for (const auto& [name, value] : Figures)
        results << name << "=" << value << "\n";
    std::cout << Unit << ":";
    for (const auto& [name, value] : Figures)
        std::cout << " " << name << "=" << value;
    std::cout << "\n" << Details.str();
}

} // namespace

TEST_F(TCorpusTest, Unit) {
    // One unit per run, named by ZX_CORPUS_UNIT. Results and kept failures from earlier runs are
    // removed first, so a unit stopped by an assertion leaves no results file, and Totals then
    // fails on it.
    const char* unit = std::getenv("ZX_CORPUS_UNIT");
    ASSERT_TRUE(unit) << "ZX_CORPUS_UNIT names the unit to convert";
    Unit = unit;
    std::filesystem::create_directories(ResultsDir());
    std::filesystem::remove(ResultsFile(Unit));
    std::filesystem::remove_all(ResultsFile(Unit) + ".failed");
    const std::filesystem::path path = SourceRoot() + "/" + Unit;
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    SourceDir = path.parent_path().string();
    UnitName = path.filename().string();
    UnitFile = File("unit/" + UnitName);
    Original = ReadFile(path.string());
    const std::vector<TPasToken> tokens = CodeTokens(Original);
    // Programs have no interface, so a program skips CONST mode.
    IsProgram = !tokens.empty() && IsWord(Original, tokens[0], "program");
    Prepared = UsingUnit(Original, "Main");
    hosttest::WriteFile(UnitFile, Prepared);
    ASSERT_TRUE(Host.OpenFile(UnitFile));
    // Main with the inserted component must compile before any conversion, or later failures would
    // say nothing about the unit.
    ASSERT_EQ(CompileMain(), "");

    // These steps read Prepared while the host holds it. ConvertConstants puts Original back in
    // the host, so it must run last.
    CheckShortDeclarations();
    ConvertNormal();
    if (!IsProgram)
        ConvertConstants();
    WriteResults();
}

// The figures of every listed unit added up; each unit's own test writes
// them first.
TEST(Corpus, Totals) {
    if (!std::filesystem::is_directory(SourceRoot()))
        GTEST_SKIP() << MissingSources;
    std::map<std::string, long> totals;
    std::vector<std::string> failedAfter;
    std::vector<std::string> pchar;
    const std::vector<std::string> units = ListedUnits();
    for (const std::string& unit : units) {
        std::ifstream results(ResultsFile(unit));
        ASSERT_TRUE(results) << unit << " has no results: run the whole corpus label";
        for (std::string line; std::getline(results, line);) {
            const std::size_t equals = line.find('=');
            // Each line is split at its first '=' and summed by name across units. stol throws on
            // a value without digits.
            const long value = std::stol(line.substr(equals + 1));
            totals[line.substr(0, equals)] += value;
            // A non-zero "pchar" lists the unit. Any non-zero key containing "fails_after", normal
            // or CONST, records a failure, and the test expects none.
            if (value && line.substr(0, equals) == "pchar")
                pchar.push_back(unit);
            if (value && line.substr(0, equals).find("fails_after") != std::string::npos)
                failedAfter.push_back(unit);
        }
    }
    std::ostringstream summary;
    summary << "units " << units.size() << "\n";
    for (const auto& [name, value] : totals)
        summary << name << " " << value << "\n";
    for (const std::string& unit : pchar)
        summary << "PChar case: " << unit << "\n";
    std::ofstream(ResultsDir() + "/totals.txt") << summary.str();
    std::cout << summary.str();
    // At least 80 listed units are required, so a truncated or missing list fails.
    EXPECT_GE(units.size(), 80u);
    EXPECT_EQ(failedAfter, std::vector<std::string>());
}
