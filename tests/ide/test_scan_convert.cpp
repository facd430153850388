// The source conversion on the example project: the review, the rewrite
// as one undoable edit, the strings added, and a unit without a form.
#include "ClxTestSupport.h"
#include "ExpertTestSupport.h"

#include "clx/FormData.h"
#include "ide/Q_scan.h"
#include "ide/Q_selunit.h"
#include "ide/QzxLangForm.h"
#include "runtime/QzxComp.h"

using namespace experttest;
using hosttest::ReadFile;

namespace {

// Registered during static initialization, so the application environment exists before any test
// here runs; gtest owns the object from here on.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new zxtest::TApplicationEnvironment);

// A unit without a form. Only the two literals inside Report should change. The parameter default
// and Sep are declarations, the quotes inside comments are not literals, and the initialization
// literal is skipped.
const char* const UtilUnit =
    "unit Util;\r\n\r\ninterface\r\n\r\nprocedure Report(const Title: string = 'Untitled');\r\n\r\n"
    "implementation\r\n\r\nuses Main;\r\n\r\nconst\r\n  Sep = ' - ';\r\n\r\n"
    "procedure Log(const S: string);\r\nbegin\r\nend;\r\n\r\n"
    "procedure Report(const Title: string);\r\nbegin\r\n"
    "  { it's not a literal } Log(#13'Report:'#10 + Title); (* 'nor this' *)\r\n"
    "  Log('It''s done *) now');\r\nend;\r\n\r\ninitialization\r\n  Log('Loading "
    "util');\r\nend.\r\n";

// Declarations as real units write them: classes declared by their
// ancestors alone, objects, variant records, class sections, properties
// with specifiers, procedural types, an operator, a header under a compiler
// condition, resource strings and thread variables.
const char* const ShapesUnit = R"(unit Shapes;
{$IFDEF FPC}{$MODE OBJFPC}{$H+}{$ENDIF}

interface

uses SysUtils, Classes;

type
  EShapeError = class(Exception);
  TShapeList = class(TInterfacedObject, IInterface);
  IShape = interface
    function Area: Double;
  end;
  INamed = interface;
  INamed = interface(IShape)
  end;
  TPoint2 = object
    X, Y: Integer;
    function Text: string;
  end;
  TRawPoint = packed record
    X, Y: SmallInt;
  end;
  TValue = record
    case Kind: Byte of
      0: (Int: Integer);
      1: (Dbl: Double; Tag: record A, B: Byte end);
  end;
  TShape = class sealed(TInterfacedObject, IShape)
  type
    TCorner = (cTop, cBottom);
  private
    FName: string;
    FSizes: array[0..1] of Integer;
    function GetSize(Index: Integer): Integer;
  public
    class function Make: TShape;
    function Area: Double;
    property Width: Integer index 0 read GetSize stored False default 0;
    property Name: string read FName;
  end;
  TBase = class abstract
  end;
  TFileName = type string;
  TOnShape = procedure(Sender: TObject; const Name: string) of object;
  TShapeFunc = function: TShape;
  TShapeClass = class of TShape;
  TForward = class;
  TForward = class(TBase)
  end;

resourcestring
  SNoShape = 'No shape here';

threadvar
  Current: TShape;

operator := (const S: string) R: TPoint2;
procedure Report(const Name: string);

implementation

uses Main;

type
  EInner = class(EShapeError);
  TOnReport = procedure of object;

{$IFDEF FPC}
procedure Log(const S: string; Level: Integer);
{$ELSE}
procedure Log(const S: string);
{$ENDIF}
begin
  WriteLn('log: ', S);
end;

function TPoint2.Text: string;
begin
  Result := 'point ' + IntToStr(X);
end;

function TShape.GetSize(Index: Integer): Integer;
begin
  Result := FSizes[Index];
end;

class function TShape.Make: TShape;
begin
  Result := TShape.Create;
  Result.FName := 'made';
end;

function TShape.Area: Double;
begin
  raise EShapeError.Create('no area yet');
end;

operator := (const S: string) R: TPoint2;
begin
  R.X := Length('operator ' + S);
end;

procedure Report(const Name: string);
var
  Handler: procedure(const S: string; Level: Integer);
begin
  Handler := @Log;
  Handler('report ' + Name, 0);
end;

initialization
  Report('init');
finalization
  Report('done');
end.
)";

