// The expert's window: opening and filling it with the project's forms,
// emptying it, the access to the forms of its rows, the About box and the
// browser.
#include "ide/QzxLangExp.h"

#include "clx/Dialogs.h"
#include "ide/Q_about.h"
#include "ide/QzxFormText.h"
#include "ide/QzxLangForm.h"
#include "rtl/FormText.h"
#include "runtime/QzxComp.h"

namespace {

const char* const NoFormModule =
    "Unable to obtain the interface of form module! Please check your project source.";

_di_IOTAModuleServices ModuleServices() {
    return Supports<IOTAModuleServices>(BorlandIDEServices, IID_IOTAModuleServices);
}

// FindModule finds only modules that are already open; otherwise the result is nullptr, and
// FormRootOf then yields nullptr too.
_di_IOTAModule OpenModuleOf(const AnsiString& FileName) {
    _di_IOTAModuleServices services = ModuleServices();
    return services ? services->FindModule(FileName) : nullptr;
}

// The root of the open file's form, nullptr when it has none.
TComponent* FormRootOf(const AnsiString& FileName) {
    _di_IOTAFormEditor editor = TzxLangExpert::GetFormEditorFromModule(OpenModuleOf(FileName));
    _di_IOTAComponent root = editor ? editor->GetRootComponent() : nullptr;
    return root ? root->GetComponentHandle() : nullptr;
}

void ShowTranslationComponent(TListItem* Row, Integer Languages, const AnsiString& ClassName) {
    SetRowText(Row, rtLanguages, IntToStr(Languages));
    SetRowText(Row, rtComponentClass, ClassName);
    Row->SetStateIndex(RowWithComponent);
}

// These extensions are kept out of the unit lists that AddProjectModule fills.
bool IsProjectFileWithoutUnit(const AnsiString& FileName) {
    const AnsiString extension = UpperCase(ExtractFileExt(FileName));
    return extension == ".BPR" || extension == ".H" || extension == ".RES";
}

// The row showing FileName when the IDE shows it in an editor: the unit
// itself or its form file.
bool RowShowsFile(const TListItem* Row, const AnsiString& FileName) {
    const AnsiString unitFile = RowText(Row, rtFileName);
    return AnsiSameText(unitFile, FileName) ||
           AnsiSameText(ChangeFileExt(unitFile, ".dfm"), FileName) ||
           AnsiSameText(ChangeFileExt(unitFile, ".xfm"), FileName);
}

TListItem* RowOfForm(const AnsiString& FormName) {
    return frmzxLang ? frmzxLang->FormRow(FormName) : nullptr;
}

} // namespace

TClass FindIdeDockClasses() {
    // Only the first form named ProjectManagerForm counts. Its class's grandparent is returned
    // when the parent is TDockableToolbarForm and the grandparent TDockableForm; any other chain
    // gives nullptr without looking at further forms.
    for (Integer index = 0; index < Screen->FormCount(); ++index) {
        TCustomForm* form = Screen->Forms(index);
        if (form->Name() != "ProjectManagerForm")
            continue;
        TClass parent = form->ClassType()->Parent;
        if (parent && AnsiString(parent->Name) == "TDockableToolbarForm" && parent->Parent &&
            AnsiString(parent->Parent->Name) == "TDockableForm")
            return parent->Parent;
        return nullptr;
    }
    return nullptr;
}

bool LaunchBrowser(const AnsiString& Address) {
    return OpenURL(Address);
}

// ---------------------------------------------------------------------------
// Opening and filling the window

