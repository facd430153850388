// The converter's scan of a unit: which literals qualify, at which exact
// span, and the replacement text each gets.
#include "ide/QzxLangScan.h"

#include <gtest/gtest.h>

namespace {

// Every scanned text starts with this header, so expected offsets are counted from its end. TForm1
// with its method Go and the variable Form1 give the scan a form to reach.
const char* const Header = "unit U;\ninterface\nuses Forms;\ntype TForm1 = class(TForm)\n"
                           "  procedure Go;\nend;\nvar\n  Form1: TForm1;\nimplementation\n";

// Prefixes in the expectations are built from these form and component names.
TScanTarget Target() {
    TScanTarget target;
    target.FormName = "Form1";
    target.FormClassName = "TForm1";
    target.FormUnitName = "U";
    target.ComponentName = "zxLang1";
    return target;
}

// "value@offset:prefix" of each literal found in Header + Body.
std::vector<std::string> Found(const AnsiString& Body, const TScanSettings& Settings = {}) {
    const AnsiString text = Header + Body;
    std::vector<std::string> out;
    for (const TFoundLiteral& each : ScanLiterals(text, Settings, Target())) {
        // Each span must start and end on a quote character of the text.
        EXPECT_EQ(text[each.Start], '\'');
        EXPECT_EQ(text[each.Start + each.Length - 1], '\'');
        // The offset is made relative to the body so expectations do not depend on Header's
        // length.
        out.push_back(each.Value + "@" + std::to_string(each.Start - AnsiString(Header).size()) +
                      ":" + each.Prefix);
    }
    return out;
}

using V = std::vector<std::string>;

} // namespace

TEST(ScanLiterals, OnlyStatementLiteralsOutsideCommentsAtTheirOwnSpan) {
    // Offset example: '''abc' starts at 115, which is the 99 characters of the six lines before it
    // plus 16 on its own line up to the opening quote. The const, the parameter default, the
    // commented quotes and the one-character 'x' give nothing.
    EXPECT_EQ(Found("const C = 'konst';\nprocedure P(const S: string = 'default');\nbegin\nend;\n"
                    "procedure TForm1.Go;\nbegin\n  { it's } A := '''abc'; (* 'no' *)\n"
                    "  B('it''s', 'x', 'yz'); // 'no'\n  BeginUpdate;\nend;\n"),
              V({"'abc@115:zxLang1", "it's@139:zxLang1", "yz@153:zxLang1"}));
}

TEST(ScanLiterals, StartIsTheWordBeginAndDeclarationsAfterItAreLeft) {
    EXPECT_EQ(
        Found("procedure TForm1.Go;\n  procedure Inner(S: string = 'dflt');\n  const K = 'kk';\n"
              "  begin Log('in'); end;\nresourcestring R = 'res';\nbegin\n  Log('out');\nend;\n"),
        V({"in@90:Form1.zxLang1", "out@140:zxLang1"}))
        << "a nested plain routine reaches the form through its variable, and the method's "
           "block after it is the method's again";
}

// Only 'init' keeps an empty prefix, since initialization runs before the form exists. The plain
// routine and TOther's method both reach the component through Form1.
TEST(ScanLiterals, PlacesThatCannotReachTheComponentAreSkipped) {
    const V found = Found("procedure Plain;\nbegin\n  S := 'plain';\nend;\n"
                          "procedure TOther.Run;\nbegin\n  S := 'other';\nend;\n"
                          "initialization\n  S := 'init';\nend.\n");
    EXPECT_EQ(found, V({"plain@30:Form1.zxLang1", "other@79:Form1.zxLang1", "init@115:"}));
}