// String and character case labels are constants; the branches are
// statements.
const char* const WordsUnit = R"(unit Words;
{$MODE OBJFPC}{$H+}

interface

function Describe(const Word: string; Letter: Char): string;

implementation

uses Main;

function Describe(const Word: string; Letter: Char): string;
begin
  case Word of
    'sealed', 'abstract': Result := 'a class word';
    'box':
      if Letter = 'b' then
        Result := 'a box'
      else
        case Word + Letter of
          'boxy': Result := 'a boxy box';
        end;
  else
    Result := 'unknown';
    Result := Result + ' word';
  end;
  case Letter of
    'a'..'c': Result := 'early ' + Result;
  end;
end;

end.
)";

// Text with its first From replaced by To.
std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
    // If From is absent, find yields npos and replace throws std::out_of_range, so a wrong
    // expectation fails the test instead of leaving Text unchanged.
    return Text.replace(Text.find(From), From.size(), To);
}

class TScanConvertTest : public TExpertTest {
protected:
    // Each step asserts, so a failed setup stops the test before it works on a half-prepared
    // project. The component is inserted only after the example and the expert window are open.
    void SetUp() override {
        InitQzxComp();
        OpenExample();
        hosttest::WriteFile(File("Util.pas"), UtilUnit);
        ASSERT_TRUE(Host.OpenFile(File("Util.pas")));
        OpenExpertWindow();
        ASSERT_TRUE(frmzxLang);
        TListItem* main = frmzxLang->FormRow("MainForm");
        // Clearing the selection first leaves MainForm as the only selected row when the component
        // is inserted.
        frmzxLang->lvFormNames->SetSelected(nullptr);
        main->SetSelected(true);
        ASSERT_TRUE(frmzxLang->InsertTzxLang(main));
        // Tests read and seed the translated strings through this component of MainForm.
        Lang = FirstLangOf(Host.FormOf(File("Main.pas")));
        ASSERT_TRUE(Lang);
        // The IDE names the component's unit in the uses clause with the
        // component.
        Edit("Main.pas", "QStdCtrls;", "QStdCtrls, QzxComp;");
    }
    void TearDown() override { Application->ProcessMessages(); }

