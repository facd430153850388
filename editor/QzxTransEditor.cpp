// The editor's entry, the copy in and out of the working copy, the
// identifier check, the close question and the editor's settings.
#include "editor/QzxTransEditor.h"

#include "clx/FormData.h"
#include "editor/Q_WidthsTooltip.h"
#include "editor/Q_deffonts.h"
#include "editor/QzxTransEditor_Grid_p.h"
#include "runtime/QRegistry.h"
#include "runtime/QzxLngLnk.h"

#include "clx/ActnList.h"
#include "clx/ComCtrls.h"
#include "clx/Dialogs.h"
#include "clx/ExtCtrls.h"
#include "clx/Grids.h"
#include "clx/Menus.h"
#include "rtl/Filer.h"
#include "rtl/Scopes.h"

#include <algorithm>

std::string_view FormData_QzxTransEditor();

// Called from FormDestroy with the identifier chosen for the source, only when it is set and an
// identifier was chosen.
TNavigateToSource NavigateToSource;
TNotifyEvent ShowAboutBox;

namespace {

// The delimiter setting is kept under a key of its own; every other window setting is kept under
// EditorFormKey.
const char* const DelimiterKey = "\\Software\\Talvenko\\TzxLang";
const char* const EditorFormKey = "\\Software\\Borland\\TzxLang\\EditorForm";
// Used when the settings hold no delimiter.
const char* const DefaultDelimiter = "~!@#";
// Used when the settings hold no highlight colour or one that StringToColor cannot read.
constexpr TColor DefaultHighlightColor = 0x00E0FFFF;
// Width of a language column without a stored width, or with one of zero or less.
constexpr Integer DefaultColumnWidth = 120;

// A size read from the settings file: the default when it is no size at
// all, at most the screen's.
Integer SaneSize(Integer Value, Integer Default, Integer Limit) {
    // SaneSize(0, 180, 960) is 180, SaneSize(2000, 180, 960) is 960, SaneSize(300, 180, 960) is
    // 300.
    if (Value <= 0)
        return Default;
    return std::min(Value, Limit);
}

} // namespace

// ---------------------------------------------------------------------------
// Entry

bool TransEditorDlg(TzxCustomLang* Lang, TStringsType Kind, Integer StartIndex, TShowFlags Flags,
                    const TChangeStrIDEvent& OnChangeStrID) {
    // The lines are keyed by the owner's class name, so a component without
    // owner can neither be shown nor written back.
    if (!Lang->Owner())
        throw Exception(Format("The translation component %s has no owner: the Translation "
                               "Editor edits only components that lie on a form or data module",
                               {Lang->Name()}));
    // Registers the form and its handlers before NewForm, so the handler names in the form text
    // resolve.
    InitQzxTransEditor();
    std::unique_ptr<TzxTransEditFrm> form(NewForm<TzxTransEditFrm>(Application));
    // The working copy goes before the form that shows it.
    TFinally freeWorkingCopy([&form] { delete std::exchange(form->FWorkingCopy, nullptr); });
    if (Flags.Contains(sfRunTime)) {
        form->MenuItem("About1")->SetVisible(false);
        form->MenuItem("N7")->SetVisible(false);
    }
    form->FFlags = Flags;
    form->FCurrentType = Kind;
    form->FChangeStrID = OnChangeStrID;
    // FStartRow is assigned before GetProperties, which positions the grid on it, and again
    // afterwards so that it holds whatever the grid build did; a StartIndex of 0 or less keeps the
    // row restored from the settings.
    if (StartIndex > 0)
        form->FStartRow = StartIndex;
    form->GetProperties(Lang);
    if (StartIndex > 0)
        form->FStartRow = StartIndex;
    form->FOwnerClassName = Lang->Owner()->ClassName();
    if (Flags.Contains(sfSaveAsClose)) {
        TzxTransEditFrm* editor = form.get();
        // With sfSaveAsClose, Save runs the close handler and the separate close entries are
        // hidden; the lambda's raw pointer is used only while the modal form exists.
        form->ActionNamed("acGeneralSave")->OnExecute = [editor](TObject* Sender) {
            editor->miCloseClick(Sender);
        };
        form->MenuItem("miClose")->SetVisible(false);
        form->MenuItem("N1")->SetVisible(false);
    }
    form->ShowModal();
    // FResult is set by the close question; Lang is written only when it is true.
    const bool result = form->FResult;
    if (result)
        form->SetProperties(Lang);
    return result;
}

