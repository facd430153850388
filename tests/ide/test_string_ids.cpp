// The string-identifier checks on the example project: unused and missing
// identifiers, the calls' qualifiers, the bad-identifier window's jumps,
// and the Translation Editor's source hook on the edited form's unit.
#include "ClxTestSupport.h"
#include "ExpertTestSupport.h"

#include "clx/FormData.h"
#include "clx/Grids.h"
#include "editor/QzxTransEditor.h"
#include "ide/Q_BadIDsForm.h"
#include "ide/Q_stridrepl.h"
#include "ide/QzxLangForm.h"
#include "ide/Qzxpropeditors.h"
#include "runtime/QzxComp.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

using namespace experttest;

namespace {

// The environment is registered during static initialisation, before any test runs; googletest
// takes ownership of it, and keeping the returned pointer makes sure the call is made.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new zxtest::TApplicationEnvironment);

// Each line of the inserted procedure is one case for the check. The first holds a call inside a
// brace comment and the second a call inside a string literal, so IDS_Commented counts as unused.
// Then come GetTextC of an identifier the component lacks, a call through Self, calls qualified by
// MainForm, a call through an unknown qualifier that yields no row, and GetTextOrDefault sharing a
// line with an unqualified GetText. Because of that shared line, IDS_Missing is reported at the
// line of IDS_Other.
const char* const OrdersCalls =
    "\nprocedure TOrdersForm.Refresh;\nbegin\n"
    "  { zxLang1.GetText('IDS_Commented') }\n"
    "  Caption := 'GetText(''IDS_Commented'')';\n"
    "  Caption := zxLang1.GetTextC('IDS_MissingC') + Self.zxLang1.GetText('IDS_Used');\n"
    "  Hint := MainForm.zxLang1.GetText('IDS_Main') + MainForm.zxLang1.GetText('IDS_NotInMain');\n"
    "  Hint := Nowhere.zxLang1.GetText('IDS_Anything');\n"
    "  Hint := zxLang1.GetTextOrDefault('IDS_Other', 'x') + GetText('IDS_Missing');\n"
    "end;\n";

// The fixture gives the Orders and Main forms a component named zxLang1 with known identifiers,
// and puts the calls of OrdersCalls into Orders.pas before the expert window opens.
class TStringIDsTest : public TExpertTest {
protected:
    // The order is: the Translation Editor is initialised, the example is opened, both components
    // are added, and the calls are inserted before the window is opened. The ASSERT_TRUE stops the
    // test at once when the window is missing.
    void SetUp() override {
        InitQzxTransEditor();
        OpenExample();
        // The four identifiers have the indices 0 to 3, so IDS_Unused is "Index: 1" and
        // IDS_Commented is "Index: 2" in the expected rows.
        Orders = AddLang("Orders.pas", {"IDS_Used", "IDS_Unused", "IDS_Commented", "IDS_Other"});
        // Main's component lacks IDS_NotInMain, so the call
        // MainForm.zxLang1.GetText('IDS_NotInMain') in Orders.pas is reported against
        // MainForm.zxLang1.
        AddLang("Main.pas", {"IDS_Main", "IDS_Used"});
        Insert("Orders.pas", OrdersCalls);
        OpenExpertWindow();
        ASSERT_TRUE(frmzxLang);
    }
    void TearDown() override {
        // The bad-IDs window is shown modelessly, so each test leaves it alive. Deleting it and
        // then processing messages clears its pending events before the next test; deleting a null
        // pointer does nothing.
        delete frmBadIDs;
        Application->ProcessMessages();
    }