    std::string Source(const char* Unit) { return Module(Unit)->Source().Text(); }
    // Replaces From by To in the unit's editor; the unit's text then.
    std::string Edit(const char* Unit, const std::string& From, const std::string& To) {
        // The change goes into the editor buffer, not the file; CompileErrors saves it before
        // compiling.
        const std::string text = Replaced(Source(Unit), From, To);
        Module(Unit)->Source().SetText(text);
        return text;
    }
    // The Free Pascal compiler's complaints about the unit as the editors
    // hold it and the units it uses (saved first), empty when it compiles: Delphi mode, typed
    // constants read-only, the example's libraries as stub units.
    std::string CompileErrors(const char* Unit) {
        // Every open unit is saved because the compiler reads the files, not the editors. Units a
        // test never opened have no Module and are passed over.
        for (const char* each : {"Main.pas", "Util.pas", "Texts.pas", "Shapes.pas", "Words.pas"})
            if (Module(each) && !Host.SaveFile(File(each)))
                return "the unit was not saved";
        const std::string out = File("fpc-out");
        std::filesystem::create_directories(out);
        // ZX_PASCAL_STUBS is joined as an adjacent string literal, so it must expand to one. Both
        // compiler output streams go to fpc.log, which becomes the result when the exit status is
        // not zero.
        const std::string command = "cd '" + Dir.Path() + "' && fpc -Mdelphi -Sj- -Cn -vq -FU'" +
                                    out + "' -Fu'" ZX_PASCAL_STUBS "' '" + Unit +
                                    "' > fpc.log 2>&1";
        return std::system(command.c_str()) == 0 ? std::string() : ReadFile(File("fpc.log"));
    }
    // The review shown: Check looks at it, then Modify Source, its Yes and
    // the closing message's OK.
    void ApplyReview(std::function<void(TfrmFound&)> Check = nullptr) {
        // Answers are queued in the order the run shows its dialogs: the review form, then the
        // Modify Source question, then the closing message. The dynamic_cast throws std::bad_cast
        // if a different form comes up first.
        Dialogs.AnswerModal(mrNone, [Check](TCustomForm& Form) {
            auto& review = dynamic_cast<TfrmFound&>(Form);
            if (Check)
                Check(review);
            // Check runs while the review is still open, so it can read or edit the grid before OK
            // accepts it.
            review.tbtOK->Click();
        });
        Dialogs.Answer(mrYes);
        Dialogs.Answer(mrOk);
    }
    void ConvertMain() { FormControl<TMenuItem>(frmzxLang, "WithForm1")->Click(); }
    void OpenUnit(const char* Unit, const char* Text) {
        hosttest::WriteFile(File(Unit), Text);
        EXPECT_TRUE(Host.OpenFile(File(Unit)));
    }
    // The unit converted through the review; the review's texts and its
    // skipped-strings panel.
    std::vector<std::string> ConvertUnit(const char* Unit, std::string& SkippedPanel) {
        std::vector<std::string> texts;
        ApplyReview([&](TfrmFound& Review) {
            // Row 0 is the header, so texts start at row 1; column 1 holds each literal's text.
            for (Integer row = 1; row < Review.sgStrings->RowCount(); ++row)
                texts.push_back(Review.sgStrings->Cells(1, row));
            SkippedPanel = Review.StatusBar1->Panels()->Items(3)->Text();
        });
        // false asks for the literal scan; the constant runs below pass true.
        frmzxLang->DoScanReplace("MainForm", File(Unit), false);
        return texts;
    }

    TzxCustomLang* Lang = nullptr;
};

} // namespace

TEST_F(TScanConvertTest, FormUnitLiteralsBecomeCallsInOneUndoableEditAndAreNotFoundAgain) {
    const std::string before = Source("Main.pas");
    ApplyReview([](TfrmFound& Review) {
        // RowCount includes the header row, so 3 means the two literals replaced below.
        EXPECT_EQ(Review.sgStrings->RowCount(), 3);
        EXPECT_EQ(Review.Positions->Count(), 3);
    });
    ConvertMain();
    // Identifiers are handed out in source order from IDS_0. 'Orders of today' has 15 characters
    // and appears in full. 'The orders are shown.' has 21, so its comment keeps the first 15, The
    // orders are with its trailing space, followed by ...
    std::string expected = Replaced(before, "'Orders of today'",
                                    "zxLang1.GetTextOrDefault('IDS_0' (* 'Orders of today' *) )");
    expected = Replaced(expected, "'The orders are shown.'",
                        "zxLang1.GetTextOrDefault('IDS_1' (* 'The orders are ...' *) )");
    EXPECT_EQ(Source("Main.pas"), expected);
    // Language 1 receives each literal's original text.
    EXPECT_EQ(UTF8Encode(Lang->GetStringValue(*Lang->Strings(), u"IDS_1", 1)),
              "The orders are shown.");
    // The rewritten unit must compile with QzxComp in its uses clause, which SetUp adds.
    EXPECT_EQ(CompileErrors("Main.pas"), "");

    // The answer is queued before the click because the No strings message is modal.
    Dialogs.Answer(mrOk);
    ConvertMain();
    EXPECT_EQ(Dialogs.LastRequest().Text, "No strings found in the source!");
    // Both replacements were one editor change, so a single undo restores the text captured before
    // the review.
    ASSERT_TRUE(Host.Undo(File("Main.pas")));
    EXPECT_EQ(Source("Main.pas"), before) << "one undo step restores the unit";
}

