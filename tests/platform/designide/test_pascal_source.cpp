// Reading and changing Pascal units and project files as the designer does.
#include "designide/PascalSource.h"

#include "rtl/FormText.h"

#include <gtest/gtest.h>

using namespace PascalSource;

namespace {

// Unit1 holds decoys the parser must skip: a class declaration and an "end." inside a brace
// comment, and "end." inside a string. FCount sits in the private part.
const AnsiString Unit1 =
    "unit Unit1;\n\ninterface\n\nuses\n  Classes, QForms;\n\ntype\n"
    "  TForm1 = class(TForm)\n    Label1: TLabel;\n  private\n    FCount: Integer;\n"
    "  end;\n\nimplementation\n\n{ end. TForm1 = class(TFake) }\n"
    "procedure Nothing;\nbegin\n  ShowMessage('end.');\nend;\n\nend.\n";

} // namespace

TEST(PascalSource, FindsTheFormClassOutsideCommentsAndStrings) {
    auto declaration = FindFormClass(Unit1);
    ASSERT_TRUE(declaration);
    EXPECT_EQ(declaration->ClassName, "TForm1");
    EXPECT_EQ(declaration->BaseName, "TForm");
    // The only class in this text is inside a comment, so none is found.
    EXPECT_FALSE(FindFormClass("unit U; interface { T1 = class(TForm) } implementation end."));
    // A one-line class declaration ahead of the form class does not end the search, which returns
    // TForm2.
    EXPECT_EQ(
        FindFormClass("type EMyError = class(Exception); TForm2 = class(TForm) end;")->ClassName,
        "TForm2");
    // The tokenizer splits ":=" into ":" and "=", keeps a doubled quote inside one string token,
    // keeps "#13#10" whole, and returns both comment styles as tokens.
    std::vector<TToken> tokens = Tokenize("a := 'it''s' + #13#10; // c\n(* x *) b");
    std::vector<AnsiString> texts;
    for (const TToken& token : tokens)
        texts.push_back(token.Text);
    EXPECT_EQ(texts, (std::vector<AnsiString>{"a", ":", "=", "'it''s'", "+", "#13#10", ";", "// c",
                                              "(* x *)", "b"}));
}

TEST(PascalSource, FieldsAreAddedRenamedAndRemovedInThePublishedPart) {
    // The new field goes after the last published field, just before "private".
    AnsiString text = AddField(Unit1, "TForm1", "Button1", "TButton");
    EXPECT_NE(text.find("    Label1: TLabel;\n    Button1: TButton;\n  private"),
              std::string::npos);
    // The field name is matched without regard to case.
    text = RenameField(text, "TForm1", "button1", "OkButton");
    EXPECT_NE(text.find("    OkButton: TButton;\n"), std::string::npos);
    // FCount is private, so renaming it leaves the text unchanged.
    EXPECT_EQ(RenameField(text, "TForm1", "FCount", "X"), text);
    // Removing the only field that was added gives back Unit1 exactly, blank lines included.
    EXPECT_EQ(RemoveField(text, "TForm1", "OkButton"), Unit1);
    // An unknown class raises EParserError instead of returning the text unchanged.
    EXPECT_THROW(AddField(Unit1, "TForm2", "A", "TB"), EParserError);
}

