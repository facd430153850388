// The expert window over the example project: its rows for open and closed
// forms, the selection rules, sorting, the status bar, docking, emptying
// the list, and the access to the rows' forms.
#include "ExpertTestSupport.h"

#include "clx/FormData.h"
#include "rtl/FormText.h"
#include "rtl/Streams.h"

using namespace experttest;

namespace {

// The example's units and forms, closed ones of each kind, a unit without
// form, and entries that are no units.
const char* const ExtraUnits =
    "program Example;\nuses\n  QForms,\n  Main in 'Main.pas' {MainForm},\n"
    "  Orders in 'Orders.pas' {OrdersForm},\n  Data in 'Data.pas' {DataModule1: TDataModule},\n"
    "  Trans in 'Trans.pas' {TransForm},\n  RtOnly in 'RtOnly.pas' {RtForm},\n"
    "  Bad in 'Bad.pas' {BadForm},\n  Ghost in 'Ghost.pas' {GhostForm},\n"
    "  Helpers in 'Helpers.pas',\n  Res in 'Extra.Res',\n  Proj in 'Extra.bpr';\nbegin\nend.\n";

// A unit whose form class is T + Form (none when Form is empty).
void WriteUnit(const std::string& Dir, const std::string& Name, const std::string& Form = "") {
    // No type section is written when the form name is empty. Otherwise the class is "T" + Form
    // and a variable of that type is declared.
    const std::string type = Form.empty()
                                 ? ""
                                 : "type\n  T" + Form + " = class(TForm)\n  end;\n\nvar\n  " +
                                       Form + ": T" + Form + ";\n\n";
    hosttest::WriteFile(Dir + "/" + Name + ".pas", "unit " + Name +
                                                       ";\n\ninterface\n\nuses QForms;\n\n" + type +
                                                       "implementation\n\nend.\n");
}

// Form text as a binary form resource, as the IDE keeps forms.
void WriteFormResource(const std::string& File, const AnsiString& Text) {
    TStringStream text(Text);
    TMemoryStream resource;
    // The text is turned into a binary resource, so Trans.xfm is binary while the other form files
    // stay text, and the fill has to read both kinds.
    ObjectTextToResource(text, resource);
    resource.SaveToFile(File);
}

class TExpertWindowTest : public TExpertTest {
protected:
    void SetUp() override {
        InitQzxComp();
        // Each extra unit covers one case. Trans has a stored count of 3. RtOnly has a component
        // with no count. Bad has a count that will not convert. Ghost declares OtherForm while the
        // project lists GhostForm. Helpers has no form at all.
        hosttest::WriteFile(File("Example.dpr"), ExtraUnits);
        WriteUnit(Dir.Path(), "Trans", "TransForm");
        WriteUnit(Dir.Path(), "RtOnly", "RtForm");
        WriteUnit(Dir.Path(), "Bad", "BadForm");
        WriteUnit(Dir.Path(), "Ghost", "OtherForm");
        WriteUnit(Dir.Path(), "Helpers");
        WriteFormResource(File("Trans.xfm"), "object TransForm: TTransForm\n"
                                             "  object zxLang1: TzxLang\n"
                                             "    NumOfLanguages = 3\n  end\nend\n");
        hosttest::WriteFile(File("RtOnly.xfm"), "object RtForm: TRtForm\n"
                                                "  object zxLangRT1: TzxLangRT\n  end\nend\n");
        hosttest::WriteFile(File("Bad.xfm"), "object BadForm: TBadForm\n"
                                             "  object zxLang1: TzxLang\n"
                                             "    NumOfLanguages = three\n  end\nend\n");
        hosttest::WriteFile(File("Ghost.xfm"), "object OtherForm: TOtherForm\nend\n");
        OpenExampleWithOrdersLang();
        MakeExpert();
        FzxLangExpert = Expert;
    }
    // Lets queued messages run before the fixture is torn down, as the window tests also do after
    // closing the window.
    void TearDown() override { Application->ProcessMessages(); }

