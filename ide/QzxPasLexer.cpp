/*
 * Splits Pascal source into tokens, each with its byte offset, length and 0-based line: comments,
 * compiler directives, quoted and unterminated strings, control characters, words classed as
 * keyword or identifier, numbers and one-character symbols. TokenizePascal runs one lexer pass in
 * which blanks are skipped and line feeds counted between tokens, and the first character of each
 * token chooses the reader that moves the position past it. A caret is told apart by looking back
 * at the tokens already read. The free functions then read a token's text from the same source:
 * its exact text, a keyword match, a quoted value and a control character's code.
 */
#include "ide/QzxPasLexer.h"

#include "rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Lower-case and in ascending order, because ReadWord lower-cases a word and finds it here by
// binary search; a new word must keep that order.
constexpr std::array<std::string_view, 65> ReservedWords = {"and",
                                                            "array",
                                                            "as",
                                                            "asm",
                                                            "begin",
                                                            "case",
                                                            "class",
                                                            "const",
                                                            "constructor",
                                                            "destructor",
                                                            "dispinterface",
                                                            "div",
                                                            "do",
                                                            "downto",
                                                            "else",
                                                            "end",
                                                            "except",
                                                            "exports",
                                                            "file",
                                                            "finalization",
                                                            "finally",
                                                            "for",
                                                            "function",
                                                            "goto",
                                                            "if",
                                                            "implementation",
                                                            "in",
                                                            "inherited",
                                                            "initialization",
                                                            "inline",
                                                            "interface",
                                                            "is",
                                                            "label",
                                                            "library",
                                                            "mod",
                                                            "nil",
                                                            "not",
                                                            "object",
                                                            "of",
                                                            "or",
                                                            "out",
                                                            "packed",
                                                            "procedure",
                                                            "program",
                                                            "property",
                                                            "raise",
                                                            "record",
                                                            "repeat",
                                                            "resourcestring",
                                                            "set",
                                                            "shl",
                                                            "shr",
                                                            "string",
                                                            "then",
                                                            "threadvar",
                                                            "to",
                                                            "try",
                                                            "type",
                                                            "unit",
                                                            "until",
                                                            "uses",
                                                            "var",
                                                            "while",
                                                            "with",
                                                            "xor"};

// Fails the build if an entry is added out of order, which would otherwise make the binary search
// miss words.
static_assert(std::is_sorted(ReservedWords.begin(), ReservedWords.end()),
              "looked up by binary search");
// Words longer than this can skip the lookup, and it sizes ReadWord's fixed lower-case buffer.
constexpr std::size_t LongestReservedWord = 14; // "implementation"

// The casts to unsigned char keep bytes above 127, such as UTF-8 text, valid input for the
// <cctype> tests.
bool IsIdentStart(char Ch) {
    return std::isalpha(static_cast<unsigned char>(Ch)) || Ch == '_';
}
bool IsIdentChar(char Ch) {
    return IsIdentStart(Ch) || std::isdigit(static_cast<unsigned char>(Ch));
}
bool IsHexDigit(char Ch) {
    return std::isxdigit(static_cast<unsigned char>(Ch)) != 0;
}
bool IsDigit(char Ch) {
    return std::isdigit(static_cast<unsigned char>(Ch)) != 0;
}

// Reads one source from start to end; FPos and FLine only move forward, and FTokens doubles as the
// history that CaretIsControlChar looks back on.
class TLexer {
public:
    // Holds a reference, so Source must outlive the lexer; TokenizePascal keeps both within one
    // call.
    explicit TLexer(const AnsiString& Source) : FText(Source) {}

    // Moves the tokens out, so it is meant to run once per lexer.
    std::vector<TPasToken> Run() {
        while (SkipBlanks())
            FTokens.push_back(Next());
        return std::move(FTokens);
    }

private:
    // Gives '\0' past the end, so the readers can peek ahead without checking the length first.
    char At(std::size_t Offset) const { return Offset < FText.size() ? FText[Offset] : '\0'; }

