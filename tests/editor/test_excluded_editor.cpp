// The exclusion editor and the "Exclude Components" chooser on the demo's
// main form, driven through their trees, lists, actions and drag events:
// the component and property trees, each way of adding, deleting, the close
// question, the default list's settings, and pictures of both dialogs.
#include "EditorTestSupport.h"

#include "editor/QExcludedEditor.h"
#include "editor/Qdntcedit.h"
#include "runtime/DOriDaz.h"

#include "clx/ActnList.h"
#include "clx/Buttons.h"
#include "clx/ExtCtrls.h"
#include "clx/StdCtrls.h"

#include <QtGui/QImage>

#include <QtWidgets/QWidget>
#include <algorithm>

namespace {

using namespace zxtest;

// gtest takes ownership of the environment and runs its SetUp before any test in the binary, so
// every fixture below finds the editor environment ready.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TEditorEnvironment);

using TForm_ = TfrmExcludeFromTranslation;

// The dialog reads and writes its panel sizes and default list here; the fixture deletes this file
// before each test, so each test starts with no stored settings.
AnsiString SettingsFile() {
    return TEditorEnvironment::SettingsDir().File("TfrmExcludeFromTranslation.ini");
}

// Key is the section the dialog keeps its settings in; OlderKey is a section whose default list
// the dialog moves into Key when it loads.
const char* const Key = "\\Software\\Talvenko\\TzxLang\\ExcludeEditor";
const char* const OlderKey = "\\Software\\Borland\\TzxLang";

// Copies a list in order into a vector, so whole lists compare with EXPECT_EQ and a failure prints
// every entry.
std::vector<AnsiString> Lines(const TStrings& List) {
    std::vector<AnsiString> lines;
    for (Integer index = 0; index < List.Count(); ++index)
        lines.push_back(List.Get(index));
    return lines;
}

// Walks the whole tree in GetNext order, which is depth first through every level, and returns the
// first node whose caption matches exactly. It returns nullptr when there is none, so tests can
// assert that a node is absent.
TTreeNode* Node(TTreeView& Tree, const AnsiString& Caption) {
    for (TTreeNode* node = Tree.Items()->GetFirstNode(); node; node = node->GetNext())
        if (node->Text() == Caption)
            return node;
    return nullptr;
}

// Throws instead of passing nullptr on, so a missing node fails loudly rather than clearing the
// tree's selection.
void Select(TTreeView& Tree, const AnsiString& Caption) {
    TTreeNode* node = Node(Tree, Caption);
    if (!node)
        throw Exception("no node " + Caption);
    Tree.SetSelected(node);
}

// One ini value given as section, name and text, all pointing to string literals.
struct TSetting {
    const char* Section;
    const char* Name;
    const char* Value;
};

// TMemIniFile only edits in memory; UpdateFile writes it to disk, where the dialog reads it. A
// later setting with the same section and name overwrites an earlier one.
void WriteSettings(std::initializer_list<TSetting> Settings) {
    TMemIniFile file(SettingsFile());
    for (const TSetting& setting : Settings)
        file.WriteString(setting.Section, setting.Name, setting.Value);
    file.UpdateFile();
}

// UpdateActions first lets each action's update handler recompute Enabled from the current
// selection and page. The tests read a false result from Execute as the command being refused.
bool RunAction(TForm_& Form, const AnsiString& Action) {
    Form.UpdateActions();
    return Form.ActionNamed(Action)->Execute();
}

// ProcessMessages lets pending layout and paint finish before the widget is grabbed. A null image
// fails the test before anything is saved.
void SavePicture(TCustomForm& Form, const char* Name) {
    Application->ProcessMessages();
    QImage picture = Form.Handle()->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    picture.save(QString::fromStdString(TestOutputDir() + "/" + Name));
}

class ExclusionEditor : public TDemoEditorTest {
protected:
    // This is the stdio remove, given a path. A missing file only makes it fail, which is ignored.
    // It runs before the base SetUp so the dialog never sees settings left by an earlier test.
    void SetUp() override {
        std::remove(SettingsFile().c_str());
        TDemoEditorTest::SetUp();
    }

