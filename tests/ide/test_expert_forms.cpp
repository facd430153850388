// The expert window's per-form and per-project commands on the example
// project: placing and configuring the translation component, Translate,
// the languages, saving, loading and merging translation files, deleting a
// string identifier, and the failure report.
#include "ExpertTestSupport.h"

#include "clx/FormData.h"
#include "clx/Grids.h"
#include "clx/Keys.h"
#include "editor/QzxTransEditor.h"
#include "ide/Q_langconfig.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

using namespace experttest;

namespace {

// Sends a key press to the control's widget directly and synchronously. No release event follows
// it.
void PressKey(TWinControl& Control, int Key) {
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(Control.Handle(), &press);
}

class TExpertFormsTest : public TExpertWindowOnExampleTest {
protected:
    void SetUp() override {
        // The translation editor is set up before the base fixture opens the example and the
        // expert window.
        InitQzxTransEditor();
        TExpertWindowOnExampleTest::SetUp();
    }
    TMenuItem* Command(const char* Name) { return FormControl<TMenuItem>(frmzxLang, Name); }
    TzxCustomLang* LangOf(const char* Unit) { return FirstLangOf(Host.FormOf(File(Unit))); }
    // Counts message boxes across all recorded requests, not just the last one, so a test can
    // check that a report was shown exactly once.
    Integer MessageBoxes() const {
        return static_cast<Integer>(
            std::count_if(Dialogs.Requests().begin(), Dialogs.Requests().end(),
                          [](const TDialogRecord& Each) { return Each.Kind == dkMessageBox; }));
    }
};

} // namespace

TEST_F(TExpertFormsTest, PlacingTheDefaultComponentConfiguresItAloneAndRefusesUnknownClasses) {
    Expert->DefNumLang = 3;
    Expert->DefaultLangNames = "English\nDeutsch\nSuomi";
    // Two rows are selected, but the component is placed only on MainForm's row. OrdersForm keeps
    // its own 4 languages, and no dialog is shown.
    Select({"MainForm", "OrdersForm"});
    ASSERT_TRUE(frmzxLang->InsertTzxLang(Row("MainForm")));
    ASSERT_TRUE(LangOf("Main.pas"));
    EXPECT_EQ(LangOf("Main.pas")->LangNames()->Text(), "English\nDeutsch\nSuomi\n");
    EXPECT_EQ(RowText(Row("MainForm"), rtLanguages), "3");
    EXPECT_EQ(RowText(Row("MainForm"), rtComponentClass), "TzxLang");
    EXPECT_EQ(Orders->NumOfLanguages(), 4) << "the other selected form keeps its languages";
    EXPECT_TRUE(Dialogs.Requests().empty());

    // An unknown default class is refused with a message that names it. The row stays at 0
    // languages with the no-component state, and no component is placed.
    Expert->DefaultComponent = "TzxLangRTSE";
    Dialogs.Answer(mrOk);
    EXPECT_FALSE(frmzxLang->InsertTzxLang(Row("DataModule1")));
    EXPECT_NE(Dialogs.LastRequest().Text.find("TzxLangRTSE"), AnsiString::npos);
    EXPECT_EQ(RowText(Row("DataModule1"), rtLanguages), "0");
    EXPECT_EQ(Row("DataModule1")->StateIndex(), RowWithoutComponent);
    EXPECT_FALSE(LangOf("Data.pas"));
}

TEST_F(TExpertFormsTest, ConfiguringAsksBeforeLanguagesGoAndKeepsTheActiveOneInRange) {
    // Dropping from 5 languages to 3 shows a warning first. Answering No leaves all 5 languages.
    Orders->SetNumLang(5);
    Orders->SetActLang(5);
    Dialogs.Answer(mrNo);
    EXPECT_FALSE(Expert->ConfigureLangComponent(3, Row("OrdersForm"), "A\nB\nC", false,
                                                TzxCustomLang::StaticClass(), ""));
    EXPECT_EQ(Dialogs.LastRequest().DlgType, mtWarning);
    EXPECT_EQ(Orders->NumOfLanguages(), 5);

    Dialogs.Answer(mrYes);
    // Once confirmed, only the first 3 of the 5 offered names are kept. The active language 5 is
    // pulled back to 3, so the current language becomes "C", and the unit is marked modified.
    EXPECT_TRUE(Expert->ConfigureLangComponent(3, Row("OrdersForm"), "A\nB\nC\nD\nE", false,
                                               TzxCustomLang::StaticClass(), ""));
    EXPECT_EQ(Orders->LangNames()->Text(), "A\nB\nC\n");
    EXPECT_EQ(Orders->NumOfLanguages(), 3);
    EXPECT_EQ(Orders->ActiveLanguage(), 3);
    EXPECT_EQ(UTF8Encode(Orders->Language()), "C");
    EXPECT_EQ(RowText(Row("OrdersForm"), rtLanguages), "3");
    EXPECT_TRUE(Module("Orders.pas")->GetModified());
}