    TListItem* Row(const AnsiString& FormName) { return frmzxLang->FormRow(FormName); }
    // Gives the row's sub-items one per line: unit, file, languages, component class.
    AnsiString Cells(const AnsiString& FormName) { return Row(FormName)->SubItems()->Text(); }
    std::vector<AnsiString> Captions() {
        std::vector<AnsiString> captions;
        TListItems* rows = frmzxLang->lvFormNames->Items();
        for (Integer index = 0; index < rows->Count(); ++index)
            captions.push_back(rows->Item(index)->Caption());
        return captions;
    }
    TMenuItem* MenuItem(const char* Name) { return FormControl<TMenuItem>(frmzxLang, Name); }
    AnsiString Panel(Integer Index) {
        return frmzxLang->StatusBar1->Panels()->Items(Index)->Text();
    }
};

} // namespace

TEST_F(TExpertWindowTest, RowsShowOpenAndClosedFormsWithTheirComponents) {
    Expert->RunItemClick(nullptr);
    ASSERT_TRUE(frmzxLang);
    // The first fill sorts by form name in descending order, which puts TransForm first and
    // BadForm last.
    EXPECT_EQ(Captions(), std::vector<AnsiString>({"TransForm", "RtForm", "OrdersForm", "MainForm",
                                                   "GhostForm", "DataModule1", "BadForm"}))
        << "the first fill sorts by form name, descending";
    EXPECT_EQ(Cells("OrdersForm"), "Orders\n" + File("Orders.pas") + "\n4\nTzxLang\n");
    EXPECT_EQ(Row("OrdersForm")->StateIndex(), RowWithComponent);
    // Only the open form's row carries a module notifier in Data. Closed forms such as TransForm
    // have none.
    EXPECT_TRUE(Row("OrdersForm")->Data()) << "an open form's row has its module notifier";
    EXPECT_EQ(Cells("TransForm"), "Trans\n" + File("Trans.pas") + "\n3\nTzxLang\n");
    EXPECT_FALSE(Row("TransForm")->Data());
    // A component with no stored count counts as 1 language. An unconvertible count shows as 0
    // with the no-component state, and the conversion error appears in the window caption.
    EXPECT_EQ(Cells("RtForm"), "RtOnly\n" + File("RtOnly.pas") + "\n1\nTzxLangRT\n")
        << "no count line: one language";
    EXPECT_EQ(RowText(Row("BadForm"), rtLanguages), "0");
    EXPECT_EQ(Row("BadForm")->StateIndex(), RowWithoutComponent);
    EXPECT_NE(frmzxLang->Caption().find("three"), AnsiString::npos)
        << "the conversion error shows in the caption: " << frmzxLang->Caption();
    // Only Example and Helpers count as units. Helpers has no form, and the .Res and .bpr entries
    // are left out.
    EXPECT_EQ(Expert->ProjectUnitNames->Text(), "Example\nHelpers\n")
        << ".RES and .BPR entries are no units";
    EXPECT_EQ(Panel(0), "Forms count: 7");
    EXPECT_EQ(Panel(1), "Units count: 2");
    // Three of the seven forms are counted as translated: OrdersForm, TransForm and RtForm.
    // BadForm's 0 languages do not count.
    EXPECT_EQ(Panel(2), "Forms translated: 3 of 7");

    // Each control has its own hint text, which the mouse move puts in the status bar.
    frmzxLang->HintMouseMove(frmzxLang->lvFormNames, TShiftState(), 1, 1);
    EXPECT_EQ(frmzxLang->StatusBar1->SimpleText(), "List of project's forms");
    frmzxLang->HintMouseMove(frmzxLang->StatusBar1, TShiftState(), 1, 1);
    EXPECT_EQ(frmzxLang->StatusBar1->SimpleText(), "Forms and units of the active project");
}

