/*
 * Implements the design host: it opens, saves and closes modules, keeps the project file and
 * current file, and serves both through the two global service pointers. Expert calls come through
 * the wrapper objects here and forward to host methods, so all state lives in the host's module
 * list, project fields and messages. Each open module is held by one host reference, taken when it
 * opens and released when it closes. Every open, close and project change is offered first to the
 * add-in notifiers, which may cancel. The constructor registers classes, builds the windows and
 * then publishes the services, and the destructor takes these down in reverse; only one host may
 * exist at a time.
 */
#include "designide/DesignHost.h"

#include "designide/DesignRegistry.h"
#include "designide/ExptIntf.h"
#include "designide/HostModule.h"
#include "designide/Packages.h"
#include "designide/PascalSource.h"
#include "designide/ToolIntf.h"

#include "clx/ActnList.h"
#include "clx/Buttons.h"
#include "clx/CheckLst.h"
#include "clx/ComCtrls.h"
#include "clx/DB.h"
#include "clx/Dialogs.h"
#include "clx/ExtCtrls.h"
#include "clx/Forms.h"
#include "clx/ImgList.h"
#include "clx/StdCtrls.h"

// Points at the running host's tool services from the constructor until the destructor; null while
// no host runs.
TIToolServices* ToolServices = nullptr;
// Holds the module-services face of the running host's TIDEServices, so a query through it reaches
// both interfaces that object answers.
IInterface* BorlandIDEServices = nullptr;

namespace {

// Set as the last step of construction and cleared as the last step of destruction; the
// constructor refuses to run while it is set.
TDesignHost* CurrentHost = nullptr;

// The classes the IDE docks its tool windows in; a window that descends
// from them docks into the host.
class TDockableForm : public TForm {
    ZX_CLASS(TDockableForm, TForm)
public:
    using TForm::TForm;
};
class TDockableToolbarForm : public TDockableForm {
    ZX_CLASS(TDockableToolbarForm, TDockableForm)
public:
    using TDockableForm::TDockableForm;
};
// BuildWindows creates the project window as this class, so the project window descends from both
// docking classes.
class TProjectManagerForm : public TDockableToolbarForm {
    ZX_CLASS(TProjectManagerForm, TDockableToolbarForm)
public:
    using TDockableToolbarForm::TDockableToolbarForm;
};

// The sections of the main menu: item names and captions.
constexpr std::pair<const char*, const char*> MenuSections[] = {
    {"FileMenu", "&File"},           {"EditMenu", "&Edit"},       {"SearchMenu", "&Search"},
    {"ViewsMenu", "&View"},          {"ProjectMenu", "&Project"}, {"RunMenu", "&Run"},
    {"ComponentMenu", "&Component"}, {"ToolsMenu", "&Tools"},     {"HelpMenu", "&Help"}};

// Hears of its item's destruction, so that a reference kept by an expert
// never reaches a freed item.
class TMenuItemWatch : public TComponent {
public:
    // A null item is allowed and leaves the watch with nothing to hear of.
    explicit TMenuItemWatch(TMenuItem* Item) : TComponent(nullptr), FItem(Item) {
        if (FItem)
            FItem->FreeNotification(this);
    }
    // Unregisters so that an item outliving the watch never notifies a freed watch.
    ~TMenuItemWatch() override {
        if (FItem)
            FItem->RemoveFreeNotification(this);
    }
    TMenuItem* Item() const { return FItem; }
    // Called before the owner deletes the item itself, so the deletion sends no notice to this
    // watch and Item() is already null.
    void Forget() {
        if (FItem)
            FItem->RemoveFreeNotification(this);
        FItem = nullptr;
    }

protected:
    // Once the item is freed, Item() returns null and every TMenuItemImpl method falls back to its
    // empty answer: -1, 0, an empty string, scNone, no flags or nullptr.
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == FItem)
            FItem = nullptr;
    }

private:
    TMenuItem* FItem;
};

// Each lookup returns a new wrapper over the same menu item, so several wrappers may watch one
// item and each learns of its freeing separately.
class TMenuItemImpl : public TIMenuItemIntf {
public:
    explicit TMenuItemImpl(TMenuItem* Item) : FWatch(std::make_unique<TMenuItemWatch>(Item)) {}

