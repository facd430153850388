// The expert window's tools across forms: finding and replacing a phrase
// through the find dialog, the replace prompt and the results window;
// property files, updating, clearing and excluding properties.
#include "ClxTestSupport.h"
#include "ExpertTestSupport.h"

#include "TestSupport.h"
#include "clx/ActnList.h"
#include "clx/Buttons.h"
#include "clx/FormData.h"
#include "clx/Keys.h"
#include "editor/QExcludedEditor.h"
#include "editor/Qdntcedit.h"
#include "editor/QzxTransEditor.h"
#include "ide/Q_findfrm.h"
#include "ide/Q_findres.h"
#include "ide/Q_rplprom.h"
#include "ide/QzxLangForm.h"
#include "runtime/DOriDaz.h"
#include "runtime/QzxComp.h"
#include "runtime/QzxTranslationLine.h"
#include "runtime/ZxLangRuntime.h"

#include <QtWidgets/QWidget>

using namespace experttest;

namespace {

// Registers one application environment for every test in this binary; gtest owns the object, and
// the pointer is kept only so that the call runs during static initialisation.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new zxtest::TApplicationEnvironment);

// The fields follow the find dialog's options in order, so the brace lists in the tests set the
// text first, then case sensitivity, whole words and identifiers; for example, {"customer", false,
// false, true} searches the keys as well.
struct TFind {
    AnsiString Text;
    bool Sensitive = false;
    bool Whole = false;
    bool Identifiers = false;
    AnsiString Replacement{};
    bool Prompt = false;
};

// Each test starts with the example project open in the expert window, and with OrdersForm holding
// a four-language TzxLang that has two caption lines and is selected in the form list.
class TFormToolsTest : public TExpertTest {
protected:
    void SetUp() override {
        InitZxLangRuntime();
        InitQzxTransEditor();
        OpenExample();
        OpenExpertWindow();
        ASSERT_TRUE(frmzxLang);
        // Placed by the designer, so that the form file keeps it.
        Orders = dynamic_cast<TzxLang*>(
            frmzxLang->InsertComponentOnForm("OrdersForm", TzxLang::StaticClass()));
        ASSERT_TRUE(Orders);
        // Four languages make each caption line a key followed by four values, which Fields reads
        // as fields 0 to 4.
        Orders->SetNumLang(4);
        TStringList names;
        names.SetText("English\nDeutsch\nSuomi\nSvenska");
        Orders->SetLangNames(&names);
        // '\1' separates the key from the values. The Deutsch value is left empty, so find results
        // must still name Suomi for the fourth field rather than shifting it left; "CUSTOMER no"
        // differs from "Customer:" only in case.
        Orders->Captions()->Add("CustomerLabel.Caption\1Customer:\1\1CUSTOMER no\1Kund\1");
        Orders->Captions()->Add("OrdersLabel.Caption\1Order\1Order\1Order\1Order\1");
        // This runs after the component is inserted and before FormRow looks up its row, the same
        // order the excluded-properties test keeps for a newly inserted component.
        Expert->RunItemClick(nullptr);
        frmzxLang->lvFormNames->SetSelected(frmzxLang->FormRow("OrdersForm"));
    }
    void TearDown() override {
        // A results window left open by a find test would otherwise be picked up by Results() in
        // the next test; deleting nullptr does nothing when no search ran.
        delete Results();
        Application->ProcessMessages();
    }

