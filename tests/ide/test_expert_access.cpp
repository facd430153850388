// The expert's access to the IDE's modules, source editors and designers,
// and the module notifier that follows renames in a form.
#include "ExpertTestSupport.h"

#include "clx/ComCtrls.h"
#include "clx/StdCtrls.h"
#include "editor/QzxTransEditor.h"
#include "runtime/QzxComp.h"

using namespace experttest;
using hosttest::ReadFile;

namespace {

// Records the renames a translation component is told of.
class TRenameRecordingLang : public TzxLang {
public:
    using TzxLang::TzxLang;
    // Each rename is kept as "Old>New" in UTF-8, in the order it arrives, so a test can compare
    // the whole sequence against plain strings.
    void ComponentRenamed(const WideString& OldName, const WideString& NewName) override {
        Renames.push_back(UTF8Encode(OldName) + ">" + UTF8Encode(NewName));
    }
    std::vector<AnsiString> Renames;
};

// Every test starts with the example project open and a fresh expert. The order matters:
// InitQzxComp runs before the example opens, and MakeExpert runs after, so the expert finds a
// project already active.
class TExpertAccessTest : public TExpertTest {
protected:
    void SetUp() override {
        InitQzxComp();
        OpenExample();
        MakeExpert();
    }
    // Looks up a form's root component by unit name. The name goes through File so it becomes the
    // full path the host uses as its key.
    TComponent* Form(const char* Unit) { return Host.FormOf(File(Unit)); }
};

} // namespace

TEST_F(TExpertAccessTest, ModulesAreFoundThroughTheActiveProject) {
    _di_IOTAProject project = Expert->GetActiveProject();
    ASSERT_TRUE(project);
    EXPECT_EQ(project->GetFileName(), File("Example.dpr"));
    // Orders.pas is closed first, so GetModuleFromFileName has to open it again instead of finding
    // it already loaded.
    ASSERT_TRUE(Host.CloseFile(File("Orders.pas")));
    _di_IOTAModule orders = Expert->GetModuleFromFileName(File("Orders.pas"));
    ASSERT_TRUE(orders) << "a project unit is opened";
    EXPECT_TRUE(Expert->IsFileOpen(File("Orders.pas")));
    // A bare unit name is passed here, not the full path, and nothing is found. The lookup does
    // not widen the name it is given.
    EXPECT_FALSE(Expert->GetFormIdeModule("Orders.pas")) << "the name is compared as it is";
    EXPECT_TRUE(Expert->GetFormEditorFromModule(orders));
    // The project module has no form editor, so this lookup returns nothing.
    EXPECT_FALSE(Expert->GetFormEditorFromModule(Expert->GetActiveProject().get()));
    // The lower-case "ordersform" still finds the source editor, so form names are matched without
    // regard to case, unlike the file name at the earlier step.
    EXPECT_TRUE(Expert->GetSourceEditorFromFormName("ordersform"));
    EXPECT_FALSE(Expert->GetSourceEditorFromFormName("NoForm"));
}

TEST_F(TExpertAccessTest, UnitSourceIsReadWholeAtBlockBoundaries) {
    // Each unit is exactly `size` bytes long, because the header "unit Sized;\n" is 12 characters.
    // For 2048 that is 12 + 2036 'x'. The sizes 2048 and 1024 land exactly on a block edge and
    // 1500 falls between, so a reader that drops or repeats a final full block would fail.
    for (std::size_t size : {2048u, 1500u, 1024u}) {
        const std::string unit = "unit Sized;\n" + std::string(size - 12, 'x');
        hosttest::WriteFile(File("Sized.pas"), unit);
        ASSERT_TRUE(Host.OpenFile(File("Sized.pas")));
        EXPECT_EQ(Expert->GetUnitSource(File("Sized.pas")), unit) << size;
        // The unit is closed after each round, so the next size is read from the rewritten file
        // and not from the buffer already open.
        ASSERT_TRUE(Host.CloseFile(File("Sized.pas"), true));
    }
    // A file that does not exist gives an empty string rather than an error.
    EXPECT_EQ(Expert->GetUnitSource(File("Missing.pas")), "");
}