TEST(ScanLiterals, MarkersKeepBlockAndNextApart) {
    // a1 and a3 fall inside the IGNORE ON block, and a2 is also named by IGNORE NEXT. TRANSLATE
    // NEXT lets a4 through while the block is on, but a5 is not. After OFF, a6 is dropped by the
    // IGNORE at the end of its own line, and a7 is found.
    EXPECT_EQ(
        Found("procedure TForm1.Go;\nbegin\n{TZX:IGNORE ON}\nA('a1');\n{TZX:IGNORE NEXT}\n"
              "A('a2');\nA('a3');\n{TZX:TRANSLATE NEXT}\nA('a4');\nA('a5');\n{TZX:IGNORE OFF}\n"
              "A('a6'); {TZX:IGNORE}\nA('a7');\nend;\n"),
        V({"a4@111:zxLang1", "a7@168:zxLang1"}));
}

TEST(ScanLiterals, TextCallsExcludedShortAndOneCharacterLiteralsArePassedOver) {
    TScanSettings settings;
    settings.IsExcluded = [](const AnsiString& Value) { return Value == "skip"; };
    TStringList skipLines;
    skipLines.Add("");
    skipLines.Add("NoTr");
    settings.SkipLines = &skipLines;
    // Only ef remains. Passed over are the GetTextOrDefault argument, the one-character 'é',
    // 'skip' (rejected by IsExcluded), and both literals on the line whose notr matches the NoTr
    // entry apart from case.
    EXPECT_EQ(
        Found("procedure TForm1.Go;\nbegin\n  A(zxLang1.GetTextOrDefault('ID_1'), 'é', 'skip');\n"
              "  A('ab'); B('notr', 'cd');\n  A('ef');\nend;\n",
              settings),
        V({"ef@112:zxLang1"}));
}

TEST(ScanLiterals, ReplacementKeepsExpressionsValidAndTheCommentClosed) {
    const AnsiString text =
        AnsiString(Header) + "procedure TForm1.Go;\nbegin\n  S := #13'ab*)c''d'#10;\nend;\n";
    TScanSettings settings;
    const auto found = ScanLiterals(text, settings, Target());
    ASSERT_EQ(found.size(), 1u);
    // The literal is joined to #13 and #10, so the call is wrapped in + on both sides. Its *) is
    // written as * ) to keep the comment closed, and the doubled quote stays doubled.
    EXPECT_EQ(ReplacementText(found[0], "IDS_0", settings),
              " + zxLang1.GetTextOrDefault('IDS_0' (* 'ab* )c''d' *) ) + ");
    EXPECT_EQ(TypecastToPChar(ReplacementText(found[0], "IDS_0", settings)),
              " + PChar(zxLang1.GetTextOrDefault('IDS_0' (* 'ab* )c''d' *) )) + ");
    EXPECT_EQ(TypecastToPChar("X.Get('a');"), "PChar(X.Get('a'));");
    // Sixteen letters are cut to the first fifteen, followed by ...
    EXPECT_EQ(DisplayText("ääääääääääääääää"), "äääääääääääääää...");
    EXPECT_EQ(WithIdentifier(" + X.Get('IDS_0' (* 'a' *) )", "Name"),
              " + X.Get('Name' (* 'a' *) )");
}

TEST(ScanLiterals, IdentifiersStepOverUsedOnesAndOnlyIdentifierCharactersAreValid) {
    TStringList used;
    used.SetSorted(true);
    used.SetCaseSensitive(false);
    used.Add("ids_1");
    Integer counter = -1;
    // counter starts at -1 and is advanced before use, so the first ID is IDS_0. ids_1 matches
    // IDS_1 in the case-insensitive list, so the second call steps over it to IDS_2.
    EXPECT_EQ(NextStringID("IDS_", counter, used), "IDS_0");
    EXPECT_EQ(NextStringID("IDS_", counter, used), "IDS_2");
    EXPECT_TRUE(IsValidStringID("IDS_10"));
    EXPECT_FALSE(IsValidStringID(""));
    EXPECT_FALSE(IsValidStringID("A'B"));
    EXPECT_FALSE(IsValidStringID("A B"));
}

