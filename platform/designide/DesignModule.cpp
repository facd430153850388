/*
 * Keeps one unit of the designer: its source text in a buffer with an undo stack, and, for a
 * non-project unit with a form file beside it, a designing root read from that file. Every
 * designer edit of the source goes through EditSource into TSourceBuffer::Replace, and form
 * changes set FFormModified and tell the registered form notifiers. Saving is split into
 * PrepareSave, which checks disk conflicts and builds the bytes, and WriteSave, which writes them.
 * The small interface classes wrap a module, a component or a project entry for callers. Shutdown
 * runs once, because it clears FHost first; the destructor calls it.
 */
#include "designide/DesignRegistry.h"
#include "designide/DesignRoots.h"
#include "designide/HostModule.h"
#include "designide/PascalSource.h"

#include "clx/Controls.h"
#include "clx/Dialogs.h"
#include "rtl/FormText.h"
#include "rtl/Scopes.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// One class-to-unit registration; Module records the registering module so that
// UnRegisterModuleUnits can drop every entry that module made.
struct TUnitEntry {
    AnsiString UnitName;
    TClass Class;
    const void* Module;
};

// A function-local static is built on first use, so registrations that run during another module's
// static initialization still find a constructed vector.
std::vector<TUnitEntry>& UnitEntries() {
    static std::vector<TUnitEntry> entries;
    return entries;
}

// Reads the source buffer for one reader.
class TEditReader : public TInterfacedObject, public IOTAEditReader {
public:
    explicit TEditReader(TDesignModule* Module) : FModule(Module) {}
    // Answers no interface at all; the object serves only through the pointer it was created as,
    // with reference counting.
    bool QueryInterface(const TGUID&, void** Obj) override {
        *Obj = nullptr;
        return false;
    }
    Integer AddRef() override { return TInterfacedObject::AddRef(); }
    Integer Release() override { return TInterfacedObject::Release(); }
    // Copies up to Count bytes of the current text starting at Position and returns how many were
    // copied, with no terminator written. For text "abc", Position 1 and Count 10 copy "bc" and
    // return 2. A negative Position, a Count of zero or less, or a Position at or past the end
    // returns 0.
    Integer GetText(Integer Position, char* Buffer, Integer Count) override {
        const AnsiString& text = FModule->Source().Text();
        if (Position < 0 || Count <= 0 || static_cast<std::size_t>(Position) >= text.size())
            return 0;
        std::size_t copied =
            text.copy(Buffer, static_cast<std::size_t>(Count), static_cast<std::size_t>(Position));
        return static_cast<Integer>(copied);
    }

private:
    _di_TDesignModule FModule;
};

// Builds the new text in one pass over the original; the last release
// applies it as one undoable edit.
class TEditWriter : public TInterfacedObject, public IOTAEditWriter {
public:
    // FOriginal is a snapshot taken at creation; every position the writer takes refers to this
    // snapshot, not to text changed later.
    explicit TEditWriter(TDesignModule* Module)
        : FModule(Module), FOriginal(Module->Source().Text()) {}
    // Appends whatever of the original lies after the current position and hands the whole result
    // to Replace, so all the writes become one undo entry. For original "abcdef", CopyTo(2),
    // DeleteTo(4) and Insert("X") give "ab", skip "cd", add "X", and the destructor appends "ef":
    // "abXef".
    ~TEditWriter() override {
        FOutput += FOriginal.substr(FPosition);
        FModule->Source().Replace(FOutput);
    }
    bool QueryInterface(const TGUID&, void** Obj) override {
        *Obj = nullptr;
        return false;
    }
    Integer AddRef() override { return TInterfacedObject::AddRef(); }
    Integer Release() override { return TInterfacedObject::Release(); }
    // Copies the original bytes between the current position and Pos to the output.
    void CopyTo(Integer Pos) override {
        std::size_t from = FPosition;
        FOutput += FOriginal.substr(from, Advance(Pos));
    }
    // Moves past the bytes up to Pos without copying them.
    void DeleteTo(Integer Pos) override { Advance(Pos); }
    // Adds text at the output's end without moving the position in the original; a null pointer
    // adds nothing.
    void Insert(const char* Text) override { FOutput += Text ? Text : ""; }
    Integer CurrentPos() override { return static_cast<Integer>(FPosition); }

private:
    // Moves to Pos (clamped to the text's end); the number of bytes passed.
    std::size_t Advance(Integer Pos) {
        // The position only moves forward: a negative Pos, or one before the current position,
        // throws.
        if (Pos < 0 || static_cast<std::size_t>(Pos) < FPosition)
            throw Exception(Format("Edit writer cannot go back from %d to %d",
                                   {static_cast<Integer>(FPosition), Pos}));
        // Past the end clamps, so with a 10-byte original at position 4, Pos 20 gives a target of
        // 10 and 6 bytes passed.
        std::size_t target = std::min(static_cast<std::size_t>(Pos), FOriginal.size());
        std::size_t passed = target - FPosition;
        FPosition = target;
        return passed;
    }

