/*
 * Keeps the expert's settings in one section of a settings store, opened anew for each read or
 * write, and builds the expert's menu item and IDE hooks. The constructor reads the settings,
 * inserts the menu item, registers the add-in notifier and sets the Translation Editor hooks. The
 * destructor undoes these steps, and each teardown exception goes to the IDE. A click on the menu
 * item counts its depth, so a recreation asked for during the click waits until the outermost
 * click returns. File notifications renew the menu item, add a module notifier for each opened
 * file, and refill or empty the expert window while it exists.
 */
#include "ide/QzxLangExp.h"

#include "clx/Forms.h"
#include "clx/Menus.h"
#include "editor/QzxTransEditor.h"
#include "ide/QzxLangForm.h"
#include "runtime/QRegistry.h"

// Set by ExpRegister; the destructor clears it only while it still points to the expert being
// destroyed.
TzxLangExpert* FzxLangExpert = nullptr;
TfrmzxLang* frmzxLang = nullptr;
TForm* DockForm = nullptr;

namespace {

// Every TExpertSettings opens this key and creates it when it is missing.
const char* const SettingsSection = "ExpSettings";
const char* const MenuItemCaption = "TzxLang &CLX Expert";
const char* const MenuItemName = "zxLangCLXExpertMenuItem";
// The position at which the item goes into the MenuSection menu.
constexpr Integer MenuItemIndex = 3;

// The settings file is named after the expert's class.
class TExpertSettingsOwner : public TObject {
public:
    // Reports a class named "TzxLangExpert" derived from TObject, so the store owned by this
    // object takes that name for its file and not this helper's name.
    TClass ClassType() const override {
        static const TClassInfo info{"TzxLangExpert", TObject::StaticClass()};
        return &info;
    }
};

// The expert's section of its settings file, opened for one read or write
// and written back when it goes.
class TExpertSettings {
public:
    // FOwner is declared before FStore, so it is already constructed when the store's constructor
    // receives it.
    TExpertSettings() : FStore(&FOwner) { FStore.OpenKey(SettingsSection, true); }
    // A temporary such as TExpertSettings()->WriteString(...) opens the section, writes, and is
    // written back at the end of the statement.
    TRegistry* operator->() { return &FStore; }

    // A list is kept as numbered keys ("Key.Count", "Key.1", ...), since a
    // value holds one line; a file written before keeps the list's text in
    // the key itself.
    bool HasLines(const AnsiString& Key) {
        // Either form counts: the numbered keys or the older single key.
        return FStore.ValueExists(Key + ".Count") || FStore.ValueExists(Key);
    }
    AnsiString ReadLines(const AnsiString& Key) {
        // The older single-key form is returned as it was stored.
        if (!FStore.ValueExists(Key + ".Count"))
            return FStore.ReadString(Key);
        TStringList lines;
        // The count is only a bound: the list ends at its first missing
        // line, so a damaged file's huge count reads no empty lines.
        const Integer count = StrToIntDef(FStore.ReadString(Key + ".Count"), 0);
        // Example: "Key.Count" = "3" with only Key.1 and Key.2 present reads two lines; a count
        // that is no number reads as 0 and gives empty text.
        for (Integer index = 1; index <= count && FStore.ValueExists(Key + "." + IntToStr(index));
             ++index)
            lines.Add(FStore.ReadString(Key + "." + IntToStr(index)));
        return lines.Text();
    }
    void WriteLines(const AnsiString& Key, const AnsiString& Text) {
        TStringList lines;
        lines.SetText(Text);
        // The previous count bounds the deletion: with an old count of 5 and 3 new lines, Key.4
        // and Key.5 are deleted.
        const Integer stale = StrToIntDef(FStore.ReadString(Key + ".Count"), 0);
        for (Integer index = lines.Count() + 1; index <= stale; ++index)
            FStore.DeleteValue(Key + "." + IntToStr(index));
        // Drops the older single-key form, so HasLines and ReadLines find the numbered form from
        // now on.
        FStore.DeleteValue(Key);
        FStore.WriteString(Key + ".Count", IntToStr(lines.Count()));
        for (Integer index = 0; index < lines.Count(); ++index)
            FStore.WriteString(Key + "." + IntToStr(index + 1), lines[index]);
    }
    // A number kept as decimal text; Current where it is missing or is no
    // number.
    Integer ReadNumber(const AnsiString& Key, Integer Current) {
        // Example: a stored "abc" with Current 7 gives 7.
        return FStore.ValueExists(Key) ? StrToIntDef(FStore.ReadString(Key), Current) : Current;
    }

private:
    TExpertSettingsOwner FOwner;
    TRegistry FStore;
};

// An equal value neither assigns nor calls Write.
template <typename T>
void WriteOnChange(T& Field, const T& Value, const std::function<void()>& Write) {
    if (Field == Value)
        return;
    Field = Value;
    Write();
}

// Strings as they are, numbers as decimal text.
AnsiString SettingText(const AnsiString& Value) {
    return Value;
}
AnsiString SettingText(Integer Value) {
    return IntToStr(Value);
}

// Writes even when the value is unchanged.
template <typename T> void WriteText(T& Field, const T& Value, const char* Key) {
    Field = Value;
    TExpertSettings()->WriteString(Key, SettingText(Value));
}

// Writes only when the value differs.
template <typename T> void WriteTextOnChange(T& Field, const T& Value, const char* Key) {
    if (Field != Value)
        WriteText(Field, Value, Key);
}

} // namespace