    // Opens the dialog on Page; Drive acts on it and ends it (the button it
    // presses, the answers it queues).
    bool Open(Integer Page, const std::function<void(TForm_& Form)>& Drive) {
        // The guard scopes the queued answers to this one dialog run.
        TDialogServiceGuard guard(Dialogs);
        // The reference dynamic_cast throws if some other form is shown modally, so a wrong dialog
        // fails instead of being driven.
        Dialogs.AnswerModal(mrNone, [&](TCustomForm& Form) { Drive(dynamic_cast<TForm_&>(Form)); });
        bool result = DisplayExcludeDialog(Lang, Page);
        // Zero pending answers means every queued confirmation was used, so a question the dialog
        // never asked fails the test.
        EXPECT_EQ(Dialogs.PendingAnswers(), 0);
        return result;
    }

    // Clicks the named button on the form itself, so its modal result and click handler run as
    // they would for a user.
    void Press(TForm_& Form, const char* Button) { Named<TButton>(Form, Button).Click(); }
};

TEST_F(ExclusionEditor, ComponentTreeOfTheMainFormWithItsImages) {
    // Placement must already be excluded before the dialog opens, which is why its expected image
    // below differs from the other components'.
    const std::vector<AnsiString> excluded = Lines(*Lang->DoNotTranslate());
    ASSERT_NE(std::find(excluded.begin(), excluded.end(), "Placement"), excluded.end());
    bool result = Open(0, [&](TForm_& Form) {
        TTreeView& tree = *Form.tvComponents;
        TTreeNode* root = tree.Items()->GetFirstNode();
        EXPECT_EQ(root->Text(), "TMainForm");
        EXPECT_EQ(root->ImageIndex(), 0);
        EXPECT_TRUE(root->Selected()) << "the root is selected as the dialog shows";
        // Lang is the component being edited.
        EXPECT_EQ(Node(tree, "Lang"), nullptr) << "the edited component is never offered";
        struct TExpected {
            const char* Caption;
            Integer Image;
            const char* Parent;
        };
        // Each row gives a caption, its image index and its parent's caption. LanguageLabel and
        // LanguageCombo sit under TopPanel, so the tree follows parent controls, while both menu
        // entries hang directly from the form.
        for (const TExpected& expected :
             {TExpected{"TopPanel", 4, "TMainForm"}, TExpected{"LanguageLabel", 4, "TopPanel"},
              TExpected{"LanguageCombo", 4, "TopPanel"}, TExpected{"NotesMemo", 3, "TMainForm"},
              TExpected{"OrdersList", 3, "TMainForm"}, TExpected{"AboutButton", 4, "TMainForm"},
              TExpected{"MainMenu", 1, "TMainForm"}, TExpected{"AboutItem", 1, "TMainForm"},
              TExpected{"Placement", 8, "TMainForm"}}) {
            TTreeNode* node = Node(tree, expected.Caption);
            ASSERT_NE(node, nullptr) << expected.Caption;
            EXPECT_EQ(node->ImageIndex(), expected.Image) << expected.Caption;
            // SelectedIndex equal to ImageIndex keeps the icon from changing when a node is
            // selected.
            EXPECT_EQ(node->SelectedIndex(), expected.Image) << expected.Caption;
            EXPECT_EQ(node->Parent()->Text(), expected.Parent) << expected.Caption;
        }
        // Each adjacent pair of the root's children must compare strictly ascending without regard
        // to case, so a duplicate caption also fails. The loop assumes the root has at least one
        // child.
        TTreeNode* first = root->GetFirstChild();
        for (TTreeNode* next = first->GetNextSibling(); next; next = next->GetNextSibling()) {
            EXPECT_LT(AnsiCompareText(first->Text(), next->Text()), 0);
            first = next;
        }
        bool allow = true;
        // Calls the collapsing handler directly with allow set to true; the handler must turn it
        // to false for the root.
        Form.tvComponentsCollapsing(&tree, root, allow);
        EXPECT_FALSE(allow) << "the root stays open";
        EXPECT_EQ(Form.labExclude->Caption(), " Components to Exclude:");
        // A component already excluded shows its image plus 7; deleting it
        // from the list gives it back.
        Select(tree, "NotesMemo");
        // NotesMemo's image 3 becomes 10 here, that is 3 + 7.
        EXPECT_TRUE(RunAction(Form, "acAddComponent"));
        EXPECT_EQ(Node(tree, "NotesMemo")->ImageIndex(), 10);
        EXPECT_EQ(Form.tvProperties->Items()->Count(), 0) << "an excluded component offers none";
        // A second add of the same component is refused.
        EXPECT_FALSE(RunAction(Form, "acAddComponent"));
        EXPECT_FALSE(RunAction(Form, "acAddProperty")) << "page 0 takes no properties";
        EXPECT_FALSE(RunAction(Form, "acDefaults"));
        // Selects by index; should IndexOf return -1, nothing would be selected.
        Form.lbExclComponents->SetSelected(Form.lbExclComponents->Items()->IndexOf("NotesMemo"),
                                           true);
        // The answer is queued before the action so it is there when the delete asks for
        // confirmation.
        Dialogs.Answer(mrYes);
        EXPECT_TRUE(RunAction(Form, "acDeleteFromList"));
        EXPECT_EQ(Node(tree, "NotesMemo")->ImageIndex(), 3);
        SavePicture(Form, "exclude-components.png");
        Press(Form, "btOK");
    });
    // The result is true even though the list ends as it began: the dialog counts edits, not the
    // net difference.
    EXPECT_TRUE(result) << "the add and the delete were changes";
    EXPECT_EQ(Lines(*Lang->DoNotTranslate()), excluded);
}

TEST_F(ExclusionEditor, PropertyTreeShowsStringsAndObjectsButNeitherNameNorExcluded) {
    Lang->SmartExcludeProps()->Add("OrdersList.Hint");
    // Takes the snapshot again after the deliberate change above, so the final comparison covers
    // only what the dialog did.
    Before = Now();
    Open(1, [&](TForm_& Form) {
        Select(*Form.tvComponents, "OrdersList");
        TTreeView& properties = *Form.tvProperties;
        EXPECT_EQ(Node(properties, "Name"), nullptr);
        EXPECT_EQ(Node(properties, "Hint"), nullptr) << "excluded for this component";
        TTreeNode* columns = Node(properties, "Columns");
        ASSERT_NE(columns, nullptr);
        EXPECT_EQ(columns->ImageIndex(), 6);
        TTreeNode* item = columns->GetFirstChild();
        ASSERT_NE(item, nullptr);
        // Collection items are captioned as index, " - ", then class name.
        EXPECT_EQ(item->Text(), "0 - TListColumn");
        EXPECT_EQ(item->GetNextSibling()->Text(), "1 - TListColumn");
        EXPECT_NE(Node(properties, "Caption"), nullptr) << "the columns' captions";
        EXPECT_EQ(Form.cbComponents->Text(), "OrdersList");
        // A collection item is no property: it is never added, nor dragged.
        properties.SetSelected(item);
        EXPECT_FALSE(RunAction(Form, "acAddProperty"));
        EXPECT_FALSE(RunAction(Form, "acAddPropertyAsSelectedType"));
        EXPECT_EQ(Form.ActionNamed("acAddAllWithProperty")->Caption(), "All having <Columns>");
        // Drags a selected collection item onto the property list; the drop must leave that list
        // unchanged.
        Form.tvProperties->BeginDrag(true);
        TControl::DragTo(Form.lbExclProperties, 4, 4);
        TControl::EndDrag(true);
        EXPECT_EQ(Form.lbExclProperties->Items()->IndexOf(item->Text()), -1);
        // The typed text is a lowercase fragment of a type name; the Yes answers the confirmation
        // that follows.
        Dialogs.AnswerInput("tlistcol");
        Dialogs.Answer(mrYes);
        EXPECT_TRUE(RunAction(Form, "acAddPropertyByType"));
        // No entry may contain " - ", so no collection item caption was added by the type command.
        for (const AnsiString& entry : Lines(*Form.lbExclProperties->Items()))
            EXPECT_EQ(entry.find(" - "), AnsiString::npos) << entry;
        // Cancel after changes asks whether to keep them; No discards them, which leaves the form
        // text unchanged.
        Press(Form, "btCancel");
        Dialogs.Answer(mrNo);
    });
    EXPECT_EQ(Now(), Before);
}

TEST_F(ExclusionEditor, EachWayOfAddingProperties) {
    const AnsiString excludedBefore = Lang->ExcludedProperties()->Text();
    bool result = Open(2, [&](TForm_& Form) {
        TStrings& smart = *Form.lbExclCompProps->Items();
        // The number of component.property entries the dialog opened with, so each added entry can
        // be found by position.
        const Integer shipped = smart.Count();
        // Selected, on the component's page: component.property, then gone
        // from the tree.
        Select(*Form.tvComponents, "NameEdit");
        Select(*Form.tvProperties, "Hint");
        EXPECT_TRUE(RunAction(Form, "acAddProperty"));
        EXPECT_EQ(smart.Count(), shipped + 1);
        EXPECT_EQ(smart.Get(shipped), "NameEdit.Hint");
        EXPECT_EQ(Node(*Form.tvProperties, "Hint"), nullptr);
        // By name: every component, no duplicates, the selection kept.
        Dialogs.AnswerInput("capt");
        Dialogs.Answer(mrYes);
        EXPECT_TRUE(RunAction(Form, "acAddPropertyByName"));
        EXPECT_NE(smart.IndexOf("OrdersButton.Caption"), -1);
        EXPECT_NE(smart.IndexOf("TMainForm.Caption"), -1);
        // The walk over every component must give the tree back its selection.
        EXPECT_EQ(Form.tvComponents->Selected()->Text(), "NameEdit");
        const Integer afterName = smart.Count();
        Dialogs.AnswerInput("capt");
        Dialogs.Answer(mrYes);
        // The result is ignored here; only the count matters, and it must not grow on a second run
        // with the same answer.
        RunAction(Form, "acAddPropertyByName");
        EXPECT_EQ(smart.Count(), afterName) << "nothing twice";
        for (const AnsiString& entry : Lines(smart))
            EXPECT_EQ(entry.find(" - "), AnsiString::npos) << entry;

        // On the properties page the entries are bare names.
        Form.pcExcluded->SetActivePageIndex(1);
        // Setting the page from code does not fire the change handler in this control library, so
        // the test calls it itself to update the caption.
        Form.pcExcludedChange(Form.pcExcluded);
        EXPECT_EQ(Form.labExclude->Caption(), " Properties to Exclude:");
        TStrings& names = *Form.lbExclProperties->Items();
        const Integer before = names.Count();
        // "tstr" must pick up the memo's Lines and the list's Items.
        Dialogs.AnswerInput("tstr");
        Dialogs.Answer(mrYes);
        EXPECT_TRUE(RunAction(Form, "acAddPropertyByType"));
        EXPECT_NE(names.IndexOf("Lines"), -1) << "the memo's TStrings";
        EXPECT_NE(names.IndexOf("Items"), -1);
        // The type of the selected property, taken before the walk.
        Select(*Form.tvComponents, "OrdersButton");
        Select(*Form.tvProperties, "Hint");
        const AnsiString type =
            static_cast<TPropertyData*>(Form.tvProperties->Selected()->Data())->TypeName;
        Dialogs.Answer(mrYes);
        EXPECT_TRUE(RunAction(Form, "acAddPropertyAsSelectedType"));
        EXPECT_NE(names.IndexOf("Hint"), -1);
        // The tree is walked after the add, and every node's Data is cast to TPropertyData, so
        // each one must hold one. No node with the chosen type may remain.
        EXPECT_GT(names.Count(), before + 3);
        for (TTreeNode* node = Form.tvProperties->Items()->GetFirstNode(); node;
             node = node->GetNext())
            EXPECT_NE(static_cast<TPropertyData*>(node->Data())->TypeName, type) << node->Text();
        // An empty answer or a No ends the command.
        const Integer walked = names.Count();
        // No confirmation is queued: an empty answer ends the command before any question.
        Dialogs.AnswerInput("");
        RunAction(Form, "acAddPropertyByName");
        EXPECT_EQ(names.Count(), walked);
        Press(Form, "btOK");
    });
    EXPECT_TRUE(result);
    // OK copied the new component.property entry into the component.
    EXPECT_EQ(Lang->SmartExcludeProps()->IndexOf("NameEdit.Hint") >= 0, true);
    EXPECT_NE(Lang->ExcludedProperties()->Text(), excludedBefore);
    EXPECT_NE(Lang->ExcludedProperties()->IndexOf("Lines"), -1);
}

// Caption on this button comes with a warning that the Captions property will be cleared; No must
// leave the property out of the list.
TEST_F(ExclusionEditor, AddingAListClearingPropertyAsksFirst) {
    Open(1, [&](TForm_& Form) {
        Select(*Form.tvComponents, "OrdersButton");
        Select(*Form.tvProperties, "Caption");
        Dialogs.Answer(mrNo);
        RunAction(Form, "acAddProperty");
        EXPECT_EQ(Dialogs.LastRequest().Text,
                  "Adding this property will clear \"Captions\" property! Continue?");
        EXPECT_EQ(Form.lbExclProperties->Items()->IndexOf("Caption"), -1);
        Dialogs.Answer(mrYes);
        RunAction(Form, "acAddProperty");
        EXPECT_NE(Form.lbExclProperties->Items()->IndexOf("Caption"), -1);
        // Scrolls to the last entry so the picture shows the property just added.
        Form.lbExclProperties->SetTopIndex(Form.lbExclProperties->Items()->Count() - 1);
        SavePicture(Form, "exclude-properties.png");
        Press(Form, "btCancel");
        Dialogs.Answer(mrNo);
    });
    EXPECT_EQ(Now(), Before);
}

TEST_F(ExclusionEditor, DragsFromTheTreesIntoTheLists) {
    bool result = Open(1, [&](TForm_& Form) {
        Select(*Form.tvComponents, "AboutButton");
        Form.tvComponents->BeginDrag(true);
        TControl::DragTo(Form.lbExclComponents, 4, 4);
        TControl::EndDrag(true);
        TStrings& components = *Form.lbExclComponents->Items();
        EXPECT_EQ(components.Get(components.Count() - 1), "AboutButton");
        // AboutButton's image 4 becomes 11 here, that is 4 + 7.
        EXPECT_EQ(Node(*Form.tvComponents, "AboutButton")->ImageIndex(), 11);
        const Integer listed = components.Count();
        Form.tvComponents->BeginDrag(true);
        TControl::DragTo(Form.lbExclComponents, 4, 4);
        TControl::EndDrag(true);
        EXPECT_EQ(components.Count(), listed) << "a listed one is refused";

        Select(*Form.tvComponents, "OrdersButton");
        Select(*Form.tvProperties, "Hint");
        // The component.property list must refuse drops; only the bare-name property list takes
        // them.
        const Integer smart = Form.lbExclCompProps->Items()->Count();
        Form.tvProperties->BeginDrag(true);
        TControl::DragTo(Form.lbExclCompProps, 4, 4);
        TControl::EndDrag(true);
        EXPECT_EQ(Form.lbExclCompProps->Items()->Count(), smart) << "takes no drops";
        Form.tvProperties->BeginDrag(true);
        TControl::DragTo(Form.lbExclProperties, 4, 4);
        TControl::EndDrag(true);
        EXPECT_NE(Form.lbExclProperties->Items()->IndexOf("Hint"), -1);
        EXPECT_EQ(Node(*Form.tvProperties, "Hint"), nullptr);
        Press(Form, "btOK");
    });
    EXPECT_TRUE(result);
    EXPECT_NE(Lang->DoNotTranslate()->IndexOf("AboutButton"), -1);
    EXPECT_NE(Lang->ExcludedProperties()->IndexOf("Hint"), -1);
    // Hints being empty shows that assigning the excluded properties also cleared the stored
    // values of the newly excluded Hint.
    EXPECT_EQ(Lang->Hints()->Count(), 0) << "the setter applied the exclusion";
}

TEST_F(ExclusionEditor, CloseQueryTable) {
    // Each row gives whether an edit is made, the button that ends the dialog, the answers queued
    // for the close question, and the expected return value.
    struct TRow {
        const char* Name;
        bool Change;
        TModalResult Button;
        std::vector<TModalResult> Answers;
        bool Result;
    };
    const std::vector<TRow> rows = {
        {"unchanged OK", false, mrOk, {}, false},
        {"unchanged Cancel", false, mrCancel, {}, false},
        {"changed OK", true, mrOk, {}, true},
        {"changed Cancel, Yes", true, mrCancel, {mrYes}, true},
        {"changed Cancel, No", true, mrCancel, {mrNo}, false},
        {"changed Cancel, Cancel, then No", true, mrCancel, {mrCancel}, false},
    };
    // The expected list after the edit is the shipped entries with NameEdit.Hint appended. It is
    // taken once, and each row calls SetUp again so it starts from the same state.
    std::vector<AnsiString> written = Lines(*Lang->SmartExcludeProps());
    written.push_back("NameEdit.Hint");
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        SetUp();
        TDialogServiceGuard guard(Dialogs);
        Dialogs.AnswerModal(row.Button, [&](TCustomForm& Form) {
            auto& dialog = dynamic_cast<TForm_&>(Form);
            // Unchanged rows press the button with no edit made.
            if (!row.Change)
                return;
            Select(*dialog.tvComponents, "NameEdit");
            Select(*dialog.tvProperties, "Hint");
            RunAction(dialog, "acAddProperty");
        });
        for (TModalResult answer : row.Answers)
            Dialogs.Answer(answer);
        // Only in the Cancel-then-No row does the close question's Cancel keep the dialog open.
        // The second queued modal answer sees it still holding the edit, cancels again, and the No
        // discards the edit.
        if (row.Answers == std::vector<TModalResult>{mrCancel}) {
            Dialogs.AnswerModal(mrCancel, [&](TCustomForm& Form) {
                EXPECT_EQ(Lines(*dynamic_cast<TForm_&>(Form).lbExclCompProps->Items()), written)
                    << "still open with the change";
            });
            Dialogs.Answer(mrNo);
        }
        EXPECT_EQ(DisplayExcludeDialog(Lang, 2), row.Result);
        EXPECT_EQ(Dialogs.PendingAnswers(), 0);
        // A true result must have committed exactly the expected list; a false one must leave the
        // form text as it was.
        if (row.Result)
            EXPECT_EQ(Lines(*Lang->SmartExcludeProps()), written);
        else
            EXPECT_EQ(Now(), Before) << "byte-identical form text";
    }
}