    TzxLang* AddLang(const char* Unit, std::initializer_list<const char*> IDs) {
        // The component is owned by the root of the unit's form. It is named zxLang1, which is the
        // name the inserted calls qualify.
        auto* lang = NewComponent<TzxLang>(Host.FormOf(File(Unit)));
        lang->SetName("zxLang1");
        for (const char* id : IDs)
            lang->AddString(UTF8Decode(id), {UTF8Decode("text")});
        return lang;
    }
    std::string Source(const char* Unit) { return Module(Unit)->Source().Text(); }
    // Puts Text before At in the unit (its final "end." by default); the unit's text then.
    std::string Insert(const char* Unit, const std::string& Text, const char* At = "\nend.") {
        // If At is not in the unit, find returns npos and std::string::insert throws
        // std::out_of_range.
        std::string unit = Source(Unit);
        unit.insert(unit.find(At), Text);
        Module(Unit)->Source().SetText(unit);
        return unit;
    }
    // The 1-based line of the unit holding Text.
    Integer LineOf(const char* Unit, const std::string& Text) {
        const std::string source = Source(Unit);
        return Integer(std::count(source.begin(), source.begin() + long(source.find(Text)), '\n')) +
               1;
    }
    void CheckForm(const char* FormName) {
        // Clearing the selection first makes FormName's row the only one selected when the menu
        // item runs the check.
        frmzxLang->lvFormNames->SetSelected(nullptr);
        frmzxLang->FormRow(FormName)->SetSelected(true);
        FormControl<TMenuItem>(frmzxLang, "CheckBadIDs1")->Click();
    }
    // Each row as "ID|type|info|file".
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        TListItems* items = frmBadIDs->IDsList->Items();
        for (Integer index = 0; index < items->Count(); ++index) {
            const TListItem* row = items->Item(index);
            rows.push_back(row->Caption() + "|" + FindingText(row, btType) + "|" +
                           FindingText(row, btInfo) + "|" + FindingText(row, btFileName));
        }
        return rows;
    }
    // Returns the first row whose caption is ID, or null when there is none.
    TListItem* FindingRow(const char* ID) {
        TListItems* items = frmBadIDs->IDsList->Items();
        for (Integer index = 0; index < items->Count(); ++index)
            if (items->Item(index)->Caption() == ID)
                return items->Item(index);
        return nullptr;
    }

    _di_IDesigner DesignerOf(const char* Unit) {
        // The form designer of the unit's module, found through its INTAFormEditor interface.
        return Supports<INTAFormEditor>(Module(Unit), IID_INTAFormEditor)->GetFormDesigner();
    }
    // The user types a new identifier into the Strings list's cell of ID.
    static void RenameInEditor(TzxTransEditFrm& Editor, const AnsiString& ID,
                               const AnsiString& NewID) {
        // Every tree node whose text is "Strings" is selected, which switches the grid to the
        // Strings list.
        for (TTreeNode* node = Editor.TreeView->Items()->GetFirstNode(); node;
             node = node->GetNext())
            if (node->Text() == "Strings")
                node->SetSelected(true);
        TStringGrid& grid = *Editor.Grid1;
        // The search starts at row 1, past the grid's first row. When several rows match, the last
        // match becomes the current cell.
        for (Integer row = 1; row < grid.RowCount(); ++row)
            if (grid.Cells(0, row) == ID) {
                grid.SetCol(0);
                grid.SetRow(row);
            }
        // F2 opens the in-place editor on the current cell, its text is replaced whole, and Return
        // commits the change.
        QKeyEvent edit(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(grid.Handle(), &edit);
        grid.InplaceEditor()->SelectAll();
        grid.InplaceEditor()->SetSelText(NewID);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(grid.Handle(), &enter);
    }
    // Saves the window's picture in the test output's ide directory.
    static void Shot(QWidget* Window, const std::string& Name) {
        // The directory is created first because QImage::save does not create missing directories.
        std::filesystem::create_directories(zxtest::TestOutputDir() + "/ide");
        Window->grab().toImage().save(
            QString::fromStdString(zxtest::TestOutputDir() + "/ide/" + Name));
    }
    // The replacement dialog with Orders.pas chosen and its calls found.
    static TfrmStrReplace& FoundInOrders(TCustomForm& Form) {
        auto& dialog = dynamic_cast<TfrmStrReplace&>(Form);
        // Orders.pas is moved into the chosen units. The first click on btReplace searches those
        // units, which fills the dialog's list of source lines.
        dialog.lbUnits->SetSelected(dialog.lbUnits->Items()->IndexOf("Orders.pas"), true);
        dialog.btAddClick(&dialog);
        dialog.btReplace->Click();
        return dialog;
    }
    static std::vector<std::string> SourceRows(const TfrmStrReplace& Dialog) {
        // Each row reads "line|current text|text after replacement", taken from the caption and
        // the first two sub-items.
        std::vector<std::string> rows;
        for (Integer index = 0; index < Dialog.lvSourceLines->Items()->Count(); ++index) {
            const TListItem* row = Dialog.lvSourceLines->Items()->Item(index);
            rows.push_back(row->Caption() + "|" + row->SubItems()->Get(0) + "|" +
                           row->SubItems()->Get(1));
        }
        return rows;
    }

    // Set in SetUp to the Orders form's component, so tests can change its strings directly.
    TzxLang* Orders = nullptr;
};

} // namespace