    // False when the item is already gone; the watch forgets the item before deleting it, so it
    // holds no pointer to freed memory.
    bool DestroyMenuItem() override {
        TMenuItem* item = FWatch->Item();
        if (!item)
            return false;
        FWatch->Forget();
        delete item;
        return true;
    }
    Integer GetIndex() override { return Item() ? Item()->MenuIndex() : -1; }
    Integer GetItemCount() override { return Item() ? Item()->Count() : 0; }
    // An index outside 0 to Count-1 gives nullptr rather than reaching the child list.
    TIMenuItemIntf* GetItem(Integer Index) override {
        if (!Item() || Index < 0 || Index >= Item()->Count())
            return nullptr;
        return new TMenuItemImpl(Item()->Items(Index));
    }
    AnsiString GetName() override { return Item() ? Item()->Name() : AnsiString(); }
    AnsiString GetCaption() override { return Item() ? Item()->Caption() : AnsiString(); }
    TShortCut GetShortCut() override { return Item() ? Item()->ShortCut() : scNone; }
    TIMenuFlags GetFlags() override {
        TIMenuFlags flags;
        if (Item()) {
            if (Item()->Enabled())
                flags.Include(mfEnabled);
            if (Item()->Visible())
                flags.Include(mfVisible);
            if (Item()->Checked())
                flags.Include(mfChecked);
        }
        return flags;
    }
    // Returns nullptr when the parent item is gone; otherwise the new item joins the parent's
    // owner and the caller receives a wrapper over it.
    TIMenuItemIntf* InsertItem(Integer Index, const AnsiString& Caption, const AnsiString& Name,
                               const AnsiString& Hint, TShortCut ShortCut, Integer Context,
                               Integer GroupIndex, TIMenuFlags Flags,
                               TIMenuClickEvent EventHandler) override {
        TMenuItem* parent = Item();
        if (!parent)
            return nullptr;
        // The unique_ptr frees the item if a setter throws before the parent takes it.
        std::unique_ptr<TMenuItem> item(new TMenuItem(parent->Owner()));
        item->SetName(Name);
        if (parent->Owner())
            parent->Owner()->InsertComponent(item.get());
        item->SetCaption(Caption);
        item->SetHint(Hint);
        item->SetShortCut(ShortCut);
        item->SetHelpContext(Context);
        item->SetGroupIndex(static_cast<Byte>(GroupIndex));
        item->SetEnabled(Flags.Contains(mfEnabled));
        item->SetVisible(Flags.Contains(mfVisible));
        item->SetChecked(Flags.Contains(mfChecked));
        // Out-of-range indexes are clamped rather than refused: with three children, 10 appends at
        // 3 and -1 inserts at 0.
        parent->Insert(std::clamp(Index, 0, parent->Count()), item.get());
        auto* result = new TMenuItemImpl(item.release());
        TMenuItem* inserted = result->Item();
        // The handler gets a fresh stack wrapper per click, given a reference of its own first;
        // with no handler the click does nothing.
        inserted->OnClick = [inserted, EventHandler](TObject*) {
            if (!EventHandler)
                return;
            TMenuItemImpl sender(inserted);
            sender.AddRef();
            EventHandler(&sender);
        };
        return result;
    }
    void Click() override {
        if (Item())
            Item()->Click();
    }

private:
    TMenuItem* Item() const { return FWatch->Item(); }
    std::unique_ptr<TMenuItemWatch> FWatch;
};

// Searches depth first, the root before its children, comparing names without case; the first
// match in that order wins. Root must not be null.
TMenuItem* FindItem(TMenuItem* Root, const AnsiString& Name) {
    if (SameText(Root->Name(), Name))
        return Root;
    for (Integer index = 0; index < Root->Count(); ++index)
        if (TMenuItem* found = FindItem(Root->Items(index), Name))
            return found;
    return nullptr;
}

class TMainMenuImpl : public TIMainMenuIntf {
public:
    explicit TMainMenuImpl(TMainMenu* Menu) : FMenu(Menu) {}
    TIMenuItemIntf* FindMenuItem(const AnsiString& Name) override {
        // An empty name is refused before the search so that it never matches an unnamed item such
        // as the menu's root.
        TMenuItem* found = Name.empty() ? nullptr : FindItem(FMenu->Items(), Name);
        return found ? new TMenuItemImpl(found) : nullptr;
    }
    // The root's children are the sections BuildWindows added, from "FileMenu" to "HelpMenu".
    TIMenuItemIntf* GetMenuItems() override { return new TMenuItemImpl(FMenu->Items()); }

private:
    TMainMenu* FMenu;
};