void InitQzxTransEditor() {
    RegisterClxClasses();
    InitQzxComp();
    // The widths window translates itself with a linked component.
    InitQzxLngLnk();
    // The language columns are drawn in the default fonts, also in a
    // program that opens the editor at run time.
    InitQ_deffonts();
    // Each call runs the four initialisers above; only the class and handler registration is
    // guarded.
    if (GetClass("TzxTransEditFrm"))
        return;
    RegisterClass(TzxTransEditFrm::StaticClass());
    // Must list every handler the form text names, since ReadFormData binds events by these names.
    ZX_METHODS(TzxTransEditFrm, FormCreate, FormDestroy, FormCloseQuery, TreeViewChanging,
               TreeViewChange, tabsTranslationsChange, Grid1DrawCell, Grid1SelectCell,
               Grid1GetEditText, Grid1SetEditText, ApplyFilterExecute, miFindClick, fdOnGridFind,
               miCloseClick, CloseSaved1Click, FormShow, Grid1DblClick, Grid1TopLeftChanged,
               VSplitterMoved, miMultilineClick, miFontClick, TreeViewCollapsing, sbLoadClick,
               sbSaveClick, EditExecute, sbAddClick, sbDelClick, sbClearClick, acAddRowUpdate,
               Grid1KeyDown, Grid1KeyUp, Grid1MouseDown, Grid1MouseUp, miExcludeBlanksClick,
               pmiExcludeClick, popGridPopup, popInplacePopup, Propagate1Click, miClearFieldClick,
               Highlightduplicates1Click, acStringsFindInSourceExecute, About1Click,
               miLanguagesClick, miCheckFmtStrClick, Statistics1Click, Grid1Resize,
               acExtendedFindByNameUpdate, acExtendedFindByNameExecute, acExtendedFindNextUpdate,
               acExtendedFindNextExecute, acExtendedAddByNameExecute, tvExtendedChange,
               tvExtendedDblClick);
}

// ---------------------------------------------------------------------------
// The form

TzxTransEditFrm::~TzxTransEditFrm() = default;

void TzxTransEditFrm::AfterConstruction() {
    // The form text must be read before any control is looked up by name.
    ReadFormData(FormData_QzxTransEditor(), this);
    TreeView = Control<TTreeView>("TreeView");
    tvExtended = Control<TTreeView>("tvExtended");
    VSplitter = Control<TSplitter>("VSplitter");
    pnlBackground = Control<TPanel>("pnlBackground");
    Grid1 = Control<TStringGrid>("Grid1");
    tabsTranslations = Control<TTabControl>("tabsTranslations");
    StatusBar = Control<TStatusBar>("StatusBar");
    odLoad = Control<TOpenDialog>("odLoad");
    sdSave = Control<TSaveDialog>("sdSave");
    fdOnGrid = Control<TFindDialog>("fdOnGrid");
    MainMenu = Control<TMainMenu>("MainMenu");
    popGrid = Control<TPopupMenu>("popGrid");
    popInplace = Control<TPopupMenu>("popInplace");
    TForm::AfterConstruction();
}

template <typename T> T* TzxTransEditFrm::Control(const AnsiString& Name) {
    return FormControl<T>(this, Name);
}

TMenuItem* TzxTransEditFrm::MenuItem(const AnsiString& Name) {
    return Control<TMenuItem>(Name);
}

TAction* TzxTransEditFrm::ActionNamed(const AnsiString& Name) {
    return Control<TAction>(Name);
}

bool TzxTransEditFrm::ExtendedShown() const {
    // The extended-translations mode is judged throughout by whether tvExtended is visible.
    return tvExtended->Visible();
}

Integer TzxTransEditFrm::LanguageCount() const {
    // Column 0 holds the keys, every other column one language: a ColCount of 4 gives 3.
    return Grid1->ColCount() - 1;
}

void TzxTransEditFrm::SetTypeCaption(const AnsiString& TypeName) {
    SetCaption("Translation Editor - " + TypeName);
}