// The expected rows show the rules of the form check. IDS_Used is used through Self, IDS_Main is
// found in MainForm's component, and the Nowhere qualifier is skipped. IDS_Missing takes the line
// of IDS_Other, as both calls share one line. The second status panel holds the row count, "5".
TEST_F(TStringIDsTest, FormCheckListsUnusedAndMissingIdentifiersByTheirQualifiers) {
    CheckForm("OrdersForm");
    ASSERT_TRUE(frmBadIDs);
    EXPECT_TRUE(frmBadIDs->Visible()) << "shown, not modal";
    const std::string file = File("Orders.pas");
    const auto line = [&](const char* Text) { return std::to_string(LineOf("Orders.pas", Text)); };
    EXPECT_EQ(
        Rows(),
        std::vector<std::string>({
            "IDS_Unused|Not used in source of current module.|Index: 1|" + file,
            "IDS_Commented|Not used in source of current module.|Index: 2|" + file,
            "IDS_MissingC|Not found in OrdersForm.zxLang1|Line: " + line("IDS_MissingC") + "|" +
                file,
            "IDS_NotInMain|Not found in MainForm.zxLang1|Line: " + line("IDS_NotInMain") + "|" +
                file,
            "IDS_Missing|Not found in OrdersForm.zxLang1|Line: " + line("IDS_Other") + "|" + file,
        }));
    EXPECT_EQ(frmBadIDs->StatusBar1->Panels()->Items(1)->Text(), "5");
    Shot(frmBadIDs->Handle(), "bad-string-ids.png");

    frmBadIDs->IDsList->SetSelected(FindingRow("IDS_Unused"));
    // OnPopup is called directly because it is what sets the menu items' enabled state for the
    // selected row.
    frmBadIDs->PopupMenu1->OnPopup(frmBadIDs->PopupMenu1);
    // Delete is offered for an identifier the component holds but no source line uses.
    EXPECT_TRUE(frmBadIDs->Delete1->Enabled());
    frmBadIDs->IDsList->SetSelected(FindingRow("IDS_MissingC"));
    frmBadIDs->PopupMenu1->OnPopup(frmBadIDs->PopupMenu1);
    EXPECT_FALSE(frmBadIDs->Delete1->Enabled()) << "an identifier the component does not have";
    EXPECT_TRUE(frmBadIDs->ShowSource1->Enabled());
}

TEST_F(TStringIDsTest, AFormWithEveryIdentifierResolvedIsReportedAndAnUnreadableUnitIsNot) {
    // With both of MainForm's identifiers used, the check finds nothing. It then shows only a
    // message, and the bad-IDs window stays hidden.
    Insert("Main.pas", "\nprocedure X;\nbegin\n  S := MainForm.zxLang1.GetText('IDS_Main') + "
                       "zxLang1.GetText('IDS_Used');\nend;\n");
    Dialogs.Answer(mrOk);
    CheckForm("MainForm");
    EXPECT_FALSE(frmBadIDs->Visible());
    EXPECT_EQ(Dialogs.LastRequest().Text,
              "All IDs on form MainForm are used. All internal and external IDs resolved.");

    // Pointing the form's row at a file that does not exist makes the check report an error and
    // skip the unit. No answers are left afterwards, so the single scripted answer met exactly the
    // one expected message.
    SetRowText(frmzxLang->FormRow("MainForm"), rtFileName, File("Gone.pas"));
    Dialogs.Answer(mrOk);
    CheckForm("MainForm");
    EXPECT_EQ(Dialogs.PendingAnswers(), 0) << "one message only";
    EXPECT_EQ(Dialogs.LastRequest().Text,
              "Couldnot open file:\n" + File("Gone.pas") + "\nUnit skipped!");
    EXPECT_EQ(Dialogs.LastRequest().DlgType, mtError);
}