// The older interfaces over a module: each holds the module for its life.
class TEditReaderImpl : public TIEditReader {
public:
    explicit TEditReaderImpl(_di_IOTAEditReader Reader) : FReader(std::move(Reader)) {}
    Integer GetText(Integer Position, char* Buffer, Integer Count) override {
        return FReader->GetText(Position, Buffer, Count);
    }

private:
    _di_IOTAEditReader FReader;
};

class TEditWriterImpl : public TIEditWriter {
public:
    explicit TEditWriterImpl(_di_IOTAEditWriter Writer) : FWriter(std::move(Writer)) {}
    bool CopyTo(Integer Pos) override {
        return Step([&] { FWriter->CopyTo(Pos); });
    }
    bool DeleteTo(Integer Pos) override {
        return Step([&] { FWriter->DeleteTo(Pos); });
    }
    bool Insert(const char* Text) override {
        return Step([&] { FWriter->Insert(Text); });
    }
    Integer Position() override { return FWriter->CurrentPos(); }

private:
    // Turns an Exception thrown by the writer into false; exceptions of other types still
    // propagate.
    template <typename F> bool Step(F Action) {
        try {
            Action();
            return true;
        } catch (const Exception&) {
            return false;
        }
    }
    _di_IOTAEditWriter FWriter;
};

class TEditorInterfaceImpl : public TIEditorInterface {
public:
    explicit TEditorInterfaceImpl(_di_TDesignModule Module) : FModule(std::move(Module)) {}
    // Each call gets a fresh reader from the module, wrapped anew.
    TIEditReader* CreateReader() override { return new TEditReaderImpl(FModule->CreateReader()); }
    TIEditWriter* CreateUndoableWriter() override {
        return new TEditWriterImpl(FModule->CreateUndoableWriter());
    }
    AnsiString FileName() override { return FModule->GetFileName(); }
    Integer LinesInBuffer() override { return FModule->GetLinesInBuffer(); }
    void ShowLine(Integer Line) override { FModule->SetCursorLine(Line); }

private:
    _di_TDesignModule FModule;
};

// Holds the component by raw pointer, taking no reference, so the component must outlive the
// wrapper.
class TComponentInterfaceImpl : public TIComponentInterface {
public:
    explicit TComponentInterfaceImpl(TComponent* Component) : FComponent(Component) {}
    AnsiString GetComponentType() override { return FComponent->ClassName(); }
    TComponent* GetComponentHandle() override { return FComponent; }
    Integer GetComponentCount() override { return FComponent->ComponentCount(); }
    TIComponentInterface* GetComponent(Integer Index) override {
        // Index outside 0 to ComponentCount-1 gives nullptr.
        if (Index < 0 || Index >= FComponent->ComponentCount())
            return nullptr;
        return new TComponentInterfaceImpl(FComponent->Components(Index));
    }

private:
    TComponent* FComponent;
};

class TFormInterfaceImpl : public TIFormInterface {
public:
    explicit TFormInterfaceImpl(_di_TDesignModule Module) : FModule(std::move(Module)) {}
    // The form file is the unit's name with ".xfm": "Unit1.pas" gives "Unit1.xfm".
    AnsiString FileName() override { return ChangeFileExt(FModule->GetFileName(), ".xfm"); }
    bool FormModified() override { return FModule->GetModified(); }
    bool MarkModified() override {
        FModule->Modified();
        return true;
    }
    TIComponentInterface* GetFormComponent() override {
        return FModule->GetRoot() ? new TComponentInterfaceImpl(FModule->GetRoot()) : nullptr;
    }

private:
    _di_TDesignModule FModule;
};

class TModuleInterfaceImpl : public TIModuleInterface {
public:
    explicit TModuleInterfaceImpl(_di_TDesignModule Module) : FModule(std::move(Module)) {}
    TIEditorInterface* GetEditorInterface() override { return new TEditorInterfaceImpl(FModule); }
    // Only a module with a design root gets a form interface; others give nullptr.
    TIFormInterface* GetFormInterface() override {
        return FModule->GetRoot() ? new TFormInterfaceImpl(FModule) : nullptr;
    }
    bool Save(bool ForceSave) override { return FModule->Save(false, ForceSave); }
    bool Close() override { return FModule->Close(); }
    bool ShowSource() override {
        FModule->Show();
        return true;
    }
    // Reports whether the module has a design root; it changes no window.
    bool ShowForm() override { return FModule->GetRoot() != nullptr; }

private:
    _di_TDesignModule FModule;
};