TEST_F(TExpertFormsTest, TranslateWritesTheEditorsWorkBackAndACancelKeepsFormAndFileInStep) {
    ASSERT_FALSE(Module("Orders.pas")->GetModified());
    Select({"OrdersForm"});
    // Even when the editor is cancelled, Translate has already collected the form's texts into the
    // component, so the unit counts as modified.
    Dialogs.AnswerModal(mrCancel, [](TCustomForm&) {});
    frmzxLang->sbCaptionsClick(Command("Translate1"));
    ASSERT_GT(Orders->Captions()->Count(), 0) << "the form's texts were collected";
    EXPECT_TRUE(Module("Orders.pas")->GetModified()) << "the collected lines belong to the form";

    // Saving clears the modified flag, so the second edit must set it again on its own.
    ASSERT_TRUE(Host.SaveFile(File("Orders.pas")));
    // The editor script selects cell column 2, row 1, opens the in-place editor with F2, replaces
    // the text, commits with Return and closes through CloseSaved1. That is why the modal result
    // is mrNone.
    Dialogs.AnswerModal(mrNone, [](TCustomForm& Form) {
        auto& editor = dynamic_cast<TzxTransEditFrm&>(Form);
        editor.Grid1->SetCol(2);
        editor.Grid1->SetRow(1);
        PressKey(*editor.Grid1, Qt::Key_F2);
        editor.Grid1->InplaceEditor()->SelectAll();
        editor.Grid1->InplaceEditor()->SetSelText("Asiakas:");
        PressKey(*editor.Grid1, Qt::Key_Return);
        FormControl<TMenuItem>(&editor, "CloseSaved1")->Click();
    });
    Integer key = Key_Return;
    // Pressing Return on the form list opens the same editor as Translate for the focused row.
    frmzxLang->lvFormNamesKeyDown(frmzxLang->lvFormNames, key, TShiftState());
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
    EXPECT_NE(Orders->Captions()->Text().find("Asiakas:"), AnsiString::npos);
    EXPECT_TRUE(Module("Orders.pas")->GetModified());
}

TEST_F(TExpertFormsTest, LanguagesOfAFormWithoutComponentStartFromNumberedNames) {
    // With no default names and a count of 2, the dialog offers numbered names. Accepting them
    // places a component with 2 languages.
    Expert->DefaultLangNames = "";
    Expert->DefNumLang = 2;
    Select({"MainForm"});
    AnsiString offered;
    Dialogs.AnswerModal(mrOk, [&](TCustomForm& Form) {
        offered = dynamic_cast<TfrmLangConfig&>(Form).lbLangNames->Items()->Text();
    });
    frmzxLang->sbLanguagesClick(Command("pmLanguages1"));
    EXPECT_EQ(offered, "Language N1\nLanguage N2\n");
    ASSERT_TRUE(LangOf("Main.pas"));
    EXPECT_EQ(LangOf("Main.pas")->NumOfLanguages(), 2);
}