TEST(PascalSource, AFieldOfAShapeNotUnderstoodIsRefusedAndTheClassKeepsItsEnd) {
    const AnsiString head = "unit Unit1;\ninterface\ntype\n";
    const AnsiString tail = "\nimplementation\nend.\n";
    // Written by hand: no ";" after the field, or only after the class's
    // end; and nothing at all after the field's type.
    for (const AnsiString& declaration :
         {AnsiString("  TForm1 = class(TForm) Button1: TButton end;"),
          AnsiString("  TForm1 = class(TForm)\n    Button1: TButton\n  end;"),
          AnsiString("  TForm1 = class(TForm)\n    Button1: TButton\n  end\n;"),
          AnsiString("  TForm1 = class(TForm)\n    Button1: array of TButton;\n  end;")}) {
        // Each declaration either has no ";" marking where the field ends before the class's end,
        // or has a type that is not a plain name, so removal raises rather than guessing.
        EXPECT_THROW(RemoveField(head + declaration + tail, "TForm1", "Button1"), EParserError)
            << declaration;
    }
    // The same happens with no unit around the class and nothing after its "end".
    EXPECT_THROW(
        RemoveField("type TForm1 = class(TForm) Button1: TButton end", "TForm1", "Button1"),
        EParserError);
    // A dotted type is a field's shape too.
    const AnsiString dotted = head +
                              "  TForm1 = class(TForm)\n    Button1: QStdCtrls.TButton;\n"
                              "    Label1: TLabel;\n  end;" +
                              tail;
    // The dotted type is read as one name, and the field's whole line is removed.
    EXPECT_EQ(RemoveField(dotted, "TForm1", "Button1"),
              head + "  TForm1 = class(TForm)\n    Label1: TLabel;\n  end;" + tail);
}

TEST(PascalSource, UsesClauseGainsAUnitOnce) {
    // Unit names are matched without regard to case.
    EXPECT_TRUE(UsesUnit(Unit1, "qforms"));
    EXPECT_FALSE(UsesUnit(Unit1, "QStdCtrls"));
    // The new unit joins the existing list just before its ";".
    AnsiString text = AddUsedUnit(Unit1, "QStdCtrls");
    EXPECT_NE(text.find("  Classes, QForms, QStdCtrls;\n"), std::string::npos);
    // A unit that is already used is not added again, so the text comes back unchanged.
    EXPECT_EQ(AddUsedUnit(text, "QStdCtrls"), text);
    // A unit with no uses clause gets one after "interface", set off by a blank line.
    EXPECT_EQ(AddUsedUnit("unit U;\ninterface\nimplementation\nend.\n", "Data"),
              "unit U;\ninterface\n\nuses\n  Data;\nimplementation\nend.\n");
}

TEST(PascalSource, MethodsGetDeclarationAndSkeletonBeforeTheFinalEnd) {
    EXPECT_EQ(MethodHeader("TForm1", "FormCreate", "Sender: TObject"),
              "procedure TForm1.FormCreate(Sender: TObject);");
    // The declaration goes after the last published field, and the empty body goes after the last
    // code before the final "end.", leaving Unit1's decoys alone.
    AnsiString text = AddMethod(Unit1, "TForm1", "FormCreate", "Sender: TObject");
    EXPECT_NE(
        text.find("    Label1: TLabel;\n    procedure FormCreate(Sender: TObject);\n  private"),
        std::string::npos);
    EXPECT_TRUE(text.ends_with(
        "end;\n\nprocedure TForm1.FormCreate(Sender: TObject);\nbegin\n\nend;\n\nend.\n"));
    EXPECT_TRUE(MethodExists(text, "TForm1", "formcreate"));
    EXPECT_FALSE(MethodExists(Unit1, "TForm1", "FormCreate"));
    EXPECT_EQ(MethodLine(text, "TForm1", "FormCreate"), 24);
    EXPECT_EQ(MethodLine(Unit1, "TForm1", "FormCreate"), 0);
}

TEST(PascalSource, ProjectUnitsWithFilesAndForms) {
    const AnsiString project =
        "program P;\n\nuses\n  QForms,\n  Unit1 in 'Unit1.pas' {Form1},\n"
        "  Data in 'sub/Data.pas' {DataModule1: TDataModule};\n\nbegin\nend.\n";
    EXPECT_EQ(ProgramName(project), "P");
    // Passing true returns only the units named with a file, so QForms is left out; the default
    // call keeps it and gives 3.
    std::vector<TProjectUnit> units = ProjectUnits(project, true);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1].UnitName, "Data");
    EXPECT_EQ(units[1].FileName, "sub/Data.pas");
    EXPECT_EQ(units[1].FormName, "DataModule1");
    EXPECT_EQ(units[1].FormBase, "TDataModule");
    EXPECT_EQ(ProjectUnits(project).size(), 3u);
    // The new unit takes the ";" and the former last unit gets a ","; an empty base writes only
    // "{Form2}".
    AnsiString added = AddProjectUnit(project, TProjectUnit{"Unit2", "Unit2.pas", "Form2", ""});
    EXPECT_NE(added.find("{DataModule1: TDataModule},\n  Unit2 in 'Unit2.pas' {Form2};"),
              std::string::npos);
    // Removal matches the unit name without regard to case and restores the separators exactly.
    EXPECT_EQ(RemoveProjectUnit(added, "unit2"), project);
    // Removing the first unit drops its whole line.
    EXPECT_EQ(RemoveProjectUnit(project, "QForms"),
              "program P;\n\nuses\n  Unit1 in 'Unit1.pas' {Form1},\n"
              "  Data in 'sub/Data.pas' {DataModule1: TDataModule};\n\nbegin\nend.\n");
}