    // The values of caption line Index, key first.
    std::vector<AnsiString> Fields(Integer Index) {
        // Field 0 is the key, and fields 1 to 4 are the languages in the order given to
        // SetLangNames.
        TzxTranslationLine line(Orders->Captions()->Get(Index), '\1');
        std::vector<AnsiString> fields;
        for (Integer field = 0; field <= 4; ++field)
            fields.push_back(line.Value(field));
        return fields;
    }
    // Runs the command of the menu item through the find dialog; Then
    // answers the boxes and prompts that follow, in order.
    void Run(const char* Command, const TFind& Find,
             std::initializer_list<TModalResult> Then = {}) {
        // The queued callback fills the dialog's controls before it closes with mrOk. The Then
        // answers are queued after it and are consumed in order by the boxes that follow, so all
        // of them must be in place before the click shows anything.
        Dialogs.AnswerModal(mrOk, [Find](TCustomForm& Form) {
            auto& dialog = dynamic_cast<TfrmFind&>(Form);
            dialog.edFindText->SetText(Find.Text);
            dialog.edReplace->SetText(Find.Replacement);
            dialog.ckbSensit->SetChecked(Find.Sensitive);
            dialog.ckbWhole->SetChecked(Find.Whole);
            dialog.ckbIdent->SetChecked(Find.Identifiers);
            dialog.ckbDoPrompt->SetChecked(Find.Prompt);
        });
        for (TModalResult answer : Then)
            Dialogs.Answer(answer);
        FormControl<TMenuItem>(frmzxLang, Command)->Click();
    }
    // Scans the screen's forms for the first results window and returns nullptr when none is open.
    static TfrmFindResults* Results() {
        for (Integer index = 0; index < Screen->FormCount(); ++index)
            if (auto* results = dynamic_cast<TfrmFindResults*>(Screen->Forms(index)))
                return results;
        return nullptr;
    }
    // "Property/Line/Location" of each result row.
    static std::vector<AnsiString> Found() {
        std::vector<AnsiString> rows;
        TListItems* items = Results()->LVIDs->Items();
        for (Integer index = 0; index < items->Count(); ++index) {
            TStrings* texts = items->Item(index)->SubItems();
            rows.push_back(texts->Get(0) + "/" + texts->Get(1) + "/" + texts->Get(2));
        }
        return rows;
    }
    // Cleared when its unit is closed, and fetched again after the unit is reopened, because the
    // reopened form holds a different component.
    TzxLang* Orders = nullptr;
};

using TRows = std::vector<AnsiString>;

} // namespace

TEST_F(TFormToolsTest, FindReadsTheColumnsByPositionAndHonoursEveryOption) {
    const AnsiString before = Orders->Captions()->Text();
    // Matching ignores case by default, so "customer" hits the English "Customer:" and the Suomi
    // "CUSTOMER no" but not the key, since identifiers are off.
    Run("FindPhrase1", {"customer"});
    ASSERT_TRUE(Results());
    EXPECT_EQ(Results()->Caption(), "TzxLang find pharse");
    EXPECT_TRUE(Results()->Visible());
    EXPECT_EQ(Found(), (TRows{"Captions/0/English", "Captions/0/Suomi"}))
        << "the empty Deutsch value keeps its column";
    EXPECT_EQ(Results()->LVIDs->Items()->Item(0)->Caption(), File("Orders.pas"));
    // The window is sized to fixed bounds so that the screenshot saved in the test output
    // directory always has the same layout.
    Results()->SetBounds(0, 0, 560, 160);
    Results()->Handle()->grab().save(
        QString::fromStdString(zxtest::TestOutputDir() + "/find-results.png"));

    // With identifiers on, the key "CustomerLabel.Caption" is searched too and is reported as
    // Identifier, ahead of the values.
    Run("FindPhrase1", {"customer", false, false, true});
    EXPECT_EQ(Found(), (TRows{"Captions/0/Identifier", "Captions/0/English", "Captions/0/Suomi"}));
    // With case sensitivity on, "Customer" no longer matches the Suomi "CUSTOMER no".
    Run("FindPhrase1", {"Customer", true, false, true});
    EXPECT_EQ(Found(), (TRows{"Captions/0/Identifier", "Captions/0/English"}));
    // As a whole word, "customer:" matches only the English value; "CUSTOMER no" has no colon
    // after the word.
    Run("FindPhrase1", {"customer:", false, true});
    EXPECT_EQ(Found(), (TRows{"Captions/0/English"}));
    Run("FindPhrase1", {"order", false, true});
    // The four hits are the four "Order" values of the second line; the key is not searched
    // because identifiers are off.
    EXPECT_EQ(Found().size(), 4u);
    EXPECT_EQ(Orders->Captions()->Text(), before) << "finding changes nothing";
}

TEST_F(TFormToolsTest, ReplaceKeepsOtherTextAndColumnsAndFollowsThePromptAnswers) {
    // The replacement goes in exactly as typed: "Customer:" becomes "Client:" and "CUSTOMER no"
    // becomes "Client no", while the key and "Kund" stay as they are.
    Run("ReplacePhrase1", {"customer", false, false, false, "Client"});
    EXPECT_EQ(Fields(0), (TRows{"CustomerLabel.Caption", "Client:", "", "Client no", "Kund"}));
    EXPECT_EQ(Fields(1)[1], "Order") << "nothing upper-cased";

    // No value now reads "CLIENT" with that exact case, so a case-sensitive replace changes
    // nothing.
    Run("ReplacePhrase1", {"CLIENT", true, false, false, "Asiakas"});
    EXPECT_EQ(Fields(0)[1], "Client:") << "case sensitive";

    // Each hit is prompted in field order. No keeps the English value, Yes replaces the Deutsch
    // value, and Cancel stops before Suomi and Svenska.
    Run("ReplacePhrase1", {"order", false, false, false, "Tilaus", true}, {mrNo, mrYes, mrCancel});
    EXPECT_EQ(Dialogs.LastRequest().Text, "TfrmReplConfirm");
    EXPECT_EQ(Fields(1), (TRows{"OrdersLabel.Caption", "Order", "Tilaus", "Order", "Order"}));
    // All replaces the current hit and every later one without asking again, so this single answer
    // covers the three remaining "Order" values.
    Run("ReplacePhrase1", {"order", false, false, false, "Tilaus", true}, {mrAll});
    EXPECT_EQ(Fields(1), (TRows{"OrdersLabel.Caption", "Tilaus", "Tilaus", "Tilaus", "Tilaus"}));
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
    // Replacing edits values in place and never adds or removes caption lines.
    EXPECT_EQ(Orders->Captions()->Count(), 2);
}