TEST_F(TStringIDsTest, UnitCheckWithoutFormLeavesUnqualifiedCallsUnchecked) {
    // The calls go before "Application.Run;", which puts them inside the project file's main
    // block. That block has no form of its own.
    Insert("Example.dpr",
           "  ShowMessage(GetText('IDS_Loose') + OrdersForm.zxLang1.GetText('IDS_Used') +\n"
           "    OrdersForm.zxLang1.GetText('IDS_Gone'));\n",
           "  Application.Run;");
    // The callback stands in for the user in the modal unit chooser: it selects Example and closes
    // the chooser with mrOk.
    Dialogs.AnswerModal(mrOk, [](TCustomForm& Form) {
        EXPECT_EQ(Form.Caption(), "Check bad string IDs in unit(s)");
        auto* units = FormControl<TListBox>(&Form, "lbUnits");
        units->SetSelected(units->Items()->IndexOf("Example"), true);
    });
    FormControl<TMenuItem>(frmzxLang, "CheckBadIDsInUnit1")->Click();
    ASSERT_TRUE(frmBadIDs);
    const std::string file = File("Example.dpr");
    // Without a form, an unqualified GetText can't be tied to a component, so it is listed as not
    // checkable. A call qualified by OrdersForm is still checked against OrdersForm.zxLang1:
    // IDS_Used passes and IDS_Gone is reported.
    EXPECT_EQ(Rows(), std::vector<std::string>({
                          "IDS_Loose|Can't be autochecked.|Line: " +
                              std::to_string(LineOf("Example.dpr", "IDS_Loose")) + "|" + file,
                          "IDS_Gone|Not found in OrdersForm.zxLang1|Line: " +
                              std::to_string(LineOf("Example.dpr", "IDS_Gone")) + "|" + file,
                      }));
}

// The forms' units are units of the project too: the chooser offers them
// beside the project file.
TEST_F(TStringIDsTest, TheUnitCheckOffersEveryUnitOfTheProject) {
    AnsiString offered;
    Dialogs.AnswerModal(mrOk, [&](TCustomForm& Form) {
        auto* units = FormControl<TListBox>(&Form, "lbUnits");
        // The offered names are sorted in a copy, so the check ignores the chooser's order while
        // the chooser's own list is left as it is.
        TStringList sorted;
        sorted.Assign(units->Items());
        sorted.Sort();
        offered = sorted.Text();
        units->SetSelected(units->Items()->IndexOf("Orders"), true);
    });
    FormControl<TMenuItem>(frmzxLang, "CheckBadIDsInUnit1")->Click();
    EXPECT_EQ(offered, "Data\nExample\nMain\nOrders\n");
    ASSERT_TRUE(frmBadIDs);
    const std::string file = File("Orders.pas");
    const std::vector<std::string> rows = Rows();
    // Only the presence of the MainForm finding is checked here; the full set of rows is compared
    // in the second run below.
    EXPECT_NE(std::find(rows.begin(), rows.end(),
                        "IDS_NotInMain|Not found in MainForm.zxLang1|Line: " +
                            std::to_string(LineOf("Orders.pas", "IDS_NotInMain")) + "|" + file),
              rows.end());
    EXPECT_EQ(frmzxLang->StatusBar1->Panels()->Items(1)->Text(), "Units count: 1")
        << "the status bar still counts the units without a form";

    // A unit found by typing its name is checked, though only current.
    Dialogs.AnswerModal(mrOk, [](TCustomForm& Form) {
        // Typing a partial name selects no row in the list. Even so, the second run gives the same
        // rows as choosing Orders in the list did.
        zxtest::TypeInto(FormControl<TEdit>(&Form, "edUnitName")->Handle(), "Ord");
        EXPECT_EQ(FormControl<TListBox>(&Form, "lbUnits")->SelCount(), 0);
    });
    FormControl<TMenuItem>(frmzxLang, "CheckBadIDsInUnit1")->Click();
    ASSERT_TRUE(frmBadIDs);
    EXPECT_EQ(Rows(), rows);
}

