/*
 * Tokenizes Pascal source and edits unit and project text at the token level. Each edit
 * retokenizes its input, finds token indices for the class, field, uses clause or method
 * concerned, and splices at those tokens' byte offsets into a new string. CodeTokens drops
 * comments, so indices skip them, while Begin and End still point into the full text. An edit
 * whose target is absent usually returns the source unchanged, and one whose shape is not handled
 * raises EParserError. Project functions read the first uses clause as entries of name, optional
 * quoted file and optional form comment.
 */
#include "designide/PascalSource.h"

#include "rtl/FormText.h"

#include <algorithm>

namespace PascalSource {

namespace {

// ASCII only: any other byte becomes a one-character Symbol token.
bool IsIdentStart(char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
}
bool IsIdentChar(char C) {
    return IsIdentStart(C) || (C >= '0' && C <= '9');
}

// Returns the position just past Closer, or the end of text when Closer never appears, so an
// unclosed comment runs to the end. With "{ab}x", From 1 and Closer "}", the search finds 3 and
// the result is 4.
std::size_t SkipTo(const AnsiString& S, std::size_t From, std::string_view Closer) {
    std::size_t at = S.find(Closer, From);
    return at == AnsiString::npos ? S.size() : at + Closer.size();
}

// A string literal with its doubled quotes and #nn characters. A quoted
// piece cannot go past its line: one left open ends there.
std::size_t SkipString(const AnsiString& S, std::size_t At) {
    // Adjacent pieces join into one literal, so 'a'#13'b' is one token. A doubled quote restarts
    // the loop at its second quote. Tracing 'it''s': the first search from 1 stops at 3, so At is
    // 4; the next search from 5 stops at 6; the result is 7.
    while (At < S.size() && (S[At] == '\'' || S[At] == '#')) {
        if (S[At] == '#') {
            // A # piece takes digits, letters and $, covering both #13 and #$0D.
            for (++At; At < S.size() && (IsIdentChar(S[At]) || S[At] == '$'); ++At) {
            }
            continue;
        }
        At = S.find_first_of("'\r\n", At + 1);
        if (At == AnsiString::npos)
            return S.size();
        // A line break ends the literal before it, without a closing quote.
        if (S[At] != '\'')
            return At;
        ++At;
    }
    return At;
}

// Case-insensitive. Comment and string tokens never match, so a string 'end' is not the keyword.
bool Is(const TToken& Token, std::string_view Text) {
    return Token.Kind != TTokenKind::Comment && Token.Kind != TTokenKind::String &&
           SameText(Token.Text, AnsiString(Text));
}

// Tokens without comments: the code a parser looks at.
std::vector<TToken> CodeTokens(const AnsiString& Source) {
    std::vector<TToken> tokens = Tokenize(Source);
    std::erase_if(tokens, [](const TToken& T) { return T.Kind == TTokenKind::Comment; });
    return tokens;
}

std::size_t LineStart(const AnsiString& S, std::size_t At) {
    // At 0 is special-cased because At - 1 would wrap around.
    std::size_t newline = At == 0 ? AnsiString::npos : S.rfind('\n', At - 1);
    return newline == AnsiString::npos ? 0 : newline + 1;
}
std::size_t NextLineStart(const AnsiString& S, std::size_t At) {
    std::size_t newline = S.find('\n', At);
    return newline == AnsiString::npos ? S.size() : newline + 1;
}
AnsiString InsertInLine(const AnsiString& S, std::size_t At, const AnsiString& Declaration) {
    AnsiString result = S;
    // A space is added before the insertion only when it would otherwise touch an identifier
    // character; one always follows it.
    const bool glued = At > 0 && IsIdentChar(S[At - 1]);
    result.insert(At, (glued ? " " : "") + Declaration + " ");
    return result;
}
// The start of the line after the one At is on, past a comment that starts
// on that line and runs on over more lines.
std::size_t LineAfter(const AnsiString& S, std::size_t At) {
    // Tokenizes with comments, so that a comment or string beginning on this line and ending past
    // its line break pushes the result to the line after its end.
    std::size_t next = NextLineStart(S, At);
    for (const TToken& token : Tokenize(S))
        if (token.Begin >= At && token.Begin < next && token.End > next)
            next = NextLineStart(S, token.End);
    return next;
}
// Whether only blanks stand before the token on its line.
bool BeginsLine(const AnsiString& S, const TToken& Token) {
    return S.find_first_not_of(" \t", LineStart(S, Token.Begin)) == Token.Begin;
}
AnsiString InsertLine(const AnsiString& S, std::size_t At, const AnsiString& Line) {
    AnsiString result = S;
    AnsiString text = Line + "\n";
    // At the end of text with no final newline, the line break goes before Line instead of after
    // it.
    if (At == S.size() && !S.empty() && S.back() != '\n')
        text = "\n" + Line;
    result.insert(At, text);
    return result;
}
// Line on a line of its own after the token Before. Where that line would
// land past the token After (code written on few lines by hand, a comment
// running on), Declaration goes right before After instead.
AnsiString InsertAfter(const AnsiString& S, const TToken& Before, const TToken* After,
                       const AnsiString& Line, const AnsiString& Declaration) {
    const std::size_t line = LineAfter(S, Before.End);
    if (After && line > After->Begin)
        return InsertInLine(S, After->Begin, Declaration);
    return InsertLine(S, line, Line);
}

struct TClassParts {
    // Index of the class's ')' token, of the first token after the
    // published part and of the class's "end".
    std::size_t Open;
    std::size_t PublishedEnd;
    std::size_t End;
};

bool IsSection(const TToken& Token) {
    return Is(Token, "private") || Is(Token, "protected") || Is(Token, "public") ||
           Is(Token, "published");
}

std::optional<TClassParts> FindClassParts(const std::vector<TToken>& T,
                                          const AnsiString& ClassName) {
    // The pattern "Name = class (" needs tokens through i+3, and the bound keeps two more beyond
    // that.
    for (std::size_t i = 0; i + 5 < T.size(); ++i) {
        if (!(Is(T[i], ClassName) && Is(T[i + 1], "=") && Is(T[i + 2], "class") &&
              Is(T[i + 3], "(")))
            continue;
        std::size_t close = i + 4;
        while (close < T.size() && !Is(T[close], ")"))
            ++close;
        TClassParts parts{close, 0, 0};
        for (std::size_t j = close + 1; j < T.size(); ++j) {
            // Members before the first section keyword form the published part. The first section
            // keyword or "end" after the ')' closes it, and 0 can mean unset because every index
            // here is past close.
            if (!parts.PublishedEnd && (IsSection(T[j]) || Is(T[j], "end")))
                parts.PublishedEnd = j;
            if (Is(T[j], "end")) {
                parts.End = j;
                return parts;
            }
        }
        // Only the first matching declaration is examined.
        return std::nullopt;
    }
    return std::nullopt;
}

TClassParts ClassParts(const std::vector<TToken>& T, const AnsiString& ClassName) {
    auto parts = FindClassParts(T, ClassName);
    if (!parts)
        throw EParserError("The unit declares no class " + ClassName);
    return *parts;
}

// The index of the field's name token in the published part, or npos.
std::size_t FindField(const std::vector<TToken>& T, const TClassParts& Parts,
                      const AnsiString& Name) {
    // A field counts only when its name directly follows the ')' or a ';' and is directly followed
    // by ':'.
    for (std::size_t j = Parts.Open + 1; j + 1 < Parts.PublishedEnd; ++j)
        if (Is(T[j], Name) && Is(T[j + 1], ":") && (j == Parts.Open + 1 || Is(T[j - 1], ";")))
            return j;
    return AnsiString::npos;
}

// The index of the ";" that ends the field whose name is at Field, when the
// field reads "Name: Type;" (the type's name dotted or not) inside the
// class; npos for any other shape.
std::size_t FieldEnd(const std::vector<TToken>& T, const TClassParts& Parts, std::size_t Field) {
    // Steps two tokens at a time, an identifier then "." or ";". For "Button1: StdCtrls.TButton;"
    // the first step sees StdCtrls then ".", and the second sees TButton then ";", whose index is
    // returned.
    for (std::size_t at = Field + 2; at + 1 < Parts.End; at += 2) {
        if (T[at].Kind != TTokenKind::Identifier)
            return AnsiString::npos;
        if (Is(T[at + 1], ";"))
            return at + 1;
        if (!Is(T[at + 1], "."))
            return AnsiString::npos;
    }
    return AnsiString::npos;
}

// The uses clause's tokens: the index of "uses" and of its ";".
std::optional<std::pair<std::size_t, std::size_t>> FindUses(const std::vector<TToken>& T) {
    // Without an "interface" keyword, as in a program, the search starts at the first token.
    std::size_t from = 0;
    for (std::size_t i = 0; i < T.size(); ++i)
        if (Is(T[i], "interface")) {
            from = i + 1;
            break;
        }
    for (std::size_t i = from; i < T.size(); ++i) {
        // A uses clause counts only when it comes before any type, implementation or begin.
        if (Is(T[i], "implementation") || Is(T[i], "type") || Is(T[i], "begin"))
            return std::nullopt;
        if (Is(T[i], "uses")) {
            std::size_t end = i + 1;
            while (end < T.size() && !Is(T[end], ";"))
                ++end;
            if (end == T.size())
                return std::nullopt;
            return std::make_pair(i, end);
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FindMethodBody(const std::vector<TToken>& T, const AnsiString& ClassName,
                                          const AnsiString& MethodName) {
    // Matches only the qualified form Class.Method, which a class declaration's own member lines
    // do not have. The first match is returned.
    for (std::size_t i = 0; i + 3 < T.size(); ++i)
        if ((Is(T[i], "procedure") || Is(T[i], "function")) && Is(T[i + 1], ClassName) &&
            Is(T[i + 2], ".") && Is(T[i + 3], MethodName))
            return i;
    return std::nullopt;
}

} // namespace

std::vector<TToken> Tokenize(const AnsiString& S) {
    std::vector<TToken> tokens;
    // Whitespace produces no tokens. Every token keeps its text and its offsets into S.
    for (std::size_t at = 0; at < S.size();) {
        char c = S[at];
        std::size_t begin = at;
        TTokenKind kind;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
            continue;
        } else if (c == '{') {
            at = SkipTo(S, at + 1, "}"), kind = TTokenKind::Comment;
        } else if (c == '(' && at + 1 < S.size() && S[at + 1] == '*') {
            at = SkipTo(S, at + 2, "*)"), kind = TTokenKind::Comment;
        } else if (c == '/' && at + 1 < S.size() && S[at + 1] == '/') {
            // A // comment stops before its newline, which stays outside the token.
            at = S.find('\n', at);
            at = at == AnsiString::npos ? S.size() : at;
            kind = TTokenKind::Comment;
        } else if (c == '\'' || c == '#') {
            at = SkipString(S, at), kind = TTokenKind::String;
        } else if (IsIdentStart(c)) {
            while (at < S.size() && IsIdentChar(S[at]))
                ++at;
            kind = TTokenKind::Identifier;
        } else if ((c >= '0' && c <= '9') || c == '$') {
            // Digits or a $ start a number that runs through letters, digits and dots, so 1.5 and
            // $FF are each one token.
            for (++at; at < S.size() && (IsIdentChar(S[at]) || S[at] == '.'); ++at) {
            }
            kind = TTokenKind::Number;
        } else {
            ++at;
            // Every other character is a token of its own, so ":=" is two symbols.
            kind = TTokenKind::Symbol;
        }
        tokens.push_back(TToken{kind, S.substr(begin, at - begin), begin, at});
    }
    return tokens;
}

std::optional<TClassDeclaration> FindFormClass(const AnsiString& Source) {
    std::vector<TToken> T = CodeTokens(Source);
    // Only "Name = class(Parent)" with exactly one identifier between the parentheses qualifies.
    for (std::size_t i = 0; i + 5 < T.size(); ++i) {
        if (T[i].Kind != TTokenKind::Identifier || !Is(T[i + 1], "=") || !Is(T[i + 2], "class") ||
            !Is(T[i + 3], "(") || T[i + 4].Kind != TTokenKind::Identifier || !Is(T[i + 5], ")"))
            continue;
        // A class declared without a body (EMyError = class(Exception);) is
        // no form's: a unit often declares its exceptions first.
        if (i + 6 < T.size() && Is(T[i + 6], ";"))
            continue;
        return TClassDeclaration{T[i].Text, T[i + 4].Text};
    }
    return std::nullopt;
}

AnsiString AddField(const AnsiString& Source, const AnsiString& ClassName,
                    const AnsiString& FieldName, const AnsiString& TypeName) {
    std::vector<TToken> T = CodeTokens(Source);
    TClassParts parts = ClassParts(T, ClassName);
    // After the last field, before the first handler of the published part.
    std::size_t after = parts.Open;
    for (std::size_t j = parts.Open + 1; j < parts.PublishedEnd; ++j) {
        if (Is(T[j], "procedure") || Is(T[j], "function") || Is(T[j], "property"))
            break;
        if (Is(T[j], ";"))
            after = j;
    }
    const AnsiString declaration = FieldName + ": " + TypeName + ";";
    // T[after + 1] exists because the published part ends at a section keyword or "end". The field
    // goes on its own line with four-space indent, or inline before the next token.
    return InsertAfter(Source, T[after], &T[after + 1], "    " + declaration, declaration);
}

AnsiString RenameField(const AnsiString& Source, const AnsiString& ClassName,
                       const AnsiString& OldName, const AnsiString& NewName) {
    std::vector<TToken> T = CodeTokens(Source);
    std::size_t field = FindField(T, ClassParts(T, ClassName), OldName);
    if (field == AnsiString::npos)
        return Source;
    AnsiString result = Source;
    // Only the declaration's name token is replaced.
    result.replace(T[field].Begin, T[field].End - T[field].Begin, NewName);
    return result;
}

AnsiString RemoveField(const AnsiString& Source, const AnsiString& ClassName,
                       const AnsiString& FieldName) {
    std::vector<TToken> T = CodeTokens(Source);
    const TClassParts parts = ClassParts(T, ClassName);
    std::size_t field = FindField(T, parts, FieldName);
    if (field == AnsiString::npos)
        return Source;
    const std::size_t semicolon = FieldEnd(T, parts, field);
    // Shapes such as "A, B: T" or a type with parameters land here.
    if (semicolon == AnsiString::npos)
        throw EParserError(
            Format("The declaration of %s in %s is not understood", {FieldName, ClassName}));
    std::size_t begin = LineStart(Source, T[field].Begin);
    std::size_t end = NextLineStart(Source, T[semicolon].End);
    // A field that shares its line with other code loses only its own text
    // and the blanks after it.
    if (Source.find_first_not_of(" \t", begin) != T[field].Begin ||
        Source.find_first_not_of(" \t\r", T[semicolon].End) < end - 1) {
        begin = T[field].Begin;
        // find_first_not_of gives npos when only blanks run to the end, and min turns that into
        // the end of text.
        end = std::min(Source.find_first_not_of(" \t", T[semicolon].End), Source.size());
    }
    AnsiString result = Source;
    result.erase(begin, end - begin);
    return result;
}

bool UsesUnit(const AnsiString& Source, const AnsiString& UnitName) {
    std::vector<TToken> T = CodeTokens(Source);
    auto uses = FindUses(T);
    if (!uses)
        return false;
    for (std::size_t i = uses->first + 1; i < uses->second; ++i)
        if (Is(T[i], UnitName) && (Is(T[i - 1], "uses") || Is(T[i - 1], ",")))
            return true;
    return false;
}

AnsiString AddUsedUnit(const AnsiString& Source, const AnsiString& UnitName) {
    if (UsesUnit(Source, UnitName))
        return Source;
    std::vector<TToken> T = CodeTokens(Source);
    AnsiString result = Source;
    if (auto uses = FindUses(T)) {
        // Appended before the clause's ";", so "uses A, B;" becomes "uses A, B, C;".
        result.insert(T[uses->second].Begin, ", " + UnitName);
        return result;
    }
    for (std::size_t i = 0; i < T.size(); ++i) {
        if (!Is(T[i], "interface"))
            continue;
        const AnsiString result =
            InsertAfter(Source, T[i], i + 1 < T.size() ? &T[i + 1] : nullptr,
                        "\nuses\n  " + UnitName + ";", "uses " + UnitName + ";");
        // A comment left open swallows whatever comes after it.
        if (!UsesUnit(result, UnitName))
            throw EParserError("The unit's interface section leaves no place for a uses clause");
        return result;
    }
    throw EParserError("The unit has no interface section");
}

AnsiString MethodHeader(const AnsiString& ClassName, const AnsiString& MethodName,
                        const AnsiString& Params) {
    AnsiString header = "procedure " + ClassName + "." + MethodName;
    if (!Params.empty())
        header += "(" + Params + ")";
    return header + ";";
}

bool MethodExists(const AnsiString& Source, const AnsiString& ClassName,
                  const AnsiString& MethodName) {
    return FindMethodBody(CodeTokens(Source), ClassName, MethodName).has_value();
}

AnsiString AddMethod(const AnsiString& Source, const AnsiString& ClassName,
                     const AnsiString& MethodName, const AnsiString& Params) {
    std::vector<TToken> T = CodeTokens(Source);
    TClassParts parts = ClassParts(T, ClassName);
    std::size_t finalEnd = AnsiString::npos;
    // Scans backwards for the last "end" followed by "."; stopping at i 1 keeps i - 1 in range.
    for (std::size_t i = T.size(); i-- > 1;)
        if (Is(T[i], ".") && Is(T[i - 1], "end")) {
            finalEnd = i - 1;
            break;
        }
    // A class that runs up to the final "end." has no end of its own.
    if (finalEnd == AnsiString::npos || finalEnd <= parts.End)
        throw EParserError("The unit has no final end.");
    AnsiString declaration = "    procedure " + MethodName;
    if (!Params.empty())
        declaration += "(" + Params + ")";
    declaration += ";";
    AnsiString body = MethodHeader(ClassName, MethodName, Params) + "\nbegin\n\nend;\n";
    // The body goes last in the implementation: before an initialization or
    // finalization section, else before the final "end.".
    std::size_t bodyBefore = finalEnd;
    for (std::size_t i = parts.End + 1; i < finalEnd; ++i)
        if (Is(T[i], "initialization") || Is(T[i], "finalization")) {
            bodyBefore = i;
            break;
        }
    // The body first: it lies behind the declaration, whose insertion would
    // move it. Code on the line before that word stays before the body.
    AnsiString result = Source;
    // When the word begins its line, the body goes on lines before it. Otherwise the body is
    // inserted right before the word, after a line break.
    if (BeginsLine(Source, T[bodyBefore]))
        result = InsertLine(Source, LineStart(Source, T[bodyBefore].Begin), body);
    else
        result.insert(T[bodyBefore].Begin, "\n" + body);
    // When the published part is empty this is the class's ')', a symbol, so no ";" is added.
    const TToken& last = T[parts.PublishedEnd - 1];
    const TToken& publishedEnd = T[parts.PublishedEnd];
    // The body lies after this point in result, so publishedEnd's offset from Source still holds
    // there.
    if (BeginsLine(Source, publishedEnd))
        result = InsertLine(result, LineStart(result, publishedEnd.Begin), declaration);
    else
        result = InsertInLine(result, publishedEnd.Begin, TrimLeft(declaration));
    // A last field written without its ";" gets one, or the handler's
    // declaration would run into it.
    if (last.Kind == TTokenKind::Identifier && !IsSection(last))
        result.insert(last.End, ";");
    return result;
}

Integer MethodLine(const AnsiString& Source, const AnsiString& ClassName,
                   const AnsiString& MethodName) {
    std::vector<TToken> T = CodeTokens(Source);
    auto body = FindMethodBody(T, ClassName, MethodName);
    if (!body)
        return 0;
    // Counts the newlines before the header's first token, giving a 1-based line; 0 means the
    // method was not found.
    return static_cast<Integer>(std::count(Source.begin(), Source.begin() + T[*body].Begin, '\n')) +
           1;
}

AnsiString ProgramName(const AnsiString& Source) {
    std::vector<TToken> T = CodeTokens(Source);
    // Returns the token after the first "program" or "library"; empty when neither appears.
    for (std::size_t i = 0; i + 1 < T.size(); ++i)
        if (Is(T[i], "program") || Is(T[i], "library"))
            return T[i + 1].Text;
    return AnsiString();
}

namespace {

// Begin and End cover the unit name through its file name and form comment, whichever of those are
// present.
struct TEntrySpan {
    TProjectUnit Unit;
    std::size_t Begin;
    std::size_t End;
};

AnsiString Unquote(const AnsiString& Literal) {
    // Drops the outer quotes and halves doubled ones: 'a''b.pas' gives a'b.pas.
    AnsiString inner = Literal.size() >= 2 ? Literal.substr(1, Literal.size() - 2) : AnsiString();
    return StringReplace(inner, "''", "'", TReplaceFlags{rfReplaceAll});
}

// "{Form1}" or "{DataModule1: TDataModule}".
void ReadFormComment(const AnsiString& Comment, TProjectUnit& Unit) {
    // The text between the braces is trimmed and split at the first colon. "{ DataModule1 :
    // TDataModule }" gives the name DataModule1 and the base TDataModule.
    AnsiString inner = Trim(Comment.substr(1, Comment.size() - 2));
    std::size_t colon = inner.find(':');
    Unit.FormName = Trim(inner.substr(0, colon));
    if (colon != AnsiString::npos)
        Unit.FormBase = Trim(inner.substr(colon + 1));
}

std::vector<TEntrySpan> ProjectEntries(const AnsiString& Source, std::size_t& Semicolon) {
    // Uses the full tokenizer, because the form comment belongs to an entry. Other comments are
    // skipped by the identifier test below.
    std::vector<TToken> T = Tokenize(Source);
    std::vector<TEntrySpan> entries;
    std::size_t i = 0;
    // The first "uses" anywhere in the text is taken as the project's clause.
    while (i < T.size() && !Is(T[i], "uses"))
        ++i;
    if (i == T.size())
        throw EParserError("The project has no uses clause");
    for (++i; i < T.size() && !Is(T[i], ";"); ++i) {
        if (T[i].Kind != TTokenKind::Identifier)
            continue;
        TEntrySpan entry{TProjectUnit{T[i].Text, {}, {}, {}}, T[i].Begin, T[i].End};
        if (i + 2 < T.size() && Is(T[i + 1], "in") && T[i + 2].Kind == TTokenKind::String) {
            // Each closed piece holds its quotes in pairs.
            if (std::count(T[i + 2].Text.begin(), T[i + 2].Text.end(), '\'') % 2 != 0)
                throw EParserError("A file name of the project's uses clause has no closing quote");
            entry.Unit.FileName = Unquote(T[i + 2].Text);
            entry.End = T[i + 2].End;
            i += 2;
            // Only a brace comment directly after the file name is read as the form.
            if (i + 1 < T.size() && T[i + 1].Kind == TTokenKind::Comment &&
                T[i + 1].Text[0] == '{') {
                ReadFormComment(T[i + 1].Text, entry.Unit);
                entry.End = T[i + 1].End;
                ++i;
            }
        }
        entries.push_back(entry);
    }
    if (i == T.size())
        throw EParserError("The project's uses clause has no end");
    // The ";" offset lets AddProjectUnit insert into a clause that has no entries.
    Semicolon = T[i].Begin;
    return entries;
}

} // namespace

std::vector<TProjectUnit> ProjectUnits(const AnsiString& Source, bool FilesOnly) {
    std::size_t semicolon;
    std::vector<TProjectUnit> units;
    for (const TEntrySpan& entry : ProjectEntries(Source, semicolon))
        if (!FilesOnly || !entry.Unit.FileName.empty())
            units.push_back(entry.Unit);
    return units;
}

AnsiString AddProjectUnit(const AnsiString& Source, const TProjectUnit& Unit) {
    std::size_t semicolon;
    std::vector<TEntrySpan> entries = ProjectEntries(Source, semicolon);
    AnsiString text = Unit.UnitName;
    if (!Unit.FileName.empty())
        text +=
            " in '" + StringReplace(Unit.FileName, "'", "''", TReplaceFlags{rfReplaceAll}) + "'";
    if (!Unit.FormName.empty())
        text += " {" + Unit.FormName + (Unit.FormBase.empty() ? "" : ": " + Unit.FormBase) + "}";
    AnsiString result = Source;
    // Goes after the last entry's span, form comment included, as ",\n  Name in 'File' {Form}".
    // With no entries it goes before the ";" without a comma.
    result.insert(entries.empty() ? semicolon : entries.back().End,
                  entries.empty() ? "\n  " + text : ",\n  " + text);
    return result;
}

AnsiString RemoveProjectUnit(const AnsiString& Source, const AnsiString& UnitName) {
    std::size_t semicolon;
    std::vector<TEntrySpan> entries = ProjectEntries(Source, semicolon);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (!SameText(entries[k].Unit.UnitName, UnitName))
            continue;
        // With the separator before it (after it for the first entry).
        std::size_t begin = k > 0 ? entries[k - 1].End : entries[k].Begin;
        std::size_t end =
            k > 0 ? entries[k].End : (entries.size() > 1 ? entries[1].Begin : entries[k].End);
        AnsiString result = Source;
        result.erase(begin, end - begin);
        return result;
    }
    return Source;
}

} // namespace PascalSource
