/*
 * Finds the string literals of Pascal source that can be moved into text lookups and builds the
 * text that replaces them. It also turns unit-level string constants into variables, and locates
 * and renames existing lookup calls. Each scan tokenizes its text with TokenizePascal and walks
 * the tokens once, in order. TPlaces follows that walk to tell whether a token stands in
 * statements, in a case label or at unit level, and inside which routine; TMarkerState decides
 * line by line which lines the TZX comment markers leave to be scanned. TConstScan collects const
 * sections, ConstantEdits turns chosen declarations into span edits, ApplyEdits writes them in one
 * pass, and FindTextCalls feeds RenamedLines.
 */
#include "ide/QzxLangScan.h"

#include "ide/QzxPasLexer.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

namespace {

// Compared against the whole line after uppercasing it. A line that holds this marker anywhere, in
// any case, gives up all its literals.
const char* const IgnoreMarker = "{TZX:IGNORE}";
// This marker and the next three count only when they stand alone on a line, because TMarkerState
// trims and uppercases each line and compares it whole.
const char* const IgnoreOn = "{TZX:IGNORE ON}";
const char* const IgnoreOff = "{TZX:IGNORE OFF}";
const char* const IgnoreNext = "{TZX:IGNORE NEXT}";
const char* const TranslateNext = "{TZX:TRANSLATE NEXT}";
// Counts characters, not bytes, kept by DisplayText before it adds "...". A 20-character value
// shows its first 15 characters.
constexpr std::size_t DisplayLength = 15;

// Lookup calls whose first argument is already an ID. A literal right after "Name(" of one of
// these is not offered, and FindTextCalls searches for exactly these names, ignoring case.
constexpr std::array<const char*, 4> TextCalls = {"GetText", "GetTextC", "GetTextOrDefault",
                                                  "GetTextOrDefaultC"};

// The search is case-sensitive; callers uppercase both sides where case must not matter.
bool Contains(const AnsiString& Text, const AnsiString& Part) {
    return Text.find(Part) != AnsiString::npos;
}

// The lines of Text, each with its line end.
std::vector<AnsiString> SplitKeepingEnds(const AnsiString& Text) {
    // Splits only at '\n', so a "\r\n" ending stays whole at the end of its line, and a last line
    // without a feed is kept as it is. "a\r\nb" gives "a\r\n" and "b"; empty Text gives no lines.
    std::vector<AnsiString> lines;
    std::size_t start = 0;
    while (start < Text.size()) {
        const std::size_t feed = Text.find('\n', start);
        const std::size_t end = feed == AnsiString::npos ? Text.size() : feed + 1;
        lines.push_back(Text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// Whether a uses clause of the tokens names UnitName.
bool UsesClauseNames(const AnsiString& Text, const std::vector<TPasToken>& Tokens,
                     const AnsiString& UnitName) {
    // Every uses clause in the text counts. "uses" switches the test on and the next ';' switches
    // it off. Each identifier in between is compared by length first, which skips most
    // case-insensitive compares.
    bool inUses = false;
    for (const TPasToken& token : Tokens) {
        if (IsKeyword(Text, token, "uses"))
            inUses = true;
        else if (token.Kind == TPasTokenKind::Symbol && Text[token.Start] == ';')
            inUses = false;
        else if (inUses && token.Kind == TPasTokenKind::Identifier &&
                 token.Length == UnitName.size() && AnsiSameText(TokenText(Text, token), UnitName))
            return true;
    }
    return false;
}

} // namespace

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), which for UTF-8 text is the
// number of code points. "é" written as two bytes counts 1; "ab" counts 2.
std::size_t CharacterCount(const AnsiString& Value) {
    return static_cast<std::size_t>(std::count_if(Value.begin(), Value.end(), [](char Ch) {
        return (static_cast<unsigned char>(Ch) & 0xC0) != 0x80;
    }));
}

namespace {

// Which lines after the start line the markers leave to be scanned. An
// IGNORE NEXT inside an IGNORE ON block skips a line without ending the
// block.
class TMarkerState {
public:
    // The nearest block marker above the start line decides how it starts.
    TMarkerState(const std::vector<AnsiString>& Lines, std::size_t StartLine) {
        // Counts down from StartLine to 0 inclusive; the index-- > 0 test keeps the unsigned index
        // from wrapping. With no block marker at or above the start line, scanning starts outside
        // any ignore block.
        for (std::size_t index = StartLine + 1; index-- > 0;) {
            const AnsiString marker = Marker(Lines[index]);
            if (marker == IgnoreOn || marker == IgnoreOff) {
                FIgnoring = marker == IgnoreOn;
                break;
            }
        }
    }

    // Whether Line is scanned, moving the state past it.
    bool Scans(const AnsiString& Line) {
        // Example: the lines IGNORE ON, "x := 'a';", TRANSLATE NEXT, "y := 'b';", "z := 'c';" give
        // false, false, false, true, false.
        const AnsiString marker = Marker(Line);
        // IGNORE OFF is tested first, so it ends a block and cancels pending NEXT markers even on
        // the line right after IGNORE NEXT.
        if (marker == IgnoreOff) {
            FIgnoring = FIgnoreNext = FTranslateNext = false;
            return false;
        }
        // A pending IGNORE NEXT takes this line, whatever it holds, and clears itself, so it skips
        // exactly one line, inside or outside a block.
        if (std::exchange(FIgnoreNext, false))
            return false;
        if (marker == IgnoreNext) {
            FIgnoreNext = true;
            return false;
        }
        // Inside a block, only the one line right after TRANSLATE NEXT is scanned; std::exchange
        // hands out the flag and clears it in one step.
        if (FIgnoring) {
            if (marker == TranslateNext)
                FTranslateNext = true;
            else
                return std::exchange(FTranslateNext, false);
            return false;
        }
        // Outside a block, an IGNORE ON line starts one and is not scanned itself; every other
        // line that gets this far is scanned.
        FIgnoring = marker == IgnoreOn;
        return !FIgnoring;
    }

private:
    // Trimming and uppercasing let "  {tzx:ignore on}" match IgnoreOn, while a marker that shares
    // its line with code does not match.
    static AnsiString Marker(const AnsiString& Line) { return AnsiUpperCase(Trim(Line)); }

    bool FIgnoring = false;
    bool FIgnoreNext = false;
    bool FTranslateNext = false;
};

enum class TCondition { None, Open, Alternative, Close };

// What a compiler directive does to conditional compilation.
TCondition ConditionOf(const AnsiString& Source, const TPasToken& Token) {
    if (Token.Kind != TPasTokenKind::Directive)
        return TCondition::None;
    // The name is the run of letters right after '$'. "{$IFDEF DEBUG}" gives IFDEF and opens a
    // condition; "{$ifend}" closes one after uppercasing; "{$R *.res}" gives R and changes
    // nothing.
    const AnsiString text = TokenText(Source, Token);
    const std::size_t from = text.find('$') + 1;
    std::size_t end = from;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
        ++end;
    const AnsiString name = UpperCase(text.substr(from, end - from));
    if (name == "IF" || name == "IFDEF" || name == "IFNDEF" || name == "IFOPT")
        return TCondition::Open;
    if (name == "ELSE" || name == "ELSEIF")
        return TCondition::Alternative;
    return name == "ENDIF" || name == "IFEND" ? TCondition::Close : TCondition::None;
}

// Walks the tokens keeping what a literal's place needs: whether it stands
// in statements (not declarations, not assembler, not a case label), and
// in which routine. The branches of a compiler condition are alternatives,
// so each is read from the state the condition started in.
class TPlaces {
public:
    // Routine marks the block of a routine. MainBlock marks the unit's main block and its
    // initialization and finalization parts. None marks a place outside any block.
    enum TBlock { None, Routine, MainBlock };

    TPlaces(const AnsiString& Text, const std::vector<TPasToken>& Tokens)
        : FText(Text), FTokens(Tokens) {}

    // Moves past token Index; call for every token in order.
    void Step(std::size_t Index) {
        // Comments and directives return before Previous is set, so lookbehind tests such as
        // "Previous is =" are not disturbed by them.
        const TPasToken& token = FTokens[Index];
        if (token.Kind == TPasTokenKind::Comment)
            return;
        if (token.Kind == TPasTokenKind::Directive) {
            StepCondition(token);
            return;
        }
        // Depth 0 means outside any begin or asm block: headers, declarations and type bodies.
        const AnsiString word = WordAt(Index);
        if (F.Depth == 0)
            StepDeclarations(Index, word);
        else
            StepStatements(token, word);
        F.Previous = word;
    }

    // An asm block counts as no statements, so the scans never report literals inside it.
    bool InStatements() const { return F.Depth > 0 && !F.Assembler; }
    // Among the labels of a case statement: constants the compiler must
    // know, where no call can stand.
    bool InCaseLabel() const { return !F.Cases.empty() && F.Cases.back().Phase == TCase::Labels; }
    // In no routine, statement block or type body: where a unit's own
    // constants and variables are declared.
    bool AtUnitLevel() const { return F.Depth == 0 && F.TypeDepth == 0 && F.Routines.empty(); }
    bool InInterface() const { return F.InInterface; }
    // Inside a branch of a compiler condition.
    bool Conditional() const { return !FConditions.empty(); }
    // The routines whose block is still to come or open.
    std::size_t RoutineDepth() const { return F.Routines.size(); }
    bool InBlock() const { return F.Depth > 0; }
    TBlock Block() const { return F.Block; }
    // Gives the qualifier of the innermost routine on the stack, as written in its header, e.g.
    // "TForm1" for "procedure TForm1.Button1Click". It is empty when that routine has no qualifier
    // or no routine is open.
    AnsiString RoutineClass() const {
        return F.Routines.empty() ? AnsiString() : F.Routines.back();
    }

private:
    // A case statement of the block: where its labels end and its
    // branches start.
    struct TCase {
        // The phases run Selector, then Labels and Branch in turn, and ElsePart last; no token
        // leaves ElsePart.
        enum TPhase { Selector, Labels, Branch, ElsePart };
        Integer Depth; // the statement depth inside it; its end leaves it
        TPhase Phase = Selector;
        // Counts open ( and [ among the labels, so a ':' inside them does not start a branch.
        Integer Brackets = 0;
        // "then" of the branch still waiting for an "else".
        Integer OpenThens = 0;
    };

    // "otherwise", the longest identifier the walk looks for.
    static constexpr std::size_t LongestWatchedName = 9;

    // The whole state is copied onto FConditions at each {$IF...} and copied back at {$ELSE...},
    // so every field here takes part in branch handling.
    struct TState {
        // Nesting of begin, try, case and asm inside the current block. It is 1 right after the
        // block's own begin or asm, and 0 outside any block.
        Integer Depth = 0;
        // Nesting of class, record, interface and helper bodies; it changes only outside blocks.
        Integer TypeDepth = 0;
        bool Assembler = false;
        bool InInterface = false;
        TBlock Block = None;
        // The class of each routine whose header is read and whose block
        // has not ended, innermost last.
        std::vector<AnsiString> Routines;
        std::vector<TCase> Cases;
        // The last token that is no comment, as WordAt gives it.
        AnsiString Previous;
    };

    // Keywords and the few identifiers the walk looks for in lower case,
    // symbols as written; any other token as a word none of those is. Short
    // words stay in the string's own buffer: this runs for every token.
    AnsiString WordAt(std::size_t Index) const {
        // Past the end it gives an empty string, so lookahead at the last tokens matches no
        // watched word.
        if (Index >= FTokens.size())
            return AnsiString();
        const TPasToken& token = FTokens[Index];
        const bool word =
            token.Kind == TPasTokenKind::Keyword ||
            (token.Kind == TPasTokenKind::Identifier && token.Length <= LongestWatchedName);
        // Identifiers longer than LongestWatchedName, and tokens such as numbers and strings, all
        // become the single byte 1. That byte equals no keyword or symbol the walk compares
        // against.
        if (!word && token.Kind != TPasTokenKind::Symbol)
            return AnsiString(1, '\1');
        AnsiString text = TokenText(FText, token);
        if (word)
            std::transform(text.begin(), text.end(), text.begin(), [](char Ch) {
                return static_cast<char>(std::tolower(static_cast<unsigned char>(Ch)));
            });
        return text;
    }
    // The next token after Index that is no comment or directive.
    std::size_t NextCode(std::size_t Index) const {
        // Returns FTokens.size() or more when no code token follows; WordAt turns such an index
        // into an empty word.
        do
            ++Index;
        while (Index < FTokens.size() && (FTokens[Index].Kind == TPasTokenKind::Comment ||
                                          FTokens[Index].Kind == TPasTokenKind::Directive));
        return Index;
    }
    // The token after the parenthesis that closes the one at Index.
    std::size_t AfterParentheses(std::size_t Index) const {
        // Expects Index at "(" and counts depth until the matching ")". For "class(TBase);" it
        // returns the index of ";". Without a match, the loop runs to the end and the result lies
        // past the tokens.
        Integer depth = 0;
        for (; Index < FTokens.size(); Index = NextCode(Index)) {
            const AnsiString symbol = WordAt(Index);
            depth += symbol == "(" ? 1 : symbol == ")" ? -1 : 0;
            if (depth == 0)
                break;
        }
        return NextCode(Index);
    }

    static bool IsRoutineWord(const AnsiString& Word) {
        return Word == "procedure" || Word == "function" || Word == "constructor" ||
               Word == "destructor";
    }

    // {$IF...} keeps the state to start each branch from, {$ELSE...} goes
    // back to it, {$ENDIF}/{$IFEND} goes on from the last branch.
    void StepCondition(const TPasToken& Token) {
        // Alternative restores the snapshot without popping it, so a later branch can restore it
        // too. Close pops the snapshot and keeps the state the last branch left. An ELSE or ENDIF
        // with no open condition is ignored.
        const TCondition condition = ConditionOf(FText, Token);
        if (condition == TCondition::Open)
            FConditions.push_back(F);
        else if (condition == TCondition::Alternative && !FConditions.empty())
            F = FConditions.back();
        else if (condition == TCondition::Close && !FConditions.empty())
            FConditions.pop_back();
    }

    // The order of tests matters. The type-body test comes before the TypeDepth test, so records
    // nested in a class also count. While TypeDepth is above 0 everything else returns early, so
    // method headers inside a class body are never pushed as routines.
    void StepDeclarations(std::size_t Index, const AnsiString& Word) {
        const bool keyword = FTokens[Index].Kind == TPasTokenKind::Keyword;
        if (OpensTypeBody(Index, Word))
            ++F.TypeDepth;
        else if (keyword && Word == "end" && F.TypeDepth > 0)
            --F.TypeDepth;
        else if (F.TypeDepth > 0)
            return;
        else if (IsRoutineHeader(Index, Word)) {
            // Headers in the interface section have no block there, so only implementation headers
            // are pushed. A nested routine's header goes on top of its outer routine, whose block
            // is still to come.
            if (!F.InInterface)
                F.Routines.push_back(QualifierAfter(Index));
        } else if (keyword && Word == "interface" && F.Previous != "=")
            F.InInterface = true;
        else if (keyword && (Word == "begin" || Word == "asm"))
            OpenBlock(F.Routines.empty() ? MainBlock : Routine, Word == "asm");
        else if (keyword && (Word == "initialization" || Word == "finalization"))
            OpenBlock(MainBlock, false);
        else if (keyword && Word == "implementation") {
            // Clearing drops any headers still pending when the implementation section starts.
            F.Routines.clear();
            F.InInterface = false;
        } else if ((Word == "forward" || Word == "external") && F.Previous == ";" &&
                   !F.Routines.empty())
            F.Routines.pop_back();
    }

    // A routine's own header, not a procedural type ("= procedure of
    // object", "P: function: Integer", "array of procedure", "reference
    // to procedure"), nor the word "operator" used as a name.
    bool IsRoutineHeader(std::size_t Index, const AnsiString& Word) const {
        const bool routine = FTokens[Index].Kind == TPasTokenKind::Keyword && IsRoutineWord(Word);
        const AnsiString next = WordAt(Index + 1);
        const bool overload =
            Word == "operator" && FTokens[Index].Kind == TPasTokenKind::Identifier &&
            (next == ":" ? WordAt(Index + 2) == "=" && WordAt(Index + 3) == "("
                         : next != "," && (WordAt(Index + 2) == "(" || WordAt(Index + 3) == "("));
        // A routine word that follows "=", ":", "of", "to", "(" or "," names a type or a parameter
        // type, not a header of its own.
        const AnsiString& previous = F.Previous;
        return (routine || overload) && previous != "=" && previous != ":" && previous != "of" &&
               previous != "to" && previous != "(" && previous != ",";
    }

    // A class, object, record or interface whose declaration an "end"
    // closes: not a forward or short declaration ("class;", "class(TBase);",
    // "interface(IBase);"), a metaclass, "procedure of object", or a class
    // member ("class function").
    bool OpensTypeBody(std::size_t Index, const AnsiString& Word) const {
        // A record always opens a body, and "type" opens one only before "helper". Interface and
        // dispinterface open one only after "=", so the unit's own "interface" section keyword is
        // not taken for a type.
        if (FTokens[Index].Kind != TPasTokenKind::Keyword)
            return false;
        if (Word == "record")
            return true;
        if (Word == "type")
            return WordAt(NextCode(Index)) == "helper";
        if (Word != "class" && Word != "object" && Word != "interface" && Word != "dispinterface")
            return false;
        if ((Word == "interface" || Word == "dispinterface") && F.Previous != "=")
            return false;
        if (Word == "object" && F.Previous == "of")
            return false;
        std::size_t next = NextCode(Index);
        // With a parent list, the declaration has a body unless ";" follows the closing
        // parenthesis. "class(TBase);" has no body; "class(TBase) F: Integer; end" has one.
        if (WordAt(next) == "(")
            return WordAt(AfterParentheses(next)) != ";";
        // These followers rule out a body: ";" is a forward declaration and "of" a metaclass.
        // Routine words, var, property, operator and threadvar make "class" a modifier of a
        // member.
        const AnsiString after = WordAt(next);
        return after != ";" && after != "of" && !IsRoutineWord(after) && after != "var" &&
               after != "property" && after != "operator" && after != "threadvar";
    }

    void OpenBlock(TBlock Kind, bool Assembler) {
        // The block's own begin or asm counts as depth 1, so its matching end brings Depth back to
        // 0 and closes the block.
        F.Depth = 1;
        F.Block = Kind;
        F.Assembler = Assembler;
    }

    void StepStatements(const TPasToken& Token, const AnsiString& Word) {
        const bool keyword = Token.Kind == TPasTokenKind::Keyword;
        // Case phases see each token before it changes the depth, and only when the innermost case
        // sits at the current depth. Tokens inside a nested begin...end of a branch are one level
        // deeper and are ignored.
        if (!F.Cases.empty() && F.Cases.back().Depth == F.Depth)
            StepCase(F.Cases.back(), keyword, Word);
        if (!keyword)
            return;
        // try and case count like begin because each is closed by its own end; asm switches the
        // walk to assembler.
        if (Word == "begin" || Word == "try" || Word == "case" || Word == "asm") {
            ++F.Depth;
            F.Assembler = F.Assembler || Word == "asm";
            // A case inside asm is not tracked, because its labels are not Pascal.
            if (Word == "case" && !F.Assembler)
                F.Cases.push_back(TCase{F.Depth});
        } else if (Word == "end") {
            --F.Depth;
            // An end that closes a case leaves the depth below that case's Depth, so the case is
            // dropped with it.
            while (!F.Cases.empty() && F.Cases.back().Depth > F.Depth)
                F.Cases.pop_back();
            if (F.Depth <= 1)
                F.Assembler = false;
            if (F.Depth == 0)
                CloseBlock();
        } else if (Word == "finalization" && F.Depth == 1) {
            // An initialization part has no end of its own, so "finalization" arrives at depth 1
            // and carries the main block on.
            F.Block = MainBlock;
        }
    }

    // A token at the case statement's own level: "of" starts its labels,
    // ":" a branch, ";" the next labels; an "else" that no "then" of the
    // branch waits for starts the else part.
    static void StepCase(TCase& Case, bool Keyword, const AnsiString& Word) {
        // Example: "case X of 1: if A then B else C; 2, 3: D else E end". "of" gives Labels and
        // ":" gives Branch. "then" makes OpenThens 1, and its "else" only takes it back to 0. ";"
        // returns to Labels, and "2, 3:" goes to Branch again. The final "else", with no then
        // waiting, starts ElsePart.
        switch (Case.Phase) {
        case TCase::Selector:
            if (Keyword && Word == "of")
                Case.Phase = TCase::Labels;
            break;
        case TCase::Labels:
            if ((Keyword && Word == "else") || Word == "otherwise")
                Case.Phase = TCase::ElsePart;
            else if (Word == "(" || Word == "[")
                ++Case.Brackets;
            else if (Word == ")" || Word == "]")
                --Case.Brackets;
            else if (Word == ":" && Case.Brackets == 0)
                Case.Phase = TCase::Branch;
            break;
        case TCase::Branch:
            if (Word == ";") {
                Case.Phase = TCase::Labels;
                // The thens of a branch end with its statement, so the next branch starts with
                // none waiting.
                Case.OpenThens = 0;
            } else if (Keyword && Word == "then") {
                ++Case.OpenThens;
            } else if (Keyword && Word == "else" && Case.OpenThens-- == 0) {
                Case.Phase = TCase::ElsePart;
            }
            break;
        case TCase::ElsePart:
            break;
        }
    }

    void CloseBlock() {
        // Only routine blocks pop, because the main block has no header on the stack.
        if (F.Block == Routine && !F.Routines.empty())
            F.Routines.pop_back();
        F.Block = None;
    }

    // "T" of "procedure T.Name"; empty for a plain routine.
    AnsiString QualifierAfter(std::size_t Index) const {
        // "procedure TForm1.Button1Click" gives "TForm1" as written. The Index + 3 bound keeps the
        // name after the dot within the tokens.
        if (Index + 3 < FTokens.size() && FTokens[Index + 1].Kind == TPasTokenKind::Identifier &&
            WordAt(Index + 2) == ".")
            return TokenText(FText, FTokens[Index + 1]);
        return AnsiString();
    }

    // References: the text and tokens must outlive this walker.
    const AnsiString& FText;
    const std::vector<TPasToken>& FTokens;
    TState F;
    // The state at the start of each open compiler condition, innermost
    // last.
    std::vector<TState> FConditions;
};

// Runs the literal scan of ScanLiterals. It builds the tokens, lines and line start offsets once,
// then Run walks the tokens with TPlaces and filters each literal.
class TLiteralScan {
public:
    TLiteralScan(const AnsiString& Text, const TScanSettings& Settings, const TScanTarget& Target)
        : FText(Text), FSettings(Settings), FTarget(Target), FTokens(TokenizePascal(Text)),
          FLines(SplitKeepingEnds(Text)) {
        // Line start offsets are running sums of the line sizes: the lines "ab\n" and "c" start at
        // 0 and 3.
        std::size_t start = 0;
        for (const AnsiString& line : FLines) {
            FLineStarts.push_back(start);
            start += line.size();
        }
    }

    std::vector<TFoundLiteral> Run() {
        const std::size_t begin = FirstBegin();
        // With no begin at all nothing is reported; otherwise only literals after the first begin
        // can be.
        if (begin == FTokens.size())
            return {};
        // Decided once for the whole unit, for PrefixFor to use.
        FFormReachable =
            DeclaresFormVariable() || UsesClauseNames(FText, FTokens, FTarget.FormUnitName);
        const std::size_t startLine = FTokens[begin].Line;
        TMarkerState markers(FLines, startLine);
        std::vector<bool> scanned(FLines.size(), false);
        // The line of the first begin is always scanned. The marker state for the following lines
        // comes from the nearest block marker at or above it.
        scanned[startLine] = true;
        for (std::size_t line = startLine + 1; line < FLines.size(); ++line)
            scanned[line] = markers.Scans(FLines[line]);
        TPlaces places(FText, FTokens);
        std::vector<TFoundLiteral> found;
        for (std::size_t index = 0; index < FTokens.size(); ++index) {
            // Step runs for every token, reported or not, so TPlaces stays in step with the text.
            places.Step(index);
            const TPasToken& token = FTokens[index];
            // Qualifies comes last because it advances the per-line rest position, so only
            // literals that pass the cheaper tests move it.
            if (index > begin && token.Kind == TPasTokenKind::QuotedString && scanned[token.Line] &&
                places.InStatements() && Qualifies(index))
                found.push_back(Found(index, places));
        }
        return found;
    }

private:
    // Returns FTokens.size() when the text has no begin.
    std::size_t FirstBegin() const {
        std::size_t index = 0;
        while (index < FTokens.size() && !IsKeyword(FText, FTokens[index], "begin"))
            ++index;
        return index;
    }

    // The length test runs first and skips most case-insensitive compares.
    bool IdentifierIs(std::size_t Index, const AnsiString& Name) const {
        return Index < FTokens.size() && FTokens[Index].Kind == TPasTokenKind::Identifier &&
               FTokens[Index].Length == Name.size() &&
               AnsiSameText(TokenText(FText, FTokens[Index]), Name);
    }
    bool SymbolIs(std::size_t Index, const char* Symbol) const {
        return Index < FTokens.size() && FTokens[Index].Kind == TPasTokenKind::Symbol &&
               TokenText(FText, FTokens[Index]) == Symbol;
    }

    // "FormName: TFormClass" somewhere in the unit.
    bool DeclaresFormVariable() const {
        // Only three adjacent tokens match, so a comment between the name and the colon hides the
        // declaration. Parameters and fields of that form count as well.
        for (std::size_t index = 0; index + 2 < FTokens.size(); ++index)
            if (IdentifierIs(index, FTarget.FormName) && SymbolIs(index + 1, ":") &&
                IdentifierIs(index + 2, FTarget.FormClassName))
                return true;
        return false;
    }

    // The rest of the line from the token on passes the line test, the
    // literal is long enough, not excluded and not already the argument of
    // a text call.
    bool Qualifies(std::size_t Index) {
        const TPasToken& token = FTokens[Index];
        const AnsiString& line = FLines[token.Line];
        // The first literal of a new line tests the line from its start. Later literals on that
        // line test only from the end of the previous literal.
        if (token.Line != FRestLine) {
            FRestLine = token.Line;
            FRestFrom = LineStart(token.Line);
            FLineStopped = false;
        }
        // Once the test fails, the rest of the line stays rejected. In "Log('a'); Caption := 'b';"
        // with "LOG(" among SkipLines, 'a' fails, and 'b' is dropped too, though its own rest no
        // longer holds "LOG(".
        FLineStopped =
            FLineStopped || !FindValidDelimitor(line.substr(FRestFrom - LineStart(token.Line)),
                                                false, FSettings.SkipLines);
        FRestFrom = token.End();
        // The rest may begin after an IGNORE marker written earlier on the line, so the whole line
        // is also checked for the marker.
        if (FLineStopped || Contains(AnsiUpperCase(line), IgnoreMarker))
            return false;
        const AnsiString value = QuotedValue(FText, token);
        // token.Length - 2 is the written length between the quotes. With IgnorableLength 1, 'a'
        // is dropped by the length test. 'é', written in two UTF-8 bytes, passes the length test
        // and is dropped by CharacterCount instead. IsExcluded is consulted only when it is set.
        if (static_cast<Integer>(token.Length - 2) <= FSettings.IgnorableLength ||
            CharacterCount(value) <= 1 || (FSettings.IsExcluded && FSettings.IsExcluded(value)))
            return false;
        // A literal right after "GetText(" or after the configured method's "(" is already an ID
        // and is left alone.
        return !(Index >= 2 && SymbolIs(Index - 1, "(") && IsTextCall(Index - 2));
    }

    bool IsTextCall(std::size_t Index) const {
        for (const char* name : TextCalls)
            if (IdentifierIs(Index, name))
                return true;
        // ReplacementText puts the quoted ID straight after ReplaceMethod and closes with ")", so
        // the setting carries the opening parenthesis. Stripping every "(" and trimming gives the
        // bare name: "GetTextC(" gives "GetTextC". An empty result adds nothing.
        const AnsiString own =
            Trim(StringReplace(FSettings.ReplaceMethod, "(", "", {rfReplaceAll}));
        return !own.empty() && IdentifierIs(Index, own);
    }

    std::size_t LineStart(std::size_t Line) const { return FLineStarts[Line]; }

    bool IsControlChar(std::size_t Index) const {
        return Index < FTokens.size() && FTokens[Index].Kind == TPasTokenKind::ControlChar;
    }

    TFoundLiteral Found(std::size_t Index, const TPlaces& Places) const {
        const TPasToken& token = FTokens[Index];
        TFoundLiteral literal;
        literal.Start = token.Start;
        literal.Length = token.Length;
        literal.Value = QuotedValue(FText, token);
        literal.Line = FLines[token.Line];
        // Only a control character touching the literal counts, as #13 in #13'abc'.
        // ReplacementText then joins the call to it with " + ".
        literal.ControlCharBefore =
            Index > 0 && IsControlChar(Index - 1) && FTokens[Index - 1].End() == token.Start;
        literal.ControlCharAfter =
            IsControlChar(Index + 1) && FTokens[Index + 1].Start == token.End();
        // No call can stand in a case label, so such a literal gets no prefix; ConstantContext
        // tells the caller so.
        literal.ConstantContext = Places.InCaseLabel();
        if (!literal.ConstantContext)
            literal.Prefix = PrefixFor(Places);
        return literal;
    }

    // Inside the form class's methods the component is a field; elsewhere
    // only the form variable reaches it, and the unit's main block runs
    // before any form exists.
    AnsiString PrefixFor(const TPlaces& Places) const {
        // Literals in the main block and in the initialization and finalization parts get no
        // prefix.
        if (Places.Block() != TPlaces::Routine)
            return AnsiString();
        const AnsiString qualified = FTarget.FormName + "." + FTarget.ComponentName;
        // Example with FormName "Form1" and ComponentName "Lang". In a TForm1 method the prefix is
        // "Lang", or "Form1.Lang" when AddFormName is set and the form is reachable. In any other
        // routine it is "Form1.Lang" if the form is reachable, otherwise empty.
        if (AnsiSameText(Places.RoutineClass(), FTarget.FormClassName))
            return FTarget.AddFormName && FFormReachable ? qualified : FTarget.ComponentName;
        return FFormReachable ? qualified : AnsiString();
    }

    const AnsiString& FText;
    const TScanSettings& FSettings;
    const TScanTarget& FTarget;
    std::vector<TPasToken> FTokens;
    std::vector<AnsiString> FLines;
    std::vector<std::size_t> FLineStarts;
    bool FFormReachable = false;
    // The line being scanned, where its rest starts after the last
    // literal, and whether that rest stopped passing the line test.
    std::size_t FRestLine = std::size_t(-1);
    std::size_t FRestFrom = 0;
    bool FLineStopped = false;
};

} // namespace

std::vector<TFoundLiteral> ScanLiterals(const AnsiString& Text, const TScanSettings& Settings,
                                        const TScanTarget& Target) {
    // A fresh scan object is built for each call, so no state carries over between texts.
    return TLiteralScan(Text, Settings, Target).Run();
}

bool FindValidDelimitor(const AnsiString& Line, bool ConstMode, const TStrings* SkipLines) {
    // A line passes when it has a quote with no "//" before the first quote, and holds neither an
    // IGNORE marker nor a non-empty skip phrase (both compared uppercased). In ConstMode it must
    // also hold an "=". "x := 'a'; // b" passes; "// x := 'a'" does not.
    const std::size_t quote = Line.find('\'');
    const std::size_t slashes = Line.find("//");
    if (quote == AnsiString::npos || (slashes != AnsiString::npos && slashes < quote))
        return false;
    const AnsiString upper = AnsiUpperCase(Line);
    if (Contains(upper, IgnoreMarker))
        return false;
    // A null SkipLines skips the loop.
    for (Integer index = 0; SkipLines && index < SkipLines->Count(); ++index) {
        const AnsiString phrase = AnsiUpperCase(SkipLines->Get(index));
        if (!phrase.empty() && Contains(upper, phrase))
            return false;
    }
    return !ConstMode || Contains(Line, "=");
}

AnsiString DisplayText(const AnsiString& Value) {
    // Counts characters by skipping UTF-8 continuation bytes, and stops at the first byte of the
    // sixteenth character, so a multibyte character is never cut in half. "..." is added only when
    // something was cut.
    std::size_t cut = 0;
    for (std::size_t characters = 0; cut < Value.size(); ++cut) {
        if ((static_cast<unsigned char>(Value[cut]) & 0xC0) == 0x80)
            continue;
        if (characters++ == DisplayLength)
            break;
    }
    AnsiString display = Value.substr(0, cut);
    if (cut < Value.size())
        display += "...";
    // A lone quote would leave the quoted text open for the next reader.
    return StringReplace(CommentText(display), "'", "''", {rfReplaceAll});
}

// A comment closer would end the comment early, a line end would split
// it.
AnsiString CommentText(const AnsiString& Value) {
    // Every byte below 32, tab, CR and LF included, becomes a space. "a*)b" becomes "a* )b", and
    // "(*x" becomes "( *x".
    AnsiString text = Value;
    std::replace_if(
        text.begin(), text.end(), [](char Ch) { return static_cast<unsigned char>(Ch) < ' '; },
        ' ');
    text = StringReplace(text, "*)", "* )", {rfReplaceAll});
    return StringReplace(text, "(*", "( *", {rfReplaceAll});
}

AnsiString ReplacementText(const TFoundLiteral& Literal, const AnsiString& ID,
                           const TScanSettings& Settings) {
    // Example: Prefix "Form1.Lang", ReplaceMethod "GetText(", ID "S1" and value "Hello" give
    // "Form1.Lang.GetText('S1' (* 'Hello' *) )". A " + " is added before or after when a control
    // character touches the literal. The ID goes in as given, with quotes not doubled.
    return AnsiString(Literal.ControlCharBefore ? " + " : "") + Literal.Prefix + "." +
           Settings.ReplaceMethod + "'" + ID + "'" + " (* '" + DisplayText(Literal.Value) +
           "' *) )" + (Literal.ControlCharAfter ? " + " : "");
}

AnsiString WithIdentifier(const AnsiString& Replacement, const AnsiString& ID) {
    // Swaps the text between the first two quotes, which in a ReplacementText result is the ID.
    // "L.GetText('S1' (* 'x' *) )" with "S7" gives "L.GetText('S7' (* 'x' *) )". Without two
    // quotes the text comes back unchanged.
    const std::size_t open = Replacement.find('\'');
    const std::size_t close = open == AnsiString::npos ? open : Replacement.find('\'', open + 1);
    if (close == AnsiString::npos)
        return Replacement;
    return Replacement.substr(0, open + 1) + ID + Replacement.substr(close);
}

AnsiString TypecastToPChar(const AnsiString& Replacement) {
    // Example: " + L.GetText('S1' (* 'a' *) ) + " becomes " + PChar(L.GetText('S1' (* 'a' *) )) +
    // ". The joining " + " on each side, or else a trailing ";", stays outside the cast. Text
    // already cast comes back unchanged, so a second call adds nothing.
    const AnsiString separator = " + ";
    std::size_t begin = 0;
    std::size_t end = Replacement.size();
    if (Replacement.compare(0, separator.size(), separator) == 0)
        begin = separator.size();
    // The end test needs room after begin, so a lone " + " is not taken as both the leading and
    // the trailing separator.
    if (end >= begin + separator.size() &&
        Replacement.compare(end - separator.size(), separator.size(), separator) == 0)
        end -= separator.size();
    else if (end > begin && Replacement[end - 1] == ';')
        --end;
    const AnsiString call = Replacement.substr(begin, end - begin);
    if (call.rfind("PChar(", 0) == 0)
        return Replacement;
    return Replacement.substr(0, begin) + "PChar(" + call + ")" + Replacement.substr(end);
}

bool IsValidStringID(const AnsiString& ID) {
    // An empty ID is refused. The only bytes allowed are '_' and letters and digits as
    // std::isalnum reports them.
    return !ID.empty() && std::all_of(ID.begin(), ID.end(), [](char Ch) {
        return std::isalnum(static_cast<unsigned char>(Ch)) || Ch == '_';
    });
}

AnsiString NextStringID(const AnsiString& Prefix, Integer& Counter, TStringList& Used) {
    // The counter is raised before each try, so Counter 0 with Prefix "S" tries "S1" first. Taken
    // IDs are skipped, the new ID is added to Used, and Counter keeps the number used.
    AnsiString id;
    Integer found = 0;
    do
        id = Prefix + IntToStr(++Counter);
    while (Used.Find(id, found));
    Used.Add(id);
    return id;
}

// ---------------------------------------------------------------------------
// CONST mode

bool EvalStringLiteral(const AnsiString& Expression, AnsiString& Value) {
    // Alternates operands and "+". "'a'#13'b' + 'c'" gives the bytes a, 13, b, c. It returns false
    // for a leading or trailing "+", for two operands apart without "+", for a code above 127, for
    // any other token, and for control characters with no quoted piece. Value is written only on
    // success.
    const std::vector<TPasToken> tokens = TokenizePascal(Expression);
    AnsiString value;
    bool operand = true; // an operand is due, not a "+"
    bool quoted = false;
    std::size_t previousEnd = std::size_t(-1);
    for (const TPasToken& token : tokens) {
        // Comments are skipped without moving previousEnd, so a comment between two pieces keeps
        // them from joining.
        if (token.Kind == TPasTokenKind::Comment)
            continue;
        const bool plus =
            token.Kind == TPasTokenKind::Symbol && TokenText(Expression, token) == "+";
        // Pieces written together ('a'#13'b') make one operand.
        const bool continues = !plus && !operand && token.Start == previousEnd;
        // Fails when a "+" arrives where an operand is due, or when an operand arrives where a "+"
        // is due and it does not touch the previous token.
        if (plus == operand && !continues)
            return false;
        previousEnd = token.End();
        if (token.Kind == TPasTokenKind::QuotedString) {
            value += QuotedValue(Expression, token);
            quoted = true;
        } else if (token.Kind == TPasTokenKind::ControlChar) {
            const Integer code = ControlCharCode(Expression, token);
            // Only codes 0 to 127 are taken.
            if (code < 0 || code > 127)
                return false;
            value += static_cast<char>(code);
        } else if (!plus) {
            return false;
        }
        operand = plus;
    }
    // An expression that ends on "+", or has no quoted piece at all, as in "#13#10", is refused.
    if (operand || !quoted)
        return false;
    Value = value;
    return true;
}

namespace {

// Collects the unit-level const sections ahead of the first begin in one TPlaces walk. A second
// walk over all tokens then marks the names used in other declarations.
class TConstScan {
public:
    explicit TConstScan(const AnsiString& Text)
        : FText(Text), FTokens(TokenizePascal(Text)), FLines(SplitKeepingEnds(Text)) {}

    std::vector<TConstSection> Run() {
        TPlaces places(FText, FTokens);
        // Only tokens before the first begin are read, so const sections after the first block are
        // not collected.
        for (std::size_t index = 0;
             index < FTokens.size() && !IsKeyword(FText, FTokens[index], "begin"); ++index) {
            places.Step(index);
            // The section is tested first, so a token that ends it, such as a following "const",
            // can open the next section in the same step.
            if (FSection && !ReadsSection(index, places))
                CloseSection();
            // FParens keeps const parameters out. For "procedure P(const S: string);" in the
            // interface no routine is pushed and AtUnitLevel holds, but FParens is 1.
            if (!FSection && IsKeyword(FText, FTokens[index], "const") && places.AtUnitLevel() &&
                FParens == 0)
                OpenSection(index);
            else if (!FSection)
                CountParens(index);
        }
        // Closes a section still open when the walk stops.
        CloseSection();
        MarkUsesInDeclarations();
        return std::move(FSections);
    }

private:
    AnsiString Text(std::size_t Index) const {
        // Empty past the end, so lookahead near the last token compares as nothing.
        return Index < FTokens.size() ? TokenText(FText, FTokens[Index]) : AnsiString();
    }
    void CountParens(std::size_t Index) {
        // Parentheses are counted only while no section is open.
        if (FTokens[Index].Kind != TPasTokenKind::Symbol)
            return;
        FParens += Text(Index) == "(" ? 1 : Text(Index) == ")" ? -1 : 0;
    }

    void OpenSection(std::size_t Keyword) {
        FSection.emplace();
        // KeywordStart lets ConstantEdits replace the five letters of "const" with "var".
        FSection->KeywordStart = FTokens[Keyword].Start;
        FAfterCondition = false;
    }
    void CloseSection() {
        // A section with no finished declaration is dropped.
        if (FSection && !FSection->Declarations.empty())
            FSections.push_back(std::move(*FSection));
        FSection.reset();
        FName.reset();
    }

    // Moves the open section past token Index; false when the token ends
    // it. Comments and compiler directives stand between declarations.
    bool ReadsSection(std::size_t Index, const TPlaces& Places) {
        const TPasToken& token = FTokens[Index];
        if (token.Kind == TPasTokenKind::Comment)
            return true;
        if (token.Kind == TPasTokenKind::Directive) {
            FAfterCondition = FAfterCondition || ConditionOf(FText, token) != TCondition::None;
            return true;
        }
        if (!FName) {
            // While waiting for a name, any token that is not an identifier ends the section.
            if (token.Kind != TPasTokenKind::Identifier)
                return false;
            FName = Index;
            // Records whether the name stands inside a compiler condition.
            FNameConditional = Places.Conditional();
            FNesting = 0;
            return true;
        }
        const AnsiString text = Text(Index);
        // The nesting count keeps a ";" inside a typed constant from ending the declaration. In
        // "R: TRec = (A: 1; B: 2);" only the last ";" is at nesting 0; "record ... end" counts the
        // same way.
        if (text == "(" || text == "[" || IsKeyword(FText, token, "record"))
            ++FNesting;
        else if (text == ")" || text == "]" || IsKeyword(FText, token, "end"))
            --FNesting;
        else if (text == ";" && FNesting == 0) {
            TConstDeclaration declaration = Declaration(*FName, Index, Places.InInterface());
            declaration.Conditional = FNameConditional;
            // FAfterCondition covers any condition directive since the previous declaration ended
            // or the section opened. It is handed to this declaration only.
            declaration.AfterCondition = std::exchange(FAfterCondition, false);
            FSection->Declarations.push_back(std::move(declaration));
            FName.reset();
        }
        return true;
    }

    TConstDeclaration Declaration(std::size_t Name, std::size_t Semicolon, bool InInterface) const {
        TConstDeclaration declaration;
        declaration.Name = Text(Name);
        declaration.Start = FTokens[Name].Start;
        // The span runs from the name through the semicolon; ConstantEdits replaces exactly this
        // span.
        declaration.Length = FTokens[Semicolon].End() - declaration.Start;
        declaration.InInterface = InInterface;
        declaration.Line = FLines[FTokens[Name].Line];
        std::size_t equals = Name + 1;
        // Only "Name = ..." and "Name: string = ..." are evaluated. Any other typed constant, or
        // nothing between "=" and ";", returns before IsString and Value are set.
        if (Text(equals) == ":" && IsKeyword(FText, FTokens[equals + 1], "string"))
            equals += 2;
        if (Text(equals) != "=" || equals + 1 >= Semicolon)
            return declaration;
        const std::size_t from = FTokens[equals + 1].Start;
        // The expression is the source between "=" and ";" as written, comments included;
        // EvalStringLiteral skips the comments.
        declaration.IsString = EvalStringLiteral(
            FText.substr(from, FTokens[Semicolon].Start - from), declaration.Value);
        return declaration;
    }

    // A name used outside statements other than where it is declared.
    void MarkUsesInDeclarations() {
        // Counts identifiers, keyed uppercased, wherever TPlaces reports no statements, across the
        // whole unit. The declaration's own name is one of these, so a count above 1 means the
        // name appears again outside statements. In "A = 'x'; B = A;" A counts 2.
        TPlaces places(FText, FTokens);
        std::map<AnsiString, std::size_t> uses;
        for (std::size_t index = 0; index < FTokens.size(); ++index) {
            places.Step(index);
            if (FTokens[index].Kind == TPasTokenKind::Identifier && !places.InStatements())
                ++uses[UpperCase(Text(index))];
        }
        for (TConstSection& section : FSections)
            for (TConstDeclaration& declaration : section.Declarations)
                declaration.UsedInDeclarations = uses[UpperCase(declaration.Name)] > 1;
    }

    const AnsiString& FText;
    std::vector<TPasToken> FTokens;
    std::vector<AnsiString> FLines;
    // A "const" keyword opens a section only while this count is 0.
    Integer FParens = 0;
    std::vector<TConstSection> FSections;
    // The section being read, the name of its declaration being read,
    // and what stands before that declaration.
    std::optional<TConstSection> FSection;
    std::optional<std::size_t> FName;
    bool FNameConditional = false;
    bool FAfterCondition = false;
    Integer FNesting = 0;
};

} // namespace

std::vector<TConstSection> ScanConstSections(const AnsiString& Text) {
    return TConstScan(Text).Run();
}

std::vector<TSpanEdit> ConstantEdits(const std::vector<TConstSection>& Sections,
                                     const std::vector<std::vector<bool>>& Convert) {
    // Convert needs one flag list per section, with one flag per declaration; both are indexed
    // without checks. Example: flags true, false, true for "const A = 'a'; B = 1; C = 'c';".
    // "const" becomes "var", and A becomes "A: string; (* a *)". "const " goes in before B. "var "
    // goes in before C, followed by C's new text.
    std::vector<TSpanEdit> edits;
    for (std::size_t sectionIndex = 0; sectionIndex < Sections.size(); ++sectionIndex) {
        const auto& declarations = Sections[sectionIndex].Declarations;
        const auto& convert = Convert[sectionIndex];
        bool anyConverted = false;
        for (std::size_t index = 0; index < declarations.size(); ++index) {
            const TConstDeclaration& declaration = declarations[index];
            // After a condition the keyword in force depends on the branch
            // taken, so it is written again once a variable came before.
            const bool keywordChanges =
                index > 0 && (convert[index] != convert[index - 1] || declaration.AfterCondition);
            // An insertion at a declaration's start is pushed before its replacement, and
            // ApplyEdits sorts stably, so the keyword lands ahead of the new declaration.
            if (index == 0 && convert[index])
                edits.push_back({Sections[sectionIndex].KeywordStart, 5, "var"});
            else if (keywordChanges && (anyConverted || convert[index]))
                edits.push_back({declaration.Start, 0, convert[index] ? "var " : "const "});
            if (convert[index])
                edits.push_back(
                    {declaration.Start, declaration.Length,
                     declaration.Name + ": string; (* " + CommentText(declaration.Value) + " *)"});
            anyConverted = anyConverted || convert[index];
        }
    }
    return edits;
}

AnsiString ApplyEdits(const AnsiString& Text, std::vector<TSpanEdit> Edits) {
    // Edits is taken by value, so sorting leaves the caller's list alone; the stable sort keeps
    // edits that share a start in the order given.
    std::stable_sort(Edits.begin(), Edits.end(),
                     [](const TSpanEdit& A, const TSpanEdit& B) { return A.Start < B.Start; });
    AnsiString result;
    std::size_t copied = 0;
    // Each edit copies the text from the previous edit's end up to its own start, so edits must
    // not overlap. "const A = 'x';" with {0, 5, "var"} gives "var A = 'x';".
    for (const TSpanEdit& edit : Edits) {
        result += Text.substr(copied, edit.Start - copied) + edit.Text;
        copied = edit.Start + edit.Length;
    }
    return result + Text.substr(copied);
}

TMethodBlock FindMethodBlock(const AnsiString& Text, const AnsiString& ClassName,
                             const AnsiString& MethodName) {
    // Looks for a header "procedure Class.Method" outside any block that TPlaces pushed as a
    // routine, then for the begin at the same routine depth. It returns the offset after that
    // begin, the start of the closing end, and whether UpdateStrings is named in between. The
    // header must be four adjacent tokens.
    const std::vector<TPasToken> tokens = TokenizePascal(Text);
    TPlaces places(Text, tokens);
    TMethodBlock block;
    std::size_t headerDepth = 0;
    bool inHeader = false;
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        const bool wasInBlock = places.InBlock();
        const std::size_t depthBefore = places.RoutineDepth();
        places.Step(index);
        const AnsiString text = TokenText(Text, tokens[index]);
        if (!inHeader && !block.Found && index + 3 < tokens.size() && !wasInBlock &&
            (IsKeyword(Text, tokens[index], "procedure")) &&
            AnsiSameText(TokenText(Text, tokens[index + 1]), ClassName) &&
            TokenText(Text, tokens[index + 2]) == "." &&
            AnsiSameText(TokenText(Text, tokens[index + 3]), MethodName) &&
            places.RoutineDepth() > depthBefore) {
            inHeader = true;
            headerDepth = places.RoutineDepth();
        } else if (inHeader && !block.Found && !wasInBlock && places.InBlock() &&
                   depthBefore == headerDepth && IsKeyword(Text, tokens[index], "begin")) {
            block.Found = true;
            block.AfterBegin = tokens[index].End();
        } else if (block.Found && inHeader) {
            // The token that drops InBlock is the end closing the method's block; its start is
            // returned.
            if (wasInBlock && !places.InBlock()) {
                block.EndStart = tokens[index].Start;
                return block;
            }
            block.CallsUpdateStrings =
                block.CallsUpdateStrings || (tokens[index].Kind == TPasTokenKind::Identifier &&
                                             AnsiSameText(text, "UpdateStrings"));
        }
    }
    // Falls through to an empty result when the header, its begin or its end is not found.
    return TMethodBlock{};
}

bool UnitUses(const AnsiString& Text, const AnsiString& UnitName) {
    return UsesClauseNames(Text, TokenizePascal(Text), UnitName);
}

AnsiString LineEndOf(const AnsiString& Text) {
    // "\r\n" anywhere in the text makes it the line end; otherwise "\n" is used.
    return Text.find("\r\n") != AnsiString::npos ? "\r\n" : "\n";
}

// ---------------------------------------------------------------------------
// Calls by identifier

namespace {

bool IsTextCallName(const AnsiString& Source, const TPasToken& Token) {
    // Matches only the fixed TextCalls names, not the configured ReplaceMethod.
    return Token.Kind == TPasTokenKind::Identifier &&
           std::any_of(TextCalls.begin(), TextCalls.end(), [&](const char* Name) {
               return AnsiSameText(TokenText(Source, Token), Name);
           });
}

bool IsSymbol(const AnsiString& Source, const std::vector<TPasToken>& Tokens, std::size_t Index,
              const char* Symbol) {
    return Index < Tokens.size() && Tokens[Index].Kind == TPasTokenKind::Symbol &&
           TokenText(Source, Tokens[Index]) == Symbol;
}

// The identifier before the dot that precedes token Index, empty when there
// is none.
AnsiString NameBeforeDot(const AnsiString& Source, const std::vector<TPasToken>& Tokens,
                         std::size_t Index) {
    // For "Lang.GetText", at the index of GetText, it gives "Lang"; Index < 2 leaves no room for a
    // name and a dot.
    if (Index < 2 || !IsSymbol(Source, Tokens, Index - 1, ".") ||
        Tokens[Index - 2].Kind != TPasTokenKind::Identifier)
        return AnsiString();
    return TokenText(Source, Tokens[Index - 2]);
}

} // namespace

std::vector<TTextCall> FindTextCalls(const AnsiString& Text) {
    // The name, "(" and the quoted string must be adjacent tokens. "Form1.Lang.GetText('S1')"
    // gives Component "Lang" and Owner "Form1"; "GetText('S1')" leaves both empty. IDStart and
    // IDLength cover the quoted token, quotes included. Calls come out in token order, which
    // RenamedLines relies on.
    const std::vector<TPasToken> tokens = TokenizePascal(Text);
    std::vector<TTextCall> calls;
    for (std::size_t index = 0; index + 2 < tokens.size(); ++index) {
        const TPasToken& quoted = tokens[index + 2];
        if (!IsTextCallName(Text, tokens[index]) || !IsSymbol(Text, tokens, index + 1, "(") ||
            quoted.Kind != TPasTokenKind::QuotedString)
            continue;
        TTextCall call;
        call.Line = quoted.Line;
        call.IDStart = quoted.Start;
        call.IDLength = quoted.Length;
        call.ID = QuotedValue(Text, quoted);
        call.Component = NameBeforeDot(Text, tokens, index);
        if (!call.Component.empty())
            call.Owner = NameBeforeDot(Text, tokens, index - 2);
        calls.push_back(call);
    }
    return calls;
}

namespace {

// A call without owner (or through Self) reaches the unit's own form only;
// the component part, when given, must name the component.
bool CallsComponent(const TTextCall& Call, const TRenamedComponent& Component) {
    // Example: Owner "Form2" against FormName "Form1" fails, and a bare "GetText('S1')" matches
    // only when Component.OwnUnit is set.
    const bool ownForm = Call.Owner.empty() || AnsiSameText(Call.Owner, "Self");
    if (ownForm ? !Component.OwnUnit : !AnsiSameText(Call.Owner, Component.FormName))
        return false;
    return Call.Component.empty() || AnsiSameText(Call.Component, Component.ComponentName);
}

AnsiString Quoted(const AnsiString& Value) {
    // "it's" becomes "'it''s'".
    return "'" + StringReplace(Value, "'", "''", {rfReplaceAll}) + "'";
}

} // namespace

std::vector<TRenamedLine> RenamedLines(const AnsiString& Text, const AnsiString& OldID,
                                       const AnsiString& NewID,
                                       const TRenamedComponent& Component) {
    std::vector<TRenamedLine> lines;
    // lineStart moves forward by one '\n' per line, taking call.Line as the number of line feeds
    // before the call. Calls come in order, so it never moves back.
    std::size_t lineStart = 0;
    std::size_t lineIndex = 0;
    for (const TTextCall& call : FindTextCalls(Text)) {
        if (call.ID != OldID || !CallsComponent(call, Component))
            continue;
        for (; lineIndex < call.Line; ++lineIndex)
            lineStart = Text.find('\n', lineStart) + 1;
        // Each line gets one entry, holding its text without the '\n' and any '\r' before it. Text
        // and Result both start as that line, and Result collects every rename made on it.
        if (lines.empty() || lines.back().Line != call.Line) {
            std::size_t end = Text.find('\n', lineStart);
            end = end == AnsiString::npos ? Text.size() : end;
            if (end > lineStart && Text[end - 1] == '\r')
                --end;
            const AnsiString line = Text.substr(lineStart, end - lineStart);
            lines.push_back({call.Line, lineStart, line.size(), line, line});
        }
        TRenamedLine& renamed = lines.back();
        // Spans of earlier calls in the line changed its length by this much.
        const auto shift =
            std::ptrdiff_t(renamed.Result.size()) - std::ptrdiff_t(renamed.Text.size());
        // Replaces the whole quoted token, quotes included, with the newly quoted ID.
        renamed.Result.replace(std::size_t(std::ptrdiff_t(call.IDStart - lineStart) + shift),
                               call.IDLength, Quoted(NewID));
    }
    return lines;
}
