// The expert's way into the IDE: projects, modules, form editors, designers
// and source editors, each held only for the operation that needs it.
#include "ide/QzxLangExp.h"

#include "clx/Forms.h"
#include "editor/Q_splash.h"
#include "rtl/Scopes.h"
#include "runtime/QzxComp.h"

namespace {

// Chunk size for GetUnitSource; a read that returns fewer characters than this ends the loop.
constexpr Integer SourceBlockSize = 1024;

// Nil when the IDE services do not support module services; every caller checks for that.
_di_IOTAModuleServices ModuleServices() {
    return Supports<IOTAModuleServices>(BorlandIDEServices, IID_IOTAModuleServices);
}

// The open modules of the IDE, in its order.
template <typename Each> void ForEachOpenModule(Each Visit) {
    _di_IOTAModuleServices services = ModuleServices();
    if (!services)
        return;
    // Visit returns true to stop the walk. The module count is read again on each pass, and nil
    // modules are skipped.
    for (Integer index = 0; index < services->GetModuleCount(); ++index)
        if (_di_IOTAModule module = services->GetModule(index); module && Visit(module))
            return;
}

// The module's first editor of the kind Id; nullptr for a nil module.
template <typename T>
DelphiInterface<T> FirstEditorOf(const _di_IOTAModule& Module, const TGUID& Id) {
    if (!Module)
        return nullptr;
    // Walks the module's file editors in order and returns the first that supports T, so a module
    // with a form and a unit gives the form editor or the source editor depending on Id.
    for (Integer index = 0; index < Module->GetModuleFileCount(); ++index)
        if (auto editor = Supports<T>(Module->GetModuleFileEditor(index).get(), Id))
            return editor;
    return nullptr;
}

_di_IOTASourceEditor FirstSourceEditor(const _di_IOTAModule& Module) {
    return FirstEditorOf<IOTASourceEditor>(Module, IID_IOTASourceEditor);
}

// The first line (0-based) quoting the identifier after an opening
// parenthesis, -1 when none does.
Integer QuotingLine(const AnsiString& Source, const AnsiString& StringID) {
    // A line matches when it holds "('" anywhere and the identifier in single quotes anywhere, not
    // necessarily side by side. For S1, "Caption := Str('S1');" matches, but "X := 'S1';" does not
    // because it has no "('".
    TStringList lines;
    lines.SetText(Source);
    for (Integer index = 0; index < lines.Count(); ++index) {
        const AnsiString line = lines[index];
        if (line.find("('") != AnsiString::npos &&
            line.find("'" + StringID + "'") != AnsiString::npos)
            return index;
    }
    return -1;
}

} // namespace

// The first pass stops at the first project group, even when that group has no active project.
// Only then does the second pass take the first open module that is itself a project.
_di_IOTAProject TzxLangExpert::GetActiveProject() {
    _di_IOTAProject result;
    ForEachOpenModule([&](const _di_IOTAModule& Module) {
        if (auto group = Supports<IOTAProjectGroup>(Module.get(), IID_IOTAProjectGroup)) {
            result = group->GetActiveProject();
            return true;
        }
        return false;
    });
    if (result)
        return result;
    ForEachOpenModule([&](const _di_IOTAModule& Module) {
        result = Supports<IOTAProject>(Module.get(), IID_IOTAProject);
        return bool(result);
    });
    return result;
}

_di_IOTAModule TzxLangExpert::GetCurrentIdeModule() {
    _di_IOTAModuleServices services = ModuleServices();
    return services ? services->CurrentModule() : nullptr;
}

// Names are compared with ==, so they must match exactly, unlike the SameFileName test in
// GetModuleFromFileName. The walk stops at the first match.
_di_IOTAModule TzxLangExpert::GetFormIdeModule(const AnsiString& FileName) {
    _di_IOTAModule result;
    ForEachOpenModule([&](const _di_IOTAModule& Module) {
        if (Module->GetFileName() == FileName)
            result = Module;
        return bool(result);
    });
    return result;
}