    _di_TDesignModule FModule;
    AnsiString FOriginal;
    AnsiString FOutput;
    // Offset in FOriginal of the first byte not yet copied or skipped.
    std::size_t FPosition = 0;
};

// Exposes one component and the components it owns; it holds a raw pointer and does not delete the
// component.
class TOTAComponent : public TInterfacedObject, public IOTAComponent {
public:
    explicit TOTAComponent(TComponent* Component) : FComponent(Component) {}
    bool QueryInterface(const TGUID&, void** Obj) override {
        *Obj = nullptr;
        return false;
    }
    Integer AddRef() override { return TInterfacedObject::AddRef(); }
    Integer Release() override { return TInterfacedObject::Release(); }
    AnsiString GetComponentType() override { return FComponent->ClassName(); }
    TComponent* GetComponentHandle() override { return FComponent; }
    Integer GetComponentCount() override { return FComponent->ComponentCount(); }
    // An index outside 0..ComponentCount-1 gives nullptr; each call wraps a new object.
    DelphiInterface<IOTAComponent> GetComponent(Integer Index) override {
        if (Index < 0 || Index >= FComponent->ComponentCount())
            return nullptr;
        return DelphiInterface<IOTAComponent>(new TOTAComponent(FComponent->Components(Index)));
    }

private:
    TComponent* FComponent;
};

class TModuleInfo : public TInterfacedObject, public IOTAModuleInfo {
public:
    TModuleInfo(TDesignHost& Host, PascalSource::TProjectUnit Unit, AnsiString FileName)
        : FHost(Host), FUnit(std::move(Unit)), FFileName(std::move(FileName)) {}
    bool QueryInterface(const TGUID&, void** Obj) override {
        *Obj = nullptr;
        return false;
    }
    Integer AddRef() override { return TInterfacedObject::AddRef(); }
    Integer Release() override { return TInterfacedObject::Release(); }
    AnsiString GetFileName() override { return FFileName; }
    AnsiString GetName() override { return FUnit.UnitName; }
    AnsiString GetFormName() override { return FUnit.FormName; }
    // Asks the host to open the file, then looks the module up by the same file name; a failed
    // open gives nullptr.
    _di_IOTAModule OpenModule() override {
        if (!FHost.OpenFile(FFileName))
            return nullptr;
        return _di_IOTAModule(static_cast<IOTAModule*>(FHost.FindModule(FFileName)));
    }

private:
    TDesignHost& FHost;
    PascalSource::TProjectUnit FUnit;
    AnsiString FFileName;
};

// The components of Root and Root itself, with every component they own.
void ForEachComponent(TComponent* Root, const std::function<void(TComponent*)>& Each) {
    // Visits Root before what it owns, then recurses into each owned component, so components
    // owned at any depth are reached.
    Each(Root);
    for (Integer index = 0; index < Root->ComponentCount(); ++index)
        ForEachComponent(Root->Components(index), Each);
}

} // namespace

