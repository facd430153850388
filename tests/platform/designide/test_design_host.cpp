// The host's tool services, module services and editors as an expert uses them.
#include "HostTestSupport.h"

#include "clx/ComCtrls.h"
#include "clx/ExtCtrls.h"
#include "clx/Forms.h"
#include "clx/StdCtrls.h"
#include "designide/DesignEditors.h"
#include "designide/PascalSource.h"

using namespace hosttest;

namespace {

// Records every file notification's code and file name in arrival order; Cancel is set only for
// the code held in CancelCode, so the default of -1 cancels none of the codes this test sees, all
// of which are 0 or above.
class TRecordingNotifier : public TIAddInNotifier {
public:
    void FileNotification(TFileNotification Code, const AnsiString& FileName,
                          bool& Cancel) override {
        Codes.push_back(Code);
        Files.push_back(FileName);
        if (Code == CancelCode)
            Cancel = true;
    }
    void EventNotification(TEventNotification, bool&) override {}
    std::vector<Integer> Codes;
    std::vector<AnsiString> Files;
    Integer CancelCode = -1;
};

// QueryInterface refuses every interface and clears Obj, while AddRef and Release go to
// TInterfacedObject, so a test can read RefCount to see who still holds the notifier.
class TRecordingFormNotifier : public TInterfacedObject, public IOTAFormNotifier {
public:
    bool QueryInterface(const TGUID&, void** Obj) override {
        *Obj = nullptr;
        return false;
    }
    Integer AddRef() override { return TInterfacedObject::AddRef(); }
    Integer Release() override { return TInterfacedObject::Release(); }
    void AfterSave() override { Events.push_back("AfterSave"); }
    void BeforeSave() override { Events.push_back("BeforeSave"); }
    void Destroyed() override { Events.push_back("Destroyed"); }
    void Modified() override {}
    void FormActivated() override {}
    void FormSaving() override {}
    void ComponentRenamed(TComponent*, const AnsiString& OldName,
                          const AnsiString& NewName) override {
        // A rename is stored as "Old>New": a new component shows up as ">Button1" and a deleted
        // one as "Button2>".
        Events.push_back(OldName + ">" + NewName);
    }
    std::vector<AnsiString> Events;
};

// Gives the module's form designer, or null when the module offers no INTAFormEditor.
_di_IDesigner DesignerOf(TDesignModule* Module) {
    _di_INTAFormEditor native = Supports<INTAFormEditor>(Module, IID_INTAFormEditor);
    return native ? native->GetFormDesigner() : nullptr;
}

} // namespace

TEST_F(THostTest, ToolServicesReportTheProjectAndEnumerateItsUnits) {
    // Before a project is open the project name is empty; afterwards it is the full path of the
    // .dpr.
    EXPECT_EQ(ToolServices->GetProjectName(), "");
    ASSERT_TRUE(Host.OpenProject(File("Example.dpr")));
    EXPECT_EQ(ToolServices->GetProjectName(), File("Example.dpr"));
    std::vector<std::string> units;
    // Each unit is recorded as "file|unit|form"; the project file comes first with an empty form
    // name, and Data's form is its data module.
    ToolServices->EnumProjectUnits(
        [](void* Param, const AnsiString& FileName, const AnsiString& UnitName,
           const AnsiString& FormName) {
            static_cast<std::vector<std::string>*>(Param)->push_back(
                ExtractFileName(FileName) + "|" + UnitName + "|" + FormName);
            return true;
        },
        &units);
    EXPECT_EQ(units, (std::vector<std::string>{"Example.dpr|Example|", "Main.pas|Main|MainForm",
                                               "Orders.pas|Orders|OrdersForm",
                                               "Data.pas|Data|DataModule1"}));
    // The callback returns false to stop: ++calls < 2 is true on the first call and false on the
    // second, so enumeration ends after exactly two units.
    Integer calls = 0;
    ToolServices->EnumProjectUnits([&calls](void*, const AnsiString&, const AnsiString&,
                                            const AnsiString&) { return ++calls < 2; },
                                   nullptr);
    EXPECT_EQ(calls, 2);
}