void TzxTransEditFrm::FormCreate(TObject*) {
    // -1 stands for no column; FStartRow 1 is the first row below the header. RestoreSettings may
    // replace these values from the settings.
    FSortColumn = -1;
    FPressedColumn = -1;
    FStartRow = 1;
    FLastColumn = -1;
    RestoreSettings();
    MenuItem("miHelp")->SetVisible(false);
    MenuItem("miDictionary")->SetVisible(false);
    for (const char* name :
         {"acDictionaryShow", "acDictionaryAddRow", "acDictionaryAddAll",
          "acDictionaryFindTranslation", "acDictionarySuggest", "acDictionaryAutoTranslate"})
        ActionNamed(name)->SetEnabled(false);
    MenuItem("miClose")->SetShortCut(scNone);
    Font()->SetName("Helvetica");
    Font()->SetSize(12);
    // The tabs take the height that font needs, so that no caption is cut.
    const Integer tabHeight = Canvas()->TextHeight("Hg") + 10;
    tabsTranslations->SetHeight(tabsTranslations->Height() - tabsTranslations->TabHeight() +
                                tabHeight);
    tabsTranslations->SetTabHeight(tabHeight);
    FSourceID.clear();
    FSortPrefix = "IDS_";
    FExtendedOnly = false;
    FFindText.clear();
    FAddText.clear();
    // Rows get the height of one line of the grid's font plus 4.
    Grid1->SetDefaultRowHeight(Grid1->Canvas()->TextHeight("H") + 4);
}

void TzxTransEditFrm::FormDestroy(TObject*) {
    // SaveSettings reads Grid1 and TreeView, so it runs here while the controls still exist.
    ClearHidden();
    HideWidthTooltip();
    FreeInplaceCombo();
    SaveSettings();
    if (NavigateToSource && !FSourceID.empty())
        NavigateToSource(FSourceID, true);
}

// ---------------------------------------------------------------------------
// Copy in