// The active project's module infos come first, and a match is opened through OpenModule. When
// nothing matches, only modules that are already open and have the exact same name are found.
_di_IOTAModule TzxLangExpert::GetModuleFromFileName(const AnsiString& FileName) {
    if (_di_IOTAProject project = GetActiveProject())
        for (Integer index = 0; index < project->GetModuleCount(); ++index) {
            _di_IOTAModuleInfo info = project->GetModule(index);
            if (info && SameFileName(info->GetFileName(), FileName))
                return info->OpenModule();
        }
    return GetFormIdeModule(FileName);
}

_di_IOTAFormEditor TzxLangExpert::GetFormEditorFromModule(const _di_IOTAModule& Module) {
    return FirstEditorOf<IOTAFormEditor>(Module, IID_IOTAFormEditor);
}

// Form names are matched without regard to case. Without a project or a match the result is empty,
// and GetSourceEditorFromFormName depends on that.
AnsiString TzxLangExpert::UnitFileOfForm(const AnsiString& FormName) {
    if (_di_IOTAProject project = GetActiveProject())
        for (Integer index = 0; index < project->GetModuleCount(); ++index) {
            _di_IOTAModuleInfo info = project->GetModule(index);
            if (info && AnsiSameText(info->GetFormName(), FormName))
                return info->GetFileName();
        }
    return AnsiString();
}

_di_IOTASourceEditor TzxLangExpert::GetSourceEditorFromFormName(const AnsiString& FormName) {
    const AnsiString fileName = UnitFileOfForm(FormName);
    return fileName.empty() ? nullptr : FirstSourceEditor(GetModuleFromFileName(fileName));
}

_di_IOTASourceEditor TzxLangExpert::GetSourceEditorFromFileName(const AnsiString& FileName) {
    return FirstSourceEditor(GetModuleFromFileName(FileName));
}

// Without a source editor, nothing is read and no splash is shown. Otherwise the text is read in
// chunks at the offset equal to the length read so far. For 2500 characters the reads give 1024,
// 1024 and 452, and the short read stops the loop. For exactly 2048, a third read gives 0 and adds
// nothing.
AnsiString TzxLangExpert::GetUnitSource(const AnsiString& FileName) {
    _di_IOTASourceEditor editor = GetSourceEditorFromFileName(FileName);
    if (!editor)
        return AnsiString();
    Splash("Scanning...", 0);
    // NoSplash runs when the scope ends, including when the reader throws.
    TFinally noSplash([] { NoSplash(); });
    AnsiString text;
    _di_IOTAEditReader reader = editor->CreateReader();
    char block[SourceBlockSize];
    // got starts at the chunk size so that at least one read happens. A negative count appends
    // nothing and ends the loop, because it is not equal to the chunk size.
    for (Integer got = SourceBlockSize; got == SourceBlockSize;) {
        got = reader->GetText(static_cast<Integer>(text.size()), block, SourceBlockSize);
        text.append(block, static_cast<std::size_t>(std::max(got, 0)));
    }
    return text;
}

bool TzxLangExpert::IsFileOpen(const AnsiString& FileName) {
    _di_IOTAModuleServices services = ModuleServices();
    return services && services->FindModule(FileName);
}

bool TzxLangExpert::OpenFile(const AnsiString& FileName) {
    return FToolServices && FToolServices->OpenFile(FileName);
}

bool TzxLangExpert::CloseFile(const AnsiString& FileName) {
    return FToolServices && FToolServices->CloseFile(FileName);
}

// The module interface is released after Save whatever Save returns. The result is false without
// tool services or a module interface.
bool TzxLangExpert::SaveFile(const AnsiString& FileName) {
    if (!FToolServices)
        return false;
    TIModuleInterface* module = FToolServices->GetModuleInterface(FileName);
    if (!module)
        return false;
    const bool saved = module->Save(true);
    module->Release();
    return saved;
}

namespace {

// The component of the innermost live TEditedForm, or nullptr when none is alive.
TzxCustomLang* EditedLang = nullptr;

} // namespace

// Each scope saves the previous component and its destructor puts it back, so nested scopes behave
// like a stack and must end in the reverse order of their creation.
TEditedForm::TEditedForm(TzxCustomLang* Lang) : FPrevious(EditedLang) {
    EditedLang = Lang;
}

TEditedForm::~TEditedForm() {
    EditedLang = FPrevious;
}

TzxCustomLang* TEditedForm::Lang() {
    return EditedLang;
}