TEST(PascalSource, AClassWrittenOnOneLineGainsItsFieldsAndHandlersInside) {
    const AnsiString head = "unit Unit1;\ninterface\ntype\n";
    const AnsiString tail = "\nimplementation\nend.\n";
    const AnsiString oneLine = head + "  TForm1 = class(TForm) Button1: TButton end;" + tail;
    const AnsiString added = AddField(oneLine, "TForm1", "Label1", "TLabel");
    // The new field goes right after "class(TForm) ", ahead of Button1, whose declaration has no
    // ";".
    EXPECT_EQ(added, head + "  TForm1 = class(TForm) Label1: TLabel; Button1: TButton end;" + tail);
    EXPECT_EQ(RemoveField(added, "TForm1", "Label1"), oneLine);

    const AnsiString empty = head + "  TForm1 = class(TForm) end;" + tail;
    // In an empty class the field gets its own ";" and a space before "end".
    EXPECT_EQ(AddField(empty, "TForm1", "Label1", "TLabel"),
              head + "  TForm1 = class(TForm) Label1: TLabel; end;" + tail);
    EXPECT_EQ(AddMethod(empty, "TForm1", "FormCreate", "Sender: TObject"),
              head + "  TForm1 = class(TForm) procedure FormCreate(Sender: TObject); end;" +
                  "\nimplementation\nprocedure TForm1.FormCreate(Sender: TObject);\nbegin\n\nend;\n"
                  "\nend.\n");

    // The body goes before an initialization section, and after the code
    // that shares the line of the final "end.".
    const AnsiString initialized = head + "  TForm1 = class(TForm) end;" +
                                   "\nimplementation\ninitialization\n  X := 1;\nend.\n";
    // The method body goes before the initialization section, and the final "end." stays below it.
    EXPECT_EQ(AddMethod(initialized, "TForm1", "FormCreate", ""),
              head + "  TForm1 = class(TForm) procedure FormCreate; end;" +
                  "\nimplementation\nprocedure TForm1.FormCreate;\nbegin\n\nend;\n\n"
                  "initialization\n  X := 1;\nend.\n");
    const AnsiString unitOnOneLine =
        "unit U; interface type TForm1 = class(TForm) end; implementation end.";
    const AnsiString withHandler = AddMethod(unitOnOneLine, "TForm1", "FormCreate", "");
    // Here the body starts on a new line after "implementation ", and "end." follows the body's
    // "end;" with no blank line between.
    EXPECT_EQ(withHandler, "unit U; interface type TForm1 = class(TForm) procedure FormCreate; "
                           "end; implementation \nprocedure TForm1.FormCreate;\nbegin\n\nend;\n"
                           "end.");
    EXPECT_EQ(MethodLine(withHandler, "TForm1", "FormCreate"), 2);

    // The handler does not run into a last field written without its ";".
    EXPECT_EQ(
        AddMethod(head + "  TForm1 = class(TForm)\n    Button1: TButton\n  end;" + tail, "TForm1",
                  "FormCreate", ""),
        head + "  TForm1 = class(TForm)\n    Button1: TButton;\n    procedure FormCreate;\n  end;" +
            "\nimplementation\nprocedure TForm1.FormCreate;\nbegin\n\nend;\n\nend.\n");

    // A section that starts on the line of the last field.
    const AnsiString sections =
        head + "  TForm1 = class(TForm)\n    Button1: TButton; private FCount: Integer;\n  end;" +
        tail;
    const AnsiString published = AddField(sections, "TForm1", "Label1", "TLabel");
    // The new field goes after Button1 and before the "private" that shares its line.
    EXPECT_EQ(published,
              head +
                  "  TForm1 = class(TForm)\n    Button1: TButton; Label1: TLabel; private "
                  "FCount: Integer;\n  end;" +
                  tail);
    // The added field can still be renamed in that position.
    EXPECT_NE(RenameField(published, "TForm1", "Label1", "Caption1"), published);
}