void TzxTransEditFrm::GetProperties(TzxCustomLang* Lang) {
    TMenuItem* display = MenuItem("miDisplay");
    for (Integer index = 0; index < display->Count(); ++index)
        if (display->Items(index)->Tag() == FFilterMode) {
            display->Items(index)->SetChecked(true);
            break;
        }
    TTreeNode* root = TreeView->Items()->Add(nullptr, "Translations");
    FEditedComponent = Lang;
    // The working copy has the edited component's class and no owner; TransEditorDlg deletes it.
    FWorkingCopy = static_cast<TzxCustomLang*>(CreateComponent(Lang->ClassType(), nullptr));
    FEditedOwner = Lang->Owner();
    FWorkingCopy->SetName(Lang->ClassName() + "tmpComponent");
    FWorkingCopy->LangNames()->Assign(Lang->LangNames());
    FWorkingCopy->SetNumLang(Lang->NumOfLanguages());
    FWorkingCopy->SetLangDelim(Lang->LangDelim());
    // The exclusion lists are copied only at design time, and only then written back in
    // SetProperties.
    if (FFlags.Contains(sfDesignTime)) {
        FWorkingCopy->SmartExcludeProps()->Assign(Lang->SmartExcludeProps());
        FWorkingCopy->DoNotTranslate()->Assign(Lang->DoNotTranslate());
        FWorkingCopy->ExcludedProperties()->Assign(Lang->ExcludedProperties());
    }
    // Three modes come from the flags: extended only, full (a tree of types plus tabs) or one type
    // alone.
    FExtendedOnly = FFlags.Contains(sfExtended) && !FFlags.Contains(sfFull);
    bool full = FFlags.Contains(sfFull) && !FExtendedOnly;
    TreeView->SetVisible(full);
    VSplitter->SetVisible(full || FExtendedOnly);
    // Without sfSelected, the type last edited, restored from the settings, replaces the one
    // passed in.
    if (!FFlags.Contains(sfSelected))
        FCurrentType = FLastType;
    // A type the class does not publish has no node in the tree: the first
    // one it publishes stands in. Alone, that type is what was asked for.
    if ((full || FExtendedOnly) && !Lang->GetPropListByType(FCurrentType))
        for (Integer kind = 0; kind < StringsTypeCount; ++kind)
            if (Lang->GetPropListByType(static_cast<TStringsType>(kind))) {
                FCurrentType = static_cast<TStringsType>(kind);
                break;
            }
    if (FExtendedOnly) {
        FWorkingCopy->SetExtendedTranslations(Lang->ExtendedTranslations());
        tabsTranslations->SetVisible(false);
        tvExtended->SetVisible(true);
        BuildExtendedTree(Lang);
    } else if (full) {
        for (Integer kind = 0; kind < StringsTypeCount; ++kind) {
            auto type = static_cast<TStringsType>(kind);
            TStrings* source = Lang->GetPropListByType(type);
            TStrings* target = FWorkingCopy->GetPropListByType(type);
            // Types that either component lacks get no node and are not copied.
            if (!source || !target)
                continue;
            target->Assign(source);
            TTreeNode* node = TreeView->Items()->AddChild(root, TypeName(type));
            node->SetImageIndex(1);
            node->SetSelectedIndex(1);
            // A node's data is its type number plus one, so stCaptions, type 0, carries 1 and no
            // type node carries 0.
            node->SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(kind + 1)));
            if (type == FCurrentType) {
                // FBuildingTree is true only while the current type's node is selected here, and
                // false after each node.
                FBuildingTree = true;
                node->SetSelected(true);
            }
            FBuildingTree = false;
        }
        root->Expand(false);
        FWorkingCopy->SetExtendedTranslations(Lang->ExtendedTranslations());
        tabsTranslations->SetVisible(true);
        BuildExtendedTree(Lang);
    } else {
        TStrings* source = Lang->GetPropListByType(FCurrentType);
        TStrings* target = FWorkingCopy->GetPropListByType(FCurrentType);
        // In single-type mode a missing list ends the editor before it shows; the working copy is
        // still deleted by TransEditorDlg.
        if (!source || !target)
            throw Exception(
                Format("The component does not have \"%s\" property", {TypeName(FCurrentType)}));
        target->Assign(source);
        tabsTranslations->SetVisible(false);
    }
    if (FFlags.Contains(sfRunTime)) {
        MenuItem("miExcludeBlanks")->SetVisible(false);
        MenuItem("pmiExclude")->SetVisible(false);
    }
    if (FExtendedOnly)
        SetCaption(Format("Translation Editor - %s", {AnsiString("Extended Translations")}));
    else
        SetTypeCaption(TypeName(FCurrentType));
    // RestoreColumns sets the column count from the working copy's languages before BuildGrid
    // fills the grid.
    RestoreColumns();
    BuildGrid(FCurrentType, FExtendedOnly);
    // Only identifiers can be duplicated.
    MenuItem("Highlightduplicates1")->SetVisible(StringsShown());
    // The restored row is used only if it lies below the header and inside the grid.
    if (FStartRow > 1 && FStartRow < Grid1->RowCount())
        Grid1->SetRow(FStartRow);
    // The restored column is used only if it is a non-fixed column that exists.
    if (Grid1->FixedCols() <= FLastColumn && FLastColumn < Grid1->ColCount())
        Grid1->SetCol(FLastColumn);
    // Filling the grid does not count as a user's edit, so closing right away asks nothing.
    FModified = false;
    CheckActions();
}

// ---------------------------------------------------------------------------
// Copy out

void TzxTransEditFrm::SetProperties(TzxCustomLang* Lang) {
    // Everything is taken from the grid and checked before the component
    // changes, so that it gets either all of the edits or none.
    UpdateProperty(FCurrentType, ExtendedShown());
    TStrings* names = FWorkingCopy->LangNames();
    // An active language beyond the languages left is moved to the last one, and to 1 when none is
    // left: 5 with 3 names becomes 3.
    if (Lang->ActiveLanguage() > names->Count())
        Lang->SetActLang(std::max(names->Count(), 1));
    // Extended-only mode writes back nothing but the extended translations.
    if (!FExtendedOnly) {
        Lang->SetLangNames(names);
        Lang->SetNumLang(FWorkingCopy->NumOfLanguages());
        Lang->SetLangDelim(FWorkingCopy->LangDelim());
        if (FFlags.Contains(sfDesignTime)) {
            Lang->DoNotTranslate()->Assign(FWorkingCopy->DoNotTranslate());
            Lang->SmartExcludeProps()->Assign(FWorkingCopy->SmartExcludeProps());
            Lang->ExcludedProperties()->Assign(FWorkingCopy->ExcludedProperties());
        }
        auto writeBack = [&](TStringsType Kind) {
            TStrings* source = FWorkingCopy->GetPropListByType(Kind);
            TStrings* target = Lang->GetPropListByType(Kind);
            if (source && target)
                target->Assign(source);
        };
        // Full mode writes every type present in both components; otherwise only the current type
        // is written.
        if (FFlags.Contains(sfFull))
            for (Integer kind = 0; kind < StringsTypeCount; ++kind)
                writeBack(static_cast<TStringsType>(kind));
        else
            writeBack(FCurrentType);
    }
    if (FFlags.Contains(sfFull) || FExtendedOnly)
        Lang->SetExtendedTranslations(FWorkingCopy->ExtendedTranslations());
    // The identifier index answers GetText from the list it was built on.
    Lang->UpdateStrCollections();
    // Applies the active language with the new texts.
    Lang->ChangeLanguage();
}

