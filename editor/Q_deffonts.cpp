/*
 * Keeps a list of default fonts per language, each a language name, a font name and a character
 * set, saved in the settings. It also provides a dialog to edit that list. TDefFontsList loads the
 * settings when constructed and writes them back when destroyed, but only if modified;
 * InitQ_deffonts and DoneQ_deffonts create and free the global list. DefFontsDlg copies the list
 * into the dialog's list view and, on OK, rebuilds the list from the view, turning character set
 * names back into values. In the dialog, UpdateEditors fills the fields from the selected rows and
 * UpdateButtons enables buttons to match the fields and the selection.
 */
#include "editor/Q_deffonts.h"

#include "clx/FormData.h"
#include "runtime/QRegistry.h"

#include "clx/Dialogs.h"
#include "rtl/Filer.h"

std::string_view FormData_Q_deffonts();

// Null until InitQ_deffonts and after DoneQ_deffonts.
TDefFontsList* DefFontsList = nullptr;

namespace {

const char* const DefFontsKey = "\\Software\\Talvenko\\TzxLang\\EditorForm";
// Shown in a field when the selected rows disagree. Buttons and Replace compare against it.
const char* const MultipleValues = "<multiple values>";
// The character set of a language whose font is not known.
constexpr TFontCharSet UnknownLanguageCharset = UNICODE_CHARSET;

AnsiString CharsetName(TFontCharSet Charset) {
    // The enum's own identifier, which is also what the dialog's character set box lists.
    return GetEnumName(TypeInfoOf(Charset), Charset);
}

// The character set of that exact name among the 42; false when none.
bool CharsetOfName(const AnsiString& Name, TFontCharSet& Charset) {
    for (Integer ordinal = 0; ordinal < FontCharSetCount; ++ordinal)
        if (CharsetName(static_cast<TFontCharSet>(ordinal)) == Name) {
            Charset = static_cast<TFontCharSet>(ordinal);
            return true;
        }
    return false;
}

AnsiString SubItem(const TListItem* Item, Integer Index) {
    TStrings* subItems = Item->SubItems();
    // A missing sub-item reads as empty rather than failing.
    return Index < subItems->Count() ? subItems->Get(Index) : AnsiString();
}

void SetSubItem(TListItem* Item, Integer Index, const AnsiString& Value) {
    TStrings* subItems = Item->SubItems();
    // Pads with empty sub-items so that writing index 1 works on a row that has none.
    while (subItems->Count() <= Index)
        subItems->Add("");
    subItems->Put(Index, Value);
}

// A language name as the list keeps it, cut to its length; lookups cut the
// name asked the same way, so a long name still finds its entry.
TLangName StoredLangName(const AnsiString& LangName) {
    return LangName.substr(0, LangNameLength);
}

// The entry's settings values are numbered from 0.
AnsiString EntryValue(const char* Name, Integer Index) {
    // For example, EntryValue("FontInfoLang", 3) is "FontInfoLang3".
    return Name + IntToStr(Index);
}

} // namespace

// ---------------------------------------------------------------------------
// The list

TDefFontsList::TDefFontsList() {
    ReadFromRegistry(DefFontsKey);
    // AddDefFontItem marks the list modified while reading, so the flag is reset here. Otherwise a
    // list only loaded would be written back.
    FModified = false;
}

TDefFontsList::~TDefFontsList() {
    // Writes only when the list changed since loading. RunReported wraps the write, and Clear runs
    // after it, freeing the records.
    RunReported(this, [this] {
        if (FModified)
            WriteToRegistry(DefFontsKey);
    });
    Clear();
}

void TDefFontsList::Clear() {
    // The list owns its records, so each is deleted before the pointers are dropped.
    for (Integer index = 0; index < Count(); ++index)
        delete Items(index);
    FModified = true;
    TList::Clear();
}

void TDefFontsList::AddDefFontItem(const TLangName& LangName, const AnsiString& FontName,
                                   TFontCharSet Charset) {
    // The name is stored cut to its length, matching how lookups cut the name they are asked for.
    Add(new TDefFontListItem{StoredLangName(LangName), FontName, Charset});
    FModified = true;
}