TEST_F(THostTest, FilesOpenCloseAndGiveModuleInterfaces) {
    ASSERT_TRUE(Host.OpenProject(File("Example.dpr")));
    EXPECT_FALSE(ToolServices->IsFileOpen(File("Main.pas")));
    EXPECT_EQ(ToolServices->GetModuleInterface(File("Main.pas")), nullptr);
    ASSERT_TRUE(ToolServices->OpenFile(File("Main.pas")));
    // Opening a file that is already open succeeds again rather than failing.
    EXPECT_TRUE(ToolServices->OpenFile(File("Main.pas")));
    EXPECT_TRUE(ToolServices->IsFileOpen(File("Main.pas")));
    EXPECT_EQ(ToolServices->GetCurrentFile(), File("Main.pas"));
    // The queued OK answers the error dialog raised for a missing file; the failure also ends up
    // in the host's messages naming the file.
    Dialogs.Answer(mrOk);
    EXPECT_FALSE(ToolServices->OpenFile(File("Missing.pas")));
    EXPECT_NE(Host.Messages().back().find("Missing.pas"), std::string::npos);

    TIModuleInterface* module = ToolServices->GetModuleInterface(File("Main.pas"));
    ASSERT_NE(module, nullptr);
    TIFormInterface* form = module->GetFormInterface();
    ASSERT_NE(form, nullptr);
    TIComponentInterface* root = form->GetFormComponent();
    EXPECT_EQ(root->GetComponentType(), "TMainForm");
    // Interfaces from this older API are released by hand, children before the module that gave
    // them.
    root->Release();
    form->Release();
    EXPECT_TRUE(module->Save(true));
    module->Release();
    // The lookup is by form name, so a project file's path finds nothing while "MainForm" finds
    // Main.pas.
    EXPECT_EQ(ToolServices->GetFormModuleInterface(File("Example.dpr")), nullptr);
    TIModuleInterface* byForm = ToolServices->GetFormModuleInterface("MainForm");
    ASSERT_NE(byForm, nullptr);
    byForm->Release();

    // Marking the form modified makes CloseFile refuse and keep the file open until it has been
    // saved.
    DesignerOf(Module("Main.pas"))->Modified();
    EXPECT_FALSE(ToolServices->CloseFile(File("Main.pas")));
    EXPECT_TRUE(ToolServices->IsFileOpen(File("Main.pas")));
    ASSERT_TRUE(Host.SaveFile(File("Main.pas")));
    EXPECT_TRUE(ToolServices->CloseFile(File("Main.pas")));
    EXPECT_FALSE(ToolServices->IsFileOpen(File("Main.pas")));
}

TEST_F(THostTest, ModuleServicesFindModulesByFileAndFormName) {
    OpenExample();
    _di_IOTAModuleServices services =
        Supports<IOTAModuleServices>(BorlandIDEServices, IID_IOTAModuleServices);
    ASSERT_TRUE(services);
    EXPECT_TRUE(Supports<IOTAActionServices>(BorlandIDEServices, IID_IOTAActionServices));
    // Four modules: the project and its three units; after OpenExample the current module is
    // Data.pas.
    EXPECT_EQ(services->GetModuleCount(), 4);
    EXPECT_EQ(services->GetModule(0)->GetFileName(), File("Example.dpr"));
    EXPECT_EQ(services->CurrentModule()->GetFileName(), File("Data.pas"));
    EXPECT_EQ(services->FindModule(File("Orders.pas"))->GetFileName(), File("Orders.pas"));
    EXPECT_FALSE(services->FindModule(File("Missing.pas")));
    // The form-name lookup ignores case, so "mainform" finds Main.pas.
    EXPECT_EQ(services->FindFormModule("mainform")->GetFileName(), File("Main.pas"));
    EXPECT_FALSE(services->FindFormModule("NoForm"));

    // Only the project module, index 0, answers IOTAProject; a unit such as index 1 does not.
    _di_IOTAProject project = Supports<IOTAProject>(services->GetModule(0).get(), IID_IOTAProject);
    ASSERT_TRUE(project);
    EXPECT_FALSE(Supports<IOTAProject>(services->GetModule(1).get(), IID_IOTAProject));
    ASSERT_EQ(project->GetModuleCount(), 4);
    _di_IOTAModuleInfo info = project->GetModule(3);
    EXPECT_EQ(info->GetFileName(), File("Data.pas"));
    EXPECT_EQ(info->GetFormName(), "DataModule1");
    // The unit is closed first so that OpenModule on its module info is seen to reopen it.
    ASSERT_TRUE(Host.CloseFile(File("Data.pas")));
    _di_IOTAModule opened = info->OpenModule();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(Host.IsFileOpen(File("Data.pas")));

    _di_IOTAActionServices actions =
        Supports<IOTAActionServices>(BorlandIDEServices, IID_IOTAActionServices);
    // Closing through the action services closes the file in the host as well.
    EXPECT_TRUE(actions->CloseFile(File("Data.pas")));
    EXPECT_FALSE(Host.IsFileOpen(File("Data.pas")));
}

TEST_F(THostTest, FormEditorGivesTheLiveRootAndItsDesigner) {
    OpenExample();
    _di_IOTAModule module(static_cast<IOTAModule*>(Module("Main.pas")));
    ASSERT_EQ(module->GetModuleFileCount(), 2);
    _di_IOTAFormEditor formEditor;
    // Walks the module's two file editors and stops at the first that answers IOTAFormEditor.
    for (Integer index = 0; index < module->GetModuleFileCount() && !formEditor; ++index)
        formEditor =
            Supports<IOTAFormEditor>(module->GetModuleFileEditor(index).get(), IID_IOTAFormEditor);
    ASSERT_TRUE(formEditor);
    _di_IOTAComponent root = formEditor->GetRootComponent();
    EXPECT_EQ(root->GetComponentType(), "TMainForm");
    // The component handle is the live form itself: its class derives directly from TForm and it
    // is in design state.
    auto* form = dynamic_cast<TForm*>(root->GetComponentHandle());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ClassType()->Parent, TForm::StaticClass());
    EXPECT_TRUE(form->ComponentState().Contains(csDesigning));
    ASSERT_EQ(root->GetComponentCount(), 2);
    EXPECT_EQ(root->GetComponent(1)->GetComponentType(), "TButton");
    EXPECT_EQ(root->GetComponent(1)->GetComponentHandle(), form->FindComponent("OrdersButton"));
    // The button's OnClick is bound by name to OrdersButtonClick, read back from the form file.
    EXPECT_EQ(GetMethodProp(form->FindComponent("OrdersButton"), "OnClick").Name,
              "OrdersButtonClick");
    _di_IDesigner designer =
        Supports<INTAFormEditor>(formEditor.get(), IID_INTAFormEditor)->GetFormDesigner();
    EXPECT_EQ(designer->GetRoot(), form);
    // The project file offers no form editor, and Data.pas's root is a TDataModule descendant of
    // class TDataModule1.
    EXPECT_FALSE(Supports<IOTAFormEditor>(Module("Example.dpr"), IID_IOTAFormEditor));
    EXPECT_TRUE(Host.FormOf(File("Data.pas"))->InheritsFrom(TDataModule::StaticClass()));
    EXPECT_EQ(Host.FormOf(File("Data.pas"))->ClassName(), "TDataModule1");
}