TEST_F(TStringIDsTest, RowsLeadToTheSourceLineAndToTheIdentifiersCurrentIndex) {
    CheckForm("OrdersForm");
    frmBadIDs->IDsList->SetSelected(FindingRow("IDS_NotInMain"));
    // Return on the selected row moves the unit's cursor to the line of that row's call.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(frmBadIDs->IDsList->Handle(), &press);
    EXPECT_EQ(Module("Orders.pas")->GetCursorLine(), LineOf("Orders.pas", "IDS_NotInMain"));

    // The component changes while the window stays open.
    Orders->Strings()->Delete(Orders->GetIDIndex(UTF8Decode("IDS_Unused")));
    // IDS_Unused was deleted, so IDS_Commented has moved from index 2 to index 1. The editor still
    // opens on IDS_Commented, which shows that the identifier is looked up again rather than by
    // the index the row stored.
    frmBadIDs->IDsList->SetSelected(FindingRow("IDS_Commented"));
    AnsiString opened;
    Dialogs.AnswerModal(mrCancel, [&](TCustomForm& Form) {
        auto& editor = dynamic_cast<TzxTransEditFrm&>(Form);
        opened = editor.Grid1->Cells(0, editor.Grid1->Row());
    });
    frmBadIDs->ShowSource1->Click();
    EXPECT_EQ(opened, "IDS_Commented");

    frmBadIDs->IDsList->SetSelected(FindingRow("IDS_Unused"));
    Dialogs.Answer(mrOk);
    // OnDblClick on the row of the deleted identifier gives a message instead of opening the
    // editor.
    frmBadIDs->IDsList->OnDblClick(frmBadIDs->IDsList);
    EXPECT_EQ(Dialogs.LastRequest().Text,
              "The string ID IDS_Unused is no longer in OrdersForm.zxLang1.");
}

TEST_F(TStringIDsTest, SourceHookSearchesTheEditedComponentsUnit) {
    Insert("Main.pas", "\n  Caption := zxLang1.GetText('IDS_OnlyMain');\n");
    // Main.pas is made the host's current file, but the search follows the edited component's
    // unit, Orders.pas.
    Host.SetCurrentFile(File("Main.pas"));
    Module("Orders.pas")->SetCursorLine(1);
    TEditedForm edited(Orders);
    EXPECT_FALSE(NavigateToSource("IDS_OnlyMain", true)) << "only in the current module's unit";
    EXPECT_TRUE(NavigateToSource("IDS_Other", true));
    EXPECT_EQ(Module("Orders.pas")->GetCursorLine(), LineOf("Orders.pas", "IDS_Other"));
}