TEST_F(TScanConvertTest, ExistingTextsAreMatchedExactlyInLanguageOneAndNotAddedAgain) {
    // Known matches the second literal exactly in language 1. Other differs from the first literal
    // only in case, so that literal still gets a new identifier.
    Lang->AddString(u"Known", {u"The orders are shown.", u"Tilaukset näytetään."});
    Lang->AddString(u"Other", {u"orders of today"});
    ApplyReview([](TfrmFound& Review) {
        EXPECT_EQ(Review.sgStrings->Cells(0, 1), "IDS_0");
        EXPECT_EQ(Review.sgStrings->Cells(0, 2), "Known");
    });
    ConvertMain();
    // The count of 3 is Known, Other and the new IDS_0. The matched text is not added again, and
    // Known's second language is kept.
    EXPECT_EQ(Lang->Strings()->Count(), 3);
    EXPECT_EQ(UTF8Encode(Lang->GetStringValue(*Lang->Strings(), u"Known", 2)),
              "Tilaukset näytetään.");
    EXPECT_NE(Source("Main.pas").find("GetTextOrDefault('Known' (*"), std::string::npos);
}

TEST_F(TScanConvertTest, UnitWithoutFormKeepsEveryOtherCharacterAndItsExpressionsValid) {
    ApplyReview([](TfrmFound& Review) {
        EXPECT_EQ(Review.StatusBar1->Panels()->Items(3)->Text(), "Skipped strings: 1")
            << "initialization runs before the form exists";
    });
    frmzxLang->DoScanReplace("MainForm", File("Util.pas"), false);
    // The literal sits between #13 and #10, so the call is joined with + on both sides. Outside a
    // method of the form, the component is reached through the variable MainForm. It's done *) now
    // has 16 characters: its comment keeps 15, writes *) as * ) so the comment stays closed,
    // doubles the quote and adds ...
    std::string expected = Replaced(
        UtilUnit, "'Report:'", " + MainForm.zxLang1.GetTextOrDefault('IDS_0' (* 'Report:' *) ) + ");
    expected = Replaced(expected, "'It''s done *) now'",
                        "MainForm.zxLang1.GetTextOrDefault('IDS_1' (* 'It''s done * ) no...' *) )");
    EXPECT_EQ(Source("Util.pas"), expected);
    EXPECT_EQ(CompileErrors("Util.pas"), "");
}

TEST_F(TScanConvertTest, AUnitChangedDuringTheReviewOrACancelledReviewIsLeftAlone) {
    // A cancelled review must leave both the unit and the component's strings as they were.
    Dialogs.Answer(mrCancel);
    frmzxLang->DoScanReplace("MainForm", File("Util.pas"), false);
    EXPECT_EQ(Source("Util.pas"), UtilUnit);
    EXPECT_EQ(Lang->Strings()->Count(), 0);

    // The editor text changes while the review is open. The run must refuse, keep the appended
    // line and add no strings.
    ApplyReview([this](TfrmFound&) {
        Module("Util.pas")->Source().SetText(std::string(UtilUnit) + "\r\n");
    });
    frmzxLang->DoScanReplace("MainForm", File("Util.pas"), false);
    EXPECT_EQ(Dialogs.LastRequest().Text,
              "The unit changed while its strings were reviewed: nothing was converted.");
    EXPECT_EQ(Source("Util.pas"), std::string(UtilUnit) + "\r\n");
    EXPECT_EQ(Lang->Strings()->Count(), 0);
}