TEST_F(THostTest, ReaderOfAUnitOfTwoBlocksTakesThreeReadsTheLastEmpty) {
    WriteFile(File("Block.pas"), std::string(2048, 'x'));
    ASSERT_TRUE(Host.OpenFile(File("Block.pas")));
    Integer reads = 0;
    // A 2048-byte unit read in 1024-byte blocks takes two full reads and a third that returns
    // nothing, which ends reading.
    EXPECT_EQ(ReadSource("Block.pas", 1024, reads), std::string(2048, 'x'));
    EXPECT_EQ(reads, 3);
    std::string source = ReadFile(File("Main.pas"));
    ASSERT_TRUE(Host.OpenFile(File("Main.pas")));
    EXPECT_EQ(ReadSource("Main.pas", 200, reads), source);
    // The count for Main.pas is size/200 + 1; for example a 1000-byte file would give 5 full reads
    // and a final empty one.
    EXPECT_EQ(reads, static_cast<Integer>(source.size() / 200 + 1));
}

TEST_F(THostTest, WriterCopiesDeletesAndInsertsInOnePassUndoneInOneStep) {
    WriteFile(File("Edit.pas"), "alpha beta gamma");
    ASSERT_TRUE(Host.OpenFile(File("Edit.pas")));
    TIModuleInterface* module = ToolServices->GetModuleInterface(File("Edit.pas"));
    TIEditorInterface* editor = module->GetEditorInterface();
    TIEditWriter* writer = editor->CreateUndoableWriter();
    // Trace on "alpha beta gamma": CopyTo(6) copies "alpha ", DeleteTo(10) drops "beta", Insert
    // writes "BETA", CopyTo(3) fails because the writer only moves forward, CopyTo(11) copies the
    // space and "big " is inserted.
    EXPECT_TRUE(writer->CopyTo(6));
    EXPECT_TRUE(writer->DeleteTo(10));
    EXPECT_TRUE(writer->Insert("BETA"));
    EXPECT_FALSE(writer->CopyTo(3));
    EXPECT_TRUE(writer->CopyTo(11));
    EXPECT_TRUE(writer->Insert("big "));
    // Position counts in the original text, not in the output, so it reads 11 after the inserts.
    EXPECT_EQ(writer->Position(), 11);
    // Nothing reaches the buffer until the writer is released; the rest of the text, "gamma", is
    // copied then.
    EXPECT_EQ(Module("Edit.pas")->Source().Text(), "alpha beta gamma");
    writer->Release();
    EXPECT_EQ(Module("Edit.pas")->Source().Text(), "alpha BETA big gamma");
    EXPECT_TRUE(Module("Edit.pas")->GetModified());
    // The whole pass is one undo step: one Undo restores the text and clears Modified, and a
    // second has nothing left to undo.
    EXPECT_TRUE(Host.Undo(File("Edit.pas")));
    EXPECT_EQ(Module("Edit.pas")->Source().Text(), "alpha beta gamma");
    EXPECT_FALSE(Module("Edit.pas")->GetModified());
    EXPECT_FALSE(Host.Undo(File("Edit.pas")));
    // ShowLine moves the host's cursor to the given line.
    editor->ShowLine(1);
    EXPECT_EQ(Host.CursorLine(), 1);
    editor->Release();
    module->Release();
}

