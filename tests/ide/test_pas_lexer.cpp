// The Pascal lexer on the shapes the converter must not misread.
#include "ide/QzxPasLexer.h"

#include <gtest/gtest.h>

namespace {

// "Kind:text" of each token.
std::vector<std::string> Tokens(const AnsiString& Source) {
    // The names are indexed by the token's kind, so their order has to follow the order of the
    // kinds.
    static const char* const Names[] = {"id",  "kw",  "str", "open", "ctl",
                                        "num", "rem", "dir", "sym"};
    std::vector<std::string> out;
    for (const TPasToken& token : TokenizePascal(Source))
        out.push_back(std::string(Names[static_cast<int>(token.Kind)]) + ":" +
                      TokenText(Source, token));
    return out;
}

using V = std::vector<std::string>;

} // namespace

TEST(PasLexer, QuotedPiecesKeepDoubledQuotesAndControlCodesApartAndEndAtTheLineEnd) {
    // Doubled quotes stay inside a single string token.
    EXPECT_EQ(Tokens("'''abc'"), V({"str:'''abc'"}));
    // A string with no closing quote ends at the line end as an open token, and lexing carries on
    // with the next line.
    EXPECT_EQ(Tokens("a := 'open\nb"), V({"id:a", "sym::", "sym:=", "open:'open", "id:b"}));
    // Control codes written right next to strings are tokens of their own, whether as #decimal,
    // #$hex or caret letter.
    EXPECT_EQ(Tokens("S:='it''s'#13#$0A^M'x';"),
              V({"id:S", "sym::", "sym:=", "str:'it''s'", "ctl:#13", "ctl:#$0A", "ctl:^M",
                 "str:'x'", "sym:;"}));
    const AnsiString source = "'a''b'''";
    // QuotedValue drops the outer quotes and turns each doubled quote back into one quote.
    EXPECT_EQ(QuotedValue(source, TokenizePascal(source)[0]), "a'b'");
    // Eight hex digits overflow to a negative number, which is no code either.
    const AnsiString codes = "#9#$0D^M#300#$FFFFFF0A";
    std::vector<Integer> values;
    for (const TPasToken& token : TokenizePascal(codes))
        values.push_back(ControlCharCode(codes, token));
    // #300 is past the one-byte range, so it gives -1, like the overflowing hex code.
    EXPECT_EQ(values, std::vector<Integer>({9, 13, 13, -1, -1}));
}

TEST(PasLexer, CommentsOfAllKindsHideQuotesAcrossLines) {
    // A quote inside any comment kind starts no string; a // comment ends at the line end, so 'c'
    // on the next line is a string.
    EXPECT_EQ(Tokens("{ it's }x(* 'a'\n*)y// 'b'\n'c'"),
              V({"rem:{ it's }", "id:x", "rem:(* 'a'\n*)", "id:y", "rem:// 'b'", "str:'c'"}));
    // A $ right after the opening brace or "(*" makes a directive; a brace that is never closed
    // runs to the end as a comment.
    EXPECT_EQ(Tokens("{$R *.xfm}(*$I x*){ open"),
              V({"dir:{$R *.xfm}", "dir:(*$I x*)", "rem:{ open"}));
    EXPECT_EQ(TokenizePascal("{a\nb}\r\n'x'").back().Line, 2u);
}

TEST(PasLexer, CaretIsACharacterOnlyWhereAValueStarts) {
    // After an identifier, and after = in a type declaration, a caret is a symbol; after := it
    // starts the control code ^M.
    EXPECT_EQ(Tokens("P^.X := ^M; T = ^TNode;"),
              V({"id:P", "sym:^", "sym:.", "id:X", "sym::", "sym:=", "ctl:^M", "sym:;", "id:T",
                 "sym:=", "sym:^", "id:TNode", "sym:;"}));
}

TEST(PasLexer, KeywordsAreReservedWordsInAnyCaseAndEscapesAreIdentifiers) {
    // Keywords match in any case but only as whole words, so BeginUpdate is an identifier, and &
    // escapes a reserved word into one.
    EXPECT_EQ(Tokens("BEGIN BeginUpdate &begin End 1.5e+3 $FF"),
              V({"kw:BEGIN", "id:BeginUpdate", "id:&begin", "kw:End", "num:1.5e+3", "num:$FF"}));
    const AnsiString source = "Begin";
    // IsKeyword ignores case when it compares the token with the given word.
    EXPECT_TRUE(IsKeyword(source, TokenizePascal(source)[0], "begin"));
}