void TDefFontsList::RemoveDefFontItem(const TLangName& LangName) {
    // A copy: the name handed over may be that of a record freed here.
    const TLangName name = StoredLangName(LangName);
    // Walks backwards, so deleting an entry does not shift the ones still to be checked. Every
    // entry with the name is removed, not just the first.
    for (Integer index = Count() - 1; index >= 0; --index)
        if (AnsiSameText(Items(index)->LangName, name)) {
            delete Items(index);
            Delete(index);
            FModified = true;
        }
}

const TDefFontListItem* TDefFontsList::Find(const TLangName& LangName) const {
    const TLangName name = StoredLangName(LangName);
    // Case-insensitive, and returns the first match.
    for (Integer index = 0; index < Count(); ++index)
        if (AnsiSameText(Items(index)->LangName, name))
            return Items(index);
    return nullptr;
}

AnsiString TDefFontsList::GetLangFontName(const TLangName& LangName) const {
    const TDefFontListItem* item = Find(LangName);
    return item ? item->FontName : AnsiString();
}

TFontCharSet TDefFontsList::GetLangCharset(const TLangName& LangName) const {
    const TDefFontListItem* item = Find(LangName);
    // A language not in the list gets UnknownLanguageCharset.
    return item ? item->Charset : UnknownLanguageCharset;
}

void TDefFontsList::PopulateListView(TListView* ListView) const {
    TListItems* items = ListView->Items();
    // BeginUpdate and EndUpdate bracket the refill so the view redraws once.
    items->BeginUpdate();
    items->Clear();
    for (Integer index = 0; index < Count(); ++index) {
        TListItem* item = items->Add();
        item->SetCaption(Items(index)->LangName);
        item->SubItems()->Add(Items(index)->FontName);
        item->SubItems()->Add(CharsetName(Items(index)->Charset));
    }
    items->EndUpdate();
}

void TDefFontsList::CopyFromListView(TListView* ListView) {
    // Clears first, so the list ends up holding exactly the view's rows. A row whose second
    // sub-item names no character set is not copied.
    Clear();
    TListItems* items = ListView->Items();
    for (Integer index = 0; index < items->Count(); ++index) {
        TListItem* item = items->Item(index);
        TFontCharSet charset = DEFAULT_CHARSET;
        if (CharsetOfName(SubItem(item, 1), charset))
            AddDefFontItem(item->Caption(), SubItem(item, 0), charset);
    }
}

void TDefFontsList::WriteToRegistry(const AnsiString& Key) {
    auto settings = std::make_unique<TRegistry>(this);
    settings->SetRootKey("Default_Section");
    settings->OpenKey(Key, true);
    // The count is written first, then three values per entry numbered from 0.
    settings->WriteInteger("FontInfoCount", Count());
    for (Integer index = 0; index < Count(); ++index) {
        settings->WriteString(EntryValue("FontInfoLang", index), Items(index)->LangName);
        settings->WriteString(EntryValue("FontInfoFont", index), Items(index)->FontName);
        settings->WriteInteger(EntryValue("FontInfoCharset", index), Items(index)->Charset);
    }
    // A longer list written before leaves entries behind it.
    for (Integer index = Count();; ++index) {
        // For example, five entries written before and three now: indexes 3 and 4 are deleted, and
        // at index 5 nothing is found, which ends the loop.
        const bool lang = settings->DeleteValue(EntryValue("FontInfoLang", index));
        const bool font = settings->DeleteValue(EntryValue("FontInfoFont", index));
        const bool charset = settings->DeleteValue(EntryValue("FontInfoCharset", index));
        if (!lang && !font && !charset)
            break;
    }
}

// The count is only a bound: the entries end at the first one without a
// language, so a huge count reads no empty entries, and a character set
// outside the 42 takes the default of an unknown language.
void TDefFontsList::ReadFromRegistry(const AnsiString& Key) {
    try {
        auto settings = std::make_unique<TRegistry>(this);
        settings->SetRootKey("Default_Section");
        settings->OpenKey(Key, true);
        const Integer count = settings->ReadInteger("FontInfoCount");
        for (Integer index = 0; index < count; ++index) {
            if (!settings->ValueExists(EntryValue("FontInfoLang", index)))
                break;
            const Integer ordinal = settings->ReadInteger(EntryValue("FontInfoCharset", index));
            // An ordinal outside the character set range falls back to the unknown-language
            // character set.
            const TFontCharSet charset = ordinal >= 0 && ordinal < FontCharSetCount
                                             ? static_cast<TFontCharSet>(ordinal)
                                             : UnknownLanguageCharset;
            AddDefFontItem(settings->ReadString(EntryValue("FontInfoLang", index)),
                           settings->ReadString(EntryValue("FontInfoFont", index)), charset);
        }
    } catch (const Exception&) {
        // Unreadable settings leave the fonts read so far; the rest take defaults.
    }
}