TEST_F(THostTest, FileNotificationsCarryTheirCodes) {
    auto* notifier = new TRecordingNotifier;
    ASSERT_TRUE(ToolServices->AddNotifier(notifier));
    ASSERT_TRUE(Host.OpenProject(File("Example.dpr")));
    ASSERT_TRUE(Host.OpenFile(File("Main.pas")));
    ASSERT_TRUE(Host.CloseFile(File("Main.pas")));
    WriteFile(File("Extra.pas"), "unit Extra;\ninterface\nimplementation\nend.\n");
    ASSERT_TRUE(Host.AddToProject(File("Extra.pas"), "", ""));
    // Adding a unit writes an "Extra in 'Extra.pas'" entry into the project source, and removing
    // it restores that source byte for byte.
    EXPECT_NE(Module("Example.dpr")->Source().Text().find("Extra in 'Extra.pas'"),
              std::string::npos);
    ASSERT_TRUE(Host.RemoveFromProject(File("Extra.pas")));
    EXPECT_EQ(Module("Example.dpr")->Source().Text(), ReadFile(File("Example.dpr")));
    // Cancelling the opening notification makes OpenFile fail; CancelCode is put back to -1 so
    // that closing the project is not cancelled too.
    notifier->CancelCode = fnFileOpening;
    EXPECT_FALSE(Host.OpenFile(File("Orders.pas")));
    notifier->CancelCode = -1;
    ASSERT_TRUE(Host.CloseProject());
    EXPECT_EQ(notifier->Codes, (std::vector<Integer>{3, 0, 1, 4, 0, 1, 2, 6, 7, 0, 5, 2}));
    // The eighth notification names Extra.pas.
    EXPECT_EQ(notifier->Files[7], File("Extra.pas"));
    // While registered the count is 2; after RemoveNotifier a second removal fails and the test's
    // Release drops its own reference.
    EXPECT_EQ(notifier->RefCount(), 2);
    ASSERT_TRUE(ToolServices->RemoveNotifier(notifier));
    EXPECT_FALSE(ToolServices->RemoveNotifier(notifier));
    notifier->Release();
}

TEST_F(THostTest, MainMenuFindsSectionsAndInsertsItemsThatClick) {
    TIMainMenuIntf* menu = ToolServices->GetMainMenu();
    for (const char* name : {"FileMenu", "EditMenu", "SearchMenu", "ViewsMenu", "ProjectMenu",
                             "RunMenu", "ComponentMenu", "ToolsMenu", "HelpMenu"}) {
        // Each section found by name is released before the next lookup.
        TIMenuItemIntf* section = menu->FindMenuItem(name);
        ASSERT_NE(section, nullptr) << name;
        section->Release();
    }
    EXPECT_EQ(menu->FindMenuItem("NoSuchMenu"), nullptr);
    // Section lookup ignores case, so "toolsmenu" finds ToolsMenu.
    TIMenuItemIntf* tools = menu->FindMenuItem("toolsmenu");
    Integer clicks = 0;
    TIMenuItemIntf* item = tools->InsertItem(
        3, "TzxLang &CLX Expert", "zxLangCLXExpertMenuItem", "", TextToShortCut("SHIFT+CTRL+L"), 0,
        0, TIMenuFlags::FromOrdinal(6), [&clicks](TIMenuItemIntf*) { ++clicks; });
    ASSERT_NE(item, nullptr);
    // Flags given as an ordinal read back as the set {mfEnabled, mfVisible}; the item reports
    // index 0 and its shortcut as text.
    EXPECT_EQ(item->GetFlags(), (TIMenuFlags{mfEnabled, mfVisible}));
    EXPECT_EQ(item->GetIndex(), 0);
    EXPECT_EQ(ShortCutToText(item->GetShortCut()), "Shift+Ctrl+L");
    TIMenuItemIntf* found = menu->FindMenuItem("zxLangCLXExpertMenuItem");
    ASSERT_NE(found, nullptr);
    // Clicking through the handle from FindMenuItem runs the lambda given to InsertItem, counting
    // one click.
    found->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(item->DestroyMenuItem());
    // Once destroyed through one handle, the other handle cannot destroy the item again, its name
    // reads empty and lookup no longer finds it.
    EXPECT_FALSE(found->DestroyMenuItem());
    EXPECT_EQ(found->GetName(), "");
    EXPECT_EQ(menu->FindMenuItem("zxLangCLXExpertMenuItem"), nullptr);
    // Every interface the test got is released here, items before the menu that gave them.
    for (TInterface* each : std::initializer_list<TInterface*>{found, item, tools, menu})
        each->Release();
}

TEST_F(THostTest, ProjectWindowDescendsFromTheDockClassesAndMessagesAreShown) {
    TForm* window = nullptr;
    // Finds the project manager by its form name among the screen's forms; it must be the host's
    // own window.
    for (Integer index = 0; index < Screen->FormCount() && !window; ++index)
        if (Screen->Forms(index)->Name() == "ProjectManagerForm")
            window = dynamic_cast<TForm*>(Screen->Forms(index));
    ASSERT_EQ(window, Host.ProjectManager());
    EXPECT_STREQ(window->ClassType()->Parent->Name, "TDockableToolbarForm");
    EXPECT_STREQ(window->ClassType()->Parent->Parent->Name, "TDockableForm");
    // The queued OK answers the dialog RaiseException shows; the same text is also added to the
    // host's messages.
    Dialogs.Answer(mrOk);
    ToolServices->RaiseException("Something failed");
    EXPECT_EQ(Dialogs.LastRequest().Text, "Something failed");
    EXPECT_EQ(Host.Messages().back(), "Something failed");
}