TEST_F(TScanConvertTest, ConstantsOfTheFormUnitBecomeVariablesFilledByUpdateStrings) {
    // The section has a plain string constant, a typed one whose value joins two literals over two
    // lines, and a number that must stay a constant.
    Edit("Main.pas", "{$R *.xfm}",
         "const\n  SCaption = 'Orders of today';\n  SDone: string = 'The orders ' +\n"
         "    'are shown.';\n  Limit = 10;\n\n{$R *.xfm}");
    // This identifier is the one the run chooses for SDone. Its language 1 gets the new value,
    // while language 2 is kept.
    Lang->AddString(u"strSDone", {u"old", u"Tilaukset"});
    Expert->CnstPermanent = 0;
    ApplyReview([](TfrmFound& Review) {
        // Column 2 holds the assignment written into UpdateStrings and can be edited during the
        // review. The PChar version typed here is what must appear below.
        EXPECT_FALSE(Review.tbtID->Visible());
        EXPECT_EQ(Review.sgStrings->Cells(2, 1), "zxLang1.GetTextOrDefault('strSCaption');");
        Review.sgStrings->SetCells(2, 1, "PChar(zxLang1.GetTextOrDefault('strSCaption'));");
    });
    FormControl<TMenuItem>(frmzxLang, "ConstWithForm1")->Click();
    EXPECT_EQ(Dialogs.LastRequest().Text,
              "Source file translated. All string constants added to \"Strings\" property.");
    const std::string converted = Source("Main.pas");
    // Converted constants become variables with their value in a comment, and const is written
    // again before Limit.
    EXPECT_NE(converted.find("var\n  SCaption: string; (* Orders of today *)\n"
                             "  SDone: string; (* The orders are shown. *)\n  const Limit = 10;\n"),
              std::string::npos)
        << converted;
    EXPECT_NE(converted.find("procedure TMainForm.UpdateStrings;\nbegin\n"
                             "  SCaption := PChar(zxLang1.GetTextOrDefault('strSCaption'));\n"
                             "  SDone := zxLang1.GetTextOrDefault('strSDone');\n"),
              std::string::npos)
        << converted;
    // The creation handler calls UpdateStrings first, and another method body also ends with a
    // call to it.
    EXPECT_NE(converted.find("FormCreate(Sender: TObject);\nbegin\n  UpdateStrings;\n"),
              std::string::npos);
    EXPECT_NE(converted.find("  UpdateStrings;\nend;"), std::string::npos);
    EXPECT_EQ(UTF8Encode(Lang->GetStringValue(*Lang->Strings(), u"strSDone", 1)),
              "The orders are shown.");
    EXPECT_EQ(UTF8Encode(Lang->GetStringValue(*Lang->Strings(), u"strSDone", 2)), "Tilaukset")
        << "the identifier's other languages stay";
    EXPECT_EQ(CompileErrors("Main.pas"), "");

    // A second run finds only Limit, which is no string, and leaves the converted unit untouched.
    Dialogs.Answer(mrOk);
    FormControl<TMenuItem>(frmzxLang, "ConstWithForm1")->Click();
    EXPECT_EQ(Dialogs.LastRequest().Text, "There are no strings in CONST section!");
    EXPECT_EQ(Source("Main.pas"), converted);
}

TEST_F(TScanConvertTest, AUnitWithoutFormIsRefusedUnlessTheFormUnitUsesIt) {
    hosttest::WriteFile(File("Texts.pas"), "unit Texts;\ninterface\nconst\n  SHello = 'Hello';\n"
                                           "implementation\nend.\n");
    ASSERT_TRUE(Host.OpenFile(File("Texts.pas")));
    // InsertConstMethods prepares MainForm for constant runs, so the refusal below comes only from
    // Main.pas not using Texts.
    frmzxLang->InsertConstMethods(frmzxLang->FormRow("MainForm"));
    Dialogs.Answer(mrOk);
    // true selects the constant run on the given unit.
    frmzxLang->DoScanReplace("MainForm", File("Texts.pas"), true);
    EXPECT_EQ(
        Dialogs.LastRequest().Text,
        "Main.pas does not use Texts: the form cannot fill its constants, nothing was converted.");

    // Once Main.pas uses Texts, the run converts Texts and writes the assignment into MainForm's
    // UpdateStrings.
    Edit("Main.pas", "  Orders;", "  Orders, Texts;");
    Expert->CnstPermanent = 1;
    ApplyReview();
    frmzxLang->DoScanReplace("MainForm", File("Texts.pas"), true);
    // SHello was the section's only declaration, so the const keyword itself became var.
    EXPECT_EQ(Source("Texts.pas"), "unit Texts;\ninterface\nvar\n  SHello: string; (* Hello *)\n"
                                   "implementation\nend.\n");
    EXPECT_NE(Source("Main.pas").find("  SHello := zxLang1.GetTextOrDefault('strSHELLO');"),
              std::string::npos);
    EXPECT_EQ(CompileErrors("Main.pas"), "");
}