TEST_F(TExpertFormsTest, SavingLoadingAndMergingFollowTheirTagsAndRefuseUnsafeFiles) {
    // The caption list is built first so the saved files contain the form's texts.
    Orders->BuildList();
    // Every selected row is saved, also those above the focused one.
    Select({"MainForm", "OrdersForm", "DataModule1"});
    // All three selected rows are saved into one binary file. No delimiter is asked for, and
    // DataModule1 gets a component before its data is written.
    const AnsiString binary = File("all.ZXB");
    Dialogs.AnswerFile(binary);
    frmzxLang->sbSaveAllClick(Command("SaveForms1"));
    EXPECT_EQ(MessageBoxes(), 0) << "no delimiter is asked for a binary file";
    ASSERT_TRUE(LangOf("Data.pas")) << "the component is placed first";
    Orders->ClearTranslations();
    Select({"OrdersForm"});
    Dialogs.AnswerFile(binary);
    frmzxLang->sbLoadAllClick(Command("LoadForms1"));
    EXPECT_NE(Orders->Captions()->Text().find("Customer:"), AnsiString::npos);

    Dialogs.AnswerFile(binary);
    Dialogs.Answer(mrOk);
    // Merging from a binary file is refused, and the message names the .ZXB extension. The next
    // answer closes that message.
    frmzxLang->sbLoadAllClick(Command("MergeForms1"));
    EXPECT_NE(Dialogs.LastRequest().Text.find(".ZXB"), AnsiString::npos);

    const AnsiString text = File("all.zxl");
    Dialogs.AnswerFile(text);
    // The first delimiter "Customer" appears inside the translations, so it is refused and no file
    // is written. The second one, "~!@#", is accepted.
    Dialogs.AnswerInput("Customer");
    Dialogs.Answer(mrOk);
    frmzxLang->sbSaveAllClick(Command("SaveProject1"));
    EXPECT_NE(Dialogs.LastRequest().Text.find("occurs in the translations"), AnsiString::npos);
    EXPECT_FALSE(FileExists(text));
    Dialogs.AnswerFile(text);
    Dialogs.AnswerInput("~!@#");
    frmzxLang->sbSaveAllClick(Command("SaveProject1"));
    ASSERT_TRUE(FileExists(text));

    Orders->ClearTranslations();
    Dialogs.AnswerFile(text);
    // Merging the text file brings the cleared captions back and uses up every scripted answer.
    frmzxLang->sbLoadAllClick(Command("MergeProject1"));
    EXPECT_NE(Orders->Captions()->Text().find("Customer:"), AnsiString::npos);
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
}

TEST_F(TExpertFormsTest, LoadingTheProjectSkipsFormsWithoutComponentAndReportsFailuresOnce) {
    Select({"MainForm"});
    // Only MainForm and OrdersForm have components. DataModule1 is closed before the load so the
    // test can check it is not reopened.
    ASSERT_TRUE(frmzxLang->InsertTzxLang(Row("MainForm")));
    ASSERT_TRUE(Host.SaveAll());
    ASSERT_TRUE(Host.CloseFile(File("Data.pas")));
    hosttest::WriteFile(File("bad.ZXB"), "not a translation file");
    Dialogs.AnswerFile(File("bad.ZXB"));
    Dialogs.Answer(mrOk);
    frmzxLang->sbLoadAllClick(Command("LoadProject1"));
    EXPECT_FALSE(Host.IsFileOpen(File("Data.pas"))) << "a form without component is not opened";
    // Both failed forms are listed in one message box rather than one box each. OrdersForm's unit
    // stays unmodified.
    ASSERT_EQ(MessageBoxes(), 1);
    const AnsiString report = Dialogs.LastRequest().Text;
    EXPECT_NE(report.find("OrdersForm"), AnsiString::npos) << report;
    EXPECT_NE(report.find("MainForm"), AnsiString::npos) << report;
    EXPECT_FALSE(Module("Orders.pas")->GetModified()) << "a form that did not change";
}

TEST_F(TExpertFormsTest, DeletingAStringIdentifierNeedsTheFormsComponent) {
    Orders->AddString(UTF8Decode("strHello"), {UTF8Decode("Hello")});
    std::unique_ptr<TListView> badIDs(NewComponent<TListView>(nullptr));
    TListItem* badID = badIDs->Items()->Add();
    badID->SetCaption("strHello");
    // The file here is read from the row's languages column. Data.pas has no translation
    // component, so the delete stops with an error.
    SetRowText(badID, rtLanguages, File("Data.pas"));
    Dialogs.Answer(mrOk);
    frmzxLang->DeleteStringByID(badID);
    EXPECT_EQ(Dialogs.LastRequest().DlgType, mtError);

    SetRowText(badID, rtLanguages, File("Orders.pas"));
    // With Orders.pas, a confirmation names the string and the form's component. Answering Yes
    // removes the identifier and marks the unit modified.
    Dialogs.Answer(mrYes);
    frmzxLang->DeleteStringByID(badID);
    EXPECT_EQ(Dialogs.LastRequest().Text,
              "This will delete strHello from OrdersForm.zxLang1! Continue?");
    EXPECT_EQ(Orders->GetIDIndex(UTF8Decode("strHello")), -1);
    EXPECT_TRUE(Module("Orders.pas")->GetModified());
}