TEST_F(ExclusionEditor, DefaultListMovesFromTheOlderKeyEvenWithoutASave) {
    // Only the older section holds a default list, written unsorted.
    WriteSettings({{OlderKey, "DefaultExclProps", "Hint,Caption"}});
    Open(1, [&](TForm_& Form) {
        // Defaults come back sorted: "Hint,Caption" loads as Caption, then Hint.
        EXPECT_EQ(Lines(*Form.Defaults()), (std::vector<AnsiString>{"Caption", "Hint"}));
        // The insert menu offers each name as it is; a click inserts it once.
        Form.pmDefaults->Popup(0, 0);
        TMenuItem* insert = Form.miInsertDefaults;
        ASSERT_EQ(insert->Count(), 4);
        EXPECT_EQ(insert->Items(3)->Caption(), "Hint");
        const Integer listed = Form.lbExclProperties->Items()->Count();
        // Clicking the same name twice must add it only once.
        insert->Items(3)->Click();
        insert->Items(3)->Click();
        EXPECT_EQ(Form.lbExclProperties->Items()->Count(), listed + 1);
        EXPECT_NE(Form.lbExclProperties->Items()->IndexOf("Hint"), -1);
        Press(Form, "btCancel");
        Dialogs.Answer(mrNo);
    });
    // The list was moved to Key and removed from OlderKey although the dialog was cancelled, so
    // the move happens on load, not on save. It is stored sorted as "Caption,Hint".
    TMemIniFile file(SettingsFile());
    EXPECT_FALSE(file.ValueExists(OlderKey, "DefaultExclProps"));
    EXPECT_EQ(file.ReadString(Key, "DefaultExclProps", ""), "Caption,Hint");
    EXPECT_EQ(Now(), Before);
}