TEST_F(TScanConvertTest, AnAssignedCreationHandlerIsReusedAndAMissingUpdateStringsStopsTheRun) {
    const std::string main =
        Edit("Main.pas", "{$R *.xfm}", "const\n  SCaption = 'Orders of today';\n\n{$R *.xfm}");
    Dialogs.Answer(mrOk);
    // An empty file name targets the form's own unit. Without a prior InsertConstMethods there is
    // no UpdateStrings, so the run stops before changing anything.
    frmzxLang->DoScanReplace("MainForm", AnsiString(), true);
    EXPECT_EQ(Dialogs.LastRequest().Text,
              "Main.pas has no method UpdateStrings to fill the constants: nothing was converted.");
    EXPECT_EQ(Source("Main.pas"), main);

    // With a creation handler named MainFormCreate already in place, the menu run puts its
    // UpdateStrings call there instead of adding a FormCreate method.
    Expert->InsertFormEvent(File("Main.pas"), "MainFormCreate", false);
    ApplyReview();
    FormControl<TMenuItem>(frmzxLang, "ConstWithForm1")->Click();
    const std::string converted = Source("Main.pas");
    EXPECT_NE(converted.find("MainFormCreate(Sender: TObject);\nbegin\n  UpdateStrings;"),
              std::string::npos);
    EXPECT_EQ(converted.find("TMainForm.FormCreate"), std::string::npos);
    EXPECT_EQ(CompileErrors("Main.pas"), "");
}

TEST_F(TScanConvertTest, AFormWithoutComponentAndAnUnlistedUnitAreRefused) {
    Dialogs.Answer(mrOk);
    // OrdersForm has no translation component, so the run is refused before any review appears.
    frmzxLang->DoScanReplace("OrdersForm", AnsiString(), false);
    EXPECT_EQ(Dialogs.LastRequest().Text,
              "The form OrdersForm has no translation component: the source was not converted.");

    Dialogs.AnswerModal(mrNone, [](TCustomForm& Form) {
        auto& chooser = dynamic_cast<TfrmTranslUnits&>(Form);
        // Only forms carrying a component are offered, so MainForm is the only entry.
        EXPECT_EQ(chooser.cbFormNames->Items()->Text(), "MainForm\n");
        // Typing a prefix selects the first matching unit in the list.
        zxtest::TypeInto(chooser.edUnitName->Handle(), "ex");
        ASSERT_EQ(chooser.lbUnits->ItemIndex(), 0);
        EXPECT_EQ(chooser.lbUnits->Items()->Get(0), "Example");
        EXPECT_FALSE(chooser.btOK->Enabled()) << "no form chosen yet";
        chooser.cbFormNames->SetItemIndex(0);
        // The change handler is called directly so that OK is re-evaluated once a form is chosen.
        chooser.cbFormNamesChange(&chooser);
        EXPECT_TRUE(chooser.btOK->Enabled());
        // Adding x makes the typed name match no listed unit, which disables OK again.
        zxtest::TypeInto(chooser.edUnitName->Handle(), "x");
        EXPECT_FALSE(chooser.btOK->Enabled()) << "a typed name that is no unit of the list";
        chooser.SetModalResult(mrCancel);
    });
    FormControl<TMenuItem>(frmzxLang, "WithoutForm1")->Click();
    // No queued answer is left over, so the chooser was actually shown and answered.
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
}