TEST_F(TFormToolsTest, ReplacementsThatWouldCorruptTheLinesAreRefused) {
    const AnsiString before = Orders->Captions()->Text();
    // Each case is refused with an error box: an empty search text, a replace into the keys, and a
    // replacement holding the '\1' separator or a line break, either of which would split one
    // line's fields or the line itself.
    for (const TFind& find :
         {TFind{"", false, false, false, "x"}, TFind{"Kund", false, false, true, "x"},
          TFind{"Kund", false, false, false, "a\1b"}, TFind{"Kund", false, false, false, "a\nb"}}) {
        Run("ReplacePhrase1", find, {mrOk});
        EXPECT_EQ(Dialogs.LastRequest().DlgType, mtError) << find.Replacement;
    }
    EXPECT_EQ(Orders->Captions()->Text(), before);
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
}

TEST_F(TFormToolsTest, AUnitThatWasNotOpenIsSavedBeforeItIsClosedAgain) {
    ASSERT_TRUE(Host.SaveFile(File("Orders.pas")));
    ASSERT_TRUE(Expert->CloseFile(File("Orders.pas")));
    // Case-sensitive, whole-word "Kund" matches only the Svenska value. The unit is opened to make
    // the edit, saved, and closed again, so the value can only be checked after reopening.
    Run("ReplacePhrase1", {"Kund", true, true, false, "Kunde"});
    EXPECT_FALSE(Expert->IsFileOpen(File("Orders.pas")));
    ASSERT_TRUE(Expert->OpenFile(File("Orders.pas")));
    Orders = dynamic_cast<TzxLang*>(FirstLangOf(Host.FormOf(File("Orders.pas"))));
    ASSERT_TRUE(Orders);
    EXPECT_EQ(Fields(0)[4], "Kunde");
}

TEST_F(TFormToolsTest, PropertyFilesHoldTheChosenListsAndADifferentDelimiterIsAskedFor) {
    const std::string zxl = File("props.zxl");
    // The chooser starts with every list type selected; the callback removes them all and adds
    // only Captions back before the chooser closes with OK.
    Dialogs.AnswerModal(mrOk, [](TCustomForm& Form) {
        auto& chooser = dynamic_cast<TfrmNotTranslate&>(Form);
        EXPECT_EQ(chooser.Caption(), "Selecting properties");
        EXPECT_EQ(chooser.lbSelected->Items()->Count(), StringsTypeCount);
        chooser.sbRemoveAll->Click();
        chooser.lbComps->SetSelected(chooser.lbComps->Items()->IndexOf("Captions"), true);
        chooser.sbAdd->Click();
    });
    Dialogs.AnswerFile(zxl);
    // The file dialog and the delimiter input are answered in that order after the chooser; the
    // delimiter is written to the Options section of the ini file.
    Dialogs.AnswerInput("~!@#");
    FormControl<TMenuItem>(frmzxLang, "SaveFormProperties1")->Click();
    TMemIniFile saved(zxl);
    EXPECT_TRUE(saved.SectionExists("Captions"));
    EXPECT_FALSE(saved.SectionExists("Hints"));
    EXPECT_EQ(saved.ReadString("Options", "Delimiter", ""), "~!@#");

    const std::string bytes = hosttest::ReadFile(zxl);
    // The second save keeps Captions chosen but asks for a different delimiter. Answering No to
    // the warning that follows leaves the file byte for byte as it was.
    Dialogs.Answer(mrOk); // the chooser keeps the choice
    Dialogs.AnswerFile(zxl);
    Dialogs.AnswerInput("|");
    Dialogs.Answer(mrNo);
    FormControl<TMenuItem>(frmzxLang, "SaveFormProperties1")->Click();
    EXPECT_EQ(Dialogs.LastRequest().DlgType, mtWarning);
    EXPECT_EQ(hosttest::ReadFile(zxl), bytes);

    // This OK only dismisses the message box, which reports that the project is not translated.
    Dialogs.Answer(mrOk);
    FormControl<TMenuItem>(frmzxLang, "SaveProjectProperties1")->Click();
    EXPECT_EQ(Dialogs.LastRequest().Text, "Project or file is not translated!");
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
}