TEST_F(TExpertWindowTest, ColumnClicksReverseTheSortAndAreStored) {
    Expert->RunItemClick(nullptr);
    TListColumns* columns = frmzxLang->lvFormNames->Columns();
    // Clicking the column already sorted in descending order reverses it, so BadForm comes first
    // and SortOrder becomes 1.
    frmzxLang->lvFormNamesColumnClick(nullptr, columns->Items(0));
    EXPECT_EQ(Captions().front(), "BadForm");
    EXPECT_EQ(Expert->SortOrder, 1);
    // Clicking another column starts it in descending order, so OrdersForm's 4 languages come
    // first. The column and the order are both written to the settings.
    frmzxLang->lvFormNamesColumnClick(nullptr, columns->Items(3));
    EXPECT_EQ(Captions().front(), "OrdersForm") << "languages, descending: 4 first";
    EXPECT_NE(hosttest::ReadFile(SettingsFile()).find("SortedColumn=3"), std::string::npos);
    EXPECT_NE(hosttest::ReadFile(SettingsFile()).find("SortOrder=-1"), std::string::npos);
}

TEST_F(TExpertWindowTest, TagsEnableCommandsByTheSelection) {
    Expert->RunItemClick(nullptr);
    TListView* list = frmzxLang->lvFormNames;
    // With nothing selected, the per-form commands are disabled. By the messages, the commands
    // tagged 113 and -1 stay enabled.
    list->SetSelected(nullptr);
    EXPECT_FALSE(MenuItem("Translate1")->Enabled());
    EXPECT_FALSE(FormControl<TToolButton>(frmzxLang, "sbCaptions")->Enabled());
    EXPECT_TRUE(MenuItem("MergeProject1")->Enabled()) << "113 is never disabled";
    EXPECT_TRUE(MenuItem("SaveProject1")->Enabled()) << "-1 needs no selection";

    // MainForm is focused and both rows are selected. Commands that need a component follow the
    // focused row, which has none, while the others only need some row selected.
    list->SetItemFocused(Row("MainForm"));
    Row("OrdersForm")->SetSelected(true);
    Row("MainForm")->SetSelected(true);
    EXPECT_TRUE(MenuItem("Translate1")->Enabled());
    EXPECT_TRUE(MenuItem("SaveForms1")->Enabled());
    EXPECT_FALSE(MenuItem("MergeForms1")->Enabled()) << "the focused row has no component";
    EXPECT_FALSE(frmzxLang->sbBadIDs->Enabled());
    EXPECT_EQ(frmzxLang->GetNextSelectedItem(Row("OrdersForm")), Row("MainForm"));
    // The search for the next selected row wraps from the last one back to the first, and returns
    // null when no other row is selected.
    EXPECT_EQ(frmzxLang->GetNextSelectedItem(Row("MainForm")), Row("OrdersForm")) << "wraps";
    Row("MainForm")->SetSelected(false);
    EXPECT_EQ(frmzxLang->GetNextSelectedItem(Row("OrdersForm")), nullptr);
    // With only OrdersForm selected, the component commands are enabled, and the current class is
    // taken from that row.
    EXPECT_TRUE(MenuItem("MergeForms1")->Enabled()) << "the selected row has a component";
    EXPECT_TRUE(frmzxLang->sbBadIDs->Enabled());
    EXPECT_EQ(Expert->CurrentComponentClass, "TzxLang");
}

TEST_F(TExpertWindowTest, EmptyingTheListUnregistersTheRowsNotifiers) {
    Expert->RunItemClick(nullptr);
    auto* notifier = static_cast<TzxModuleNotifier*>(Row("OrdersForm")->Data());
    ASSERT_TRUE(notifier);
    // The extra reference keeps the notifier alive after the list is emptied, so its index can
    // still be read. Release balances it at the end.
    notifier->AddRef();
    ASSERT_NE(notifier->NotifierIndex(), -1);
    Expert->ProjectClosed();
    EXPECT_EQ(notifier->NotifierIndex(), -1);
    EXPECT_EQ(frmzxLang->lvFormNames->Items()->Count(), 0);
    EXPECT_EQ(Panel(0), "Forms count: 0");
    // A rename after the rows are gone reaches no freed row.
    Host.FormOf(File("Orders.pas"))->SetName("RenamedForm");
    notifier->Release();
}