void InitQ_deffonts() {
    // A second call keeps the existing list.
    if (!DefFontsList)
        DefFontsList = new TDefFontsList;
}

void DoneQ_deffonts() {
    // Deleting writes any changes; the pointer is reset so InitQ_deffonts can create the list
    // again.
    delete DefFontsList;
    DefFontsList = nullptr;
}

Integer DefFontsDlg(TDefFontsList* List) {
    RegisterClxClasses();
    // The dialog is freed on return, even if ShowModal throws.
    std::unique_ptr<TfrmDefFonts> dialog(NewForm<TfrmDefFonts>(Application));
    List->PopulateListView(dialog->ListView1);
    const Integer result = dialog->ShowModal();
    // The list is changed only on OK; any other result leaves it as it was.
    if (result == mrOk)
        List->CopyFromListView(dialog->ListView1);
    return result;
}

// ---------------------------------------------------------------------------
// The dialog

void TfrmDefFonts::AfterConstruction() {
    if (!GetClass("TfrmDefFonts")) {
        RegisterClass(TfrmDefFonts::StaticClass());
        // The event methods are registered together with the class, and only once.
        ZX_METHODS(TfrmDefFonts, FormCreate, FormShow, ListView1Change, edLanguageChange,
                   btnAddClick, btnReplaceClick, btnDeleteClick, btnClearClick);
    }
    ReadFormData(FormData_Q_deffonts(), this);
    ListView1 = FormControl<TListView>(this, "ListView1");
    edLanguage = FormControl<TEdit>(this, "edLanguage");
    cbFontName = FormControl<TComboBox>(this, "cbFontName");
    cbCharset = FormControl<TComboBox>(this, "cbCharset");
    btnAdd = FormControl<TButton>(this, "btnAdd");
    btnReplace = FormControl<TButton>(this, "btnReplace");
    btnDelete = FormControl<TButton>(this, "btnDelete");
    btnClear = FormControl<TButton>(this, "btnClear");
    btnOK = FormControl<TButton>(this, "btnOK");
    btnCancel = FormControl<TButton>(this, "btnCancel");
    TForm::AfterConstruction();
}

void TfrmDefFonts::FormCreate(TObject*) {
    // The font box offers the screen's installed fonts.
    cbFontName->Items()->Assign(Screen->Fonts());
    // Lists the names in ordinal order using CharsetName, the same names CharsetOfName searches,
    // so any choice made here converts back on OK.
    for (Integer ordinal = 0; ordinal < FontCharSetCount; ++ordinal)
        cbCharset->Items()->Add(CharsetName(static_cast<TFontCharSet>(ordinal)));
}

void TfrmDefFonts::FormShow(TObject*) {
    // The fields are filled only when a row is selected; the buttons are always updated.
    if (ListView1->Selected())
        UpdateEditors();
    UpdateButtons();
}

void TfrmDefFonts::ListView1Change(TObject*, TListItem*, TItemChange) {
    UpdateEditors();
    UpdateButtons();
}

void TfrmDefFonts::edLanguageChange(TObject*) {
    // Skips the update while UpdateEditors is setting the fields, since it calls UpdateButtons
    // once they are all set.
    if (!FUpdatingEditors)
        UpdateButtons();
}

std::vector<TListItem*> TfrmDefFonts::SelectedItems() const {
    std::vector<TListItem*> selected;
    TListItems* items = ListView1->Items();
    for (Integer index = 0; index < items->Count(); ++index)
        if (items->Item(index)->Selected())
            selected.push_back(items->Item(index));
    return selected;
}