// ---------------------------------------------------------------------------
// Life cycle

TzxLangExpert::TzxLangExpert()
    : SkipLines(std::make_unique<TStringList>()), SkipWords(std::make_unique<TStringList>()),
      ShortCut(TextToShortCut("SHIFT+CTRL+L")), ProjectUnitNames(std::make_unique<TStringList>()),
      ProjectUnitFiles(std::make_unique<TStringList>()) {
    FToolServices = ToolServices;
    // Settings are read before Configure, so the item goes into the stored MenuSection with the
    // stored ShortCut.
    ReadSettings();
    Configure();
    // Created even without tool services; the destructor detaches and releases it in either case.
    FAddInNotifier = new TzxAddInNotifier(this);
    if (FToolServices)
        FToolServices->AddNotifier(FAddInNotifier);
    // Both hooks capture this; the destructor sets them back to empty.
    NavigateToSource = [this](const AnsiString& StringID, bool ShowEditor) {
        return ShowStringInSource(StringID, ShowEditor);
    };
    ShowAboutBox = [this](TObject* Sender) { DisplayAboutBox(Sender); };
}

TzxLangExpert::~TzxLangExpert() {
    try {
        RemoveSettings();
        if (FToolServices)
            FToolServices->RemoveNotifier(FAddInNotifier);
        // Each notifier leaves the list before Unregister and Release, so the list never holds a
        // released pointer.
        while (!FModuleNotifiers.empty()) {
            TzxModuleNotifier* first = FModuleNotifiers.front();
            FModuleNotifiers.erase(FModuleNotifiers.begin());
            first->Unregister();
            first->Release();
        }
        // Detach comes before Release, so a notification that still reaches the notifier finds no
        // expert and does nothing.
        FAddInNotifier->Detach();
        FAddInNotifier->Release();
        FAddInNotifier = nullptr;
        FDesigner.Reset();
        ProjectUnitNames.reset();
        ProjectUnitFiles.reset();
        delete std::exchange(frmzxLang, nullptr);
        // Another expert registered later keeps the global.
        if (FzxLangExpert == this)
            FzxLangExpert = nullptr;
        delete std::exchange(DockForm, nullptr);
    } catch (...) {
        // After a teardown exception the hooks below are still cleared.
        HandleExpertException();
    }
    // The hooks must not outlive the expert they call.
    NavigateToSource = nullptr;
    ShowAboutBox = nullptr;
    FToolServices = nullptr;
}

void ExpRegister() {
    FzxLangExpert = new TzxLangExpert();
    RegisterLibraryExpert(FzxLangExpert);
}

// Call only inside a catch handler: the bare throw rethrows the exception being handled so that
// its message can be read.
void TzxLangExpert::HandleExpertException() {
    AnsiString message;
    try {
        throw;
    } catch (const Exception& error) {
        message = error.Message();
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "Unknown exception";
    }
    // Without tool services the message is dropped.
    if (ToolServices)
        ToolServices->RaiseException(message);
}

// ---------------------------------------------------------------------------
// Settings