TEST_F(TFormToolsTest, UpdateCollectsAndClearEmptiesTheSelectedFormsComponents) {
    Orders->Captions()->Clear();
    // After the captions are cleared, Update collects them again from the components of the
    // selected form, so CustomerLabel's line comes back.
    FormControl<TMenuItem>(frmzxLang, "UpdateTranslation1")->Click();
    EXPECT_NE(Orders->Captions()->Text().find("CustomerLabel"), AnsiString::npos);
    const AnsiString collected = Orders->Captions()->Text();

    // Clear asks first: No keeps the collected lines, while Yes empties them and marks the unit as
    // modified so that the change can be saved.
    Dialogs.Answer(mrNo);
    FormControl<TMenuItem>(frmzxLang, "ClearTranslations1")->Click();
    EXPECT_EQ(Orders->Captions()->Text(), collected);
    Dialogs.Answer(mrYes);
    FormControl<TMenuItem>(frmzxLang, "ClearTranslations1")->Click();
    EXPECT_EQ(Orders->Captions()->Count(), 0);
    EXPECT_TRUE(Module("Orders.pas")->GetModified());
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
}

TEST_F(TFormToolsTest, EditedExcludedPropertiesReachEverySelectedForm) {
    auto* data = dynamic_cast<TzxLang*>(
        frmzxLang->InsertComponentOnForm("DataModule1", TzxLang::StaticClass()));
    ASSERT_TRUE(data);
    Expert->RunItemClick(nullptr);
    // Clearing the selection and then selecting both rows makes the edit apply to the components
    // of both forms.
    frmzxLang->lvFormNames->SetSelected(nullptr);
    frmzxLang->FormRow("OrdersForm")->SetSelected(true);
    frmzxLang->FormRow("DataModule1")->SetSelected(true);
    // mrNone because the editor closes through its own OK button. On page 1 the typed name "Hint"
    // is added by name, and the queued Yes answers the question that the add raises.
    Dialogs.AnswerModal(mrNone, [this](TCustomForm& Form) {
        auto& editor = dynamic_cast<TfrmExcludeFromTranslation&>(Form);
        editor.pcExcluded->SetActivePageIndex(1);
        Dialogs.AnswerInput("Hint");
        Dialogs.Answer(mrYes);
        editor.ActionNamed("acAddPropertyByName")->Execute();
        FormControl<TButton>(&editor, "btOK")->Click();
    });
    FormControl<TMenuItem>(frmzxLang, "ExcludeProperties1")->Click();
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
    const AnsiString excluded = Orders->ExcludedProperties()->Text();
    // The comparison ignores case, so the test does not depend on the case in which the name is
    // stored.
    EXPECT_NE(AnsiUpperCase(excluded).find("HINT"), AnsiString::npos);
    EXPECT_EQ(data->ExcludedProperties()->Text(), excluded);
}

TEST_F(TFormToolsTest, AResultOpensTheEditorAtItsLineAndViewFormOpensTheUnits) {
    Run("FindPhrase1", {"order"});
    TListView* found = Results()->LVIDs;
    ASSERT_EQ(found->Items()->Count(), 4);
    // The third result is one of the four Captions hits, so Return must open the translation
    // editor on the captions list.
    found->SetSelected(found->Items()->Item(2));
    // The value starts as stHints, so stCaptions can only come from the callback's read of the
    // opened editor.
    TStringsType kind = stHints;
    Dialogs.AnswerModal(mrCancel, [&kind](TCustomForm& Form) {
        kind = dynamic_cast<TzxTransEditFrm&>(Form).CurrentType();
    });
    Integer key = Key_Return;
    found->OnKeyDown(found, key, TShiftState());
    EXPECT_EQ(kind, stCaptions);
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);

    ASSERT_TRUE(Host.SaveFile(File("Orders.pas")));
    ASSERT_TRUE(Expert->CloseFile(File("Orders.pas")));
    // The component belonged to the closed unit, and no later step uses it.
    Orders = nullptr;
    frmzxLang->lvFormNames->SetSelected(frmzxLang->FormRow("OrdersForm"));
    // View Form opens the unit of the selected row even though that unit is closed.
    FormControl<TMenuItem>(frmzxLang, "pmViewForm1")->Click();
    EXPECT_TRUE(Expert->IsFileOpen(File("Orders.pas")));
}