void TzxTransEditFrm::UpdateProperty(TStringsType Kind, bool Extended) {
    // The key column's width is remembered only for the identifier lists outside extended mode.
    if (!Extended && Kind == stStrings)
        FIDsWidth = Grid1->ColWidths(0);
    if (FFilterMode != 0)
        ApplyFilter(0);
    auto names = std::make_unique<TStringList>();
    // Row 0 holds the language names, one per column from 1 on.
    for (Integer column = 1; column < Grid1->ColCount(); ++column)
        names->Add(Grid1->Cells(column, 0));
    FWorkingCopy->LangNames()->Assign(names.get());
    if (!Extended) {
        if (Kind == stFonts || Kind == stCharSets)
            FreeInplaceCombo();
        TStrings* target = FWorkingCopy->GetPropListByType(Kind);
        if (target) {
            auto lines = std::make_unique<TStringList>();
            // From column 0, so each line starts with its key.
            for (const AnsiString& line : GridLines(0))
                lines->Add(line);
            target->Assign(lines.get());
        }
    } else {
        TzxExtendedItems* items = FWorkingCopy->ExtendedTranslations();
        std::vector<AnsiString> keys;
        std::vector<AnsiString> lines = GridLines(1);
        // line counts only rows that have a key, as GridLines does, so lines[line] belongs to the
        // row being read.
        Integer line = 0;
        for (Integer row = 1; row < Grid1->RowCount(); ++row) {
            const AnsiString key = Grid1->Cells(0, row);
            if (key.empty())
                continue;
            keys.push_back(AnsiUpperCase(key));
            // A key that has no item is not added; only existing items get new values.
            if (TzxExtendedItem* item = items->Find(key))
                item->SetValues(lines[static_cast<std::size_t>(line)]);
            ++line;
        }
        // Sorted for binary_search. Keys and identifiers are compared upper-cased, so "abc" keeps
        // item "ABC"; items whose identifier has no row are deleted, from the last backwards.
        std::sort(keys.begin(), keys.end());
        for (Integer index = items->Count() - 1; index >= 0; --index)
            if (!std::binary_search(keys.begin(), keys.end(),
                                    AnsiUpperCase(items->Items(index)->GetIdentifier())))
                delete items->Items(index);
    }
    // The next grid build starts at the first row and unsorted.
    FStartRow = 1;
    FSortColumn = -1;
}

// The lines of the rows with a key: the cells from FirstColumn on, each
// followed by the delimiter.
std::vector<AnsiString> TzxTransEditFrm::GridLines(Integer FirstColumn) const {
    const char delimiter = static_cast<char>(FWorkingCopy->LangDelim());
    std::vector<AnsiString> lines;
    lines.reserve(static_cast<std::size_t>(Grid1->RowCount()));
    for (Integer row = 1; row < Grid1->RowCount(); ++row) {
        if (Grid1->Cells(0, row).empty())
            continue;
        // The first cell stands where a line's key does; every field,
        // the last included, is followed by the delimiter.
        const Integer values = Grid1->ColCount() - 1 - FirstColumn;
        TzxTranslationLine line(Grid1->Cells(FirstColumn, row), values, delimiter);
        for (Integer value = 1; value <= values; ++value)
            line.SetValue(value, Grid1->Cells(FirstColumn + value, row));
        lines.push_back(line.Text());
    }
    return lines;
}

// ---------------------------------------------------------------------------
// Checks before a write-back