void TzxLangExpert::ReadSettings() {
    // A key that is missing leaves its field at its current value.
    TExpertSettings settings;
    auto readString = [&](const char* Key, AnsiString& Field) {
        if (settings->ValueExists(Key))
            Field = settings->ReadString(Key);
    };
    auto readBool = [&](const char* Key, bool& Field) {
        if (settings->ValueExists(Key))
            Field = settings->ReadBool(Key);
    };
    readString("MenuSection", MenuSection);
    if (settings->ValueExists("ShortCut"))
        ShortCut = TextToShortCut(settings->ReadString("ShortCut"));
    // Example: a stored "0" or "-3" reads as 1.
    DefNumLang = std::max(1, settings.ReadNumber("DefNumLang", DefNumLang));
    readBool("OpenAllForms", OpenAllForms);
    readString("DefaultComponent", DefaultComponent);
    CnstPermanent = settings.ReadNumber("CnstPermanent", CnstPermanent);
    readString("CnstPrefix", CnstPrefix);
    readString("HCPrefix", HCPrefix);
    readBool("AddFormName", AddFormName);
    readString("ReplaceMethod", ReplaceMethod);
    IgnorableLength = settings.ReadNumber("IgnorableLength", IgnorableLength);
    if (settings.HasLines("DefaultLangNames"))
        DefaultLangNames = settings.ReadLines("DefaultLangNames");
    CommentsLength = settings.ReadNumber("CommentsLength", CommentsLength);
    readBool("EmptyConstsValues", EmptyConstsValues);
    readString("ExcludeChars", ExcludeChars);
    if (settings.HasLines("SkipLines"))
        SkipLines->SetText(settings.ReadLines("SkipLines"));
    if (settings.HasLines("SkipWords"))
        SkipWords->SetText(settings.ReadLines("SkipWords"));
    // Surrounding spaces are trimmed from the stored widths.
    if (settings->ValueExists("ColumnWidths"))
        ColumnWidths = Trim(settings->ReadString("ColumnWidths"));
}

void TzxLangExpert::SetMenuSection(const AnsiString& Value) {
    WriteTextOnChange(MenuSection, Value, "MenuSection");
}

void TzxLangExpert::SetShortCut(TShortCut Value) {
    // Stored as shortcut text, which ReadSettings turns back with TextToShortCut.
    WriteOnChange(ShortCut, Value,
                  [&] { TExpertSettings()->WriteString("ShortCut", ShortCutToText(Value)); });
}

void TzxLangExpert::SetNumLang(Integer Value) {
    WriteTextOnChange(DefNumLang, Value, "DefNumLang");
}

void TzxLangExpert::SetOpenAllForms(bool Value) {
    WriteOnChange(OpenAllForms, Value,
                  [&] { TExpertSettings()->WriteBool("OpenAllForms", Value); });
}

void TzxLangExpert::SetUseCustom(bool Value, const AnsiString& AUserFile) {
    // A change to either value writes both keys.
    if (UseCustom == Value && UserFile == AUserFile)
        return;
    UseCustom = Value;
    UserFile = AUserFile;
    TExpertSettings settings;
    settings->WriteBool("UseCustom", Value);
    settings->WriteString("UserFile", AUserFile);
}

void TzxLangExpert::SetDefaultComp(const AnsiString& Value) {
    WriteTextOnChange(DefaultComponent, Value, "DefaultComponent");
}

void TzxLangExpert::SetIgnorableLength(Integer Value) {
    WriteTextOnChange(IgnorableLength, Value, "IgnorableLength");
}

void TzxLangExpert::SetCnstPermanent(Integer Value) {
    WriteTextOnChange(CnstPermanent, Value, "CnstPermanent");
}

void TzxLangExpert::SetCnstPrefix(const AnsiString& Value) {
    WriteTextOnChange(CnstPrefix, Value, "CnstPrefix");
}

void TzxLangExpert::SetHCPrefix(const AnsiString& Value) {
    WriteTextOnChange(HCPrefix, Value, "HCPrefix");
}

// Writes even when the value is unchanged.
void TzxLangExpert::SetAddFormName(bool Value) {
    AddFormName = Value;
    TExpertSettings()->WriteBool("AddFormName", Value);
}

void TzxLangExpert::SetReplaceMethod(const AnsiString& Value) {
    WriteText(ReplaceMethod, Value, "ReplaceMethod");
}

void TzxLangExpert::SetDefaultLangNames(const AnsiString& Value) {
    DefaultLangNames = Value;
    TExpertSettings().WriteLines("DefaultLangNames", Value);
}

void TzxLangExpert::SetCommentsLength(Integer Value) {
    CommentsLength = Value;
    TExpertSettings()->WriteInteger("CommentsLength", Value);
}

void TzxLangExpert::SetEmptyConstsValues(bool Value) {
    EmptyConstsValues = Value;
    TExpertSettings()->WriteBool("EmptyConstsValues", Value);
}

void TzxLangExpert::SetExcludeChars(const AnsiString& Value) {
    WriteText(ExcludeChars, Value, "ExcludeChars");
}