void TzxLangExpert::OpenWindow() {
    // A window that already exists is only brought to the front.
    if (frmzxLang) {
        frmzxLang->BringToFront();
        return;
    }
    TClass dockClass = FindIdeDockClasses();
    // Without the dock class, a plain window owned by Application is created. It is not shown
    // here; RunItemClick shows it.
    if (!dockClass) {
        frmzxLang = NewForm<TfrmzxLang>(Application);
        return;
    }
    // The host is an instance of the IDE's dockable form class. It takes the window's menu and
    // caption, and its OnClose is passed to the window's FormClose. The window becomes a
    // borderless client inside it, and the host is shown later by RunItemClick.
    auto* host = static_cast<TForm*>(CreateComponent(dockClass, nullptr));
    host->AfterConstruction();
    DockForm = host;
    TfrmzxLang* window = NewForm<TfrmzxLang>(host);
    frmzxLang = window;
    host->SetName("MyDockForm");
    host->SetCaption(window->Caption());
    TMainMenu* menu = window->Menu();
    window->SetMenu(nullptr);
    host->SetMenu(menu);
    host->OnClose = [window](TObject* Sender, TCloseAction& Action) {
        window->FormClose(Sender, Action);
    };
    host->SetPosition(poScreenCenter);
    host->SetWidth(window->Width());
    host->SetHeight(window->Height());
    window->SetBorderStyle(fbsNone);
    window->SetParent(host);
    window->SetAlign(alClient);
    window->SetVisible(true);
}

void TzxLangExpert::RunItemClick(TIMenuItemIntf*) {
    // Nothing happens without a project name.
    if (!FToolServices || FToolServices->GetProjectName().empty())
        return;
    FDesigner.Reset();
    ProjectUnitNames->Clear();
    ProjectUnitFiles->Clear();
    OpenWindow();
    // This must come before the enumeration below: it releases the old rows' notifiers and empties
    // the list that the enumeration fills.
    ProjectClosed();
    const AnsiString currentFile = FToolServices->GetCurrentFile();
    TListView* list = frmzxLang->lvFormNames;
    // The list view is handed to AddProjectModule as Param for each project unit.
    FToolServices->EnumProjectUnits(
        [this](void* Param, const AnsiString& FileName, const AnsiString& UnitName,
               const AnsiString& FormName) {
            return AddProjectModule(Param, FileName, UnitName, FormName);
        },
        list);
    if (OpenAllForms)
        ShowComponentsOfOpenForms();
    // Columns are widened to their texts only when no widths are stored.
    if (Trim(ColumnWidths).empty())
        frmzxLang->WidenColumnsToTexts();
    if (DockForm) {
        if (!DockForm->Visible())
            DockForm->Show();
        DockForm->BringToFront();
    } else if (!frmzxLang->Visible())
        frmzxLang->Show();
    SetSortedColumn(SortedColumn);
    SetSortOrder(SortOrder);
    frmzxLang->SortRows();
    // The first row showing the IDE's current file, either the unit or its form file, is selected.
    for (Integer index = 0; !currentFile.empty() && index < list->Items()->Count(); ++index)
        if (TListItem* row = list->Items()->Item(index); RowShowsFile(row, currentFile)) {
            list->SetSelected(row);
            break;
        }
    frmzxLang->UpdateStatusBar();
}

void TzxLangExpert::ShowComponentsOfOpenForms() {
    TListItems* rows = frmzxLang->lvFormNames->Items();
    // Every row's file is opened first, so the second loop finds form editors for all of them.
    for (Integer index = 0; index < rows->Count(); ++index)
        OpenFile(RowText(rows->Item(index), rtFileName));
    for (Integer index = 0; index < rows->Count(); ++index) {
        TListItem* row = rows->Item(index);
        _di_IOTAFormEditor editor = GetFormEditorFromModule(OpenModuleOf(RowText(row, rtFileName)));
        _di_IOTAComponent root = editor ? editor->GetRootComponent() : nullptr;
        for (Integer child = 0; root && child < root->GetComponentCount(); ++child) {
            _di_IOTAComponent component = root->GetComponent(child);
            auto* lang = dynamic_cast<TzxCustomLang*>(component->GetComponentHandle());
            // The component's type must match CurrentComponentClass without regard to case. When
            // several match, the last sets the row. The class column is not set here.
            if (lang && AnsiSameText(component->GetComponentType(), CurrentComponentClass)) {
                SetRowText(row, rtLanguages, IntToStr(lang->NumOfLanguages()));
                row->SetStateIndex(RowWithComponent);
            }
        }
    }
}

// A row's notifier keeps a pointer to the row: it is unregistered and let
// go before the rows are freed, so no rename reaches a freed row. The
// project is closed all the same when a step raises; the failure is
// reported.
void TzxLangExpert::ProjectClosed() {
    // Without a window, only the unit lists are cleared.
    RunReported(frmzxLang, [this] {
        if (frmzxLang) {
            frmzxLang->ReleaseRowNotifiers();
            frmzxLang->lvFormNames->Items()->Clear();
            frmzxLang->UpdateStatusBar();
        }
        ProjectUnitNames->Clear();
        ProjectUnitFiles->Clear();
    });
}