bool TzxTransEditFrm::CheckStringIDs() {
    if (FFilterMode != 0)
        ApplyFilter(0);
    // The faulty row's key cell is selected before the message, so the user sees the row.
    auto showError = [this](Integer Row, const AnsiString& Text) {
        SelectCell(0, Row);
        MessageDlg("Error", Text, mtError, {mbOk}, 0);
    };
    std::vector<Integer> blankRows;
    Integer emptyKeyRow = 0;
    // Scans from the bottom. Rows whose cells are all empty or whitespace are collected for
    // deletion; the "\n" joins vanish in Trim. The scan stops at the first row, seen from below,
    // that has text but a blank key.
    for (Integer row = Grid1->RowCount() - 1; row >= 1 && emptyKeyRow == 0; --row) {
        AnsiString rowText;
        for (Integer column = 0; column < Grid1->ColCount(); ++column)
            rowText += Grid1->Cells(column, row) + "\n";
        if (Trim(rowText).empty())
            blankRows.push_back(row);
        else if (Trim(Grid1->Cells(0, row)).empty())
            emptyKeyRow = row;
    }
    DeleteGridRows(*Grid1, blankRows);
    // Run after the deletion, so the duplicate marks fit the rows that remain.
    DuplicatesChanged();
    if (emptyKeyRow > 0) {
        showError(emptyKeyRow,
                  "There is an empty string identifier in line: " + IntToStr(emptyKeyRow) + "\n" +
                      "Either remove the row or specify unique identifier.");
        return false;
    }
    auto ids = std::make_unique<TStringList>();
    for (Integer row = 1; row < Grid1->RowCount(); ++row)
        if (!Grid1->Cells(0, row).empty())
            ids->Add(Grid1->Cells(0, row));
    ids->Sort();
    // After sorting, a duplicate shows as two neighbours that AnsiCompareText finds equal, case
    // ignored; only the first such pair is reported.
    for (Integer index = 0; index + 1 < ids->Count(); ++index) {
        const AnsiString id = ids->Get(index);
        if (AnsiCompareText(id, ids->Get(index + 1)) != 0)
            continue;
        Integer row = 1;
        // Finds the first row with that identifier, or stops at the last row if no earlier one
        // matches.
        while (row < Grid1->RowCount() - 1 && AnsiCompareText(Grid1->Cells(0, row), id) != 0)
            ++row;
        showError(row, "There is duplicate identifier: " + id + "\n" +
                           "Either remove one or specify different identifiers.");
        return false;
    }
    return true;
}

// The delimiter inside a value, or "=", a line break or the delimiter inside
// a key, would split or corrupt the line in the list and in ".zxl" files.
AnsiString TzxTransEditFrm::LineTextFault(Integer ACol, const AnsiString& Value) const {
    const char delimiter = static_cast<char>(FWorkingCopy->LangDelim());
    // Column 0 holds a key only outside extended mode; an empty result means the text is
    // acceptable.
    const bool keyColumn = ACol == 0 && !ExtendedShown();
    if (Value.find(delimiter) != AnsiString::npos)
        return Format("The text may not contain the delimiter character #%d of the translations",
                      {Integer(static_cast<Byte>(delimiter))});
    if (keyColumn && Value.find_first_of("=\r\n") != AnsiString::npos)
        return "An identifier may not contain \"=\" or a line break";
    return "";
}

bool TzxTransEditFrm::CheckLineTexts() {
    // Checks row by row, left to right, and stops at the first fault with its cell selected.
    for (Integer row = 1; row < Grid1->RowCount(); ++row)
        for (Integer column = 0; column < Grid1->ColCount(); ++column) {
            AnsiString fault = LineTextFault(column, Grid1->Cells(column, row));
            if (fault.empty())
                continue;
            SelectCell(column, row);
            MessageDlg("Error", fault + Format(" (line %d).", {row}), mtError, {mbOk}, 0);
            return false;
        }
    return true;
}

bool TzxTransEditFrm::CloseFilter() {
    Integer answer = MessageDlg("Confirm",
                                "The translation information was modified. Do you want to save "
                                "changes?",
                                mtConfirmation, mbYesNoCancel, 0);
    if (answer == mrYes) {
        // FResult is true before the checks; if one fails, false keeps the form open and
        // FormCloseQuery clears FResult again.
        FResult = true;
        // Nothing that would corrupt a line or a file leaves the editor.
        if (FFilterMode != 0 && !ExtendedShown() && FCurrentType != stStrings)
            ApplyFilter(0);
        // The identifier check, which switches the filter off itself, applies only when
        // identifiers are shown.
        if (StringsShown() && !CheckStringIDs())
            return false;
        return CheckLineTexts();
    }
    if (answer == mrNo) {
        FResult = false;
        return true;
    }
    // Cancel, or closing the question, keeps the editor open.
    return false;
}