TEST_F(TExpertAccessTest, CreationEventOfADataModuleIsDatamoduleCreate) {
    // FormCreate is asked for on a data module with the third argument true. The handler comes out
    // named DatamoduleCreate in the source, in the OnCreate binding and in the modified flag, and
    // the requested name appears nowhere.
    Expert->InsertFormEvent(File("Data.pas"), "FormCreate", true);
    const AnsiString data = Module("Data.pas")->Source().Text();
    EXPECT_NE(data.find("procedure TDataModule1.DatamoduleCreate(Sender: TObject);"),
              AnsiString::npos);
    EXPECT_EQ(data.find("FormCreate"), AnsiString::npos);
    EXPECT_EQ(GetMethodProp(Form("Data.pas"), "OnCreate").Name, "DatamoduleCreate");
    EXPECT_TRUE(Module("Data.pas")->GetModified());

    Expert->InsertFormEvent(File("Main.pas"), "FormCreate", false);
    EXPECT_EQ(GetMethodProp(Form("Main.pas"), "OnCreate").Name, "FormCreate");
    // The name passed here is not used. What the test checks is that the method UpdateStrings
    // exists afterwards.
    Expert->InsertFormMethod(File("Main.pas"), "ignored", false);
    EXPECT_TRUE(Module("Main.pas")->MethodExists("UpdateStrings"));
}

TEST_F(TExpertAccessTest, LanguageEventIsNamedAfterTheComponent) {
    TComponent* orders = Form("Orders.pas");
    auto* lang = NewComponent<TzxLang>(orders);
    lang->SetName("zxLang1");
    Expert->InsertzxLangEvent(File("Orders.pas"), "ChangeLanguage", false);
    // The handler name is the component's name followed by the event name: "zxLang1" +
    // "ChangeLanguage".
    EXPECT_EQ(GetMethodProp(lang, "OnChangeLanguage").Name, "zxLang1ChangeLanguage");
}

TEST_F(TExpertAccessTest, SourceHookFindsAQuotedIdentifierAndMovesTheEditor) {
    _di_IOTASourceEditor editor = Expert->GetSourceEditorFromFileName(File("Main.pas"));
    _di_IOTAEditWriter writer = editor->CreateUndoableWriter();
    writer->Insert("{ Caption := GetText('IDS_Hello'); }\n");
    // The writer is released before the hook searches, so no writer is still open on the buffer
    // while it is read.
    writer.Reset();
    Host.SetCurrentFile(File("Main.pas"));
    editor->SetCursorLine(5);
    EXPECT_TRUE(NavigateToSource("IDS_Hello", false));
    EXPECT_EQ(editor->GetCursorLine(), 5);
    // "IDS_Hell" is a prefix of the quoted "IDS_Hello" yet is not a match, so only whole
    // identifiers count.
    EXPECT_FALSE(NavigateToSource("IDS_Hell", true));
    EXPECT_TRUE(NavigateToSource("IDS_Hello", true));
    EXPECT_EQ(Module("Main.pas")->GetCursorLine(), 1);
}

TEST_F(TExpertAccessTest, ModuleNotifierPassesRenamesToOtherTranslationComponents) {
    TComponent* orders = Form("Orders.pas");
    auto* lang = NewComponent<TRenameRecordingLang>(orders);
    lang->SetName("zxLang1");
    TListView list(nullptr);
    TListItem* row = list.Items()->Add();
    row->SetCaption("OrdersForm");
    // The notifier is reference counted. AddRef keeps it alive for the whole test, and the Release
    // at the end balances it.
    auto* notifier = new TzxModuleNotifier(row, Expert->GetModuleFromFileName(File("Orders.pas")));
    notifier->AddRef();

    orders->FindComponent("CustomerLabel")->SetName("NameLabel");
    lang->SetName("zxLang2");
    // Three renames happen: a label, the recording component itself and the form. Only the label
    // and the form reach the component, so its own rename is not passed back to it. The form
    // rename also changes the row caption.
    orders->SetName("OrderForm");
    EXPECT_EQ(lang->Renames,
              std::vector<AnsiString>({"CustomerLabel>NameLabel", "OrdersForm>OrderForm"}));
    EXPECT_EQ(row->Caption(), "OrderForm");

    ASSERT_TRUE(Host.CloseFile(File("Orders.pas"), true));
    // Closing the unit unregisters the notifier, which shows as index -1.
    EXPECT_EQ(notifier->NotifierIndex(), -1);
    notifier->Release();
}

TEST_F(TExpertAccessTest, ModuleNotifierWithoutRowOrFormEditor) {
    // A project module has no form editor. Building a notifier on it must not raise an exception
    // with a message.
    EXPECT_EQ(zxtest::MessageOf<Exception>(
                  [&] { TzxModuleNotifier notifier(nullptr, Expert->GetActiveProject().get()); }),
              "");
    auto* notifier =
        new TzxModuleNotifier(nullptr, Expert->GetModuleFromFileName(File("Main.pas")));
    notifier->AddRef();
    Form("Main.pas")->SetName("FirstForm");
    // With no row, a form rename leaves the notifier registered. Only the explicit Unregister
    // clears its index.
    EXPECT_NE(notifier->NotifierIndex(), -1);
    notifier->Unregister();
    EXPECT_EQ(notifier->NotifierIndex(), -1);
    notifier->Release();
}