// Every form has its own first identifiers, so only the edited
// component's unit tells where its identifier is used.
bool TzxLangExpert::ShowStringInSource(const AnsiString& StringID, bool ShowEditor) {
    AnsiString unitFile;
    // When the edited component's owner form is found but UnitFileOfForm gives nothing, the
    // current IDE module is not tried and the result is false.
    if (TzxCustomLang* lang = TEditedForm::Lang(); lang && lang->Owner())
        unitFile = UnitFileOfForm(lang->Owner()->Name());
    else if (_di_IOTAModule module = GetCurrentIdeModule())
        unitFile = ChangeFileExt(module->GetFileName(), ".pas");
    if (unitFile.empty())
        return false;
    const Integer line = QuotingLine(GetUnitSource(unitFile), StringID);
    if (line < 0)
        return false;
    // The result is true once a line is found, even when ShowEditor is false or no source editor
    // is found.
    if (ShowEditor)
        if (_di_IOTASourceEditor editor = GetSourceEditorFromFileName(unitFile)) {
            editor->Show();
            // QuotingLine counts from 0, so 1 is added.
            editor->SetCursorLine(line + 1);
        }
    return true;
}

// ---------------------------------------------------------------------------
// Event handlers written into a form's unit

void TzxLangExpert::DoCreateMethod(const _di_IDesigner& Designer, TPersistent* Instance,
                                   const AnsiString& EventName, const AnsiString& MethodName) {
    // With no "On" + EventName property, or one that is not a method, the method is still created,
    // but without type info and assigned to nothing. Otherwise it is created with the event's type
    // and set as Instance's handler.
    PPropInfo event = GetPropInfo(Instance, "On" + EventName);
    if (!event || event->PropType->Kind != tkMethod) {
        Designer->CreateMethod(MethodName, nullptr);
        return;
    }
    SetMethodProp(Instance, event, Designer->CreateMethod(MethodName, event->PropType));
}

TComponent* TzxLangExpert::DesignedRoot(const AnsiString& FileName) {
    // The designer is stored in FDesigner, which CreateHandler uses, so DesignedRoot must run
    // before CreateHandler. Each Insert method below calls it first.
    FDesigner = DesignerOfFile(FileName);
    return FDesigner ? FDesigner->GetRoot() : nullptr;
}

void TzxLangExpert::CreateHandler(TPersistent* Instance, const AnsiString& EventName,
                                  const AnsiString& MethodName, bool Show) {
    DoCreateMethod(FDesigner, Instance, EventName, MethodName);
    // With Show false, the handler is created and assigned, but the method is not shown and the
    // designer is not marked modified.
    if (!Show)
        return;
    FDesigner->ShowMethod(MethodName);
    FDesigner->Modified();
}

void TzxLangExpert::InsertFormEvent(const AnsiString& FileName, const AnsiString& MethodName,
                                    bool Show) {
    // Form roots get MethodName for OnCreate, while any other root gets "DatamoduleCreate"
    // whatever MethodName is.
    if (TComponent* root = DesignedRoot(FileName))
        CreateHandler(
            root, "Create",
            root->InheritsFrom(TCustomForm::StaticClass()) ? MethodName : "DatamoduleCreate", Show);
}

void TzxLangExpert::InsertzxLangEvent(const AnsiString& FileName, const AnsiString& MethodName,
                                      bool Show) {
    // Only the first component derived from TzxCustomLang gets a handler. Its name is the
    // component's name followed by MethodName, so zxLang1 and "Changed" give "zxLang1Changed".
    // With no designed root or no such component, nothing happens.
    TComponent* root = DesignedRoot(FileName);
    for (Integer index = 0; root && index < root->ComponentCount(); ++index) {
        TComponent* each = root->Components(index);
        if (each->InheritsFrom(TzxCustomLang::StaticClass())) {
            CreateHandler(each, "ChangeLanguage", each->Name() + MethodName, Show);
            return;
        }
    }
}

// There is no such event: the method is only created.
void TzxLangExpert::InsertFormMethod(const AnsiString& FileName, const AnsiString&, bool Show) {
    // The method name is fixed, so the MethodName argument plays no part.
    if (TComponent* root = DesignedRoot(FileName))
        CreateHandler(root, "UpdateStrings", "UpdateStrings", Show);
}