// Every path that returns gives true. Only Exception is caught, and its message goes into the
// window's caption.
bool TzxLangExpert::AddProjectModule(void* Param, const AnsiString& FileName,
                                     const AnsiString& UnitName, const AnsiString& FormName) {
    auto* list = static_cast<TListView*>(Param);
    try {
        // Form names containing a dot are skipped.
        if (FormName.find('.') != AnsiString::npos)
            return true;
        // A unit without a form is kept in the unit lists when it has a unit name and its
        // extension is not excluded. It gets no row.
        if (FormName.empty()) {
            if (!UnitName.empty() && !IsProjectFileWithoutUnit(FileName)) {
                ProjectUnitNames->Add(UnitName);
                ProjectUnitFiles->Add(FileName);
            }
            return true;
        }
        TListItem* row = list->Items()->Add();
        row->SetCaption(FormName);
        SetRowText(row, rtUnitName, UnitName);
        SetRowText(row, rtFileName, FileName);
        SetRowText(row, rtLanguages, "0");
        SetRowText(row, rtComponentClass, "");
        row->SetStateIndex(RowWithoutComponent);
        // An open file is inspected live. A closed one is read from its .xfm file when that
        // exists; otherwise the row keeps 0 languages and no component.
        if (FToolServices->IsFileOpen(FileName))
            AddRowOfOpenForm(row, FileName);
        else if (FileExists(ChangeFileExt(FileName, ".xfm")))
            AddRowOfClosedForm(row, ChangeFileExt(FileName, ".xfm"));
    } catch (const Exception& error) {
        if (frmzxLang)
            frmzxLang->SetCaption(error.Message());
    }
    return true;
}

void TzxLangExpert::AddRowOfOpenForm(TListItem* Row, const AnsiString& FileName) {
    // The module interface is only a check that the file is open, and it is released at once.
    TIModuleInterface* moduleInterface = FToolServices->GetModuleInterface(FileName);
    if (!moduleInterface)
        return;
    moduleInterface->Release();
    // The constructor throws when there is no form editor; the row then keeps its defaults and the
    // exception reaches AddProjectModule. On success, the notifier holds one added reference and
    // is stored in the row's data.
    auto* notifier = new TzxModuleNotifier(Row, OpenModuleOf(FileName));
    notifier->AddRef();
    Row->SetData(notifier);
    TComponent* root = FormRootOf(FileName);
    for (Integer index = 0; root && index < root->ComponentCount(); ++index) {
        TComponent* each = root->Components(index);
        auto* lang = dynamic_cast<TzxCustomLang*>(each);
        // A component counts only when it is a TzxCustomLang and its class name matches an entry
        // of NamesArray without regard to case. Each match rewrites the row, so the last one wins.
        for (const char* name : NamesArray)
            if (lang && AnsiSameText(each->ClassName(), name)) {
                ShowTranslationComponent(Row, lang->NumOfLanguages(), name);
                break;
            }
    }
}

void TzxLangExpert::AddRowOfClosedForm(TListItem* Row, const AnsiString& FormFile) {
    // The row is left unchanged when the form file has no matching component.
    if (const auto component = ClosedFormComponent(ReadFormFile(FormFile).Text, NamesArray))
        ShowTranslationComponent(Row, component->Languages, component->ClassName);
}

// ---------------------------------------------------------------------------
// The forms of the rows

bool TzxLangExpert::TestForCorrectForm(const AnsiString& FormName) {
    _di_IOTAModuleServices services = ModuleServices();
    // A missing form module shows the error and brings the window back in front of the IDE.
    if (services && services->FindFormModule(FormName))
        return true;
    MessageDlg(NoFormModule, mtError, {mbOk}, 0);
    if (frmzxLang)
        frmzxLang->BringToFront();
    return false;
}