TEST_F(THostTest, CreateComponentNamesLikeTheIDEAndKeepsTheUnitInStep) {
    OpenExample();
    TDesignModule* module = Module("Main.pas");
    _di_IDesigner designer = DesignerOf(module);
    auto* formNotifier = new TRecordingFormNotifier;
    // held keeps the test's own reference so the notifier outlives the form editor's hold on it.
    DelphiInterface<TRecordingFormNotifier> held(formNotifier);
    _di_IOTAFormEditor formEditor = Supports<IOTAFormEditor>(module, IID_IOTAFormEditor);
    Integer index = formEditor->AddNotifier(formNotifier);
    TComponent* button = designer->CreateComponent(TButton::StaticClass(), nullptr, 0, 0, 0, 0);
    TComponent* second = designer->CreateComponent(TButton::StaticClass(), nullptr, 8, 8, 50, 20);
    TComponent* panel =
        designer->CreateComponent(TPanel::StaticClass(), designer->GetRoot(), 0, 0, 0, 0);
    // Names are the class name without its T plus the next free number; a zero size keeps the
    // default, while the given width of 50 is applied.
    EXPECT_EQ(button->Name(), "Button1");
    EXPECT_EQ(second->Name(), "Button2");
    EXPECT_EQ(dynamic_cast<TControl*>(second)->Width(), 50);
    EXPECT_EQ(dynamic_cast<TControl*>(panel)->Parent(), designer->GetRoot());
    const AnsiString& text = module->Source().Text();
    // New fields go after the existing OrdersButton field and before the first method, and
    // creating a TPanel adds QExtCtrls to the uses clause.
    EXPECT_NE(text.find("    OrdersButton: TButton;\n    Button1: TButton;\n    Button2: TButton;\n"
                        "    Panel1: TPanel;\n    procedure OrdersButtonClick"),
              std::string::npos);
    EXPECT_NE(text.find("QDialogs, QStdCtrls, QExtCtrls;"), std::string::npos);
    // Renaming a component renames its field, and deleting one removes its field from the unit.
    button->SetName("OkButton");
    EXPECT_NE(module->Source().Text().find("    OkButton: TButton;\n"), std::string::npos);
    delete second;
    EXPECT_EQ(module->Source().Text().find("Button2"), std::string::npos);
    designer->GetRoot()->SetName("MainWindow");
    EXPECT_EQ(formNotifier->Events,
              (std::vector<AnsiString>{">Button1", ">Button2", ">Panel1", "Button1>OkButton",
                                       "Button2>", "MainForm>MainWindow"}));
    // After RemoveNotifier a further rename is not recorded, so the count stays at six.
    formEditor->RemoveNotifier(index);
    button->SetName("Again");
    EXPECT_EQ(formNotifier->Events.size(), 6u);
    formEditor->AddNotifier(formNotifier);
    // The test's interfaces are dropped before the close so that the close ends the form editor.
    formEditor.Reset();
    designer.Reset();
    ASSERT_TRUE(Host.SaveFile(File("Main.pas")));
    ASSERT_TRUE(Host.CloseFile(File("Main.pas")));
    // Saving and then closing the file tell the re-added notifier BeforeSave, AfterSave and
    // Destroyed in that order.
    EXPECT_EQ(std::vector<AnsiString>(formNotifier->Events.begin() + 6, formNotifier->Events.end()),
              (std::vector<AnsiString>{"BeforeSave", "AfterSave", "Destroyed"}));
    // Only held's reference remains, so the form editor has let go of its own.
    EXPECT_EQ(formNotifier->RefCount(), 1);
}

TEST_F(THostTest, DeletingAComponentWhoseFieldIsNotUnderstoodLeavesTheUnitAndSaysSo) {
    // Edited by hand: the field's ";" is gone, so the next ";" in the class
    // ends the handler's declaration.
    const std::string main = ReadFile(File("Main.pas"));
    const std::string field = "    OrdersButton: TButton;\n";
    ASSERT_NE(main.find(field), std::string::npos);
    std::string edited = main;
    // Removing the field's ";" makes the field and the next declaration unreadable as a field.
    edited.replace(edited.find(field), field.size(), "    OrdersButton: TButton\n");
    std::ofstream(File("Main.pas"), std::ios::binary) << edited;
    OpenExample();
    TDesignModule* module = Module("Main.pas");
    const std::size_t messages = Host.Messages().size();
    // Deleting the component leaves the unit untouched, logs one message naming the component, and
    // asks no dialog, so no queued answer is used.
    delete Host.FormOf(File("Main.pas"))->FindComponent("OrdersButton");
    EXPECT_EQ(module->Source().Text(), edited);
    ASSERT_EQ(Host.Messages().size(), messages + 1);
    EXPECT_NE(Host.Messages().back().find("OrdersButton"), std::string::npos)
        << Host.Messages().back();
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
    EXPECT_EQ(Host.FormOf(File("Main.pas"))->FindComponent("OrdersButton"), nullptr);
}