void TzxTransEditFrm::FormCloseQuery(TObject*, bool& CanClose) {
    // Ends in-place editing first, so its text is in the grid before any check.
    Grid1->SetEditorMode(false);
    // Asks nothing when nothing was modified or the close was confirmed already.
    if (!FModified || FCloseConfirmed)
        return;
    CanClose = CloseFilter();
    // Staying open withdraws a Yes whose checks failed, so only a close that passes them writes
    // back.
    if (!CanClose)
        FResult = false;
}

// ---------------------------------------------------------------------------
// Settings

void TzxTransEditFrm::RestoreSettings() {
    auto settings = std::make_unique<TRegistry>(this);
    // The settings are opened with create set, so a missing key is made rather than failing.
    settings->SetRootKey("Default_Section");
    settings->OpenKey(DelimiterKey, true);
    FDelimiter = settings->ValueExists("Delimiter") ? settings->ReadString("Delimiter")
                                                    : AnsiString(DefaultDelimiter);
    settings->OpenKey(EditorFormKey, true);
    // Any value not stored falls back to the default given.
    auto integer = [&](const char* Name, Integer Default) {
        return settings->ValueExists(Name) ? settings->ReadInteger(Name) : Default;
    };
    FHighlightColor = DefaultHighlightColor;
    if (settings->ValueExists("HighlightColor")) {
        try {
            FHighlightColor = StringToColor(settings->ReadString("HighlightColor"));
        } catch (const EConvertError&) {
            // A colour the settings file garbled leaves the default one.
        }
    }
    Integer lastType = integer("LastProperty", 0);
    // A stored type outside the known range falls back to stCaptions.
    FLastType = lastType >= 0 && lastType < StringsTypeCount ? static_cast<TStringsType>(lastType)
                                                             : stCaptions;
    FLastColumn = integer("LastCol", 1);
    FStartRow = integer("LastRow", 1);
    Integer filter = integer("LastFilter", 0);
    // Only filter modes 0 to 3 are taken; anything else means 0.
    FFilterMode = filter >= 0 && filter <= 3 ? filter : 0;
    FLeftColumn = integer("LeftCol", 0);
    FTopRow = integer("TopRow", 0);
    TakeSettingsBounds(integer("Left", 0), integer("Top", 0), integer("Width", 640),
                       integer("Height", 480));
    // The window opens centred only until it has a place of its own.
    if (settings->ValueExists("Left") && settings->ValueExists("Top"))
        SetPosition(poDesigned);
    Integer state = integer("WindowState", 0);
    // A stored state outside the valid window states opens the window normal.
    SetWindowState(state >= wsNormal && state <= wsMaximized ? static_cast<TWindowState>(state)
                                                             : wsNormal);
    // At most half the screen: on a screen 1280 wide, 2000 becomes 640 and 0 becomes 180.
    FTreeViewWidth = SaneSize(integer("TreeViewWidth", 180), 180, Screen->Width() / 2);
    TreeView->SetWidth(FTreeViewWidth);
    FHighlightDuplicates = settings->ValueExists("HighlightDuplicates")
                               ? settings->ReadBool("HighlightDuplicates")
                               : true;
    MenuItem("Highlightduplicates1")->SetChecked(FHighlightDuplicates);
    FIDsWidth = SaneSize(integer("LastIDsWidth", 180), 180, Screen->Width());
}

// The window stays on the screen whatever the file says.
void TzxTransEditFrm::TakeSettingsBounds(Integer Left, Integer Top, Integer Width, Integer Height) {
    // On a 1024 by 768 screen, a width of 2000 becomes 1024, so Left 300 is clamped to 0; a height
    // of 480 leaves Top at most 288.
    const Integer screenWidth = Screen->Width();
    const Integer screenHeight = Screen->Height();
    Width = SaneSize(Width, 640, screenWidth);
    Height = SaneSize(Height, 480, screenHeight);
    Left = std::clamp(Left, 0, std::max(screenWidth - Width, 0));
    Top = std::clamp(Top, 0, std::max(screenHeight - Height, 0));
    SetBounds(Left, Top, Width, Height);
}