// The result is nullptr when the form has no row, its file cannot be opened, or there is no form
// module for the name.
TListItem* TzxLangExpert::OpenRowOfForm(const AnsiString& FormName) {
    TListItem* row = RowOfForm(FormName);
    if (!row)
        return nullptr;
    const AnsiString fileName = RowText(row, rtFileName);
    if (!IsFileOpen(fileName) && !OpenFile(fileName))
        return nullptr;
    return TestForCorrectForm(FormName) ? row : nullptr;
}

// The designer comes through the native form editor interface; any missing step gives nullptr.
_di_IDesigner TzxLangExpert::DesignerOfFile(const AnsiString& FileName) {
    auto nativeEditor = Supports<INTAFormEditor>(
        GetFormEditorFromModule(GetModuleFromFileName(FileName)).get(), IID_INTAFormEditor);
    return nativeEditor ? nativeEditor->GetFormDesigner() : nullptr;
}

_di_IDesigner TzxLangExpert::GetDesigner() {
    FDesigner.Reset();
    if (!frmzxLang)
        return nullptr;
    TListView* list = frmzxLang->lvFormNames;
    // The selected row is used when its file is open. Otherwise the rows are tried in order until
    // one with an open file yields a designer, and the result is also kept in FDesigner.
    if (TListItem* selected = list->Selected();
        selected && IsFileOpen(RowText(selected, rtFileName)))
        FDesigner = DesignerOfFile(RowText(selected, rtFileName));
    for (Integer index = 0; !FDesigner && index < list->Items()->Count(); ++index)
        if (const AnsiString fileName = RowText(list->Items()->Item(index), rtFileName);
            IsFileOpen(fileName))
            FDesigner = DesignerOfFile(fileName);
    return FDesigner;
}

_di_IDesigner TzxLangExpert::GetDesignerByFormName(const AnsiString& FormName) {
    // When no row can be opened, FDesigner keeps its earlier value and that value is returned.
    if (TListItem* row = OpenRowOfForm(FormName))
        FDesigner = DesignerOfFile(RowText(row, rtFileName));
    return FDesigner;
}

TComponent* TzxLangExpert::GetOwnerByName(const AnsiString& FormName) {
    TListItem* row = OpenRowOfForm(FormName);
    return row ? FormRootOf(RowText(row, rtFileName)) : nullptr;
}

TComponent* TzxLangExpert::GetComponentOnForm(const AnsiString& FormName,
                                              const AnsiString& ComponentName) {
    TComponent* root = GetOwnerByName(FormName);
    // Only components directly owned by the root are searched, and names are compared without
    // regard to case.
    for (Integer index = 0; root && index < root->ComponentCount(); ++index)
        if (AnsiSameText(root->Components(index)->Name(), ComponentName))
            return root->Components(index);
    return nullptr;
}

bool TzxLangExpert::IsDataModule(const AnsiString& FormName) {
    TListItem* row = RowOfForm(FormName);
    if (!row)
        return false;
    const AnsiString fileName = RowText(row, rtFileName);
    // The file is opened without checking the result. Without a form module interface an Exception
    // is thrown. The result is true for any root that is not a TCustomForm, including when no root
    // is found.
    OpenFile(fileName);
    TIModuleInterface* formModule = FToolServices->GetFormModuleInterface(FormName);
    if (!formModule)
        throw Exception("nil intf!");
    formModule->Release();
    return !dynamic_cast<TCustomForm*>(FormRootOf(fileName));
}

void TzxLangExpert::MarkModifiedForm(const AnsiString& FormName) {
    // GetDesignerByFormName sets FDesigner; the form is marked only when that yields a designer
    // and the form editor of the form module is found.
    GetDesignerByFormName(FormName);
    if (!FDesigner)
        return;
    _di_IOTAModuleServices services = ModuleServices();
    if (_di_IOTAFormEditor editor =
            GetFormEditorFromModule(services ? services->FindFormModule(FormName) : nullptr))
        editor->MarkModified();
}

void TzxLangExpert::DisplayAboutBox(TObject*) {
    // The classes are registered before the About form is created. Link labels get the hand
    // cursor.
    RegisterClxClasses();
    std::unique_ptr<TfrmAbout> box(NewForm<TfrmAbout>(Application));
    for (TLabel* link : box->LinkLabels())
        link->SetCursor(crHandPoint);
    box->ShowModal();
}