    // Past white space, counting lines; whether a token follows.
    bool SkipBlanks() {
        // Every byte up to the space counts as blank, control characters included.
        while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' ') {
            if (FText[FPos] == '\n')
                ++FLine;
            ++FPos;
        }
        return FPos < FText.size();
    }

    // Start and line are taken before reading, so a token's line is that of its first byte even
    // when it is a comment spanning several lines.
    TPasToken Next() {
        const std::size_t start = FPos;
        const std::size_t line = FLine;
        const TPasTokenKind kind = Read();
        return TPasToken{kind, start, FPos - start, line};
    }

    // The checks run in this order, so "(*" opens a comment instead of being a parenthesis and a
    // caret before a letter only becomes a control character when CaretIsControlChar allows it.
    TPasTokenKind Read() {
        const char ch = FText[FPos];
        if (ch == '{')
            return ReadComment("}", 1);
        if (ch == '(' && At(FPos + 1) == '*')
            return ReadComment("*)", 2);
        if (ch == '/' && At(FPos + 1) == '/')
            return ReadLineComment();
        if (ch == '\'')
            return ReadQuoted();
        if (ch == '#')
            return ReadCharCode();
        // A control character is always two bytes, the caret and its letter.
        if (ch == '^' && CaretIsControlChar())
            return FPos += 2, TPasTokenKind::ControlChar;
        // "&" escapes a word, so "&begin" is read as an identifier.
        if (IsIdentStart(ch) || (ch == '&' && IsIdentStart(At(FPos + 1))))
            return ReadWord();
        // Numbers start with a digit, with "$" and a hex digit, or with "%" and a binary digit; a
        // lone "$" or "%" falls through to a symbol.
        if (IsDigit(ch) || (ch == '$' && IsHexDigit(At(FPos + 1))) ||
            (ch == '%' && (At(FPos + 1) == '0' || At(FPos + 1) == '1')))
            return ReadNumber();
        // Every other byte is a symbol of its own, so ":=" becomes two tokens.
        ++FPos;
        return TPasTokenKind::Symbol;
    }

    TPasTokenKind ReadComment(std::string_view Closer, std::size_t OpenerLength) {
        // "{$" and "(*$" mark compiler directives, which get their own kind.
        const bool directive = At(FPos + OpenerLength) == '$';
        const std::size_t close = FText.find(Closer, FPos + OpenerLength);
        // A comment left open runs to the end of the text.
        const std::size_t end = close == AnsiString::npos ? FText.size() : close + Closer.size();
        // Line feeds inside the comment are counted here, because SkipBlanks never sees them.
        FLine += static_cast<std::size_t>(
            std::count(FText.begin() + static_cast<std::ptrdiff_t>(FPos),
                       FText.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        FPos = end;
        return directive ? TPasTokenKind::Directive : TPasTokenKind::Comment;
    }

    TPasTokenKind ReadLineComment() {
        // The line end is left for SkipBlanks, so the line count stays in one place.
        while (FPos < FText.size() && FText[FPos] != '\n' && FText[FPos] != '\r')
            ++FPos;
        return TPasTokenKind::Comment;
    }

    // A literal never spans lines: a quote left open ends at the line end.
    TPasTokenKind ReadQuoted() {
        ++FPos;
        while (FPos < FText.size()) {
            const char ch = FText[FPos];
            // The line end is not consumed, and the token is marked so callers can tell it from a
            // closed string.
            if (ch == '\n' || ch == '\r')
                return TPasTokenKind::UnterminatedString;
            ++FPos;
            if (ch != '\'')
                continue;
            // A quote followed by another quote is an escaped quote: for 'it''s' the pair after
            // "it" is consumed and reading goes on to the final quote.
            if (At(FPos) != '\'')
                return TPasTokenKind::QuotedString;
            ++FPos;
        }
        return TPasTokenKind::UnterminatedString;
    }

    TPasTokenKind ReadCharCode() {
        ++FPos;
        // "#$0D" reads hex digits and "#13" decimal ones; a bare "#" still becomes a one-byte
        // token, which ControlCharCode rejects.
        if (At(FPos) == '$')
            for (++FPos; IsHexDigit(At(FPos));)
                ++FPos;
        else
            while (IsDigit(At(FPos)))
                ++FPos;
        return TPasTokenKind::ControlChar;
    }

    // ^M is a character; after a value (P^) or before an identifier's
    // rest (^TNode) the caret is a pointer symbol.
    bool CaretIsControlChar() const {
        const char letter = At(FPos + 1);
        // The letter must lie from '@' to DEL, and an identifier character after it makes "^TNode"
        // a pointer type.
        if (letter < '@' || letter > '_' + 32 || IsIdentChar(At(FPos + 2)))
            return false;
        if (FTokens.empty())
            return true;
        const TPasToken& last = FTokens.back();
        // After an identifier or a string, as in "P^", the caret dereferences.
        if (last.Kind == TPasTokenKind::Identifier || last.Kind == TPasTokenKind::QuotedString)
            return false;
        // The same holds after a closing ")" or "]" or another caret, as in "F(X)^" or "A[I]^";
        // any other previous token leaves it a control character.
        const char previous = FText[last.End() - 1];
        return last.Kind != TPasTokenKind::Symbol ||
               (previous != ')' && previous != ']' && previous != '^');
    }

    TPasTokenKind ReadWord() {
        const bool escaped = FText[FPos] == '&';
        // The token keeps the "&" because Next recorded its start, but only the word after it is
        // scanned.
        const std::size_t start = escaped ? ++FPos : FPos;
        while (IsIdentChar(At(FPos)))
            ++FPos;
        const std::size_t length = FPos - start;
        if (escaped || length > LongestReservedWord)
            return TPasTokenKind::Identifier;
        // Every word of the unit comes here: lower-cased in place, no copy
        // on the heap.
        std::array<char, LongestReservedWord> lower{};
        // A word of at most 14 bytes is lower-cased into the stack buffer, so "BEGIN" and "Begin"
        // both find "begin".
        for (std::size_t index = 0; index < length; ++index)
            lower[index] =
                static_cast<char>(std::tolower(static_cast<unsigned char>(FText[start + index])));
        return std::binary_search(ReservedWords.begin(), ReservedWords.end(),
                                  std::string_view(lower.data(), length))
                   ? TPasTokenKind::Keyword
                   : TPasTokenKind::Identifier;
    }

    TPasTokenKind ReadNumber() {
        const bool hex = FText[FPos] == '$';
        ++FPos;
        // Besides identifier characters, a decimal number takes a "." only before a digit, so
        // "1..5" stays a number, two symbols and a number, and it takes a sign after "e" or "E",
        // so "1.5e-3" is one token.
        while (IsIdentChar(At(FPos)) || (!hex && At(FPos) == '.' && IsDigit(At(FPos + 1))) ||
               (!hex && (At(FPos) == '+' || At(FPos) == '-') &&
                (At(FPos - 1) == 'e' || At(FPos - 1) == 'E')))
            ++FPos;
        return TPasTokenKind::Number;
    }

    const AnsiString& FText;
    std::size_t FPos = 0;
    std::size_t FLine = 0;
    std::vector<TPasToken> FTokens;
};

} // namespace

