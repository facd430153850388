// Arbitrary bytes as a unit for the string-identifier call scan: the first
// byte chooses the call whose identifier is renamed, the new identifier and
// whether the unit is the form's own, the rest is the unit. Each call's
// quoted identifier lies inside the text and reads as its ID. The renamed
// lines are the unit's own lines; with them written, the unit has the same
// calls, each with its identifier or the new one, and renaming back gives
// the unit it started from.
#include "ide/QzxLangScan.h"

#include "FuzzCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

const std::array<AnsiString, 4> NewIDs{"ZxRenamed", "It's", "",
                                       "\xC3\x9C"
                                       "bersetzung"};

void CheckCalls(const AnsiString& Text, const std::vector<TTextCall>& Calls) {
    std::size_t end = 0;
    for (const TTextCall& call : Calls) {
        Check(call.IDStart >= end && call.IDLength >= 2 &&
              call.IDStart + call.IDLength <= Text.size());
        Check(Text[call.IDStart] == '\'' && Text[call.IDStart + call.IDLength - 1] == '\'');
        Check(call.Owner.empty() || !call.Component.empty());
        Check(static_cast<std::size_t>(std::count(
                  Text.begin(), Text.begin() + static_cast<std::ptrdiff_t>(call.IDStart), '\n')) ==
              call.Line);
        end = call.IDStart + call.IDLength;
    }
}

// The text with each renamed line replaced, after checking that the lines
// are the text's own.
AnsiString Renamed(const AnsiString& Text, const std::vector<TRenamedLine>& Lines) {
    AnsiString result;
    std::size_t copied = 0;
    for (const TRenamedLine& line : Lines) {
        Check(line.Start >= copied && line.Start + line.Length <= Text.size());
        Check(line.Text == Text.substr(line.Start, line.Length) && line.Text.size() == line.Length);
        Check(line.Text.find('\n') == AnsiString::npos &&
              line.Result.find('\n') == AnsiString::npos);
        Check(line.Start == 0 || Text[line.Start - 1] == '\n');
        result += Text.substr(copied, line.Start - copied) + line.Result;
        copied = line.Start + line.Length;
    }
    return result + Text.substr(copied);
}

bool HasID(const std::vector<TTextCall>& Calls, const AnsiString& ID) {
    return std::any_of(Calls.begin(), Calls.end(),
                       [&](const TTextCall& Call) { return Call.ID == ID; });
}

void CheckRename(const AnsiString& Text, const std::vector<TTextCall>& Calls, std::uint8_t Choice) {
    const TTextCall& chosen = Calls[Choice % Calls.size()];
    const AnsiString& newID = NewIDs[(Choice >> 4) % NewIDs.size()];
    if (chosen.ID == newID)
        return;
    const TRenamedComponent component{chosen.Owner.empty() ? "Form1" : chosen.Owner,
                                      chosen.Component.empty() ? "zxLang1" : chosen.Component,
                                      (Choice & 8) != 0};
    const AnsiString renamed = Renamed(Text, RenamedLines(Text, chosen.ID, newID, component));
    const std::vector<TTextCall> after = FindTextCalls(renamed);
    Check(after.size() == Calls.size());
    for (std::size_t index = 0; index < after.size(); ++index)
        Check(after[index].ID == Calls[index].ID ||
              (Calls[index].ID == chosen.ID && after[index].ID == newID));
    if (!HasID(Calls, newID))
        Check(Renamed(renamed, RenamedLines(renamed, newID, chosen.ID, component)) == Text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 1)
        return 0;
    const AnsiString text(reinterpret_cast<const char*>(Data + 1), Size - 1);
    const std::vector<TTextCall> calls = FindTextCalls(text);
    CheckCalls(text, calls);
    for (const TTextCall& call : calls) {
        AnsiString quoted = "'";
        for (const char ch : call.ID)
            quoted += ch == '\'' ? AnsiString("''") : AnsiString(1, ch);
        Check(quoted + "'" == text.substr(call.IDStart, call.IDLength));
    }
    if (!calls.empty())
        CheckRename(text, calls, Data[0]);
    return 0;
}