TEST_F(ExclusionEditor, DefaultListCommandsAndAutoSave) {
    // When both sections hold a list, only the one in Key is read.
    WriteSettings({{OlderKey, "DefaultExclProps", "Older"}, {Key, "DefaultExclProps", "Current"}});
    Open(1, [&](TForm_& Form) {
        EXPECT_EQ(Lines(*Form.Defaults()), std::vector<AnsiString>{"Current"});
        Form.lbExclProperties->SetSelected(0, true);
        EXPECT_TRUE(RunAction(Form, "acAddToDefaults"));
        EXPECT_EQ(Form.Defaults()->Count(), 2);
        // Turning auto-save on writes the list and the flag at once, as the scoped read below
        // checks; the block closes that file before the dialog goes on.
        EXPECT_TRUE(RunAction(Form, "acAutoSaveDefaults"));
        Form.UpdateActions();
        EXPECT_TRUE(Form.ActionNamed("acAutoSaveDefaults")->Checked());
        {
            TMemIniFile file(SettingsFile());
            EXPECT_EQ(file.ReadString(Key, "DefaultExclProps", ""), Form.Defaults()->CommaText())
                << "written the moment auto-save is on";
            EXPECT_TRUE(file.ReadBool(Key, "AutoSaveDefaults", false));
        }
        Form.pmDefaults->Popup(0, 0);
        Form.miDeleteDefaults->Items(2)->Click();
        EXPECT_EQ(Form.Defaults()->Count(), 1);
        Dialogs.Answer(mrYes);
        EXPECT_TRUE(RunAction(Form, "acClearDefaults"));
        // After the clear the default list is empty, so inserting all is refused.
        EXPECT_FALSE(RunAction(Form, "acInsertAllDefaults"));
        // The lists' menu copies the default menu, enabled on this page only.
        Form.pmLists->Popup(0, 0);
        EXPECT_TRUE(Form.miListsDefault->Enabled());
        EXPECT_EQ(Form.miListsDefault->Count(), Form.pmDefaults->Items()->Count());
        Press(Form, "btCancel");
    });
    // Even though Cancel ended the dialog, auto-save left the cleared list in the file. The "?"
    // fallback tells a missing value from an empty one.
    TMemIniFile file(SettingsFile());
    EXPECT_EQ(file.ReadString(Key, "DefaultExclProps", "?"), "");
}