// Passes each unit name with its classes to RegisterUnitClasses; the constructor runs this once,
// after it clears the registering module.
void RegisterClxUnits() {
    RegisterUnitClasses("QForms",
                        {TForm::StaticClass(), TFrame::StaticClass(), TDataModule::StaticClass()});
    RegisterUnitClasses(
        "QStdCtrls", {TLabel::StaticClass(), TButton::StaticClass(), TEdit::StaticClass(),
                      TMemo::StaticClass(), TCheckBox::StaticClass(), TRadioButton::StaticClass(),
                      TGroupBox::StaticClass(), TComboBox::StaticClass(), TListBox::StaticClass()});
    RegisterUnitClasses(
        "QMenus", {TMainMenu::StaticClass(), TPopupMenu::StaticClass(), TMenuItem::StaticClass()});
    RegisterUnitClasses("QActnList", {TActionList::StaticClass(), TAction::StaticClass()});
    RegisterUnitClasses("QComCtrls", {TPageControl::StaticClass(), TTabSheet::StaticClass(),
                                      TStatusBar::StaticClass(), THeaderControl::StaticClass(),
                                      TListView::StaticClass(), TTreeView::StaticClass(),
                                      TProgressBar::StaticClass(), TToolBar::StaticClass(),
                                      TToolButton::StaticClass()});
    RegisterUnitClasses("QExtCtrls",
                        {TPanel::StaticClass(), TRadioGroup::StaticClass(), TImage::StaticClass(),
                         TSplitter::StaticClass(), TBevel::StaticClass()});
    RegisterUnitClasses("QButtons", {TBitBtn::StaticClass(), TSpeedButton::StaticClass()});
    RegisterUnitClasses("QCheckLst", {TCheckListBox::StaticClass()});
    RegisterUnitClasses("QImgList", {TImageList::StaticClass()});
    RegisterUnitClasses("DB", {TDataSet::StaticClass()});
}

} // namespace

// ---------------------------------------------------------------------------
// The services behind ToolServices and BorlandIDEServices

class TDesignHost::TToolServicesImpl : public TIToolServices {
public:
    explicit TToolServicesImpl(TDesignHost& Host) : FHost(Host) {}
    // Releases the reference each listed notifier gained in AddNotifier.
    ~TToolServicesImpl() override {
        for (TIAddInNotifier* notifier : FNotifiers)
            notifier->Release();
    }

    AnsiString GetProjectName() override { return FHost.ProjectFileName(); }
    AnsiString GetCurrentFile() override { return FHost.CurrentFile(); }
    // False only when no project is open. The project itself is reported first with its program
    // name and an empty form name; a false answer from the callback stops the walk but the call
    // still returns true.
    bool EnumProjectUnits(const TProjectEnumProc& EnumProc, void* Param) override {
        TDesignModule* project = FHost.ProjectModule();
        if (!project)
            return false;
        if (!EnumProc(Param, project->GetFileName(),
                      PascalSource::ProgramName(project->Source().Text()), AnsiString()))
            return true;
        // Each unit's file name is expanded against the project directory: with project
        // "/p/App.dpr", "Unit1 in 'Unit1.pas' {Form1}" reports "/p/Unit1.pas", "Unit1", "Form1".
        for (const auto& unit : PascalSource::ProjectUnits(project->Source().Text(), true))
            if (!EnumProc(Param, FHost.ExpandName(unit.FileName), unit.UnitName, unit.FormName))
                break;
        return true;
    }
    bool IsFileOpen(const AnsiString& FileName) override { return FHost.IsFileOpen(FileName); }
    bool OpenFile(const AnsiString& FileName) override { return FHost.OpenFile(FileName); }
    bool CloseFile(const AnsiString& FileName) override { return FHost.CloseFile(FileName); }
    bool OpenProject(const AnsiString& ProjName) override { return FHost.OpenProject(ProjName); }
    bool CloseProject() override { return FHost.CloseProject(); }
    bool SaveProject() override { return FHost.SaveAll(); }
    TIModuleInterface* GetModuleInterface(const AnsiString& FileName) override {
        TDesignModule* module = FHost.FindModule(FileName);
        return module ? new TModuleInterfaceImpl(module) : nullptr;
    }
    // Looks up by form name first, then takes the text as a file name, accepting that module only
    // when it has a design root.
    TIModuleInterface* GetFormModuleInterface(const AnsiString& FormName) override {
        TDesignModule* module = FHost.FindFormModule(FormName);
        if (!module) {
            module = FHost.FindModule(FormName);
            module = module && module->GetRoot() ? module : nullptr;
        }
        return module ? new TModuleInterfaceImpl(module) : nullptr;
    }
    TIMainMenuIntf* GetMainMenu() override {
        return FHost.MainMenu() ? new TMainMenuImpl(FHost.MainMenu()) : nullptr;
    }
    // The list holds a reference on each notifier; adding one twice lists it twice, and each entry
    // needs its own RemoveNotifier.
    bool AddNotifier(TIAddInNotifier* AddInNotifier) override {
        if (!AddInNotifier)
            return false;
        AddInNotifier->AddRef();
        FNotifiers.push_back(AddInNotifier);
        return true;
    }
    // Removes only the first matching entry; false when the notifier was never added.
    bool RemoveNotifier(TIAddInNotifier* AddInNotifier) override {
        auto found = std::find(FNotifiers.begin(), FNotifiers.end(), AddInNotifier);
        if (found == FNotifiers.end())
            return false;
        FNotifiers.erase(found);
        AddInNotifier->Release();
        return true;
    }
    // Shows and records the message without throwing.
    void RaiseException(const AnsiString& Message) override { FHost.ShowMessageText(Message); }