TEST_F(THostTest, CreateMethodWritesDeclarationAndSkeletonOnce) {
    OpenExample();
    TDesignModule* module = Module("Main.pas");
    _di_IDesigner designer = DesignerOf(module);
    TComponent* root = designer->GetRoot();
    // With an event's type info the method gets "(Sender: TObject)"; with null it becomes a
    // parameterless procedure. Each gets its declaration before "private" and an empty body before
    // the final "end.".
    TMethod method = designer->CreateMethod("FormCreate", GetPropInfo(root, "OnCreate")->PropType);
    SetMethodProp(root, "OnCreate", method);
    designer->CreateMethod("UpdateStrings", nullptr);
    const AnsiString text = module->Source().Text();
    EXPECT_NE(text.find("    procedure OrdersButtonClick(Sender: TObject);\n"
                        "    procedure FormCreate(Sender: TObject);\n"
                        "    procedure UpdateStrings;\n  private"),
              std::string::npos);
    EXPECT_NE(
        text.find("end;\n\nprocedure TMainForm.FormCreate(Sender: TObject);\nbegin\n\nend;\n\n"
                  "procedure TMainForm.UpdateStrings;\nbegin\n\nend;\n\nend.\n"),
        std::string::npos);
    EXPECT_EQ(GetMethodProp(root, "OnCreate").Name, "FormCreate");
    EXPECT_TRUE(designer->MethodExists("OrdersButtonClick"));
    // Creating a method that already exists changes nothing in the source.
    designer->CreateMethod("OrdersButtonClick", GetPropInfo(root, "OnCreate")->PropType);
    EXPECT_EQ(module->Source().Text(), text);
    designer->ShowMethod("FormCreate");
    EXPECT_EQ(Host.CurrentFile(), File("Main.pas"));
    Integer reads;
    std::string lines = ReadSource("Main.pas", 200, reads);
    EXPECT_EQ(
        std::count(lines.begin(),
                   lines.begin() + static_cast<long>(lines.find("procedure TMainForm.FormCreate")),
                   '\n') +
            3,
        Host.CursorLine());
}