TEST_F(ExclusionEditor, PanelSizesFromTheSettingsStayInsideTheWindow) {
    // Sizes from a first run with no settings file, used to recognise a stored size that was
    // ignored.
    Integer designWidth = 0;
    Integer designHeight = 0;
    Open(0, [&](TForm_& Form) {
        designWidth = Form.pnlLeft->Width();
        designHeight = Form.pnlProperties->Height();
        Press(Form, "btCancel");
    });
    // An oversized width is clamped to at least 30 and below the client width minus 20; a negative
    // height is ignored and the design height kept.
    WriteSettings({{Key, "LeftPanelWidth", "100000"}, {Key, "PropertiesPanelHeight", "-40"}});
    Open(0, [&](TForm_& Form) {
        EXPECT_LT(Form.pnlLeft->Width(), Form.ClientWidth() - 20);
        EXPECT_GE(Form.pnlLeft->Width(), 30);
        EXPECT_GE(Form.pnlProperties->Height(), 30);
        EXPECT_LT(Form.pnlProperties->Height(), Form.pnlLeft->Height());
        EXPECT_EQ(Form.pnlProperties->Height(), designHeight) << "no size at all";
        Press(Form, "btCancel");
    });
    // A negative width is ignored and the design width kept; an oversized height is clamped below
    // the left panel's height. The two getters must report the sizes actually applied.
    WriteSettings({{Key, "LeftPanelWidth", "-99999"}, {Key, "PropertiesPanelHeight", "99999"}});
    Open(0, [&](TForm_& Form) {
        EXPECT_EQ(Form.pnlLeft->Width(), designWidth) << "no size at all";
        EXPECT_EQ(Form.LeftPanelWidth(), Form.pnlLeft->Width());
        EXPECT_LT(Form.pnlProperties->Height(), Form.pnlLeft->Height());
        EXPECT_EQ(Form.PropertiesPanelHeight(), Form.pnlProperties->Height());
        SavePicture(Form, "exclusion-editor-stored-sizes.png");
        Press(Form, "btCancel");
    });
}