    // Iterates a copy, each entry referenced for the call, so a notifier that removes itself is
    // neither freed mid-call nor breaks the loop. Every notifier is told even after one cancels
    // and sees the flag as earlier ones left it; an Exception from one is shown and the rest are
    // still told.
    bool Notify(TFileNotification Code, const AnsiString& FileName) {
        // A notifier may remove itself while it is told.
        std::vector<TIAddInNotifier*> notifiers = FNotifiers;
        for (TIAddInNotifier* each : notifiers)
            each->AddRef();
        bool cancel = false;
        for (TIAddInNotifier* each : notifiers) {
            try {
                each->FileNotification(Code, FileName, cancel);
            } catch (const Exception& error) {
                FHost.ShowMessageText(error.Message());
            }
            each->Release();
        }
        return !cancel;
    }

private:
    TDesignHost& FHost;
    std::vector<TIAddInNotifier*> FNotifiers;
};

// One object answers both service interfaces; the host takes a reference on it when built and
// releases it when destroyed.
class TDesignHost::TIDEServices : public TInterfacedObject,
                                  public IOTAModuleServices,
                                  public IOTAActionServices {
public:
    explicit TIDEServices(TDesignHost& Host) : FHost(Host) {}
    // Clears the out pointer first so an unknown id leaves it null; IInterface is answered with
    // the module-services face, and each success adds a reference.
    bool QueryInterface(const TGUID& Id, void** Obj) override {
        *Obj = nullptr;
        if (Id == IID_IOTAModuleServices || Id == IID_IInterface)
            *Obj = static_cast<IOTAModuleServices*>(this);
        else if (Id == IID_IOTAActionServices)
            *Obj = static_cast<IOTAActionServices*>(this);
        if (!*Obj)
            return false;
        AddRef();
        return true;
    }
    Integer AddRef() override { return TInterfacedObject::AddRef(); }
    Integer Release() override { return TInterfacedObject::Release(); }

    Integer GetModuleCount() override { return static_cast<Integer>(FHost.Modules().size()); }
    _di_IOTAModule GetModule(Integer Index) override {
        // Index outside 0 to the module count minus one gives nullptr.
        if (Index < 0 || Index >= GetModuleCount())
            return nullptr;
        return Module(FHost.Modules()[static_cast<std::size_t>(Index)]);
    }
    _di_IOTAModule CurrentModule() override {
        // With no current file, FindModule gets an empty name and this returns nullptr.
        return Module(FHost.FindModule(FHost.CurrentFile()));
    }
    _di_IOTAModule FindModule(const AnsiString& FileName) override {
        return Module(FHost.FindModule(FileName));
    }
    _di_IOTAModule FindFormModule(const AnsiString& FormName) override {
        return Module(FHost.FindFormModule(FormName));
    }
    bool OpenFile(const AnsiString& FileName) override { return FHost.OpenFile(FileName); }
    bool CloseFile(const AnsiString& FileName) override { return FHost.CloseFile(FileName); }

private:
    // Upcasts to the module interface; null stays null.
    static _di_IOTAModule Module(TDesignModule* Module) {
        return Module ? _di_IOTAModule(static_cast<IOTAModule*>(Module)) : nullptr;
    }
    TDesignHost& FHost;
};