TEST_F(TScanConvertTest, EveryDeclarationFormLeavesTheStatementsAfterItToTheScan) {
    // Shapes must compile both before and after the conversion, so both the scan's choices and its
    // edits are checked against the compiler.
    OpenUnit("Shapes.pas", ShapesUnit);
    EXPECT_EQ(CompileErrors("Shapes.pas"), "");
    std::string skipped;
    // Each declaration form must end where the compiler ends it, so every routine body after them
    // is still scanned. The resourcestring and the two unit-section literals are absent from the
    // list.
    EXPECT_EQ(ConvertUnit("Shapes.pas", skipped),
              std::vector<std::string>(
                  {"log: ", "point ", "made", "no area yet", "operator ", "report "}));
    EXPECT_EQ(skipped, "Skipped strings: 2") << "initialization and finalization";
    EXPECT_EQ(CompileErrors("Shapes.pas"), "");
}

TEST_F(TScanConvertTest, CaseLabelsStayConstantsAndTheirBranchesAreConverted) {
    OpenUnit("Words.pas", WordsUnit);
    EXPECT_EQ(CompileErrors("Words.pas"), "");
    std::string skipped;
    // Labels stay constants. Only branch statements are listed, including the nested case's branch
    // and both statements of the else part.
    EXPECT_EQ(ConvertUnit("Words.pas", skipped),
              std::vector<std::string>(
                  {"a class word", "a box", "a boxy box", "unknown", " word", "early "}));
    EXPECT_EQ(skipped, "Skipped strings: 4") << "'sealed', 'abstract', 'box' and 'boxy'";
    const std::string converted = Source("Words.pas");
    // The labels must come through the rewrite unchanged for the unit to compile.
    for (const char* label : {"'sealed', 'abstract':", "'box':", "'boxy':", "'a'..'c':"})
        EXPECT_NE(converted.find(label), std::string::npos) << label;
    EXPECT_EQ(CompileErrors("Words.pas"), "");
}

TEST_F(TScanConvertTest, CommentsAndConditionsBetweenConstantsKeepTheSectionTogether) {
    const char* const section =
        "const\n  // Captions\n  SCaption = 'Orders of today'; // the title\n"
        "  { more }\n  SDone = 'The orders are shown.';\n{$IFNDEF FPC}\n"
        "  SCompiler = 'Delphi';\n{$ENDIF}\n  Limit = 10; (* no text *)\n"
        "  SLast = 'Last one';\n";
    // The section must compile as written. Free Pascal defines FPC, so it never sees SCompiler.
    Edit("Main.pas", "{$R *.xfm}", std::string(section) + "\n{$R *.xfm}");
    EXPECT_EQ(CompileErrors("Main.pas"), "");
    ApplyReview([](TfrmFound& Review) {
        // The 4 rows are the header plus SCaption, SDone and SLast. SCompiler is held back and
        // named in the hint because of its condition, and Limit is no string.
        EXPECT_EQ(Review.sgStrings->RowCount(), 4);
        EXPECT_EQ(Review.StatusBar1->Hint(), "SCompiler: declared under a compiler condition\n");
    });
    FormControl<TMenuItem>(frmzxLang, "ConstWithForm1")->Click();
    const std::string converted = Source("Main.pas");
    EXPECT_NE(converted.find(
                  "var\n  // Captions\n  SCaption: string; (* Orders of today *) // the title\n"
                  "  { more }\n  SDone: string; (* The orders are shown. *)\n{$IFNDEF FPC}\n"
                  "  const SCompiler = 'Delphi';\n{$ENDIF}\n  const Limit = 10; (* no text *)\n"
                  "  var SLast: string; (* Last one *)\n"),
              std::string::npos)
        << "the keyword is written again after the condition, whichever branch is compiled\n"
        << converted;
    EXPECT_EQ(CompileErrors("Main.pas"), "");
}