// ---------------------------------------------------------------------------
// The "Exclude Components" chooser

class NotTranslateChooser : public TDemoEditorTest {
protected:
    Integer Edit(const std::function<void(TfrmNotTranslate& Form)>& Drive) {
        TDialogServiceGuard guard(Dialogs);
        Dialogs.AnswerModal(
            mrNone, [&](TCustomForm& Form) { Drive(dynamic_cast<TfrmNotTranslate&>(Form)); });
        // Returns the chooser's modal result, so tests can tell OK from Cancel.
        Integer result = EditDoNotTranslate(Lang->Owner(), Lang->DoNotTranslate(), Lang);
        EXPECT_EQ(Dialogs.PendingAnswers(), 0);
        return result;
    }
};

TEST_F(NotTranslateChooser, OffersTheFormsNamesAndMovesThem) {
    Lang->DoNotTranslate()->Add("NameEdit");
    // The snapshot is taken again after adding NameEdit, so only the chooser's effect is compared.
    Before = Now();
    const std::vector<AnsiString> excluded = Lines(*Lang->DoNotTranslate());
    Integer result = Edit([&](TfrmNotTranslate& Form) {
        TStrings& comps = *Form.lbComps->Items();
        TStrings& chosen = *Form.lbSelected->Items();
        // The form's class name is the first entry on the left.
        EXPECT_EQ(comps.Get(0), "TMainForm");
        EXPECT_EQ(comps.IndexOf("NameEdit"), -1) << "only on the right";
        EXPECT_NE(chosen.IndexOf("NameEdit"), -1);
        EXPECT_EQ(chosen.Count(), static_cast<Integer>(excluded.size()));
        EXPECT_EQ(comps.IndexOf("Lang"), -1);
        // Nothing is selected yet, so Add is disabled while Add All is enabled.
        EXPECT_FALSE(Form.sbAdd->Enabled());
        EXPECT_TRUE(Form.sbAddAll->Enabled());
        // One by one: appended in the order they stood.
        Integer about = comps.IndexOf("AboutButton");
        Integer orders = comps.IndexOf("OrdersButton");
        Form.lbComps->SetSelected(orders, true);
        Form.lbComps->SetSelected(about, true);
        // Selecting from code fires no click, so the handler is called directly to enable the
        // buttons.
        Form.lbCompsClick(Form.lbComps);
        EXPECT_TRUE(Form.sbAdd->Enabled());
        Form.sbAdd->Click();
        ASSERT_EQ(chosen.Count(), static_cast<Integer>(excluded.size()) + 2);
        // The selection order was OrdersButton then AboutButton, but they are appended in the
        // order they stood on the left.
        EXPECT_EQ(chosen.Get(chosen.Count() - 2), "AboutButton");
        EXPECT_EQ(chosen.Get(chosen.Count() - 1), "OrdersButton");
        Form.sbAddAll->Click();
        EXPECT_EQ(comps.Count(), 0);
        EXPECT_EQ(chosen.Get(0), "TMainForm") << "the form's own entry stays first";
        Form.sbRemoveAll->Click();
        EXPECT_EQ(comps.Get(0), "TMainForm");
        // Remove All is disabled once the right-hand list is empty.
        EXPECT_FALSE(Form.sbRemoveAll->Enabled());
        Form.lbComps->SetSelected(comps.IndexOf("NameEdit"), true);
        // A double-click moves the selected name across just as Add does.
        Form.lbCompsDblClick(Form.lbComps);
        SavePicture(Form, "exclude-components-chooser.png");
        Named<TButton>(Form, "btCancel").Click();
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Now(), Before);
    EXPECT_EQ(Lines(*Lang->DoNotTranslate()), excluded);
}

TEST_F(NotTranslateChooser, OKMakesTheChosenNamesTheListAndDropsTheirLines) {
    // With the owner in design mode, OK rewrites the component's lists.
    Lang->Owner()->SetDesigning(true);
    const std::vector<AnsiString> excluded = Lines(*Lang->DoNotTranslate());
    // Captions must mention OrdersButton beforehand, so its absence afterwards proves that OK
    // dropped its lines.
    ASSERT_NE(Lang->Captions()->Text().find("OrdersButton"), AnsiString::npos);
    Integer result = Edit([&](TfrmNotTranslate& Form) {
        Form.lbComps->SetSelected(Form.lbComps->Items()->IndexOf("OrdersButton"), true);
        Form.sbAdd->Click();
        Named<TButton>(Form, "btOK").Click();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Lang->DoNotTranslate()->Count(), static_cast<Integer>(excluded.size()) + 1);
    // The chosen name is appended after the entries that were already there.
    EXPECT_EQ(Lang->DoNotTranslate()->Get(excluded.size()), "OrdersButton");
    EXPECT_EQ(Lang->Captions()->Text().find("OrdersButton"), AnsiString::npos);
}

} // namespace