std::vector<TPasToken> TokenizePascal(const AnsiString& Source) {
    return TLexer(Source).Run();
}

AnsiString TokenText(const AnsiString& Source, const TPasToken& Token) {
    return Source.substr(Token.Start, Token.Length);
}

// Word must be lower-case, since only the source side is lower-cased; an escaped word is an
// identifier and never matches.
bool IsKeyword(const AnsiString& Source, const TPasToken& Token, const char* Word) {
    if (Token.Kind != TPasTokenKind::Keyword ||
        Token.Length != std::char_traits<char>::length(Word))
        return false;
    for (std::size_t index = 0; index < Token.Length; ++index)
        if (std::tolower(static_cast<unsigned char>(Source[Token.Start + index])) != Word[index])
            return false;
    return true;
}

AnsiString QuotedValue(const AnsiString& Source, const TPasToken& Token) {
    AnsiString value;
    // Skips the opening quote and stops before the last byte, which holds the closing quote.
    for (std::size_t offset = Token.Start + 1; offset + 1 < Token.End(); ++offset) {
        value += Source[offset];
        // A doubled quote adds one quote and skips its twin, so 'it''s' gives it's.
        if (Source[offset] == '\'')
            ++offset;
    }
    return value;
}

Integer ControlCharCode(const AnsiString& Source, const TPasToken& Token) {
    const AnsiString text = TokenText(Source, Token);
    // A caret code is the upper-cased letter minus '@': "^M" or "^m" gives 77 - 64 = 13.
    if (text.size() == 2 && text[0] == '^')
        return std::toupper(static_cast<unsigned char>(text[1])) - '@';
    Integer code = -1;
    const AnsiString number = text.substr(1);
    // The text after "#" must be non-empty, at most nine characters and convertible by TryStrToInt
    // to 0..255; otherwise the result is -1.
    if (number.empty() || number.size() > 9 || !TryStrToInt(number, code) || code < 0 || code > 255)
        return -1;
    return code;
}