// ---------------------------------------------------------------------------
// Versions

AnsiString IDEVersionName(TIDEVersion Version) {
    // Drops the three-letter "ide" prefix from the enum name: ideK3D gives "K3D".
    return GetEnumName(TypeInfoOf(Version), Version).substr(3);
}

TIDEVersion IDEVersionFromName(const AnsiString& Name) {
    // Compares without case, so "k3d" gives ideK3D.
    for (TIDEVersion each : {ideK1, ideK2, ideK3D})
        if (SameText(IDEVersionName(each), Name))
            return each;
    throw EConvertError(Format("Unknown IDE version \"%s\" (K1, K2 or K3D)", {Name}));
}

// Skips the program name in Args[0], and the first "--ide=" argument decides: "--ide=k1" gives
// ideK1. An empty value after "=" matches no version and throws.
TIDEVersion IDEVersionFromArguments(Integer ArgCount, const char* const* Args) {
    const AnsiString option = "--ide=";
    for (Integer index = 1; index < ArgCount; ++index) {
        AnsiString argument = Args[index];
        if (argument.starts_with(option))
            return IDEVersionFromName(argument.substr(option.size()));
    }
    return ideK2;
}

// ---------------------------------------------------------------------------
// TDesignHost

TDesignHost::TDesignHost(TIDEVersion Version) : FVersion(Version) {
    // Checked before anything is registered, so a refused second host changes no shared state.
    if (CurrentHost)
        throw EInvalidOperation("A design host is running already");
    RegisterClxClasses();
    SetRegisteringModule(nullptr);
    RegisterClxUnits();
    // The windows exist before the services are published, so GetMainMenu has a menu to wrap.
    BuildWindows();
    FToolServices = new TToolServicesImpl(*this);
    FServices = new TIDEServices(*this);
    // The host's own reference, given back in the destructor.
    FServices->AddRef();
    ToolServices = FToolServices;
    BorlandIDEServices = static_cast<IOTAModuleServices*>(FServices);
    // Set last, so Current() names a host only once it is fully built.
    CurrentHost = this;
}

TDesignHost::~TDesignHost() {
    // Unloads the last-loaded package first, by the name it reports.
    while (!FPackages.empty())
        UnloadPackage(FPackages.back()->FileName());
    ReleaseModuleExperts(nullptr);
    // Forced closes, so unsaved changes and notifier cancels cannot stop teardown; the project
    // module closes among them, hence FProject is cleared after.
    while (!FModules.empty())
        CloseModule(FModules.back(), true);
    FProject = nullptr;
    UnRegisterModuleEditors(nullptr);
    UnRegisterModuleUnits(nullptr);
    // The globals are cleared before the services are released, so nothing reaching them
    // afterwards finds a released object.
    ToolServices = nullptr;
    BorlandIDEServices = nullptr;
    FToolServices->Release();
    FServices->Release();
    delete FProjectManager;
    delete FMainWindow;
    // Cleared last, so a new host may be built only after this one is gone.
    CurrentHost = nullptr;
}

TDesignHost* TDesignHost::Current() {
    return CurrentHost;
}

