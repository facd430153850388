// The editor's commands: loading and saving translation files, the
// clipboard block, adding, removing and clearing rows, the grid's keys and
// header clicks, the popups and the exclusion commands.
#include "editor/QzxTransEditor_Grid_p.h"

#include "editor/QzxClipboardBlock.h"
#include "editor/QzxExclAction.h"
#include "runtime/DOriDaz.h"

#include "clx/ActnList.h"
#include "clx/Clipbrd.h"
#include "clx/ComCtrls.h"
#include "clx/Dialogs.h"
#include "clx/Keys.h"
#include "clx/Menus.h"
#include "clx/StdCtrls.h"

#include <algorithm>

namespace {

// Header clicks count in this band, whatever the height of row 0.
constexpr Integer HeaderBand = 18;

// The working copy takes part in the owner's component list while a file
// operation runs, so that it sees the owner's components.
class TOwnerScope {
public:
    // Puts Copy into Owner's component list for as long as the scope lives. The destructor takes
    // it out again, and it also runs when a load or save throws, before any catch block runs.
    TOwnerScope(TComponent* Owner, TComponent* Copy) : FOwner(Owner), FCopy(Copy) {
        FOwner->InsertComponent(FCopy);
    }
    ~TOwnerScope() { FOwner->RemoveComponent(FCopy); }
    // Copying is forbidden so that no two scopes remove the same component twice.
    TOwnerScope(const TOwnerScope&) = delete;
    TOwnerScope& operator=(const TOwnerScope&) = delete;

private:
    TComponent* FOwner;
    TComponent* FCopy;
};

// Every list, the language names and the extended translations of From
// into To.
void CopyTranslations(const TzxCustomLang& From, TzxCustomLang& To) {
    // Only lists that To also has are assigned. A kind for which To's GetPropListByType returns
    // null is skipped.
    From.ForEachKeptList([&](TStringsType Kind, TStrings& List) {
        if (TStrings* target = To.GetPropListByType(Kind))
            target->Assign(&List);
    });
    To.LangNames()->Assign(From.LangNames());
    To.SetNumLang(From.NumOfLanguages());
    To.FixedLanguages()->Assign(From.FixedLanguages());
    To.SetExtendedTranslations(From.ExtendedTranslations());
}

// The copy is a new component of Lang's own runtime class with no owner, so the returned
// unique_ptr alone frees it. The language delimiter is set before the translations are copied in.
std::unique_ptr<TzxCustomLang> CopyOf(const TzxCustomLang& Lang) {
    std::unique_ptr<TzxCustomLang> copy(
        static_cast<TzxCustomLang*>(CreateComponent(Lang.ClassType(), nullptr)));
    copy->SetLangDelim(Lang.LangDelim());
    CopyTranslations(Lang, *copy);
    return copy;
}

// Whether a file line made of Values joined by Delimiter reads back as the
// same values.
bool SplitsAlike(const std::vector<AnsiString>& Values, const AnsiString& Delimiter) {
    // Joins each value followed by Delimiter, then splits again from the left. For example, "a"
    // and "b" with "|" give "a|b|", which reads back as "a" and "b". An empty Values gives true.
    AnsiString joined;
    for (const AnsiString& value : Values)
        joined += value + Delimiter;
    std::size_t start = 0;
    for (const AnsiString& value : Values) {
        // The first delimiter after start ends the segment. A value "a|x" in "a|x|b|" therefore
        // reads as "a", the compare fails and the function returns false.
        const std::size_t at = joined.find(Delimiter, start);
        if (at == AnsiString::npos || joined.compare(start, at - start, value) != 0)
            return false;
        // Moves past the whole delimiter, which may be longer than one character.
        start = at + Delimiter.size();
    }
    return true;
}

// Whether a translation file holds entries of forms other than OwnerClass.
bool FileHoldsOtherForms(TMemIniFile& Ini, const AnsiString& OwnerClass) {
    // Both sides are upper-cased, so the match ignores case. For example, the key "tform1.Button1"
    // matches the prefix "TFORM1." of the class TForm1.
    const AnsiString prefix = AnsiUpperCase(OwnerClass + ".");
    // Returns true at the first key, in any section named in IniNames, that does not begin with
    // the owner's class and a point.
    for (const WideString& section : IniNames) {
        TStringList keys;
        Ini.ReadSection(UTF8Encode(section), keys);
        for (Integer index = 0; index < keys.Count(); ++index)
            if (!AnsiUpperCase(keys.Get(index)).starts_with(prefix))
                return true;
    }
    return false;
}

// Shows why FileName cannot be read, if it cannot: the file dialog chose
// it when it existed, but it may be gone or unreadable since, and the
// component's loads would then quietly read nothing.
bool ReadErrorShown(const AnsiString& FileName) {
    // The stream exists only to test the open and is closed when the try block ends. Only
    // EFOpenError is caught and shown; any other exception passes to the caller.
    try {
        TFileStream file(FileName, fmOpenRead);
    } catch (const EFOpenError& Error) {
        MessageDlg(Error.Message(), mtError, {mbOk}, 0);
        return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// The view the file commands work on

bool TzxTransEditFrm::RootSelected() const {
    // A selected tree node with no data counts as the root. That node gives true only in full mode
    // and when more than the extended translations are edited. With no selected node the result is
    // false.
    TTreeNode* node = TreeView->Selected();
    return FFlags.Contains(sfFull) && !FExtendedOnly && node && !node->Data();
}

// The current cell is read before BuildGrid, so that the same column and row can be selected again
// after the rebuild.
void TzxTransEditFrm::RefreshGrid() {
    const Integer col = Grid1->Col();
    const Integer row = Grid1->Row();
    BuildGrid(FCurrentType, ExtendedShown());
    // On the General tab the root stands for every list, so no single list is shown. The grid is
    // hidden and a caption shown in its place.
    if (!ExtendedShown() && RootSelected()) {
        Grid1->Hide();
        pnlBackground->SetCaption("(No property selected)");
        return;
    }
    // SelectCell runs only on a shown grid.
    if (Grid1->Visible())
        SelectCell(col, row);
}

void TzxTransEditFrm::UpdateFileActions() {
    TAction* load = ActionNamed("acGeneralLoad");
    load->SetVisible(!FFlags.Contains(sfDisableLoad));
    // On the Extended tab a load replaces every list or none: one list of
    // the General tab has no place there.
    load->SetEnabled(load->Visible() && (!ExtendedShown() || RootSelected()));
    // With sfSaveAsClose set, the save action's visibility and enabled state are not touched here.
    if (!FFlags.Contains(sfSaveAsClose)) {
        TAction* save = ActionNamed("acGeneralSave");
        save->SetVisible(!FFlags.Contains(sfDisableSave));
        save->SetEnabled(save->Visible());
    }
}

// ---------------------------------------------------------------------------
// Loading

void TzxTransEditFrm::sbLoadClick(TObject*) {
    // Returns when the action is disabled, the dialog is cancelled, or the chosen file can no
    // longer be opened. In the last case the error has already been shown.
    if (!ActionNamed("acGeneralLoad")->Enabled() || !odLoad->Execute() ||
        ReadErrorShown(odLoad->FileName()))
        return;
    // The same choice drives both the question and LoadWorkingCopy: every list for the root,
    // otherwise only the current type's list.
    const bool all = RootSelected();
    const AnsiString question =
        all ? AnsiString("This will replace current translations for this form. Continue?")
            : "This will replace current translations for the \"" + TypeName(FCurrentType) +
                  "\" property. Continue?";
    if (MessageDlg(question, mtConfirmation, mbYesNo, 0) != mrYes)
        return;
    // The cell editor is closed before the grid is copied into the working copy.
    Grid1->SetEditorMode(false);
    // What the grid holds goes in first, so that the lists the file leaves
    // alone keep the user's edits.
    UpdateProperty(FCurrentType, ExtendedShown());
    // Only a successful load marks the editor modified. The grid is rebuilt either way, because a
    // refused load has copied the previous translations back.
    if (LoadWorkingCopy(odLoad->FileName(), all))
        FModified = true;
    RefreshGrid();
    CheckActions();
}

bool TzxTransEditFrm::LoadWorkingCopy(const AnsiString& FileName, bool AllLists) {
    // A snapshot taken before anything changes. Every path that refuses the load copies it back
    // into the working copy.
    std::unique_ptr<TzxCustomLang> previous = CopyOf(*FWorkingCopy);
    const bool binary = zxIsBinaryFile(FileName);
    const WideString name = UTF8Decode(FileName);
    auto fail = [&](const AnsiString& Message) {
        CopyTranslations(*previous, *FWorkingCopy);
        MessageDlg(Message, mtError, {mbOk}, 0);
        return false;
    };
    try {
        // The working copy belongs to the owner only inside this try block. The scope ends before
        // the catch runs its fail call.
        TOwnerScope scope(FEditedOwner, FWorkingCopy);
        // Neither load applies a language: the form shows the component's
        // texts until the editor's edits are written back.
        if (binary && !FWorkingCopy->LoadPropFromBinaryFile(FCurrentType, FileName))
            return fail("The file " + FileName + " holds no translations of " +
                        FEditedOwner->ClassName() + ".");
        // A binary file without AllLists reads only the current type's list. Every other case
        // reads the whole file. A binary load for the root does both, the type's list first.
        if (AllLists || !binary)
            FWorkingCopy->LoadAllFromFileDNC(name, true);
    } catch (const std::exception& Error) {
        return fail(Error.what());
    }
    // A text file is always read whole, so the snapshot is copied back. Then only the current
    // type's list, the language names and the language count come from the loaded copy; every
    // other list keeps its state from before the load.
    if (!AllLists && !binary) {
        // Only the current type's list comes from the file.
        std::unique_ptr<TzxCustomLang> loaded = CopyOf(*FWorkingCopy);
        CopyTranslations(*previous, *FWorkingCopy);
        FWorkingCopy->GetPropListByType(FCurrentType)
            ->Assign(loaded->GetPropListByType(FCurrentType));
        FWorkingCopy->LangNames()->Assign(loaded->LangNames());
        FWorkingCopy->SetNumLang(loaded->NumOfLanguages());
    }
    // A file with fewer languages needs the user's consent. For example, a component with 3
    // languages and a file with 2 asks to lower the count to 2. More languages in the file pass
    // without a question.
    const Integer before = previous->NumOfLanguages();
    const Integer after = FWorkingCopy->NumOfLanguages();
    if (after < before &&
        MessageDlg(Format("The file holds %d languages, the component %d. Lower the number of "
                          "languages to %d?",
                          {after, before, after}),
                   mtConfirmation, mbYesNo, 0) != mrYes) {
        // A No answer restores the snapshot and returns false, with no error message.
        CopyTranslations(*previous, *FWorkingCopy);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Saving

void TzxTransEditFrm::sbSaveClick(TObject*) {
    if (!ActionNamed("acGeneralSave")->Enabled() || !sdSave->Execute())
        return;
    const AnsiString fileName = sdSave->FileName();
    const bool binary = zxIsBinaryFile(fileName);
    // Every list is saved only from the General tab's root. On the Extended tab the extended items
    // are saved, whatever node is selected.
    const bool all = RootSelected() && !ExtendedShown();
    // The binary file keeps no delimiter.
    AnsiString delimiter;
    if (!binary) {
        // The existing file's Options section offers its delimiter. A new file, or one without
        // that entry, gives an empty string, and FDelimiter is offered instead.
        TMemIniFile ini(fileName);
        const AnsiString fileDelimiter = ini.ReadString("Options", "Delimiter", "");
        delimiter = fileDelimiter.empty() ? FDelimiter : fileDelimiter;
        if (!InputQuery("Save to file", "Input translations delimiter string:", delimiter))
            return;
        if (delimiter.empty()) {
            MessageDlg("The delimiter may not be empty.", mtError, {mbOk}, 0);
            return;
        }
        // The warning appears only when the file already had a delimiter and the user chose
        // another one. It adds a note when the file also holds entries of other forms.
        if (!fileDelimiter.empty() && fileDelimiter != delimiter) {
            const AnsiString others =
                FileHoldsOtherForms(ini, FEditedOwner->ClassName())
                    ? AnsiString("\rThe entries of the other forms in the file keep the old "
                                 "delimiter and will not read correctly.")
                    : AnsiString();
            if (MessageDlg("The existing delimiter in file \"" + fileDelimiter +
                               "\" differs from new one.\r" +
                               "This may cause errors in future reading translation information." +
                               others + "\n" + "Continue?",
                           mtWarning, mbYesNo, 0) != mrYes)
                return;
        }
    }
    // The cell editor is closed and the grid copied into the working copy before any text is
    // checked or written.
    Grid1->SetEditorMode(false);
    UpdateProperty(FCurrentType, ExtendedShown());
    // Only text files are checked for values that contain the delimiter. A binary file always
    // gives an empty split and is always written.
    const AnsiString split = binary ? AnsiString() : TextSplitBy(delimiter, all);
    // The binary entry is a temporary component that belongs to the owner only while it is written
    // and is freed when the block ends.
    if (split.empty() && binary) {
        std::unique_ptr<TzxCustomLang> entry = BinaryEntry();
        TOwnerScope scope(FEditedOwner, entry.get());
        entry->SaveAllToBinaryFile(fileName);
    } else if (split.empty()) {
        TOwnerScope scope(FEditedOwner, FWorkingCopy);
        const WideString name = UTF8Decode(fileName);
        const WideString delim = UTF8Decode(delimiter);
        // The Extended tab saves the extended items, the General tab's root saves every list, and
        // any other node saves only the current type's list.
        if (ExtendedShown())
            FWorkingCopy->SaveExtendedToFile(name, delim);
        else if (all)
            FWorkingCopy->SaveAllToFile(name, delim);
        else
            FWorkingCopy->SaveToFile(FCurrentType, name, delim);
    }
    RefreshGrid();
    // When the check failed, nothing was written. The message names the first text found that
    // holds the delimiter.
    if (!split.empty())
        MessageDlg("The delimiter \"" + delimiter + "\" occurs in the text \"" + split +
                       "\": choose another delimiter.",
                   mtError, {mbOk}, 0);
}

// The binary file keeps the form's whole entry: what the editor does not
// hold (the other lists when one is edited, the lists when only the
// extended translations are) comes from the component, so that saving
// loses none of it.
std::unique_ptr<TzxCustomLang> TzxTransEditFrm::BinaryEntry() const {
    // In full mode, when more than the extended translations are edited, the working copy holds
    // everything and is copied whole.
    if (FFlags.Contains(sfFull) && !FExtendedOnly)
        return CopyOf(*FWorkingCopy);
    std::unique_ptr<TzxCustomLang> entry = CopyOf(*FEditedComponent);
    // When only extended translations are edited, the component's copy keeps all its lists, and
    // only its extended translations come from the working copy.
    if (FExtendedOnly) {
        entry->SetExtendedTranslations(FWorkingCopy->ExtendedTranslations());
        return entry;
    }
    // One list is edited: the current type's list, the language names and the language count
    // replace the component's own.
    entry->GetPropListByType(FCurrentType)->Assign(FWorkingCopy->GetPropListByType(FCurrentType));
    entry->LangNames()->Assign(FWorkingCopy->LangNames());
    entry->SetNumLang(FWorkingCopy->NumOfLanguages());
    return entry;
}

// Returns the first text that would not read back from a file line joined by Delimiter, or an
// empty string when every checked line reads back. Language values are numbered from 1 to
// NumOfLanguages.
AnsiString TzxTransEditFrm::TextSplitBy(const AnsiString& Delimiter, bool AllLists) const {
    const char delimiter = static_cast<char>(FWorkingCopy->LangDelim());
    const Integer languages = FWorkingCopy->NumOfLanguages();
    // Keyed lines are parsed as they stand. Extended values have no key, so a language delimiter
    // is put in front to give an empty key and keep value 1 as the first language.
    auto valuesOf = [&](const AnsiString& Line, bool Keyed) {
        TzxTranslationLine line =
            Keyed ? TzxTranslationLine(Line, delimiter)
                  : TzxTranslationLine(AnsiString(1, delimiter) + Line, delimiter);
        std::vector<AnsiString> values;
        for (Integer value = 1; value <= languages; ++value)
            values.push_back(line.Value(value));
        return values;
    };
    // When a line fails, its first non-empty value is returned. A single space stands in when all
    // are empty, so that a failure never looks like the empty "no split" result.
    auto firstSplit = [&](const std::vector<AnsiString>& Values) {
        if (SplitsAlike(Values, Delimiter))
            return AnsiString();
        for (const AnsiString& value : Values)
            if (!value.empty())
                return value;
        return AnsiString(" ");
    };
    // On the Extended tab every extended item is checked, and the first failing one ends the
    // search.
    if (ExtendedShown()) {
        TzxExtendedItems* items = FWorkingCopy->ExtendedTranslations();
        for (Integer index = 0; index < items->Count(); ++index)
            if (AnsiString split = firstSplit(valuesOf(items->Items(index)->Values(), false));
                !split.empty())
                return split;
        return "";
    }
    AnsiString split;
    FWorkingCopy->ForEachKeptList([&](TStringsType Kind, TStrings& List) {
        // Once a split is found, the remaining lists are skipped. Without AllLists only the
        // current type's list is checked.
        if (!split.empty() || (!AllLists && Kind != FCurrentType))
            return;
        for (Integer index = 0; index < List.Count() && split.empty(); ++index)
            split = firstSplit(valuesOf(List.Get(index), true));
    });
    return split;
}

// ---------------------------------------------------------------------------
// The clipboard

void TzxTransEditFrm::EditExecute(TObject* Sender) {
    // Tags 101 to 104 select cut, copy, paste and delete. A sender that is not a component, or any
    // other tag, does nothing.
    auto* component = dynamic_cast<TComponent*>(Sender);
    const Integer tag = component ? static_cast<Integer>(component->Tag()) : 0;
    if (tag < 101 || tag > 104)
        return;
    // While a cell is edited, the command acts on the editor's text. Delete only clears selected
    // text. The row height follows the changed text.
    if (Grid1->EditorMode()) {
        TInplaceEdit* editor = Grid1->InplaceEditor();
        if (tag == 101)
            editor->CutToClipboard();
        else if (tag == 102)
            editor->CopyToClipboard();
        else if (tag == 103)
            editor->PasteFromClipboard();
        else if (editor->SelLength() > 0)
            editor->ClearSelection();
        AdjustRowHeight(Grid1->Row());
        return;
    }
    // Cut copies the selection and then falls through to the clearing branch below, just like
    // delete. Copy only copies.
    if (tag == 101 || tag == 102)
        Clipboard()->SetAsText(CopyGridSelection());
    if (tag == 103)
        PasteGridBlock(Clipboard()->AsText());
    else if (tag != 102)
        ClearCells(Grid1->Selection());
}

// The rectangle is inclusive on all four sides, and each row's height is adjusted after its cells
// are blanked. DuplicatesChanged runs once, after every cell.
void TzxTransEditFrm::ClearCells(const TGridRect& Block) {
    for (Integer row = Block.Top; row <= Block.Bottom; ++row) {
        for (Integer column = Block.Left; column <= Block.Right; ++column)
            Grid1->SetCells(column, row, AnsiString());
        AdjustRowHeight(row);
    }
    DuplicatesChanged();
    FModified = true;
    Grid1->Invalidate();
}

AnsiString TzxTransEditFrm::CopyGridSelection() const {
    const TGridRect block = Grid1->Selection();
    // A single selected cell is copied as its plain text. Any larger block goes through
    // CopiedBlock, row by row, left to right.
    if (block.Left == block.Right && block.Top == block.Bottom)
        return Grid1->Cells(Grid1->Col(), Grid1->Row());
    TCellBlock cells;
    for (Integer row = block.Top; row <= block.Bottom; ++row) {
        cells.emplace_back();
        for (Integer column = block.Left; column <= block.Right; ++column)
            cells.back().push_back(Grid1->Cells(column, row));
    }
    return CopiedBlock(cells);
}

// The whole block is checked before any cell changes: a text that would
// corrupt a translation line is refused.
void TzxTransEditFrm::PasteGridBlock(const AnsiString& Text) {
    // A single selected cell takes the whole text as it is. A larger block passes its width and
    // height to PastedBlock; for example, columns 2 to 3 and rows 1 to 4 give 2 and 4.
    const TGridRect block = Grid1->Selection();
    std::vector<std::pair<TGridCoord, AnsiString>> cells;
    if (block.Left == block.Right && block.Top == block.Bottom) {
        cells.push_back({TGridCoord{Grid1->Col(), Grid1->Row()}, Text});
    } else {
        const TCellBlock pasted =
            PastedBlock(Text, block.Right - block.Left + 1, block.Bottom - block.Top + 1);
        for (std::size_t row = 0; row < pasted.size(); ++row)
            for (std::size_t column = 0; column < pasted[row].size(); ++column)
                cells.push_back({TGridCoord{block.Left + static_cast<Integer>(column),
                                            block.Top + static_cast<Integer>(row)},
                                 pasted[row][column]});
    }
    // LineTextFault is asked about each target by its column. The first fault stops the paste
    // before any cell has changed.
    for (const auto& [where, value] : cells)
        if (const AnsiString fault = LineTextFault(where.X, value); !fault.empty()) {
            MessageDlg(fault + ": nothing was pasted.", mtError, {mbOk}, 0);
            return;
        }
    for (const auto& [where, value] : cells) {
        Grid1->SetCells(where.X, where.Y, value);
        AdjustRowHeight(where.Y);
    }
    DuplicatesChanged();
    FModified = true;
    Grid1->Invalidate();
}

// ---------------------------------------------------------------------------
// Rows

void TzxTransEditFrm::sbAddClick(TObject*) {
    if (!ActionNamed("acAddRow")->Enabled())
        return;
    if (ExtendedShown()) {
        AddExtendedRow();
        return;
    }
    Grid1->SetEditorMode(false);
    // The filter is set to mode 0 while the row is appended and set back afterwards, so that the
    // row is added after every row of the list.
    if (FFilterMode != 0)
        ApplyFilter(0);
    const Integer row = Grid1->RowCount();
    Grid1->SetRowCount(row + 1);
    Grid1->SetCells(0, row, " ");
    AdjustRowHeight(row);
    DuplicatesChanged();
    if (FFilterMode != 0)
        ApplyFilter(FFilterMode);
    Grid1->SetFixedRows(1);
    // The new row is the last one whether or not the filter shows it; the
    // grid takes the focus from the tool button, so that typing goes there.
    SelectCell(0, Grid1->RowCount() - 1);
    // An appended row breaks any sort order, so no column counts as sorted.
    FSortColumn = -1;
    Grid1->Invalidate();
}

void TzxTransEditFrm::sbDelClick(TObject* Sender) {
    const Integer current = Grid1->Row();
    // Row 0 is the header and is never deleted.
    if (!ActionNamed("acRemoveRow")->Enabled() || current == 0)
        return;
    if (ExtendedShown()) {
        RemoveExtendedRow(Sender);
        return;
    }
    Grid1->SetEditorMode(false);
    const AnsiString key = Grid1->Cells(0, current);
    if (MessageDlg("Delete selected row: \"" + key + "\"?", mtConfirmation, mbYesNo, 0) != mrYes)
        return;
    // Un-filtering moves the rows: the row is found again by what it holds.
    std::vector<AnsiString> cells;
    for (Integer column = 0; column < Grid1->ColCount(); ++column)
        cells.push_back(Grid1->Cells(column, current));
    if (FFilterMode != 0)
        ApplyFilter(0);
    auto holds = [&](Integer ARow) {
        for (Integer column = 0; column < Grid1->ColCount(); ++column)
            if (Grid1->Cells(column, ARow) != cells[static_cast<std::size_t>(column)])
                return false;
        return true;
    };
    // The first row, from row 1 down, whose cells all equal the saved ones is deleted. Among
    // identical rows that is the topmost. If none matches, nothing is deleted, but the rows are
    // still adjusted and the editor marked modified.
    Integer row = 1;
    while (row < Grid1->RowCount() && !holds(row))
        ++row;
    if (row < Grid1->RowCount())
        DeleteGridRows(*Grid1, {row});
    AdjustRows();
    DuplicatesChanged();
    FModified = true;
    if (FFilterMode != 0)
        ApplyFilter(FFilterMode);
    Grid1->Invalidate();
}

void TzxTransEditFrm::sbClearClick(TObject*) {
    // With the filter at mode 0, every row from 1 down is deleted, and only the header row stays.
    if (MessageDlg("Delete all information?", mtConfirmation, mbYesNo, 0) != mrYes)
        return;
    Grid1->SetEditorMode(false);
    FModified = true;
    if (FFilterMode != 0)
        ApplyFilter(0);
    std::vector<Integer> rows;
    for (Integer row = 1; row < Grid1->RowCount(); ++row)
        rows.push_back(row);
    DeleteGridRows(*Grid1, rows);
    AdjustRows();
    DuplicatesChanged();
    Grid1->Invalidate();
}

void TzxTransEditFrm::acAddRowUpdate(TObject*) {
    CheckActions();
}

// ---------------------------------------------------------------------------
// Keys and header clicks

void TzxTransEditFrm::Grid1KeyDown(TObject* Sender, Integer& Key, TShiftState Shift) {
    CheckActions();
    // A popup opened from the keyboard works on the current cell.
    FPopupCell = TGridCoord{-1, -1};
    const bool none = Shift.Empty();
    const bool shiftOnly = Shift == TShiftState{ssShift};
    const bool ctrlOnly = Shift == TShiftState{ssCtrl};
    auto edit = [this](const char* ActionName) { EditExecute(ActionNamed(ActionName)); };
    if (Key == Key_Return) {
        // Return does whatever a double-click does.
        Grid1DblClick(Sender);
    } else if (!Grid1->EditorMode() && Key == Key_Insert && (ctrlOnly || shiftOnly)) {
        // In a cell's editor these keys are the editor's own. Done here,
        // they go no further: the grid would open the cell's editor on them.
        edit(ctrlOnly ? "acEditCopy" : "acEditPaste");
        // Setting Key to 0 keeps the grid from handling a key that has already been used.
        Key = 0;
    } else if (!Grid1->EditorMode() && Key == Key_Delete && (none || shiftOnly)) {
        edit(none ? "acEditDelete" : "acEditCut");
        Key = 0;
    } else if (Key == Key_Down && StringsShown() && Grid1->Row() == Grid1->RowCount() - 1) {
        Grid1->SetRowCount(Grid1->RowCount() + 1);
        Grid1->SetRow(Grid1->RowCount() - 1);
        FSortColumn = -1;
        Grid1->Invalidate();
    }
}

// Releasing Shift puts goEditing into the grid's options, but only when the grid may be edited and
// no cell editor is open.
void TzxTransEditFrm::Grid1KeyUp(TObject*, Integer& Key, TShiftState) {
    if (Key != Key_Shift || Grid1->EditorMode() || !FGridEditable)
        return;
    TGridOptions options = Grid1->Options();
    options.Include(goEditing);
    Grid1->SetOptions(options);
}

void TzxTransEditFrm::Grid1MouseDown(TObject*, TMouseButton Button, TShiftState, Integer X,
                                     Integer Y) {
    Integer col = -1;
    Integer row = -1;
    Grid1->MouseToCell(X, Y, col, row);
    // A right click only records the cell for the popup. It neither checks the actions nor presses
    // a header.
    if (Button == mbRight) {
        FPopupCell = TGridCoord{col, row};
        return;
    }
    CheckActions();
    // A press in the header band records the column and its rectangle, so that the mouse-up can
    // tell a click from a move or a resize.
    if (Y <= HeaderBand) {
        FPressedColumn = col;
        FPressedCell = Grid1->CellRect(col, 0);
        Grid1->Invalidate();
    }
}

// A header click sorts: the mouse comes up over the column it went down on,
// and that column did not move or change its width (a drag of its line).
void TzxTransEditFrm::Grid1MouseUp(TObject*, TMouseButton Button, TShiftState, Integer X,
                                   Integer Y) {
    if (Button == mbRight)
        return;
    // A changed rectangle for the pressed column means its line was dragged, so the release does
    // not sort.
    const bool clicked = FPressedColumn >= 0 && Grid1->MouseCoord(X, Y).X == FPressedColumn &&
                         Grid1->CellRect(FPressedColumn, 0) == FPressedCell;
    if (Y > 0 && Y <= HeaderBand && clicked) {
        // The column number plus one is put into Tag before SortColumn runs with the form as
        // sender; for example, column 0 gives 1.
        SetTag(FPressedColumn + 1);
        SortColumn(this);
    }
    // The pressed state is cleared on every left release, sorted or not, and the header is
    // redrawn.
    if (FPressedColumn != -1) {
        FPressedColumn = -1;
        Grid1->Invalidate();
    }
}

// ---------------------------------------------------------------------------
// Popups

void TzxTransEditFrm::popGridPopup(TObject*) {
    TGridCoord cell = FPopupCell;
    if (cell.X < 0 || cell.Y < 0)
        cell = TGridCoord{Grid1->Col(), Grid1->Row()};
    FPopupCell = TGridCoord{-1, -1};
    // Fixed cells and cells outside the grid, such as -1 from a click beyond the last column,
    // disable every cell command.
    const bool fixed = cell.X < Grid1->FixedCols() || cell.Y < Grid1->FixedRows() ||
                       cell.X >= Grid1->ColCount() || cell.Y >= Grid1->RowCount();
    for (const char* name : {"pmiCut", "pmiCopy", "pmiDelete"})
        MenuItem(name)->SetEnabled(!fixed);
    MenuItem("pmiPaste")->SetEnabled(!fixed && Clipboard()->HasFormat("text/plain"));
    const TGridRect block = Grid1->Selection();
    const bool inBlock = cell.X >= block.Left && cell.X <= block.Right && cell.Y >= block.Top &&
                         cell.Y <= block.Bottom;
    // A click inside the selected block keeps the block for the commands.
    if (!fixed && !inBlock) {
        Grid1->SetCol(cell.X);
        Grid1->SetRow(cell.Y);
    }
    if (FFlags.Contains(sfRunTime))
        return;
    // At run time the exclude item is left untouched.
    TMenuItem* exclude = MenuItem("pmiExclude");
    exclude->SetCaption(ExtendedShown() ? "R&emove..." : "&Exclude...");
    TakePopupNames(fixed ? 0 : cell.Y);
    // On the General tab these four types cannot be excluded from the popup. On the Extended tab
    // every type can.
    const bool typeExcludable =
        ExtendedShown() ||
        !TStringsTypes{stDlgsCaptions, stStrings, stLocales, stListView_TreeView_Items}.Contains(
            FCurrentType);
    exclude->SetEnabled(!fixed && cell.Y > 0 && !Trim(FPopupComponent).empty() &&
                        !Trim(FPopupProperty).empty() && typeExcludable);
}

// Row 0 and below leave both names empty.
void TzxTransEditFrm::TakePopupNames(Integer ARow) {
    FPopupComponent.clear();
    FPopupProperty.clear();
    if (ARow <= 0)
        return;
    const AnsiString key = Grid1->Cells(0, ARow);
    const std::size_t point = key.find('.');
    if (point == AnsiString::npos) {
        // The type's property: stCaptions gives "Caption".
        const AnsiString kind = GetEnumName(TypeInfoOf(FCurrentType), FCurrentType);
        FPopupComponent = key;
        // The enum name loses its two-character prefix and its last character: a 10-character name
        // keeps the 7 characters from index 2.
        FPopupProperty = kind.substr(2, kind.size() - 3);
        return;
    }
    // The key splits at its first point; for example, "Button1.Hint" gives "Button1" and "Hint".
    FPopupComponent = key.substr(0, point);
    FPopupProperty = key.substr(point + 1);
    // A collection's property is cut at its first bracket, so "Columns[0].Caption" gives
    // "Columns". A property without a bracket is kept whole.
    if (!ExtendedShown() && FCurrentType == stCollections)
        FPopupProperty = FPopupProperty.substr(0, FPopupProperty.find('['));
}

void TzxTransEditFrm::pmiExcludeClick(TObject*) {
    // The dialog is made once, owned by the editor, and reused by later clicks.
    if (!FExclActionForm)
        FExclActionForm = NewForm<TExclActionForm>(this);
    const bool extended = ExtendedShown();
    Grid1->SetEditorMode(false);
    UpdateProperty(FCurrentType, extended);
    const TExclActionResult action = FExclActionForm->Dialog(
        FPopupProperty, FPopupComponent, !extended && FCurrentType == stOtherStrings ? 2 : 0);
    // A cancelled dialog only rebuilds the grid from the working copy, which now holds the grid's
    // edits.
    if (action == eaUndefined) {
        RefreshGrid();
        return;
    }
    if (extended) {
        ExcludeExtendedRows(action);
        BuildExtendedTree(FWorkingCopy);
    } else if (action == eaOnlyProperty) {
        FWorkingCopy->SmartExcludeProps()->Add(FPopupComponent + "." + FPopupProperty);
        CheckSmartExcludes(FPopupComponent, FPopupProperty);
    } else if (action == eaNotTranslate) {
        FWorkingCopy->DoNotTranslate()->Add(FPopupComponent);
        CheckDontTranslate(FPopupComponent);
    } else {
        FWorkingCopy->ExcludedProperties()->Add(FPopupProperty);
        CheckExcludedProps();
    }
    BuildGrid(FCurrentType, extended);
    FModified = true;
    CallDummyOnSelectCell();
}

// The Extended tab only removes rows; the exclusion lists stay as they are.
void TzxTransEditFrm::ExcludeExtendedRows(TExclActionResult Action) {
    // Only a property's own exclusion is handed to CheckSmartExcludes without removing anything
    // here.
    if (Action == eaOnlyProperty) {
        CheckSmartExcludes(FPopupComponent, FPopupProperty);
        return;
    }
    TzxExtendedItems* items = FWorkingCopy->ExtendedTranslations();
    // The walk runs from the last index down, so that a deletion leaves the indexes still to visit
    // unchanged.
    for (Integer index = items->Count() - 1; index >= 0; --index) {
        const AnsiString identifier = items->Items(index)->GetIdentifier();
        const std::size_t point = identifier.find('.');
        // An identifier without a point is all component, with an empty property. Both comparisons
        // ignore case.
        const AnsiString component = identifier.substr(0, point);
        const AnsiString property =
            point == AnsiString::npos ? AnsiString() : identifier.substr(point + 1);
        if (Action == eaNotTranslate ? AnsiSameText(component, FPopupComponent)
                                     : AnsiSameText(property, FPopupProperty))
            delete items->Items(index);
    }
}

void TzxTransEditFrm::popInplacePopup(TObject*) {
    // Propagate is offered only when the in-place combo sits on row 1, the row whose value is
    // copied.
    MenuItem("Propagate1")->SetEnabled(FComboRow == 1);
}

void TzxTransEditFrm::Propagate1Click(TObject*) {
    // Only fonts and charsets on the General tab can propagate.
    if (ExtendedShown() || (FCurrentType != stFonts && FCurrentType != stCharSets))
        return;
    const AnsiString what = FCurrentType == stFonts ? "Font Name" : "Charset";
    if (MessageDlg("Propagate \"" + what + "\" to all child items?", mtConfirmation, mbYesNo, 0) !=
        mrYes)
        return;
    const Integer column = Grid1->Col();
    // Row 1's value in the current column goes to every row below it; for example, rows 2 to 9 of
    // a grid with 10 rows.
    for (Integer row = 2; row < Grid1->RowCount(); ++row)
        Grid1->SetCells(column, row, Grid1->Cells(column, 1));
    FModified = true;
    Grid1->Invalidate();
}

// The in-place combo's cell loses its value, so that the language takes
// the default.
void TzxTransEditFrm::miClearFieldClick(TObject*) {
    if (!FInplaceCombo)
        return;
    Grid1->SetCells(FComboCol, FComboRow, AnsiString());
    FInplaceCombo->SetItemIndex(-1);
    FInplaceCombo->SetText(AnsiString());
    FModified = true;
}

// ---------------------------------------------------------------------------
// Menu commands

void TzxTransEditFrm::TreeViewCollapsing(TObject*, TTreeNode*, bool& AllowCollapse) {
    // Tree nodes can never be collapsed.
    AllowCollapse = false;
}

void TzxTransEditFrm::miExcludeBlanksClick(TObject*) {
    if (ExtendedShown() || !MenuItem("miExcludeBlanks")->Enabled())
        return;
    if (MessageDlg("This will exclude all components with empty rows. Continue?", mtConfirmation,
                   mbYesNo, 0) != mrYes)
        return;
    Grid1->SetEditorMode(false);
    UpdateProperty(FCurrentType, false);
    TStrings* excludes = FWorkingCopy->SmartExcludeProps();
    const AnsiString typeName = TypeName(FCurrentType);
    // The property name is the type's name without its last character.
    const AnsiString property = typeName.substr(0, typeName.size() - 1);
    // The keys of these types already name the component and the property.
    const bool keyedByProperty = FCurrentType == stOtherStrings || FCurrentType == stMultiLines;
    // A row counts as blank only when its key is non-empty and every translation cell is empty
    // after Trim.
    for (Integer row = Grid1->RowCount() - 1; row >= 1; --row) {
        const AnsiString key = Grid1->Cells(0, row);
        bool blank = !key.empty();
        for (Integer column = 1; column < Grid1->ColCount() && blank; ++column)
            blank = Trim(Grid1->Cells(column, row)).empty();
        if (!blank)
            continue;
        // Keys of these types are added to the smart excludes whole. CheckSmartExcludes runs only
        // when the key holds a point to split at.
        if (keyedByProperty) {
            excludes->Add(key);
            const std::size_t point = key.find('.');
            if (point != AnsiString::npos)
                CheckSmartExcludes(key.substr(0, point), key.substr(point + 1));
        } else {
            excludes->Add(key + "." + property);
            CheckSmartExcludes(key, property);
        }
        // The editor is marked modified only when some row was excluded, but the grid is always
        // rebuilt.
        FModified = true;
    }
    BuildGrid(FCurrentType, false);
}

void TzxTransEditFrm::Highlightduplicates1Click(TObject*) {
    TMenuItem* item = MenuItem("Highlightduplicates1");
    item->SetChecked(!item->Checked());
    SetHighlightDuplicates(item->Checked());
}

void TzxTransEditFrm::acStringsFindInSourceExecute(TObject*) {
    // Without a navigation callback, or with a blank identifier, nothing happens.
    if (!NavigateToSource)
        return;
    const AnsiString id = Trim(Grid1->Cells(0, Grid1->Row()));
    if (id.empty())
        return;
    // A found identifier is kept and the editor closes.
    if (NavigateToSource(id, false)) {
        FSourceID = id;
        Close();
        return;
    }
    // Closing later must not move the source editor to an identifier that
    // was not found.
    FSourceID.clear();
    MessageDlg("Unable to locate strings identifier in unit source!", mtError, {mbOk}, 0);
}

void TzxTransEditFrm::About1Click(TObject* Sender) {
    // The about box appears only when a callback has been set.
    if (ShowAboutBox)
        ShowAboutBox(Sender);
}