TEST_F(TExpertWindowTest, WindowDocksIntoTheIdeDockHostAndClosesWithIt) {
    Expert->RunItemClick(nullptr);
    ASSERT_TRUE(DockForm);
    EXPECT_EQ(DockForm->ClassName(), "TDockableForm");
    EXPECT_EQ(DockForm->Name(), "MyDockForm");
    EXPECT_EQ(DockForm->Caption(), "TzxLang Expert (CLX Edition)");
    EXPECT_EQ(DockForm->Menu(), frmzxLang->MainMenu1);
    EXPECT_FALSE(frmzxLang->Menu());
    EXPECT_EQ(frmzxLang->Parent(), DockForm);
    EXPECT_EQ(frmzxLang->Align(), alClient);
    // The dock toggle becomes checked, and Stay on top sets the dock form's style, not the inner
    // window's.
    frmzxLang->Docable1Click(nullptr);
    EXPECT_TRUE(frmzxLang->Docable1->Checked());
    frmzxLang->Stayontop1Click(nullptr);
    EXPECT_EQ(DockForm->FormStyle(), fsStayOnTop);

    frmzxLang->sbCloseClick(nullptr);
    // The close is finished only after messages are processed. At that point both globals are
    // cleared and the five column widths have been stored.
    Application->ProcessMessages();
    EXPECT_FALSE(frmzxLang);
    EXPECT_FALSE(DockForm);
    EXPECT_NE(hosttest::ReadFile(SettingsFile()).find("ColumnWidths=100,75,190,80,80"),
              std::string::npos);
}

TEST_F(TExpertWindowTest, WithoutDockClassTheWindowStandsAloneAndClampsStoredWidths) {
    // Renaming the project manager leaves no dock host to find, so the window stands alone, owned
    // by Application and keeping its own menu.
    Host.ProjectManager()->SetName("OtherWindow");
    Expert->SetColumnWidths("120,wide,99999,-5,60,70,80");
    Expert->RunItemClick(nullptr);
    ASSERT_TRUE(frmzxLang);
    EXPECT_FALSE(DockForm);
    EXPECT_EQ(frmzxLang->Owner(), Application);
    EXPECT_TRUE(frmzxLang->Menu());
    std::vector<Integer> widths;
    for (Integer index = 0; index < frmzxLang->lvFormNames->Columns()->Count(); ++index)
        widths.push_back(frmzxLang->lvFormNames->Columns()->Items(index)->Width());
    // Each stored width is taken in column order. 120 is kept. "wide" is not a number, so the
    // default 75 is used. 99999 is cut to 2000, -5 is raised to 16, and 60 is kept. The extra 70
    // and 80 are ignored because there are five columns.
    EXPECT_EQ(widths, std::vector<Integer>({120, 75, 2000, 16, 60}));
    frmzxLang->sbCloseClick(nullptr);
    Application->ProcessMessages();
    EXPECT_FALSE(frmzxLang);
}

TEST_F(TExpertWindowTest, RowsLeadToTheirFormsDesignersAndComponents) {
    Expert->RunItemClick(nullptr);
    ASSERT_TRUE(Host.CloseFile(File("Main.pas")));
    // Asking for the designer of a closed form opens that form. The component lookup matches
    // "zxlang1" regardless of case.
    _di_IDesigner designer = Expert->GetDesignerByFormName("MainForm");
    ASSERT_TRUE(designer) << "the closed form is opened";
    EXPECT_EQ(designer->GetRoot(), Host.FormOf(File("Main.pas")));
    EXPECT_EQ(Expert->GetComponentOnForm("OrdersForm", "zxlang1"),
              Host.FormOf(File("Orders.pas"))->FindComponent("zxLang1"));
    EXPECT_TRUE(Expert->IsDataModule("DataModule1"));
    EXPECT_FALSE(Expert->IsDataModule("OrdersForm"));
    // GetDesigner with no argument follows the selected row.
    frmzxLang->lvFormNames->SetSelected(Row("DataModule1"));
    EXPECT_EQ(Expert->GetDesigner()->GetRoot(), Host.FormOf(File("Data.pas")));

    // GhostForm's unit declares OtherForm, so the IDE has no module for it. The lookup fails after
    // a message, which this answer closes.
    Dialogs.Answer(mrOk);
    EXPECT_FALSE(Expert->GetOwnerByName("GhostForm")) << "the IDE has no module for it";
    EXPECT_EQ(Dialogs.LastRequest().Text,
              "Unable to obtain the interface of form module! Please check your project source.");
}