// Reads the whole file in binary mode, so line endings come back exactly as stored; a file that
// cannot be opened throws EFOpenError with the system message for errno.
AnsiString ReadFileBytes(const AnsiString& FileName) {
    std::ifstream file(FileName, std::ios::binary);
    if (!file)
        throw EFOpenError(
            Format("Cannot open file \"%s\". %s", {FileName, SysErrorMessage(errno)}));
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Each entry is tagged with the module doing the registering.
void RegisterUnitClasses(const AnsiString& UnitName, std::initializer_list<TClass> Classes) {
    for (TClass each : Classes)
        UnitEntries().push_back(TUnitEntry{UnitName, each, RegisteringModule()});
}

// Searches from the newest entry, so a later registration of the same class wins; an unregistered
// class gives an empty name, which CreateComponent takes as no unit to add.
AnsiString ClassUnitName(TClass ComponentClass) {
    for (auto entry = UnitEntries().rbegin(); entry != UnitEntries().rend(); ++entry)
        if (entry->Class == ComponentClass)
            return entry->UnitName;
    return AnsiString();
}

void UnRegisterModuleUnits(const void* Module) {
    std::erase_if(UnitEntries(), [Module](const TUnitEntry& E) { return E.Module == Module; });
}

// ---------------------------------------------------------------------------
// TSourceBuffer

void TSourceBuffer::Load(AnsiString Text) {
    // Load marks the text as saved and empties the undo stack, so loading cannot be undone.
    FText = std::move(Text);
    FSaved = FText;
    FUndo.clear();
}

// Identical text is no change: no undo entry is pushed and OnChange does not fire.
void TSourceBuffer::Replace(const AnsiString& NewText) {
    if (NewText == FText)
        return;
    FUndo.push_back(FText);
    FText = NewText;
    if (OnChange)
        OnChange();
}

// Restores the text before the last Replace and fires OnChange; false when there is nothing to
// undo.
bool TSourceBuffer::Undo() {
    if (FUndo.empty())
        return false;
    FText = std::move(FUndo.back());
    FUndo.pop_back();
    if (OnChange)
        OnChange();
    return true;
}

// Unlike Replace, this pushes no undo entry and fires no OnChange, and it drops the whole undo
// history.
void TSourceBuffer::SetText(const AnsiString& NewText) {
    FText = NewText;
    FUndo.clear();
}

// ---------------------------------------------------------------------------
// TDesignModule: files

TDesignModule::TDesignModule(TDesignHost& Host, const AnsiString& FileName, bool IsProject)
    : FHost(&Host), FFileName(FileName), FIsProject(IsProject) {
    // A missing or unreadable unit file throws out of the constructor. The form file is the unit's
    // path with the extension ".xfm", read only for a non-project unit when that file exists.
    FSourceOnDisk = ReadFileBytes(FileName);
    FSource.Load(FSourceOnDisk);
    FFormFile = ChangeFileExt(FileName, ".xfm");
    if (!IsProject && FileExists(FFormFile))
        ReadForm();
}

// Shutdown returns at once when it has already run, so an earlier explicit call is not repeated.
TDesignModule::~TDesignModule() {
    Shutdown();
}

void TDesignModule::ReadForm() {
    FFormOnDisk = ReadFileBytes(FFormFile);
    TStringStream file(FFormOnDisk);
    TMemoryStream binary;
    // The format is tested as text first, then as binary when the first byte matches the filer
    // signature, and otherwise is taken as a resource; FFormFormat is kept so that FormFileBytes
    // writes the same format back.
    if (TestStreamFormat(file) == sofText) {
        FFormFormat = TFormFileFormat::Text;
        ObjectTextToBinary(file, binary);
    } else if (!FFormOnDisk.empty() && FFormOnDisk[0] == FilerSignature[0]) {
        FFormFormat = TFormFileFormat::Binary;
        binary.LoadFromStream(file);
    } else {
        FFormFormat = TFormFileFormat::Resource;
        FResourceName = ReadResourceHeader(file).Name;
        binary.CopyFrom(file, file.Size() - file.Position());
    }
    // The reader must start at the beginning of the converted binary stream.
    binary.SetPosition(0);

    // The form class comes from the unit's source; a unit without one throws before any root is
    // built.
    auto declaration = PascalSource::FindFormClass(FSource.Text());
    if (!declaration)
        throw EParserError(Format("%s declares no form class", {FFileName}));
    // The base is looked up by name: a data-module base gives a TDesignDataModule, any other known
    // base a TDesignForm, and an unknown base a TDesignForm based on TForm.
    TClass base = GetClass(declaration->BaseName);
    std::unique_ptr<TComponent> root;
    if (base && ClassInheritsFrom(base, TDataModule::StaticClass()))
        root = std::make_unique<TDesignDataModule>(DesignClass(declaration->ClassName, base), this);
    else
        root = std::make_unique<TDesignForm>(
            DesignClass(declaration->ClassName, base ? base : TForm::StaticClass()), this);
    root->SetDesigning(true);

    TReader reader(binary);
    // Each read error is recorded in FSkipped and marked handled so reading goes on;
    // ConfirmDroppingSkipped lists these messages at save time.
    reader.OnError = [this](TReader&, const AnsiString& Message, bool& Handled) {
        FSkipped.push_back(Message);
        Handled = true;
    };
    // Handlers are the unit's methods: the designer keeps their names.
    reader.OnFindMethod = [](TReader&, const AnsiString&, std::any&, bool& Error) {
        Error = false;
    };
    // A failed read is rethrown with the form file's name in front; the unique_ptr then deletes
    // the partly read root.
    try {
        reader.ReadRootComponent(root.get());
    } catch (const Exception& error) {
        throw EReadError(Format("%s: %s", {FFormFile, error.Message()}));
    }
    // FRoot owns the root only after the whole form has been read.
    FRoot = root.release();
}

// Streams the root to binary, then converts it to the format the file was read in. A resource read
// with an empty name, or any form whose name was never set, is written under the class name in
// upper case.
AnsiString TDesignModule::FormFileBytes() const {
    TMemoryStream binary;
    WriteComponent(binary, FRoot);
    binary.SetPosition(0);
    TMemoryStream output;
    switch (FFormFormat) {
    case TFormFileFormat::Text:
        ObjectBinaryToText(binary, output);
        break;
    case TFormFileFormat::Binary:
        output.CopyFrom(binary, binary.Size());
        break;
    case TFormFileFormat::Resource:
        WriteComponentRes(
            output, FResourceName.empty() ? UpperCase(FRoot->ClassName()) : FResourceName, FRoot);
        break;
    }
    return AnsiString(reinterpret_cast<const char*>(output.Memory()),
                      static_cast<std::size_t>(output.Size()));
}

// True when the file cannot be opened or still holds exactly what was read at open or last save;
// otherwise the user decides.
bool TDesignModule::ConfirmOverwrite(const AnsiString& FileName, const AnsiString& Original) const {
    AnsiString onDisk;
    try {
        onDisk = ReadFileBytes(FileName);
    } catch (const EFOpenError&) {
        return true;
    }
    if (onDisk == Original)
        return true;
    return MessageDlg(Format("%s has been changed on disk by another program since it was "
                             "opened. Overwrite it?",
                             {FileName}),
                      mtConfirmation, mbYesNo, 0) == mrYes;
}

// Lists each skipped message on its own line in the question.
bool TDesignModule::ConfirmDroppingSkipped() const {
    if (FSkipped.empty())
        return true;
    AnsiString list;
    for (const AnsiString& each : FSkipped)
        list += each + "\n";
    return MessageDlg(Format("%s holds properties this designer does not know:\n%sSaving the "
                             "form drops them. Save it anyway?",
                             {FFormFile, list}),
                      mtWarning, mbYesNo, 0) == mrYes;
}

// Checks and builds what a save would write, without writing. Returns nullopt after Shutdown or
// when the user declines. The source counts as changed when the buffer is modified or differs from
// the disk copy. Form bytes are built only when the form is marked modified; when they equal the
// disk copy, the flag is cleared and the form is not written. The warning about skipped properties
// comes before the overwrite question.
std::optional<TPendingSave> TDesignModule::PrepareSave(bool ChildFileOnly) {
    if (!FHost)
        return std::nullopt;
    TPendingSave pending;
    pending.Source = FSource.Modified() || FSource.Text() != FSourceOnDisk;
    if (pending.Source && !ConfirmOverwrite(FFileName, FSourceOnDisk))
        return std::nullopt;
    if (ChildFileOnly || !FRoot || !FFormModified)
        return pending;
    pending.FormBytes = FormFileBytes();
    pending.Form = pending.FormBytes != FFormOnDisk;
    if (!pending.Form)
        FFormModified = false;
    else if (!ConfirmDroppingSkipped() || !ConfirmOverwrite(FFormFile, FFormOnDisk))
        return std::nullopt;
    return pending;
}

// Writes the source first, then the form between the BeforeSave and AfterSave notifications. The
// disk copies are updated to what was written, so the next ConfirmOverwrite compares against this
// save, and FSkipped is cleared because the written form no longer holds those properties.
void TDesignModule::WriteSave(const TPendingSave& Pending) {
    if (Pending.Source) {
        const AnsiString text = FSource.Text();
        ReplaceFileAtomically(FFileName, [&text](TStream& Stream) {
            Stream.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
        });
        FSourceOnDisk = text;
        FSource.MarkSaved();
    }
    if (!Pending.Form)
        return;
    const AnsiString& bytes = Pending.FormBytes;
    ForEachNotifier([](IOTAFormNotifier* N) { N->BeforeSave(); });
    ReplaceFileAtomically(FFormFile, [&bytes](TStream& Stream) {
        Stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    });
    FFormOnDisk = bytes;
    FFormModified = false;
    FSkipped.clear();
    ForEachNotifier([](IOTAFormNotifier* N) { N->AfterSave(); });
}

// The second parameter is not used.
bool TDesignModule::Save(bool ChildFileOnly, bool) {
    std::optional<TPendingSave> pending = PrepareSave(ChildFileOnly);
    if (!pending)
        return false;
    WriteSave(*pending);
    return true;
}

bool TDesignModule::Close() {
    return FHost && FHost->CloseFile(FFileName);
}

bool TDesignModule::GetModified() {
    return FSource.Modified() || FFormModified;
}

// The file name without directory or extension: "src/Main.pas" gives "Main".
AnsiString TDesignModule::UnitName() const {
    return ChangeFileExt(ExtractFileName(FFileName), "");
}

// Tests every component's class and each ancestor up the Parent chain; once a class matches, no
// further classes are tested, though the walk over the components finishes.
bool TDesignModule::HoldsObjectsOf(const std::function<bool(TClass)>& Owned) const {
    if (!FRoot)
        return false;
    bool holds = false;
    ForEachComponent(FRoot, [&](TComponent* Each) {
        for (TClass each = Each->ClassType(); each && !holds; each = each->Parent)
            holds = Owned(each);
    });
    return holds;
}

void TDesignModule::Shutdown() {
    if (!FHost)
        return;
    TDesignHost* host = FHost;
    FHost = nullptr;
    // The map is moved out before any notifier is told, so a notifier that calls RemoveNotifier
    // from Destroyed finds nothing and is not released twice.
    std::map<Integer, IOTAFormNotifier*> notifiers = std::move(FNotifiers);
    FNotifiers.clear();
    for (auto& [index, notifier] : notifiers) {
        notifier->Destroyed();
        notifier->Release();
    }
    if (!FRoot)
        return;
    // References other open forms hold into this one wait for it by name.
    for (TDesignModule* other : host->Modules()) {
        if (other == this || !other->FRoot)
            continue;
        ForEachComponent(other->FRoot, [&](TComponent* Holder) {
            for (PPropInfo info : GetPropList(Holder, TTypeKinds{tkClass}, false)) {
                auto* target = dynamic_cast<TComponent*>(GetObjectProp(Holder, info));
                if (!target || (target != FRoot && target->Owner() != FRoot) || !info->SetProc)
                    continue;
                AnsiString path =
                    target == FRoot ? FRoot->Name() : FRoot->Name() + "." + target->Name();
                AddPendingReference(Holder, Holder, info, other->FRoot, path);
            }
        });
    }
    // The root is detached from this module before it is deleted.
    if (auto* form = dynamic_cast<TDesignForm*>(FRoot))
        form->Detach();
    if (auto* dataModule = dynamic_cast<TDesignDataModule*>(FRoot))
        dataModule->Detach();
    // FRoot is already nullptr while the root and its components are deleted.
    delete std::exchange(FRoot, nullptr);
}

// The form interfaces are given only while the module has a root, and IOTAProject only for a
// project; a found interface is AddRef'd before returning.
bool TDesignModule::QueryInterface(const TGUID& Id, void** Obj) {
    *Obj = nullptr;
    bool form = FRoot != nullptr;
    if (Id == IID_IOTAModule || Id == IID_IInterface)
        *Obj = static_cast<IOTAModule*>(this);
    else if (Id == IID_IOTAProject && FIsProject)
        *Obj = static_cast<IOTAProject*>(this);
    else if (Id == IID_IOTASourceEditor || Id == IID_IOTAEditor)
        *Obj = static_cast<IOTASourceEditor*>(this);
    else if (Id == IID_IOTAFormEditor && form)
        *Obj = static_cast<IOTAFormEditor*>(this);
    else if (Id == IID_INTAFormEditor && form)
        *Obj = static_cast<INTAFormEditor*>(this);
    else if (Id == IID_IDesigner && form)
        *Obj = static_cast<IDesigner*>(this);
    if (!*Obj)
        return false;
    AddRef();
    return true;
}

// Index 0 is the source editor and index 1 the form editor when there is a root; any other index
// gives nullptr.
_di_IOTAEditor TDesignModule::GetModuleFileEditor(Integer Index) {
    if (Index == 0)
        return _di_IOTAEditor(static_cast<IOTASourceEditor*>(this));
    if (Index == 1 && FRoot)
        return _di_IOTAEditor(static_cast<IOTAFormEditor*>(this));
    return nullptr;
}

// ---------------------------------------------------------------------------
// The project

Integer TDesignModule::GetModuleCount() {
    // The units listed in the project source plus one for the project file itself.
    return static_cast<Integer>(PascalSource::ProjectUnits(FSource.Text(), true).size()) + 1;
}

// Index 0 is the project file; an index i from 1 to the unit count maps to units[i-1], so three
// units use indexes 1 to 3. Returns nullptr after Shutdown.
_di_IOTAModuleInfo TDesignModule::GetModule(Integer Index) {
    if (!FHost)
        return nullptr;
    std::vector<PascalSource::TProjectUnit> units =
        PascalSource::ProjectUnits(FSource.Text(), true);
    if (Index == 0)
        return _di_IOTAModuleInfo(
            new TModuleInfo(*FHost, PascalSource::TProjectUnit{UnitName(), {}, {}, {}}, FFileName));
    if (Index < 0 || static_cast<std::size_t>(Index) > units.size())
        return nullptr;
    const PascalSource::TProjectUnit& unit = units[static_cast<std::size_t>(Index) - 1];
    return _di_IOTAModuleInfo(new TModuleInfo(*FHost, unit, FHost->ExpandName(unit.FileName)));
}

// ---------------------------------------------------------------------------
// The source editor

_di_IOTAEditReader TDesignModule::CreateReader() {
    return _di_IOTAEditReader(new TEditReader(this));
}

_di_IOTAEditWriter TDesignModule::CreateUndoableWriter() {
    return _di_IOTAEditWriter(new TEditWriter(this));
}

Integer TDesignModule::GetLinesInBuffer() {
    const AnsiString& text = FSource.Text();
    Integer lines = static_cast<Integer>(std::count(text.begin(), text.end(), '\n'));
    // A last line without a newline still counts: "a\nb" gives 2, "a\n" gives 1, and "" gives 0.
    return text.empty() || text.back() == '\n' ? lines : lines + 1;
}

void TDesignModule::Show() {
    if (!FHost)
        return;
    FHost->SetCurrentFile(FFileName);
    if (FHost->OnEditorShown)
        FHost->OnEditorShown();
}

void TDesignModule::SetCursorLine(Integer Line) {
    // Clamped into 1..line count, with at least 1 for an empty buffer: with 10 lines, 25 becomes
    // 10 and 0 becomes 1.
    FCursorLine = std::clamp(Line, 1, std::max(1, GetLinesInBuffer()));
    Show();
}

Integer TDesignModule::GetCursorLine() {
    return FCursorLine;
}

// Each designer edit of the source passes through here, so each is one undo entry and fires
// OnChange once.
void TDesignModule::EditSource(const std::function<AnsiString(const AnsiString&)>& Change) {
    FSource.Replace(Change(FSource.Text()));
}

// ---------------------------------------------------------------------------
// The form editor

_di_IOTAComponent TDesignModule::GetRootComponent() {
    return FRoot ? _di_IOTAComponent(new TOTAComponent(FRoot)) : nullptr;
}

_di_IOTAComponent TDesignModule::FindComponent(const AnsiString& Name) {
    TComponent* found = FRoot ? FRoot->FindComponent(Name) : nullptr;
    return found ? _di_IOTAComponent(new TOTAComponent(found)) : nullptr;
}

// The notifier is AddRef'd while it is registered; indexes come from a counter, so a removed index
// is not handed out again.
Integer TDesignModule::AddNotifier(IOTAFormNotifier* Notifier) {
    Notifier->AddRef();
    FNotifiers.emplace(FNextNotifier, Notifier);
    return FNextNotifier++;
}

void TDesignModule::RemoveNotifier(Integer Index) {
    auto found = FNotifiers.find(Index);
    if (found == FNotifiers.end())
        return;
    IOTAFormNotifier* notifier = found->second;
    FNotifiers.erase(found);
    notifier->Release();
}

template <typename Call> void TDesignModule::ForEachNotifier(Call Each) {
    // A notifier may remove itself (or others) while it is told.
    std::vector<DelphiInterface<IOTAFormNotifier>> notifiers;
    // Each copy holds its own reference, so a notifier removed and released during the loop stays
    // alive until the loop ends.
    for (auto& entry : FNotifiers)
        notifiers.emplace_back(entry.second);
    for (auto& notifier : notifiers)
        Each(notifier.get());
}

_di_IDesigner TDesignModule::GetFormDesigner() {
    return FRoot ? _di_IDesigner(static_cast<IDesigner*>(this)) : nullptr;
}

// ---------------------------------------------------------------------------
// The designer

void TDesignModule::Modified() {
    // Without a root there is no form to mark.
    if (!FRoot)
        return;
    FFormModified = true;
    ForEachNotifier([](IOTAFormNotifier* N) { N->Modified(); });
}

// A name without a dot matches the root itself, case-insensitively, or a component the root owns.
// With a dot, the part before the first dot picks another open form and the rest is looked up in
// that form's root, as in "Form2.zxLang1".
TComponent* TDesignModule::GetComponent(const AnsiString& Name) {
    if (!FRoot || Name.empty())
        return nullptr;
    std::size_t dot = Name.find('.');
    if (dot == AnsiString::npos)
        return SameText(Name, FRoot->Name()) ? FRoot : FRoot->FindComponent(Name);
    TDesignModule* other = FHost ? FHost->FindFormModule(Name.substr(0, dot)) : nullptr;
    return other && other->FRoot ? other->FRoot->FindComponent(Name.substr(dot + 1)) : nullptr;
}

// The root, a component owned by this root and an unowned component give the bare name; a
// component owned elsewhere gets its owner's name in front.
AnsiString TDesignModule::GetComponentName(TComponent* Component) {
    if (!Component)
        return AnsiString();
    if (Component == FRoot || Component->Owner() == FRoot || !Component->Owner())
        return Component->Name();
    return Component->Owner()->Name() + "." + Component->Name();
}

// Only components owned directly by each root are listed, and unnamed ones are skipped: this
// form's first, then each other open form's, prefixed with that form's name.
void TDesignModule::GetComponentNames(TClass TypeClass, const TGetStrProc& Proc) {
    if (!FRoot || !FHost)
        return;
    for (Integer index = 0; index < FRoot->ComponentCount(); ++index)
        if (FRoot->Components(index)->InheritsFrom(TypeClass) &&
            !FRoot->Components(index)->Name().empty())
            Proc(FRoot->Components(index)->Name());
    for (TDesignModule* other : FHost->Modules()) {
        if (other == this || !other->FRoot)
            continue;
        for (Integer index = 0; index < other->FRoot->ComponentCount(); ++index) {
            TComponent* each = other->FRoot->Components(index);
            if (each->InheritsFrom(TypeClass) && !each->Name().empty())
                Proc(other->FRoot->Name() + "." + each->Name());
        }
    }
}

AnsiString TDesignModule::FormClassName() const {
    return FRoot->ClassName();
}

// A leading T or t is dropped when the name is longer than one character, then numbers are tried
// from 1 until the name is neither a component of the root nor the root's name. With Button1
// taken, TButton gives Button2.
AnsiString TDesignModule::UniqueComponentName(TClass ComponentClass) const {
    AnsiString base = ComponentClass->Name;
    if (base.size() > 1 && (base[0] == 'T' || base[0] == 't'))
        base = base.substr(1);
    for (Integer number = 1;; ++number) {
        AnsiString candidate = base + IntToStr(number);
        if (!FRoot->FindComponent(candidate) && !SameText(candidate, FRoot->Name()))
            return candidate;
    }
}

TComponent* TDesignModule::CreateComponent(TClass ComponentClass, TComponent* Parent, Integer Left,
                                           Integer Top, Integer Width, Integer Height) {
    if (!FRoot)
        throw EComponentError("The module has no form to put a component on");
    const AnsiString name = UniqueComponentName(ComponentClass);
    // The new component is owned by the root.
    TComponent* component = ::CreateComponent(ComponentClass, FRoot);
    {
        TRollback deleteComponent([component] { delete component; });
        component->SetName(name);
        // Only a component that takes a parent gets one: the given Parent, else the root.
        if (component->HasParent())
            component->SetParentComponent(Parent ? Parent : FRoot);
        // A Width or Height of zero or less keeps the control's current size.
        if (auto* control = dynamic_cast<TControl*>(component))
            control->SetBounds(Left, Top, Width > 0 ? Width : control->Width(),
                               Height > 0 ? Height : control->Height());
    }
    const AnsiString className = FormClassName();
    const AnsiString unitName = ClassUnitName(ComponentClass);
    // The field and the uses entry are added in one EditSource, so they are undone together; the
    // uses clause changes only when the class's unit was registered.
    EditSource([&](const AnsiString& Text) {
        AnsiString text = PascalSource::AddField(Text, className, name, ComponentClass->Name);
        return unitName.empty() ? text : PascalSource::AddUsedUnit(text, unitName);
    });
    Modified();
    // An empty old name tells the notifiers that the component was created; ComponentDeleting uses
    // an empty new name for a deletion.
    FireRenamed(component, AnsiString(), name);
    return component;
}

// The returned method has empty code and the given name. The source gets a handler only when none
// of that name exists, with parameters from TypeData's MethodParams, empty when TypeData is null.
TMethod TDesignModule::CreateMethod(const AnsiString& Name, PTypeInfo TypeData) {
    if (!FRoot)
        return TMethod{};
    const AnsiString className = FormClassName();
    if (!PascalSource::MethodExists(FSource.Text(), className, Name)) {
        AnsiString params = TypeData ? TypeData->MethodParams : AnsiString();
        EditSource([&](const AnsiString& Text) {
            return PascalSource::AddMethod(Text, className, Name, params);
        });
        Modified();
    }
    return TMethod{std::any(), Name};
}

bool TDesignModule::MethodExists(const AnsiString& Name) {
    return FRoot && PascalSource::MethodExists(FSource.Text(), FormClassName(), Name);
}

void TDesignModule::ShowMethod(const AnsiString& Name) {
    if (!FRoot)
        return;
    // The cursor goes two lines below the line MethodLine reports; a result of 0 or less leaves
    // the cursor where it is.
    Integer line = PascalSource::MethodLine(FSource.Text(), FormClassName(), Name);
    if (line > 0)
        SetCursorLine(line + 2);
}

// Null, the root and components of this form are always linkable; a component of another form is
// linkable when a form module matching its owner's name is open and this unit already uses that
// module's unit.
bool TDesignModule::IsComponentLinkable(TComponent* Component) {
    if (!Component || !FRoot || Component == FRoot || Component->Owner() == FRoot)
        return true;
    TDesignModule* other =
        FHost ? FHost->FindFormModule(Component->Owner() ? Component->Owner()->Name() : "")
              : nullptr;
    return other && PascalSource::UsesUnit(FSource.Text(), other->UnitName());
}

void TDesignModule::MakeComponentLinkable(TComponent* Component) {
    if (IsComponentLinkable(Component))
        return;
    // The other form's unit is added to the uses clause as one source edit; nothing changes when
    // no module of that form is open.
    TDesignModule* other = FHost->FindFormModule(Component->Owner()->Name());
    if (!other)
        return;
    const AnsiString unitName = other->UnitName();
    EditSource([&](const AnsiString& Text) { return PascalSource::AddUsedUnit(Text, unitName); });
}

void TDesignModule::ComponentRenamed(TComponent* Component, const AnsiString& OldName,
                                     const AnsiString& NewName) {
    // The root has no field of its own in the form class, so only other components get their field
    // renamed.
    if (Component != FRoot) {
        const AnsiString className = FormClassName();
        EditSource([&](const AnsiString& Text) {
            return PascalSource::RenameField(Text, className, OldName, NewName);
        });
    }
    // The form is marked modified directly; the notifiers hear ComponentRenamed, not Modified.
    FFormModified = true;
    FireRenamed(Component, OldName, NewName);
}

// This runs while the component is freed, so nothing may escape: a unit
// whose declaration the reader does not understand is left to the user.
void TDesignModule::ComponentDeleting(TComponent* Component) {
    // Only EParserError is caught; it becomes a host message that names the component to remove by
    // hand, and the form is still marked modified.
    const AnsiString className = FormClassName();
    const AnsiString name = Component->Name();
    try {
        EditSource([&](const AnsiString& Text) {
            return PascalSource::RemoveField(Text, className, name);
        });
    } catch (const EParserError& Error) {
        if (FHost)
            FHost->AddMessage(
                Format("%s: %s; the unit was left as it was, remove %s from it by hand",
                       {ExtractFileName(FFileName), Error.Message(), name}));
    }
    FFormModified = true;
    FireRenamed(Component, name, AnsiString());
}

// Tells every registered notifier, through the snapshot ForEachNotifier takes, the old and new
// name.
void TDesignModule::FireRenamed(TComponent* Component, const AnsiString& OldName,
                                const AnsiString& NewName) {
    ForEachNotifier([&](IOTAFormNotifier* N) { N->ComponentRenamed(Component, OldName, NewName); });
}
