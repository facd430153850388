// Arbitrary bytes as a unit or a project file for the design host's Pascal
// reader. Its tokens lie in order inside the text. A field it adds to the
// form class renames and removes again to the text it started from; a
// field it removes leaves the rest of the text as it was, the class and
// its "end" included; a handler and a used unit it adds are found
// afterwards. Project entries it adds and removes give back the text and
// the entries it started from. Refusals are EParserError only.
#include "designide/PascalSource.h"

#include "FuzzCheck.h"
#include "rtl/FormText.h"

#include <cstdint>
#include <cstdlib>
#include <set>

using namespace PascalSource;

namespace {

const AnsiString NewField = "ZxFuzzField";
const AnsiString RenamedField = "ZxFuzzRenamed";
const AnsiString NewUnit = "ZxFuzzUnit";

void CheckTokens(const AnsiString& Source) {
    std::size_t end = 0;
    for (const TToken& token : Tokenize(Source)) {
        Check(token.Begin >= end && token.Begin < token.End && token.End <= Source.size());
        Check(token.Text == Source.substr(token.Begin, token.End - token.Begin));
        end = token.End;
    }
}

bool Declares(const AnsiString& Source, const AnsiString& Word) {
    for (const TToken& token : Tokenize(Source))
        if (token.Kind == TTokenKind::Identifier && SameText(token.Text, Word))
            return true;
    return false;
}

// Source with one piece cut out gives Result; the piece is returned.
AnsiString CutPiece(const AnsiString& Source, const AnsiString& Result) {
    Check(Result.size() <= Source.size());
    std::size_t head = 0;
    while (head < Result.size() && Result[head] == Source[head])
        ++head;
    const std::size_t tail = Result.size() - head;
    Check(Source.compare(Source.size() - tail, tail, Result, head, tail) == 0);
    return Source.substr(head, Source.size() - Result.size());
}

void CheckAddedField(const AnsiString& Source, const AnsiString& ClassName) {
    const AnsiString added = AddField(Source, ClassName, NewField, "TButton");
    Check(FindFormClass(added).has_value());
    const AnsiString renamed = RenameField(added, ClassName, NewField, RenamedField);
    Check(renamed != added);
    Check(RemoveField(renamed, ClassName, RenamedField) == Source);
}

// Removing any name of the text as a field takes out no more than the
// field's own declaration, and the class stays.
void CheckRemovedFields(const AnsiString& Source, const AnsiString& ClassName) {
    std::set<AnsiString> tried;
    for (const TToken& token : Tokenize(Source)) {
        if (token.Kind != TTokenKind::Identifier || !tried.insert(UpperCase(token.Text)).second)
            continue;
        if (tried.size() > 16)
            break;
        AnsiString removed;
        try {
            removed = RemoveField(Source, ClassName, token.Text);
        } catch (const EParserError&) {
            continue;
        }
        if (removed == Source)
            continue;
        const AnsiString piece = CutPiece(Source, removed);
        for (const TToken& cut : Tokenize(piece))
            Check(cut.Kind == TTokenKind::Comment || !SameText(cut.Text, "end"));
        (void)AddField(removed, ClassName, NewField, "TButton");
    }
}

// The offset of the first code token "Word" after Offset that Before
// precedes, npos when there is none.
std::size_t CodeAfter(const AnsiString& Source, std::size_t Offset, const char* Before,
                      const AnsiString& Word) {
    const std::vector<TToken> tokens = Tokenize(Source);
    for (std::size_t index = 1; index < tokens.size(); ++index)
        if (tokens[index].Begin >= Offset && tokens[index].Kind == TTokenKind::Identifier &&
            SameText(tokens[index].Text, Word) && SameText(tokens[index - 1].Text, Before))
            return tokens[index].Begin;
    return AnsiString::npos;
}

// The handler's declaration lies inside the class, before its body.
void CheckAddedMethod(const AnsiString& Source, const AnsiString& ClassName) {
    if (Declares(Source, "ZxFuzzClick"))
        return;
    AnsiString added;
    try {
        added = AddMethod(Source, ClassName, "ZxFuzzClick", "Sender: TObject");
    } catch (const EParserError&) {
        return;
    }
    Check(MethodExists(added, ClassName, "ZxFuzzClick"));
    Check(MethodLine(added, ClassName, "ZxFuzzClick") > 0);
    const std::size_t declared = CodeAfter(added, 0, "procedure", "ZxFuzzClick");
    const std::size_t classStart = CodeAfter(added, 0, "=", "class");
    Check(classStart < declared && declared != AnsiString::npos);
    Check(CodeAfter(added, declared + 1, ".", "ZxFuzzClick") != AnsiString::npos);
}

void CheckFormClass(const AnsiString& Source) {
    const auto declaration = FindFormClass(Source);
    if (!declaration || Declares(Source, NewField) || Declares(Source, RenamedField))
        return;
    // A class without its "end" is refused before anything else is tried.
    try {
        (void)AddField(Source, declaration->ClassName, NewField, "TButton");
    } catch (const EParserError&) {
        return;
    }
    CheckAddedField(Source, declaration->ClassName);
    CheckRemovedFields(Source, declaration->ClassName);
    CheckAddedMethod(Source, declaration->ClassName);
}

void CheckUses(const AnsiString& Source) {
    if (Declares(Source, NewUnit))
        return;
    try {
        Check(UsesUnit(AddUsedUnit(Source, NewUnit), NewUnit));
    } catch (const EParserError&) {
    }
}

bool SameEntry(const TProjectUnit& A, const TProjectUnit& B) {
    return A.UnitName == B.UnitName && A.FileName == B.FileName && A.FormName == B.FormName &&
           A.FormBase == B.FormBase;
}

bool SameEntries(const std::vector<TProjectUnit>& A, const std::vector<TProjectUnit>& B) {
    return std::equal(A.begin(), A.end(), B.begin(), B.end(), SameEntry);
}

void CheckProject(const AnsiString& Source) {
    (void)ProgramName(Source);
    std::vector<TProjectUnit> units;
    try {
        units = ProjectUnits(Source);
    } catch (const EParserError&) {
        return;
    }
    if (!Declares(Source, NewUnit)) {
        const TProjectUnit added{NewUnit, "Sub/" + NewUnit + ".pas", "ZxFuzzForm", "TDataModule"};
        const AnsiString withUnit = AddProjectUnit(Source, added);
        std::vector<TProjectUnit> expected = units;
        expected.push_back(added);
        Check(SameEntries(ProjectUnits(withUnit), expected));
        const AnsiString without = RemoveProjectUnit(withUnit, NewUnit);
        // An empty clause keeps the line break the entry came with.
        Check(units.empty() ? ProjectUnits(without).empty() : without == Source);
    }
    if (units.empty())
        return;
    const AnsiString removed = RemoveProjectUnit(Source, units.front().UnitName);
    std::vector<TProjectUnit> expected(units.begin() + 1, units.end());
    Check(SameEntries(ProjectUnits(removed), expected));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const AnsiString source(reinterpret_cast<const char*>(Data), Size);
    CheckTokens(source);
    CheckFormClass(source);
    CheckUses(source);
    CheckProject(source);
    return 0;
}