TEST(PascalSource, AUsesClauseGoesRightAfterAnInterfaceThatSharesItsLine) {
    const AnsiString oneLine =
        "unit U; interface type TForm1 = class(TForm) end; implementation end.";
    const AnsiString added = AddUsedUnit(oneLine, "Data");
    // The clause goes right after "interface" on the same line, before "type".
    EXPECT_EQ(added,
              "unit U; interface uses Data; type TForm1 = class(TForm) end; implementation end.");
    EXPECT_TRUE(UsesUnit(added, "Data"));
    // Code right after the word does not run into the clause.
    const AnsiString glued = AddUsedUnit("unit U; interface$1 implementation end.", "Data");
    // A space is put between the clause and the code that followed "interface" with no gap.
    EXPECT_EQ(glued, "unit U; interface uses Data; $1 implementation end.");
    EXPECT_TRUE(UsesUnit(glued, "Data"));
}

TEST(PascalSource, AQuoteLeftOpenEndsWithItsLine) {
    // Typed by hand and not yet closed: the code on the next lines stays code.
    const AnsiString text = "unit U;\ninterface '\n\nuses\n  Classes;\nimplementation\nend.\n";
    // The quote opened after "interface" ends with its line, so the uses clause below it is still
    // read.
    EXPECT_TRUE(UsesUnit(text, "Classes"));
    std::vector<TToken> tokens = Tokenize("a := 'open\nb");
    // The five tokens are "a", ":", "=", the open string up to the line break, and "b".
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[3].Text, "'open");
    EXPECT_EQ(tokens[4].Text, "b");
}

TEST(PascalSource, AFileNameWithoutItsClosingQuoteIsRefused) {
    const AnsiString project = "program P;\n\nuses\n  QForms,\n  Unit1 in 'Unit1.pas {Form1},\n"
                               "  Unit2 in 'Unit2.pas';\n\nbegin\nend.\n";
    // Reading the units and adding one both raise, because the file name has no closing quote
    // before the form comment.
    EXPECT_THROW(ProjectUnits(project), EParserError);
    EXPECT_THROW(AddProjectUnit(project, TProjectUnit{"Unit3", "Unit3.pas", "", ""}), EParserError);
}

TEST(PascalSource, CommentsThatRunOverLinesKeepWhatIsAddedOutOfThem) {
    const AnsiString noted =
        "unit U;\ninterface { the public part\n  of the unit }\ntype\n"
        "  TForm1 = class(TForm)\n    Label1: TLabel; { the\n    caption } end;\n"
        "implementation\nend.\n";
    const AnsiString used = AddUsedUnit(noted, "Data");
    // The uses clause goes after the comment that closes on the next line, not inside it.
    EXPECT_NE(used.find("  of the unit }\n\nuses\n  Data;\ntype\n"), std::string::npos);
    EXPECT_TRUE(UsesUnit(used, "Data"));
    const AnsiString field = AddField(noted, "TForm1", "Edit1", "TEdit");
    // The field goes after the comment that ends on the line of "end".
    EXPECT_NE(field.find("    caption } Edit1: TEdit; end;\n"), std::string::npos);
    EXPECT_EQ(RemoveField(field, "TForm1", "Edit1"), noted);
    const AnsiString method = AddMethod(noted, "TForm1", "FormCreate", "");
    EXPECT_NE(method.find("    caption } procedure FormCreate; end;\n"), std::string::npos);

    // A comment left open has no end to skip past, so the clause is refused.
    EXPECT_THROW(AddUsedUnit("unit U; interface { left open\nimplementation end.", "Data"),
                 EParserError);
}