void TzxLangExpert::SetSkipLines(const TStrings* Value) {
    // The list's own text is stored after the copy.
    SkipLines->Assign(Value);
    TExpertSettings().WriteLines("SkipLines", SkipLines->Text());
}

void TzxLangExpert::SetSkipWords(const TStrings* Value) {
    SkipWords->Assign(Value);
    TExpertSettings().WriteLines("SkipWords", SkipWords->Text());
}

void TzxLangExpert::SetColumnWidths(const AnsiString& Value) {
    WriteText(ColumnWidths, Value, "ColumnWidths");
}

void TzxLangExpert::SetSortedColumn(Integer Value) {
    WriteText(SortedColumn, Value, "SortedColumn");
}

void TzxLangExpert::SetSortOrder(Integer Value) {
    WriteText(SortOrder, Value, "SortOrder");
}

// ---------------------------------------------------------------------------
// The menu item

TIMenuItemIntf* TzxLangExpert::AddExpertMenuItem() {
    // Without tool services, a main menu or a MenuSection item, the result is nullptr; FMenuItem
    // then stays nullptr and RemoveSettings does nothing.
    if (!FToolServices)
        return nullptr;
    TIMainMenuIntf* mainMenu = FToolServices->GetMainMenu();
    if (!mainMenu)
        return nullptr;
    TIMenuItemIntf* result = nullptr;
    if (TIMenuItemIntf* section = mainMenu->FindMenuItem(MenuSection)) {
        result = section->InsertItem(MenuItemIndex, MenuItemCaption, MenuItemName, AnsiString(),
                                     ShortCut, 0, 0, TIMenuFlags{mfEnabled, mfVisible},
                                     [this](TIMenuItemIntf* Sender) { MenuItemClicked(Sender); });
        // The section and the main menu are released here, while the inserted item is kept until
        // RemoveSettings releases it.
        section->Release();
    }
    mainMenu->Release();
    return result;
}

void TzxLangExpert::Configure() {
    FMenuItem = AddExpertMenuItem();
}

void TzxLangExpert::RemoveSettings() {
    if (!FMenuItem)
        return;
    FMenuItem->DestroyMenuItem();
    FMenuItem->Release();
    FMenuItem = nullptr;
}

void TzxLangExpert::RecreateMenuItem() {
    // While a click runs, destroying the item would pull the menu item out from under its own
    // handler, so the recreation is deferred.
    if (FClickDepth > 0) {
        FRecreateAfterClick = true;
        return;
    }
    RemoveSettings();
    Configure();
}

void TzxLangExpert::MenuItemClicked(TIMenuItemIntf* Sender) {
    // Nested clicks, such as a notification during RunItemClick, raise the depth further.
    ++FClickDepth;
    try {
        RunItemClick(Sender);
    } catch (...) {
        HandleExpertException();
    }
    // Only the outermost click, when the depth returns to 0, runs the deferred recreation, and it
    // runs once.
    if (--FClickDepth == 0 && std::exchange(FRecreateAfterClick, false))
        RecreateMenuItem();
}

// ---------------------------------------------------------------------------
// File notifications

void TzxLangExpert::AddModuleNotifier(const AnsiString& FileName) {
    auto services = Supports<IOTAModuleServices>(BorlandIDEServices, IID_IOTAModuleServices);
    // Without module services no notifier is added.
    if (!services)
        return;
    // No row; the constructor throws when the module has no form editor, which the caller catches.
    auto* notifier = new TzxModuleNotifier(nullptr, services->FindModule(FileName));
    // This reference keeps the notifier alive while it is in FModuleNotifiers; the destructor's
    // Release pairs with it.
    notifier->AddRef();
    FModuleNotifiers.push_back(notifier);
}

void TzxAddInNotifier::FileNotification(TFileNotification NotifyCode, const AnsiString& FileName,
                                        bool&) {
    // A detached notifier ignores notifications.
    if (!FExpert)
        return;
    try {
        // Every file notification renews the menu item.
        FExpert->RecreateMenuItem();
        if (NotifyCode == fnFileOpened) {
            try {
                FExpert->AddModuleNotifier(FileName);
            } catch (...) {
                // A file the IDE keeps no module for needs no notifier.
            }
        }
        // The refill and the emptying below act on the window, so they run only while it exists.
        if (!frmzxLang)
            return;
        if (NotifyCode == fnProjectOpened || NotifyCode == fnAddedToProject ||
            NotifyCode == fnRemovedFromProject)
            FExpert->RunItemClick(nullptr);
        else if (NotifyCode == fnProjectClosing)
            FExpert->ProjectClosed();
    } catch (...) {
        TzxLangExpert::HandleExpertException();
    }
}