void TDesignHost::BuildWindows() {
    FMainWindow = new TForm(nullptr);
    FMainWindow->SetName("AppBuilder");
    FMainWindow->SetCaption("zxide");
    // The menu and each section item are owned by the main window.
    auto* menu = NewComponent<TMainMenu>(FMainWindow);
    menu->SetName("MainMenu1");
    for (const auto& [name, caption] : MenuSections) {
        auto* item = NewComponent<TMenuItem>(FMainWindow);
        item->SetName(name);
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    FMainWindow->SetMenu(menu);
    FMainWindow->AfterConstruction();
    FProjectManager = new TProjectManagerForm(nullptr);
    FProjectManager->SetName("ProjectManagerForm");
    FProjectManager->SetCaption("Project Manager");
    FProjectManager->AfterConstruction();
}

TMainMenu* TDesignHost::MainMenu() const {
    return FMainWindow->Menu();
}

// Records the message before the box is shown, so OnMessage hears it first.
void TDesignHost::ShowMessageText(const AnsiString& Message) {
    AddMessage(Message);
    ShowMessage(Message);
}

void TDesignHost::AddMessage(const AnsiString& Message) {
    FMessages.push_back(Message);
    if (OnMessage)
        OnMessage(Message);
}

// Empty names, absolute names (starting with PathDelim) and any name while no project is open
// expand as they stand; others resolve from the project directory: with "/p/App.dpr", "src/U2.pas"
// gives "/p/src/U2.pas".
AnsiString TDesignHost::ExpandName(const AnsiString& FileName) const {
    if (FileName.empty() || FileName[0] == PathDelim || FProjectFile.empty())
        return ExpandFileName(FileName);
    return ExpandFileName(ExtractFilePath(FProjectFile) + FileName);
}

bool TDesignHost::Notify(Integer Code, const AnsiString& FileName) {
    return FToolServices->Notify(static_cast<TFileNotification>(Code), FileName);
}

// Compares expanded names with SameFileName, so relative and absolute spellings of one file find
// the same module; an empty name finds none.
TDesignModule* TDesignHost::FindModule(const AnsiString& FileName) const {
    if (FileName.empty())
        return nullptr;
    const AnsiString expanded = ExpandName(FileName);
    for (TDesignModule* module : FModules)
        if (SameFileName(module->GetFileName(), expanded))
            return module;
    return nullptr;
}

// Only modules with a design root are tried, form names compared without case; the first open
// match wins.
TDesignModule* TDesignHost::FindFormModule(const AnsiString& FormName) const {
    if (FormName.empty())
        return nullptr;
    for (TDesignModule* module : FModules)
        if (module->GetRoot() && SameText(module->FormName(), FormName))
            return module;
    return nullptr;
}

bool TDesignHost::IsFileOpen(const AnsiString& FileName) const {
    return FindModule(FileName) != nullptr;
}

TComponent* TDesignHost::FormOf(const AnsiString& FileName) const {
    TDesignModule* module = FindModule(FileName);
    return module ? module->GetRoot() : nullptr;
}

std::vector<AnsiString> TDesignHost::SkippedProperties(const AnsiString& FileName) const {
    TDesignModule* module = FindModule(FileName);
    return module ? module->SkippedProperties() : std::vector<AnsiString>();
}

void TDesignHost::SetCurrentFile(const AnsiString& FileName) {
    // An empty name stays empty rather than expanding to a directory; the cursor line is 0 when
    // the file is not open. OnShowFile fires even when the file is unchanged.
    FCurrentFile = FileName.empty() ? FileName : ExpandName(FileName);
    TDesignModule* module = FindModule(FCurrentFile);
    FCursorLine = module ? module->GetCursorLine() : 0;
    if (OnShowFile)
        OnShowFile(FCurrentFile, FCursorLine);
}

// A notifier may cancel before the module is built; a constructor that throws is reported and
// gives nullptr. The host's reference taken here is released in CloseModule.
TDesignModule* TDesignHost::OpenModule(const AnsiString& FileName, bool IsProject) {
    if (!Notify(fnFileOpening, FileName))
        return nullptr;
    TDesignModule* module;
    try {
        module = new TDesignModule(*this, FileName, IsProject);
    } catch (const Exception& error) {
        ShowMessageText(error.Message());
        return nullptr;
    }
    module->AddRef();
    FModules.push_back(module);
    Notify(fnFileOpened, FileName);
    return module;
}

bool TDesignHost::OpenFile(const AnsiString& FileName) {
    const AnsiString expanded = ExpandName(FileName);
    // A file already open is only made current, with no opening notifications.
    if (!FindModule(expanded) && !OpenModule(expanded, false))
        return false;
    SetCurrentFile(expanded);
    return true;
}

// Unforced, a modified module or a notifier's cancel stops the close; forced, both are overridden.
// The name is copied first because releasing the module may free it.
bool TDesignHost::CloseModule(TDesignModule* Module, bool Force) {
    const AnsiString fileName = Module->GetFileName();
    if (!Force && Module->GetModified())
        return false;
    if (!Notify(fnFileClosing, fileName) && !Force)
        return false;
    // Removed from the list before shutdown so no lookup during or after it finds the closing
    // module.
    std::erase(FModules, Module);
    Module->Shutdown();
    Module->Release();
    if (SameFileName(FCurrentFile, fileName))
        SetCurrentFile(AnsiString());
    return true;
}

bool TDesignHost::CloseFile(const AnsiString& FileName, bool DiscardChanges) {
    TDesignModule* module = FindModule(FileName);
    // The project module is refused here; DiscardChanges is passed as Force, so it also overrides
    // a notifier's cancel.
    return module && module != FProject && CloseModule(module, DiscardChanges);
}

bool TDesignHost::SaveFile(const AnsiString& FileName) {
    TDesignModule* module = FindModule(FileName);
    return module && module->Save(false, true);
}

bool TDesignHost::Undo(const AnsiString& FileName) {
    TDesignModule* module = FindModule(FileName);
    return module && module->Source().Undo();
}

bool TDesignHost::SaveAll() {
    return SaveModules(FModules);
}

// Works in two passes: every module answers PrepareSave, where its questions are asked, before any
// is written. A module that gives no pending save makes the result false while the rest are still
// written.
bool TDesignHost::SaveModules(const std::vector<TDesignModule*>& Modules) {
    bool saved = true;
    std::vector<std::pair<TDesignModule*, TPendingSave>> confirmed;
    // Iterates a copy, since Modules may be FModules itself.
    for (TDesignModule* module : std::vector<TDesignModule*>(Modules)) {
        if (std::optional<TPendingSave> pending = module->PrepareSave(false))
            confirmed.emplace_back(module, std::move(*pending));
        else
            saved = false;
    }
    for (const auto& [module, pending] : confirmed)
        module->WriteSave(pending);
    return saved;
}

bool TDesignHost::OpenProject(const AnsiString& FileName) {
    // Expanded from the working directory, not ExpandName, because this name becomes the base for
    // relative names.
    const AnsiString expanded = ExpandFileName(FileName);
    if (FProject && !CloseProject())
        return false;
    if (!Notify(fnProjectOpening, expanded))
        return false;
    // Set before the module opens so relative names used while it opens resolve from the new
    // project directory; cleared again if the open fails.
    FProjectFile = expanded;
    FProject = OpenModule(expanded, true);
    if (!FProject) {
        FProjectFile.clear();
        return false;
    }
    Notify(fnProjectOpened, expanded);
    return true;
}

bool TDesignHost::CloseProject(bool DiscardChanges) {
    if (!FProject)
        return true;
    // Any modified open module blocks the close unless changes are given up; this check covers
    // every open module, not only the project's units.
    for (TDesignModule* module : FModules)
        if (module->GetModified() && !DiscardChanges)
            return false;
    // A cancel from this notification is ignored, and every open module is then force-closed.
    Notify(fnProjectClosing, FProjectFile);
    while (!FModules.empty())
        CloseModule(FModules.back(), true);
    FProject = nullptr;
    FProjectFile.clear();
    return true;
}

AnsiString TDesignHost::ProjectFileName() const {
    return FProjectFile;
}

bool TDesignHost::AddToProject(const AnsiString& UnitFile, const AnsiString& FormName,
                               const AnsiString& FormBase) {
    if (!FProject)
        return false;
    const AnsiString expanded = ExpandName(UnitFile);
    AnsiString relative = expanded;
    const AnsiString directory = ExtractFilePath(FProjectFile);
    // A unit under the project directory is listed relative to it: "/p/src/U2.pas" with
    // "/p/App.dpr" gives "src/U2.pas" and unit name "U2"; a unit elsewhere keeps its full path.
    if (relative.starts_with(directory))
        relative = relative.substr(directory.size());
    PascalSource::TProjectUnit unit{ChangeFileExt(ExtractFileName(expanded), ""), relative,
                                    FormName, FormBase};
    FProject->Source().Replace(PascalSource::AddProjectUnit(FProject->Source().Text(), unit));
    Notify(fnAddedToProject, expanded);
    return true;
}

bool TDesignHost::RemoveFromProject(const AnsiString& UnitFile) {
    if (!FProject)
        return false;
    const AnsiString expanded = ExpandName(UnitFile);
    // The unit is matched by unit name, the file name without path or extension.
    const AnsiString text = FProject->Source().Text();
    const AnsiString changed =
        PascalSource::RemoveProjectUnit(text, ChangeFileExt(ExtractFileName(expanded), ""));
    // Unchanged text means the unit was not listed: false, with no notification.
    if (changed == text)
        return false;
    FProject->Source().Replace(changed);
    Notify(fnRemovedFromProject, expanded);
    return true;
}

void TDesignHost::ClosePackageForms(const TDesignPackage& Package) {
    // Iterates a copy because CloseModule erases from FModules; a module holding the package's
    // classes is saved if modified, then force-closed.
    for (TDesignModule* module : std::vector<TDesignModule*>(FModules)) {
        if (!module->HoldsObjectsOf([&Package](TClass C) { return Package.OwnsClass(C); }))
            continue;
        if (module->GetModified())
            module->Save(false, true);
        CloseModule(module, true);
    }
}