// Each field shows the value the selected items share, or that they differ.
void TfrmDefFonts::UpdateEditors() {
    const std::vector<TListItem*> selected = SelectedItems();
    // With nothing selected, the fields keep what the user typed.
    if (selected.empty())
        return;
    // Returns the field shared by every selected row, or the marker. For example, rows "German"
    // and "French" give MultipleValues for the language.
    auto common = [&](const std::function<AnsiString(const TListItem*)>& Field) {
        const AnsiString first = Field(selected.front());
        for (const TListItem* item : selected)
            if (Field(item) != first)
                return AnsiString(MultipleValues);
        return first;
    };
    const AnsiString language = common([](const TListItem* Item) { return Item->Caption(); });
    const AnsiString font = common([](const TListItem* Item) { return SubItem(Item, 0); });
    const AnsiString charset = common([](const TListItem* Item) { return SubItem(Item, 1); });
    FUpdatingEditors = true;
    edLanguage->SetText(language);
    // IndexOf returns -1 for the marker or an unknown name, which leaves the box with no
    // selection.
    cbFontName->SetItemIndex(cbFontName->Items()->IndexOf(font));
    cbCharset->SetItemIndex(cbCharset->Items()->IndexOf(charset));
    FUpdatingEditors = false;
    // The language field is locked when rows with different languages are selected.
    edLanguage->SetEnabled(language != MultipleValues);
}

bool TfrmDefFonts::IsLangListed(const AnsiString& LangName) const {
    TListItems* items = ListView1->Items();
    for (Integer index = 0; index < items->Count(); ++index)
        if (AnsiSameText(items->Item(index)->Caption(), LangName))
            return true;
    return false;
}

void TfrmDefFonts::UpdateButtons() {
    const AnsiString language = edLanguage->Text();
    const AnsiString font = cbFontName->Text();
    const AnsiString charset = cbCharset->Text();
    const bool filled = !language.empty() && !font.empty() && !charset.empty();
    const bool multiple = AnsiSameText(language, MultipleValues);
    const bool anySelected = ListView1->SelCount() > 0;
    // Add needs all three fields filled, a real language, and a language not already listed
    // (compared case-insensitively).
    btnAdd->SetEnabled(filled && !multiple && !IsLangListed(language));
    // Replace also works with mixed languages when at least a font or a character set is given.
    // For example, two rows with different languages and only a new font change just their fonts.
    btnReplace->SetEnabled(anySelected && (filled || (language == MultipleValues &&
                                                      (!font.empty() || !charset.empty()))));
    btnDelete->SetEnabled(anySelected);
    const bool anyItems = ListView1->Items()->Count() > 0;
    btnClear->SetEnabled(anyItems);
    // The view is disabled when it is empty, as there is nothing to select.
    ListView1->SetEnabled(anyItems);
}

void TfrmDefFonts::btnAddClick(TObject*) {
    TListItem* item = ListView1->Items()->Add();
    item->SetCaption(edLanguage->Text());
    item->SubItems()->Add(cbFontName->Text());
    item->SubItems()->Add(cbCharset->Text());
    UpdateButtons();
}

void TfrmDefFonts::btnReplaceClick(TObject*) {
    const AnsiString language = edLanguage->Text();
    const AnsiString font = cbFontName->Text();
    const AnsiString charset = cbCharset->Text();
    for (TListItem* item : SelectedItems()) {
        // The marker leaves each row's own language unchanged; empty font or character set fields
        // leave those columns unchanged.
        if (language != MultipleValues)
            item->SetCaption(language);
        if (!font.empty())
            SetSubItem(item, 0, font);
        if (!charset.empty())
            SetSubItem(item, 1, charset);
    }
    UpdateButtons();
}

void TfrmDefFonts::btnDeleteClick(TObject*) {
    TListItems* items = ListView1->Items();
    items->BeginUpdate();
    // Deletes backwards, so the indexes of rows still to be checked stay valid.
    for (Integer index = items->Count() - 1; index >= 0; --index)
        if (items->Item(index)->Selected())
            items->Delete(index);
    items->EndUpdate();
    UpdateButtons();
}

void TfrmDefFonts::btnClearClick(TObject*) {
    // Only a Yes answer clears the list.
    if (MessageDlg("Are you sure you want to clear the entire list?", mtConfirmation, mbYesNo, 0) !=
        mrYes)
        return;
    ListView1->Items()->Clear();
    UpdateButtons();
}
