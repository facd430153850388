// CONST mode of the converter: which declarations are string constants,
// their values, and the span edits that make them variables.
#include "ide/QzxLangScan.h"

#include <gtest/gtest.h>

namespace {

// Two unit-level const sections are expected here: the interface one and the implementation one
// holding Tail. The parameter default, the local const inside P and the statement literal must not
// be reported as declarations. Two spans two lines, with a + inside a line comment that must not
// count as an operator.
const char* const ConstUnit =
    "unit C;\r\ninterface\r\nprocedure P(const S: string = 'p');\r\nconst\r\n"
    "  Hello = 'Hello';  Two: string = 'Two' + // a + in a comment\r\n    #9'lines'#$0D^M;\r\n"
    "  Count = 5;\r\n  Names: array[0..1] of string = ('a', 'b');\r\n"
    "  Joined = 'ab' + Hello;\r\n  High = 'x'#130;\r\nimplementation\r\n"
    "const Tail = 'tail';\r\nprocedure P(const S: string);\r\nconst Local = 'local';\r\n"
    "begin\r\n  S := 'x';\r\nend;\r\nend.\r\n";

} // namespace

// Worked decode: 'a''b' gives a'b, #9 a tab, #$0D and ^M each a carriage return, #10 a line feed
// and 'c' the c, so the value is a'b, tab, CR, CR, LF, c.
TEST(ScanConstants, EvalStringLiteralDecodesEveryCodeAndRefusesWhatItCannotKnow) {
    AnsiString value;
    EXPECT_TRUE(EvalStringLiteral("'a''b' + #9#$0D^M#10'c'", value));
    EXPECT_EQ(value, "a'b\t\r\r\nc");
    // These are refused in turn: a reference to another constant, a trailing +, the code #130, two
    // literals without a + between them, a number and an unclosed quote.
    for (const char* refused : {"'a' + Other", "'a' +", "#130'a'", "'a' 'b'", "5", "'open"})
        EXPECT_FALSE(EvalStringLiteral(refused, value)) << refused;
}

TEST(ScanConstants, OnlyUnitLevelStringDeclarationsBeforeTheFirstBeginAreStrings) {
    const auto sections = ScanConstSections(ConstUnit);
    ASSERT_EQ(sections.size(), 2u);
    std::vector<std::string> seen;
    for (const auto& section : sections)
        for (const auto& each : section.Declarations)
            seen.push_back(each.Name + (each.IsString ? "=" + each.Value : "") +
                           (each.InInterface ? " i" : "") +
                           (each.UsedInDeclarations ? " used" : ""));
    // Count, Names and Joined carry no value because their right sides are not plain string
    // literals, and High is refused like #130 above. Only Hello is marked used, since Joined
    // refers to it. Local inside P is not listed.
    EXPECT_EQ(seen,
              std::vector<std::string>({"Hello=Hello i used", "Two=Two\tlines\r\r i", "Count i",
                                        "Names i", "Joined i", "High i", "Tail=tail"}));
}

TEST(ScanConstants, EditsSplitSectionsAndTouchNothingElse) {
    const auto sections = ScanConstSections(ConstUnit);
    const AnsiString converted = ApplyEdits(
        ConstUnit, ConstantEdits(sections, {{false, true, false, false, false, false}, {true}}));
    AnsiString expected = ConstUnit;
    const AnsiString two =
        "Two: string = 'Two' + // a + in a comment\r\n    #9'lines'#$0D^M;\r\n  Count";
    // Two's whole declaration, through its semicolon, becomes a variable whose comment shows each
    // control character as a space. const is written again before Count so the declarations after
    // it stay constants. Tail is its section's only declaration, so the const keyword itself turns
    // into var.
    expected.replace(expected.find(two), two.size(),
                     "var Two: string; (* Two lines   *)\r\n  const Count");
    expected.replace(expected.find("const Tail = 'tail';"), 20, "var Tail: string; (* tail *)");
    EXPECT_EQ(converted, expected);
}

TEST(ScanConstants, MethodBlocksAreFoundPastLocalDeclarationsAndNestedRoutines) {
    const AnsiString text =
        "implementation\nprocedure TF.FormCreate(Sender: TObject);\nvar S: string;\n"
        "  procedure Inner; begin end;\nbegin\n  S := '';\nend;\n"
        "procedure TF.Change;\nbegin\n  UpdateStrings;\nend;\nend.\n";
    const TMethodBlock create = FindMethodBlock(text, "TF", "FormCreate");
    ASSERT_TRUE(create.Found);
    // AfterBegin and EndStart bound only the method's own body. The var line and Inner's begin/end
    // before it must not be taken for the body.
    EXPECT_EQ(text.substr(create.AfterBegin, create.EndStart - create.AfterBegin),
              "\n  S := '';\n");
    EXPECT_FALSE(create.CallsUpdateStrings);
    // Class and method names are matched regardless of case.
    EXPECT_TRUE(FindMethodBlock(text, "tf", "change").CallsUpdateStrings);
    EXPECT_FALSE(FindMethodBlock(text, "TF", "Missing").Found);
    EXPECT_EQ(LineEndOf(text), "\n");
}

TEST(ScanConstants, CommentsDirectivesAndRecordConstantsStayInsideTheSection) {
    const AnsiString text =
        "unit C;\ninterface\nconst\n  // texts\n  A = 'a1'; // first\n  { more }\n"
        "  R: record X, Y: Integer; end = (X: 1; Y: 2);\n{$IFDEF X}\n  B = 'b1';\n"
        "{$ELSE}\n  B = 'b2';\n{$ENDIF}\n  {$J+} C = 'c1';\nimplementation\nend.\n";
    const auto sections = ScanConstSections(text);
    ASSERT_EQ(sections.size(), 1u);
    std::vector<std::string> seen;
    for (const auto& each : sections[0].Declarations)
        seen.push_back(each.Name + (each.Conditional ? " if" : "") +
                       (each.AfterCondition ? " after" : ""));
    // R's record type contains an end that must not close the section. Each B is conditional and
    // follows a directive. C follows {$ENDIF} on a later line.
    EXPECT_EQ(seen, std::vector<std::string>({"A", "R", "B if after", "B if after", "C after"}));
    const AnsiString converted =
        ApplyEdits(text, ConstantEdits(sections, {{true, false, false, false, true}}));
    // Only A and C are chosen. const becomes var with both comments kept, and const is written
    // again before R.
    EXPECT_NE(
        converted.find("var\n  // texts\n  A: string; (* a1 *) // first\n  { more }\n  const R:"),
        AnsiString::npos);
    // Each B keeps a const of its own because it follows a condition. C's var is placed after the
    // {$J+} directive on its line.
    EXPECT_NE(converted.find("{$IFDEF X}\n  const B = 'b1';\n{$ELSE}\n  const B = 'b2';\n{$ENDIF}\n"
                             "  {$J+} var C: string; (* c1 *)\nimplementation"),
              AnsiString::npos)
        << converted;
}