void TzxTransEditFrm::SaveSettings() {
    auto settings = std::make_unique<TRegistry>(this);
    settings->SetRootKey("Default_Section");
    settings->OpenKey(DelimiterKey, true);
    settings->WriteString("Delimiter", FDelimiter);
    settings->OpenKey(EditorFormKey, true);
    settings->WriteString("HighlightColor", ColorToString(FHighlightColor));
    settings->WriteInteger("LastProperty", static_cast<Integer>(FCurrentType));
    settings->WriteInteger("LastCol", Grid1->Col());
    settings->WriteInteger("LastRow", Grid1->Row());
    settings->WriteInteger("LastFilter", FFilterMode);
    settings->WriteInteger("LeftCol", Grid1->LeftCol());
    settings->WriteInteger("TopRow", Grid1->TopRow());
    settings->WriteInteger("WindowState", static_cast<Integer>(WindowState()));
    // The bounds are written only in the normal state, so a maximised window keeps its last normal
    // bounds stored.
    if (WindowState() == wsNormal) {
        settings->WriteInteger("Left", Left());
        settings->WriteInteger("Top", Top());
        settings->WriteInteger("Width", Width());
        settings->WriteInteger("Height", Height());
    }
    settings->WriteInteger("TreeViewWidth", TreeView->Width());
    // FitColumns first takes over any widths the user dragged, so the stored widths are the wanted
    // ones, not the fitted ones.
    FitColumns();
    // Needs FColumnWidths for each language column, which FitColumns has just sized.
    for (Integer column = 1; column < Grid1->ColCount(); ++column)
        settings->WriteInteger("ColumnWidth" + IntToStr(column),
                               FColumnWidths[static_cast<std::size_t>(column - 1)]);
    settings->WriteBool("HighlightDuplicates", FHighlightDuplicates);
    settings->WriteInteger("LastIDsWidth", FIDsWidth);
}

void TzxTransEditFrm::RestoreColumns() {
    Grid1->SetColCount(FWorkingCopy->NumOfLanguages() + 1);
    auto settings = std::make_unique<TRegistry>(this);
    settings->OpenKey(EditorFormKey, true);
    FColumnWidths.clear();
    FFittedWidths.clear();
    for (Integer column = 1; column < Grid1->ColCount(); ++column) {
        const AnsiString name = "ColumnWidth" + IntToStr(column);
        Integer width =
            settings->ValueExists(name) ? settings->ReadInteger(name) : DefaultColumnWidth;
        FColumnWidths.push_back(SaneSize(width, DefaultColumnWidth, Screen->Width()));
        // Fitted widths start equal to the stored ones, so FitColumns sees no column as dragged by
        // the user yet.
        FFittedWidths.push_back(FColumnWidths.back());
        Grid1->SetColWidths(column, FColumnWidths.back());
    }
}

void TzxTransEditFrm::FitColumns() {
    const Integer languages = LanguageCount();
    if (languages <= 0)
        return;
    FColumnWidths.resize(static_cast<std::size_t>(languages), DefaultColumnWidth);
    FFittedWidths.resize(static_cast<std::size_t>(languages), 0);
    for (Integer column = 1; column <= languages; ++column) {
        const auto index = static_cast<std::size_t>(column - 1);
        // A width that differs from the one FitColumns last set was dragged by the user and
        // becomes that column's wanted width.
        if (Grid1->ColWidths(column) != FFittedWidths[index])
            FColumnWidths[index] = Grid1->ColWidths(column);
    }
    // Each column is given at least its wanted width or an even share of the room left. Client
    // 700, key column 100 and 4 grid lines leave 596; three columns wanting 120 get 198, 199 and
    // 199.
    const Integer lines = Grid1->ColCount() * Grid1->GridLineWidth();
    Integer room = Grid1->ClientWidth() - Grid1->ColWidths(0) - lines;
    for (Integer column = 1; column <= languages; ++column) {
        const auto index = static_cast<std::size_t>(column - 1);
        const Integer width = std::max(FColumnWidths[index], room / (languages - column + 1));
        room -= width;
        FFittedWidths[index] = width;
        Grid1->SetColWidths(column, width);
    }
}