TEST(ScanLiterals, EveryCutOfAUnitScansWithSpansInsideTheText) {
    const AnsiString unit =
        AnsiString(Header) +
        "const C = 'a' + #13; D: string = 'x'#$0D\n  + 'y';\nprocedure TForm1.Go;\n"
        "var S: string;\nbegin\n  case S of end; S := 'ab'#9'cd'; (* '{' *) { '(*' }\n"
        "  asm mov eax, 'ab' end; S := ^M'ef';\nend;\ninitialization\nend.\n";
    // Every prefix of the unit, from empty to whole, must scan without a span past its end and
    // without an exception.
    for (std::size_t cut = 0; cut <= unit.size(); ++cut) {
        const AnsiString text = unit.substr(0, cut);
        for (const TFoundLiteral& each : ScanLiterals(text, {}, Target()))
            ASSERT_LE(each.Start + each.Length, text.size()) << cut;
        for (const TConstSection& section : ScanConstSections(text))
            for (const TConstDeclaration& each : section.Declarations)
                ASSERT_LE(each.Start + each.Length, text.size()) << cut;
        ASSERT_NO_THROW(FindMethodBlock(text, "TForm1", "Go")) << cut;
    }
    std::vector<std::string> values;
    for (const TFoundLiteral& each : ScanLiterals(unit, {}, Target()))
        values.push_back(each.Value);
    // 'ab'#9'cd' yields two separate literals, ^M'ef' yields ef, and the const section and the asm
    // block yield none.
    EXPECT_EQ(values, std::vector<std::string>({"ab", "cd", "ef"})) << "nothing in assembler";
}

TEST(ScanLiterals, DelphiDeclarationFormsAndConditionalAlternativesKeepRoutinesApart) {
    // Interface and class forward forms, the helper, procedural types, external and forward
    // routines must not open routine bodies. The three conditional begins close with one end, so
    // 'two' still belongs to Go, and Later's body reaches the component through Form1.
    EXPECT_EQ(Found("type\n  IShort = interface(IInterface);\n  TShort = class(TObject, IShort);\n"
                    "  THelper = type helper for string\n    function Upper: string;\n  end;\n"
                    "  TProc = reference to procedure(const S: string);\n"
                    "  TProcs = array of procedure;\n"
                    "procedure Ext; external 'lib' name 'ext';\nprocedure Later; forward;\n"
                    "procedure TForm1.Go;\nbegin\n{$IFDEF A}\n  if A then begin\n{$ELSEIF B}\n"
                    "  if B then begin\n{$ELSE}\n  begin\n{$ENDIF}\n    Log('one');\n  end;\n"
                    "  Log('two');\nend;\nprocedure Later;\nbegin\n  Log('later');\nend;\n"),
              V({"one@413:zxLang1", "two@434:zxLang1", "later@476:Form1.zxLang1"}));
}

TEST(ScanLiterals, CaseLabelsAreConstantContextsUpToEachBranch) {
    const AnsiString text =
        AnsiString(Header) +
        "procedure TForm1.Go;\nbegin\n  case S of\n    'ab', ('cd'): if X then A('e1')"
        " else A('e2') else A('e3');\n  end;\n  case S of 'gh': begin A('e4'); end;"
        " 'ij'..'kl': A('e5'); otherwise A('e6'); A('e7') end;\n  A('e8');\nend;\n";
    std::vector<std::string> seen;
    for (const TFoundLiteral& each : ScanLiterals(text, {}, Target()))
        seen.push_back(each.Value + (each.ConstantContext ? " label"
                                     : each.Skipped()     ? " skipped"
                                                          : ""));
    // Every label is flagged as a constant context, including the parenthesized one and both range
    // bounds. Each branch, else and otherwise statement is an ordinary find.
    EXPECT_EQ(seen,
              std::vector<std::string>({"ab label", "cd label", "e1", "e2", "e3", "gh label", "e4",
                                        "ij label", "kl label", "e5", "e6", "e7", "e8"}));
}