TEST_F(THostTest, ComponentsOfOtherFormsAreNamedAndLinkedThroughTheUsesClause) {
    OpenExample();
    _di_IDesigner main = DesignerOf(Module("Main.pas"));
    // Components of another open form are reached and named as "FormName.ComponentName".
    TComponent* edit = main->GetComponent("OrdersForm.CustomerEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(main->GetComponentName(edit), "OrdersForm.CustomerEdit");
    std::vector<AnsiString> names;
    main->GetComponentNames(TWinControl::StaticClass(),
                            [&names](const AnsiString& N) { names.push_back(N); });
    // Names of the given class come from the own form first, then from other forms.
    EXPECT_EQ(names, (std::vector<AnsiString>{"OrdersButton", "OrdersForm.CustomerEdit"}));
    // A component of another form is not linkable until MakeComponentLinkable adds that form's
    // unit, Orders, to Main's uses clause.
    EXPECT_FALSE(main->IsComponentLinkable(edit));
    main->MakeComponentLinkable(edit);
    EXPECT_TRUE(main->IsComponentLinkable(edit));
    EXPECT_NE(Module("Main.pas")->Source().Text().find("QStdCtrls, Orders;"), std::string::npos);

    TComponent* label = main->GetComponent("TitleLabel");
    SetObjectProp(label, "FocusControl", edit);
    main->Modified();
    ASSERT_TRUE(Host.CloseFile(File("Orders.pas")));
    // Closing Orders.pas clears the reference to its component, and reopening it restores the
    // link.
    EXPECT_EQ(GetObjectProp(label, "FocusControl"), nullptr);
    ASSERT_TRUE(Host.SaveAll());
    ASSERT_TRUE(Host.OpenFile(File("Orders.pas")));
    EXPECT_EQ(GetObjectProp(label, "FocusControl"),
              Host.FormOf(File("Orders.pas"))->FindComponent("CustomerEdit"));
    ASSERT_TRUE(Host.CloseProject());
    ASSERT_TRUE(Host.OpenProject(File("Example.dpr")));
    ASSERT_TRUE(Host.OpenFile(File("Orders.pas")));
    ASSERT_TRUE(Host.OpenFile(File("Main.pas")));
    // The link survives a full save, close and reopen of the project, as long as Orders.pas is
    // opened before Main.pas.
    EXPECT_EQ(
        GetObjectProp(Host.FormOf(File("Main.pas"))->FindComponent("TitleLabel"), "FocusControl"),
        Host.FormOf(File("Orders.pas"))->FindComponent("CustomerEdit"));
}

TEST_F(THostTest, SavingLeavesUnchangedFilesAloneAndKeepsEachFormsFormat) {
    const auto before = Snapshot(Dir.Path());
    const auto stamp = std::filesystem::last_write_time(File("Main.xfm"));
    OpenExample();
    ASSERT_TRUE(Host.SaveAll());
    DesignerOf(Module("Data.pas"))->Modified();
    ASSERT_TRUE(Host.SaveAll());
    // SaveAll with no changes, and SaveAll after Modified without a real change, both leave every
    // file in the directory as it was, Main.xfm's timestamp included.
    EXPECT_EQ(Snapshot(Dir.Path()), before);
    EXPECT_EQ(std::filesystem::last_write_time(File("Main.xfm")), stamp);

    SetStrProp(Host.FormOf(File("Main.pas")), "Caption", "Renamed");
    DesignerOf(Module("Main.pas"))->Modified();
    ASSERT_TRUE(Host.SaveAll());
    // After a real change Main.xfm is rewritten but its first byte is still 0xFF, so its format is
    // kept, and Main.pas, which did not change, is left as it was.
    EXPECT_EQ(static_cast<unsigned char>(ReadFile(File("Main.xfm"))[0]), 0xFF);
    EXPECT_NE(ReadFile(File("Main.xfm")), before.at("Main.xfm"));
    EXPECT_EQ(ReadFile(File("Main.pas")), before.at("Main.pas"));
}

TEST_F(THostTest, TheExampleFormsReadWithoutUnknownProperties) {
    OpenExample();
    for (const char* unit : {"Main.pas", "Orders.pas", "Data.pas"})
        EXPECT_TRUE(Host.SkippedProperties(File(unit)).empty()) << unit;
    // The IDE writes OldCreateOrder into every form file.
    EXPECT_NE(ReadFile(File("Orders.xfm")).find("OldCreateOrder = False"), std::string::npos);
    // OldCreateOrder is read from the form file without being skipped, and its value is False.
    EXPECT_FALSE(GetOrdProp(Host.FormOf(File("Orders.pas")), "OldCreateOrder"));
}

TEST_F(THostTest, UnknownPropertiesAreListedAndSavingOverThemAsks) {
    std::string form = ReadFile(File("Orders.xfm"));
    form.insert(form.find("  OldCreateOrder"), "  LegacyLayout = True\n");
    WriteFile(File("Orders.xfm"), form);
    OpenExample();
    // An unknown property is skipped but listed by name, and the rest of the form, CustomerEdit
    // included, still loads.
    std::vector<AnsiString> skipped = Host.SkippedProperties(File("Orders.pas"));
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_NE(skipped[0].find("LegacyLayout"), std::string::npos);
    EXPECT_EQ(Host.FormOf(File("Orders.pas"))->FindComponent("CustomerEdit")->ClassName(), "TEdit");
    const std::string original = ReadFile(File("Orders.xfm"));
    const std::string unit = ReadFile(File("Orders.pas"));
    SetStrProp(Host.FormOf(File("Orders.pas")), "Caption", "Orders of today");
    // A new component changes the unit too: No must leave both as they were.
    DesignerOf(Module("Orders.pas"))->CreateComponent(TButton::StaticClass(), nullptr, 8, 8, 0, 0);
    // Answering No to the question naming the unknown property makes SaveAll fail and leaves both
    // the form file and the unit file as they were.
    Dialogs.Answer(mrNo);
    EXPECT_FALSE(Host.SaveAll());
    EXPECT_NE(Dialogs.LastRequest().Text.find("LegacyLayout"), std::string::npos);
    EXPECT_EQ(ReadFile(File("Orders.xfm")), original);
    EXPECT_EQ(ReadFile(File("Orders.pas")), unit);
    Dialogs.Answer(mrNo);
    EXPECT_FALSE(Host.SaveFile(File("Orders.pas")));
    EXPECT_EQ(ReadFile(File("Orders.pas")), unit);
    // With Yes the form is written as text without the unknown property, and the unit gains the
    // new button's field.
    Dialogs.Answer(mrYes);
    EXPECT_TRUE(Host.SaveFile(File("Orders.pas")));
    std::string saved = ReadFile(File("Orders.xfm"));
    EXPECT_TRUE(saved.starts_with("object OrdersForm: TOrdersForm\n"));
    EXPECT_NE(saved.find("Caption = 'Orders of today'"), std::string::npos);
    EXPECT_EQ(saved.find("LegacyLayout"), std::string::npos);
    EXPECT_NE(ReadFile(File("Orders.pas")).find("Button1: TButton;"), std::string::npos);
}

TEST_F(THostTest, AUnitChangedOnDiskIsNotOverwrittenWithoutAsking) {
    OpenExample();
    WriteFile(File("Data.pas"), "changed by another program");
    TDesignModule* module = Module("Data.pas");
    // The buffer was read before the file changed on disk; the edit is appended to that earlier
    // text.
    module->Source().Replace(module->Source().Text() + "{ edited }\n");
    // No leaves the other program's text on disk; Yes overwrites it with the buffer plus the edit.
    Dialogs.Answer(mrNo);
    EXPECT_FALSE(Host.SaveAll());
    EXPECT_EQ(ReadFile(File("Data.pas")), "changed by another program");
    Dialogs.Answer(mrYes);
    EXPECT_TRUE(Host.SaveAll());
    EXPECT_TRUE(ReadFile(File("Data.pas")).ends_with("end.\n{ edited }\n"));
}

TEST_F(THostTest, DoubleClickingAComponentOpensOrCreatesItsPreferredHandler) {
    OpenExample();
    _di_IDesigner orders = DesignerOf(Module("Orders.pas"));
    TComponent* edit = orders->GetComponent("CustomerEdit");
    // Editing a TEdit with no handler creates CustomerEditChange for OnChange, writes its skeleton
    // and shows Orders.pas.
    GetComponentEditor(edit, orders)->Edit();
    EXPECT_EQ(GetMethodProp(edit, "OnChange").Name, "CustomerEditChange");
    EXPECT_NE(
        Module("Orders.pas")
            ->Source()
            .Text()
            .find("procedure TOrdersForm.CustomerEditChange(Sender: TObject);\nbegin\n\nend;"),
        std::string::npos);
    EXPECT_EQ(Host.CurrentFile(), File("Orders.pas"));
    _di_IDesigner main = DesignerOf(Module("Main.pas"));
    const AnsiString source = Module("Main.pas")->Source().Text();
    // OrdersButton already has an OnClick handler, so the source is unchanged and the cursor goes
    // to the blank line of its body, the header line plus 2.
    GetComponentEditor(main->GetComponent("OrdersButton"), main)->Edit();
    EXPECT_EQ(Module("Main.pas")->Source().Text(), source);
    EXPECT_EQ(Host.CurrentFile(), File("Main.pas"));
    EXPECT_EQ(Host.CursorLine(),
              PascalSource::MethodLine(source, "TMainForm", "OrdersButtonClick") + 2);
}

TEST_F(THostTest, AReferenceKeptPastTheModulesCloseReachesNothing) {
    OpenExample();
    _di_IDesigner cached = DesignerOf(Module("Data.pas"));
    _di_IOTAModule module(static_cast<IOTAModule*>(Module("Data.pas")));
    ASSERT_TRUE(Host.CloseFile(File("Data.pas")));
    // After the close, a kept designer returns null for its root and its components, and the kept
    // module refuses Save and Close.
    EXPECT_EQ(cached->GetRoot(), nullptr);
    EXPECT_EQ(cached->GetComponent("Actions"), nullptr);
    EXPECT_FALSE(module->Save(false, true));
    EXPECT_FALSE(module->Close());
}

TEST_F(THostTest, AWindowAroundTheHostHearsItAndMayGiveChangesUp) {
    std::vector<AnsiString> messages;
    std::vector<std::pair<AnsiString, Integer>> shown;
    Host.OnMessage = [&messages](const AnsiString& Message) { messages.push_back(Message); };
    Host.OnShowFile = [&shown](const AnsiString& FileName, Integer Line) {
        shown.emplace_back(FileName, Line);
    };
    OpenExample();
    EXPECT_EQ(shown.back(), std::make_pair(AnsiString(File("Data.pas")), Integer(1)));
    Dialogs.Answer(mrOk);
    ToolServices->RaiseException("Something failed");
    EXPECT_EQ(messages, std::vector<AnsiString>{"Something failed"});

    // What the host writes is told; what an edit window typed is not, and
    // the buffer's own undo steps end there.
    TSourceBuffer& source = Module("Main.pas")->Source();
    Integer changes = 0;
    source.OnChange = [&changes] { ++changes; };
    _di_IDesigner main = DesignerOf(Module("Main.pas"));
    main->CreateMethod("UpdateStrings", nullptr);
    main->ShowMethod("UpdateStrings");
    EXPECT_EQ(
        shown.back(),
        std::make_pair(AnsiString(File("Main.pas")),
                       PascalSource::MethodLine(source.Text(), "TMainForm", "UpdateStrings") + 2));
    // OnChange counts the host's write from CreateMethod; text set directly through SetText is not
    // counted and leaves no undo step.
    EXPECT_EQ(changes, 1);
    source.SetText(source.Text() + "{ typed }");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(source.Undo());
    source.OnChange = nullptr;

    // Closing without the changes needs the user's word for it.
    const std::string onDisk = ReadFile(File("Main.pas"));
    // Closing with unsaved changes fails unless true is passed to give them up, and then the file
    // on disk is left untouched.
    EXPECT_FALSE(Host.CloseFile(File("Main.pas")));
    EXPECT_TRUE(Host.CloseFile(File("Main.pas"), true));
    EXPECT_EQ(ReadFile(File("Main.pas")), onDisk);
    Module("Orders.pas")->Source().Replace("changed");
    EXPECT_FALSE(Host.CloseProject());
    // Closing the project discarding its changes leaves Orders.pas equal to the example's copy,
    // and OnShowFile is told an empty file name.
    EXPECT_TRUE(Host.CloseProject(true));
    EXPECT_EQ(shown.back().first, AnsiString());
    EXPECT_EQ(ReadFile(File("Orders.pas")), ReadFile(ZX_EXAMPLES_DIR "/Orders.pas"));
    Host.OnMessage = nullptr;
    Host.OnShowFile = nullptr;
}

TEST_F(THostTest, AFormThatFailsAfterItsFirstComponentIsRefusedWithItsError) {
    // The reader frees the label it made when the value after it fails.
    WriteFile(File("Orders.xfm"), "object OrdersForm: TOrdersForm\n"
                                  "  object CustomerLabel: TLabel\n"
                                  "    Left = 'twelve'\n"
                                  "  end\n"
                                  "end\n");
    // The form fails on the string given for Left after CustomerLabel is made, so opening is
    // refused with a dialog naming Orders.xfm, the file stays closed and the unit on disk is
    // untouched.
    const std::string unit = ReadFile(File("Orders.pas"));
    Dialogs.Answer(mrOk);
    EXPECT_FALSE(Host.OpenFile(File("Orders.pas")));
    EXPECT_NE(Dialogs.LastRequest().Text.find("Orders.xfm"), std::string::npos);
    EXPECT_FALSE(Host.IsFileOpen(File("Orders.pas")));
    EXPECT_EQ(ReadFile(File("Orders.pas")), unit);
}