TEST_F(TStringIDsTest, RenameInTheEditorRewritesOnlyTheComponentsCallsInTheChosenUnits) {
    // The inserted lines set the limits of a rename. Only the call qualified by OrdersForm refers
    // to Orders' component. The unqualified call in Main.pas belongs to Main's own zxLang1.
    // IDS_UsedMore only begins with the old identifier, and the comment and the bare string are
    // not calls. Main keeps its text from before the rename for the undo check.
    const std::string main = Insert(
        "Main.pas", "\nprocedure Y;\nbegin\n"
                    "  S := OrdersForm.zxLang1.GetText('IDS_Used') + zxLang1.GetText('IDS_Used');\n"
                    "  S := OrdersForm.zxLang1.GetText('IDS_UsedMore'); { GetText('IDS_Used') }\n"
                    "  S := 'IDS_Used';\nend;\n");
    const std::string ordersBefore = Source("Orders.pas");
    const Integer mainLine = LineOf("Main.pas", "OrdersForm.zxLang1.GetText('IDS_Used')");
    // The line in Orders.pas that holds IDS_MissingC is also the line of the Self.zxLang1 call to
    // IDS_Used.
    const Integer ordersLine = LineOf("Orders.pas", "IDS_MissingC");
    Dialogs.AnswerModal(mrNone, [&](TCustomForm& Shown) {
        auto& editor = dynamic_cast<TzxTransEditFrm&>(Shown);
        // This scripted Yes answers the question raised by the rename, and that answer leads to
        // the replacement dialog.
        Dialogs.Answer(mrYes);
        Dialogs.AnswerModal(mrNone, [&](TCustomForm& Form) {
            auto& dialog = dynamic_cast<TfrmStrReplace&>(Form);
            EXPECT_EQ(dialog.lbUnits->Items()->Text(),
                      "Data.pas\nExample.dpr\nMain.pas\nOrders.pas\n");
            // Removing the first two selected units, Data.pas and Example.dpr, leaves Main.pas and
            // Orders.pas.
            dialog.btAddAllClick(&dialog);
            dialog.lbSelectedUnits->SetSelected(0, true);
            dialog.lbSelectedUnits->SetSelected(1, true);
            dialog.btRemoveClick(&dialog);
            ASSERT_EQ(dialog.lbSelectedUnits->Items()->Text(), "Main.pas\nOrders.pas\n");
            // The first click searches Main.pas, and the button's caption then reads "&Replace".
            // The next click replaces in Main.pas and moves to Orders.pas, and the third click
            // replaces there.
            dialog.btReplace->Click();
            EXPECT_EQ(dialog.lbUnitFile->Caption(), "Unit file: Main.pas");
            Shot(dialog.Handle(), "string-id-replacement.png");
            EXPECT_EQ(dialog.btReplace->Caption(), "&Replace");
            EXPECT_EQ(
                SourceRows(dialog),
                std::vector<std::string>(
                    {std::to_string(mainLine) +
                     "|  S := OrdersForm.zxLang1.GetText('IDS_Used') + zxLang1.GetText('IDS_Used');"
                     "|  S := OrdersForm.zxLang1.GetText('IDS_Renamed') + "
                     "zxLang1.GetText('IDS_Used');"}));
            dialog.btReplace->Click();
            EXPECT_EQ(dialog.lbUnitFile->Caption(), "Unit file: Orders.pas");
            ASSERT_EQ(SourceRows(dialog).size(), 1u) << "the call through Self only";
            EXPECT_EQ(dialog.lvSourceLines->Items()->Item(0)->Caption(),
                      std::to_string(ordersLine));
            dialog.btReplace->Click();
        });
        RenameInEditor(editor, "IDS_Used", "IDS_Renamed");
        // The question asked when the editor closes is answered No.
        Dialogs.Answer(mrNo);
        editor.Close();
    });
    TTranslationsEditor(Orders, DesignerOf("Orders.pas")).ExecuteVerb(0);

    const std::string renamedMain = Source("Main.pas");
    EXPECT_NE(renamedMain.find(
                  "OrdersForm.zxLang1.GetText('IDS_Renamed') + zxLang1.GetText('IDS_Used');"),
              std::string::npos);
    EXPECT_NE(
        renamedMain.find("GetText('IDS_UsedMore'); { GetText('IDS_Used') }\n  S := 'IDS_Used';"),
        std::string::npos);
    std::string expected = ordersBefore;
    // 32 is the length of "Self.zxLang1.GetText('IDS_Used')". Only that call is expected to change
    // in Orders.pas.
    expected.replace(expected.find("Self.zxLang1.GetText('IDS_Used')"), 32,
                     "Self.zxLang1.GetText('IDS_Renamed')");
    EXPECT_EQ(Source("Orders.pas"), expected) << "only the call through Self";
    // A single undo brings Main.pas back to its text from before the rename, so each unit's
    // replacements form one undo step.
    ASSERT_TRUE(Host.Undo(File("Main.pas")));
    EXPECT_EQ(Source("Main.pas"), main) << "one undo step per unit";
}

TEST_F(TStringIDsTest, CancelledOrEditedRenameLeavesTheSourceAsTheUserSaid) {
    const std::string before = Source("Orders.pas");
    WideString to = UTF8Decode("IDS_New");
    // The dialog finds the calls and is then cancelled, so the rename writes nothing.
    Dialogs.AnswerModal(mrNone,
                        [](TCustomForm& Form) { FoundInOrders(Form).SetModalResult(mrCancel); });
    Expert->OnChangeStrID("OrdersForm", UTF8Decode("IDS_Used"), to);
    EXPECT_EQ(Source("Orders.pas"), before);

    Dialogs.AnswerModal(mrNone, [this](TCustomForm& Form) {
        auto& dialog = FoundInOrders(Form);
        dialog.lvSourceLines->Items()->Item(0)->SetSelected(true);
        // The popup handler is called directly so that it sets the enabled state of
        // Editresultline1 for the selected source line.
        dialog.pmlvActionsPopup(&dialog);
        EXPECT_TRUE(dialog.Editresultline1->Enabled());
        // The typed result holds a CR LF. The source is then expected to keep it on one line, with
        // the line break removed and nothing put in its place.
        Dialogs.AnswerInput("  Caption := 'typed';\r\n  Hint := 'x';");
        dialog.Editresultline1->Click();
        dialog.btReplace->Click();
    });
    Expert->OnChangeStrID("OrdersForm", UTF8Decode("IDS_Used"), to);
    EXPECT_EQ(UTF8Encode(to), "IDS_New");
    EXPECT_NE(Source("Orders.pas").find("\n  Caption := 'typed';  Hint := 'x';\n"),
              std::string::npos)
        << "the edited result line, kept on one line";
}
