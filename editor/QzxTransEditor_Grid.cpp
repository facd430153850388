// The editor's grid: filling it from a list, row heights, the action
// states, sorting by a column, the view filters and the text search.
#include "editor/QzxTransEditor_Grid_p.h"

#include "clx/ActnList.h"
#include "clx/Clipbrd.h"
#include "clx/ComCtrls.h"
#include "clx/Dialogs.h"
#include "clx/ExtCtrls.h"
#include "clx/Menus.h"
#include "rtl/UserCollation.h"

#include <algorithm>

namespace {

// One direction for every editor of the process: +1 ascending, -1
// descending, descending at start; the same column again reverses it.
Integer SortDirection = -1;

// A key as duplicates are counted, folded as AnsiCompareText compares;
// the usual ASCII keys take the short way.
AnsiString FoldedKey(const AnsiString& Key) {
    // An empty key passes all_of and folds to an empty key. Any byte of 0x80 or above sends the
    // whole key through the locale-aware AnsiUpperCase.
    const bool ascii = std::all_of(Key.begin(), Key.end(),
                                   [](char Ch) { return static_cast<unsigned char>(Ch) < 0x80; });
    return ascii ? UpperCase(Key) : AnsiUpperCase(Key);
}

Integer LineCount(const AnsiString& Text) {
    // Counts newline characters plus one, so "" and "a" give 1, "a\nb" gives 2, and a trailing
    // "a\n" also gives 2.
    return 1 + static_cast<Integer>(std::count(Text.begin(), Text.end(), '\n'));
}

} // namespace

AnsiString TypeName(TStringsType Kind) {
    // The numeric value of Kind is the index into IniNames, and that entry is returned UTF-8
    // encoded.
    return UTF8Encode(IniNames[static_cast<std::size_t>(Kind)]);
}

bool SortDirectionAscending() {
    // SortDirection starts at -1, so this is false until some sort flips the direction.
    return SortDirection > 0;
}

// ---------------------------------------------------------------------------
// Whole rows

void DeleteGridRows(TStringGrid& Grid, std::vector<Integer> Rows) {
    if (Rows.empty())
        return;
    std::sort(Rows.begin(), Rows.end());
    std::vector<Integer> kept{0};
    for (Integer row = 1; row < Grid.RowCount(); ++row)
        if (!std::binary_search(Rows.begin(), Rows.end(), row))
            kept.push_back(row);
    // When only the header is left, row 1 is listed again so the grid keeps one data row, and
    // PutRow then empties it. Example: RowCount 3 and Rows {1, 2} give kept {0, 1}, and row 1 is
    // cleared.
    const bool none = kept.size() == 1;
    if (none)
        kept.push_back(1);
    Grid.ArrangeRows(kept);
    if (none)
        Grid.PutRow(1, {});
}

// ---------------------------------------------------------------------------
// Building

void TzxTransEditFrm::BuildGrid(TStringsType Kind, bool Extended) {
    // The in-place combo is freed before the cells change, and a new one is made at the end only
    // for Fonts and CharSets.
    FreeInplaceCombo();
    // The hidden records point at rows of the list being replaced, so they are dropped. The new
    // list starts unfiltered until ShowGridOrNoData applies the filter again.
    FHidden.clear();
    FPlaceholderRow = false;
    // The objects slot is cleared as well. Column 0 can still hold a property type from an
    // Extended list, which would otherwise stay with the new rows.
    for (Integer column = 0; column < Grid1->ColCount(); ++column)
        for (Integer row = 0; row < Grid1->RowCount(); ++row) {
            Grid1->SetCells(column, row, AnsiString());
            Grid1->SetObjects(column, row, nullptr);
        }
    // Each build starts from the full option set with editing on. Editing is removed again below
    // for the read-only kinds.
    Grid1->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                   goRangeSelect, goDrawFocusSelected, goColSizing, goEditing,
                                   goTabs, goThumbTracking});
    // This action is enabled again only by RebuildSortMenu, and only for the Strings type.
    ActionNamed("acStringsFindInSource")->SetEnabled(false);
    std::vector<AnsiString> lines;
    const char delimiter = static_cast<char>(FWorkingCopy->LangDelim());
    if (Extended) {
        TzxExtendedItems* items = FWorkingCopy->ExtendedTranslations();
        for (Integer index = 0; index < items->Count(); ++index) {
            TzxExtendedItem* item = items->Items(index);
            // Extended items are joined in the same key-delimiter-values form as the list lines,
            // so that FillGrid parses both sources alike.
            lines.push_back(item->GetIdentifier() + delimiter + item->Values());
        }
    } else if (TStrings* list = FWorkingCopy->GetPropListByType(Kind)) {
        lines.reserve(static_cast<std::size_t>(list->Count()));
        for (Integer index = 0; index < list->Count(); ++index)
            lines.push_back(list->Get(index));
    }
    FillGrid(lines, Kind, Extended);
    TGridOptions options = Grid1->Options();
    // Fonts, MultiLines and CharSets are not edited in the cells. FGridEditable records the final
    // setting for the other handlers.
    if (!Extended && (Kind == stFonts || Kind == stMultiLines || Kind == stCharSets))
        options.Exclude(goEditing);
    Grid1->SetOptions(options);
    FGridEditable = options.Contains(goEditing);
    // The sort menu is built after FillGrid because its captions are read from the header row.
    RebuildSortMenu(Kind, Extended);
    FitColumns();
    AdjustRows();
    FGridHoldsType = !Extended;
    // Every key has just been replaced, so the duplicate counts are rebuilt on the next query.
    DuplicatesChanged();
    ShowGridOrNoData(Kind, Extended);
    if (!Extended && (Kind == stFonts || Kind == stCharSets))
        MakeInplaceCombo(Kind);
}

void TzxTransEditFrm::FillGrid(const std::vector<AnsiString>& Lines, TStringsType Kind,
                               bool Extended) {
    const char delimiter = static_cast<char>(FWorkingCopy->LangDelim());
    const Integer languages = FWorkingCopy->NumOfLanguages();
    // There is always at least one data row besides the header. 0 lines give 2 rows, and 3 lines
    // give 4 rows.
    Grid1->SetRowCount(std::max(static_cast<Integer>(Lines.size()), 1) + 1);
    Grid1->SetColCount(languages + 1);
    Grid1->SetFixedRows(1);
    // Only the plain Strings type has no fixed column, so its IDs can be selected and edited like
    // values.
    Grid1->SetFixedCols(!Extended && Kind == stStrings ? 0 : 1);
    AnsiString header = "Components:";
    if (Extended)
        header = "Property";
    else if (Kind == stStrings)
        header = "TextIDs:";
    else if (Kind == stDlgsCaptions)
        header = "Std. captions";
    else if (Kind == stLocales)
        header = "System locales";
    Grid1->SetCells(0, 0, header);
    TStrings* names = FWorkingCopy->LangNames();
    for (Integer column = 1; column <= languages; ++column) {
        // A language without a name, or with an empty one, is shown by its column number. For
        // example, the third language column reads "Language N3".
        AnsiString name = column - 1 < names->Count() ? names->Get(column - 1) : AnsiString();
        Grid1->SetCells(column, 0, name.empty() ? "Language N" + IntToStr(column) : name);
    }
    TCanvas* canvas = Grid1->Canvas();
    // The Strings type's key column keeps the width the user gave it.
    const bool measureKeys = Extended || Kind != stStrings;
    // The key column is as wide as its widest text plus 8 pixels. For the Strings type only the
    // header counts here, and RebuildSortMenu then sets FIDsWidth.
    Integer keyWidth = canvas->TextWidth(header) + 8;
    TzxExtendedItems* items = FWorkingCopy->ExtendedTranslations();
    for (std::size_t index = 0; index < Lines.size(); ++index) {
        const Integer row = static_cast<Integer>(index) + 1;
        TzxTranslationLine line(Lines[index], delimiter);
        Grid1->SetCells(0, row, line.Key());
        if (measureKeys)
            keyWidth = std::max(keyWidth, canvas->TextWidth(line.Key()) + 8);
        for (Integer column = 1; column <= languages; ++column)
            Grid1->SetCells(column, row, line.Value(column));
        // The property's type kind rides with the row (the Extended tab's
        // editors and the write-back read it).
        if (Extended)
            SetRowPropertyType(row, items->Items(row - 1)->PropertyType());
    }
    Grid1->SetColWidths(0, keyWidth);
}

// The slot holds the kind + 1, so that tkUnknown is no null object.
void TzxTransEditFrm::SetRowPropertyType(Integer ARow, TTypeKind Kind) {
    // A reader gets the kind back by casting the pointer to an integer and subtracting one. For
    // example, kind value 0 is stored as 1.
    Grid1->SetObjects(0, ARow, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Kind) + 1));
}

void TzxTransEditFrm::RebuildSortMenu(TStringsType Kind, bool Extended) {
    TMenuItem* sortMenu = MenuItem("miSort");
    // The previous items are removed, since the columns and the kind may have changed.
    sortMenu->Clear();
    auto addItem = [&](const AnsiString& Caption, Integer Tag) {
        auto* item = NewComponent<TMenuItem>(this);
        item->SetCaption(Caption);
        item->SetTag(Tag);
        // SortColumn reads the column back from the item's Tag minus one.
        item->OnClick = [this](TObject* Sender) { SortColumn(Sender); };
        sortMenu->Add(item);
        return item;
    };
    auto addSeparator = [&] {
        auto* item = NewComponent<TMenuItem>(this);
        item->SetCaption(cLineCaption);
        sortMenu->Add(item);
    };
    for (Integer column = 0; column < Grid1->ColCount(); ++column) {
        // Tags are column plus one, so column 0 has tag 1. SortColumn turns any tag of 0 or less
        // into a negative column and ignores it.
        TMenuItem* item = addItem("by " + Grid1->Cells(column, 0), column + 1);
        item->SetRadioItem(true);
        // Radio items show the column sorted last; SortColumn updates the check when a sort comes
        // from elsewhere.
        item->SetChecked(column == FSortColumn);
    }
    if (Extended || Kind == stMultiLines || Kind == stOtherStrings || Kind == stCollections) {
        addSeparator();
        addItem("by Property Name", -1);
    }
    if (!Extended && Kind == stStrings) {
        // FillGrid did not measure the ID column, so the width the user last gave it is restored
        // here.
        Grid1->SetColWidths(0, FIDsWidth);
        ActionNamed("acStringsFindInSource")->SetEnabled(true);
        addSeparator();
        TMenuItem* prefix = addItem(Format("Use %s as prefix", {FSortPrefix}), 0);
        prefix->SetName("miSortPrefix");
        // The prefix item replaces the shared OnClick, so clicking it asks for a new prefix
        // instead of sorting.
        prefix->OnClick = [this](TObject* Sender) { miSortPrefixClick(Sender); };
    }
}

void TzxTransEditFrm::ShowGridOrNoData(TStringsType Kind, bool Extended) {
    AnsiString firstRow;
    // The first data row's cells are joined; whitespace only counts as empty.
    for (Integer column = 0; column < Grid1->ColCount(); ++column)
        firstRow += Grid1->Cells(column, 1);
    // A Strings list is shown even when empty, so new IDs can be added to it. Other empty kinds
    // show the no-data panel instead.
    if ((Extended || Kind != stStrings) && Trim(firstRow).empty()) {
        Grid1->Hide();
        ShowNoData(Extended ? AnsiString("ExtendedTranslations") : TypeName(Kind));
        return;
    }
    // BuildGrid cleared the hidden records, so the current filter is applied again to the new
    // rows.
    if (FFilterMode != 0)
        ApplyFilter(FFilterMode);
    Grid1->Show();
}

void TzxTransEditFrm::ShowNoData(const AnsiString& TypeName) {
    pnlBackground->SetCaption("(The property \"" + TypeName + "\" contains no data");
}

void TzxTransEditFrm::AdjustRowHeight(Integer ARow) {
    // A row outside the grid is ignored.
    if (ARow < 0 || ARow >= Grid1->RowCount())
        return;
    // A row of single lines keeps the default height, which is made for one
    // line; each further line adds a line's height.
    const Integer lineHeight = Grid1->DefaultRowHeight() - 4;
    Integer lines = 1;
    for (Integer column = 0; column < Grid1->ColCount(); ++column)
        lines = std::max(lines, LineCount(Grid1->Cells(column, ARow)));
    // Example: DefaultRowHeight 20 gives a line height of 16, so a row of 3 lines is 3*16+5 = 53.
    const Integer height = lines == 1 ? Grid1->DefaultRowHeight() : lines * lineHeight + 5;
    // The height is set only when it changes, to avoid a needless relayout.
    if (Grid1->RowHeights(ARow) != height)
        Grid1->SetRowHeights(ARow, height);
}

void TzxTransEditFrm::AdjustRows() {
    // Only data rows are adjusted; the header keeps its height.
    for (Integer row = Grid1->RowCount() - 1; row >= 1; --row)
        AdjustRowHeight(row);
}

// ---------------------------------------------------------------------------
// Action states

void TzxTransEditFrm::CheckActions() {
    const bool extended = ExtendedShown();
    TTreeNode* extendedNode = tvExtended->Selected();
    // Only a selected node that carries data and has no children counts as a leaf that can take a
    // new property row.
    const bool extendedLeaf =
        extended && extendedNode && extendedNode->Data() && !extendedNode->HasChildren();
    const bool dictionary = MenuItem("miDictionary")->Visible();
    auto enable = [this](std::initializer_list<const char*> Names, bool Value) {
        for (const char* name : Names)
            ActionNamed(name)->SetEnabled(Value);
    };
    auto enableItems = [this](std::initializer_list<const char*> Names, bool Value) {
        for (const char* name : Names)
            MenuItem(name)->SetEnabled(Value);
    };
    const char* const dictionaryActions[] = {"acDictionaryShow",    "acDictionaryAddRow",
                                             "acDictionaryAddAll",  "acDictionaryFindTranslation",
                                             "acDictionarySuggest", "acDictionaryAutoTranslate"};
    TMenuItem* view = MenuItem("miView");
    if (Grid1->Visible()) {
        for (Integer index = 0; index < view->Count(); ++index)
            view->Items(index)->SetEnabled(true);
        // A filter's placeholder row still counts here as a data row.
        const bool rows = Grid1->RowCount() > Grid1->FixedRows();
        enable({"acEditCut", "acEditCopy", "acEditDelete"}, rows);
        // Paste also needs plain text on the clipboard.
        enable({"acEditPaste"}, rows && Clipboard()->HasFormat("text/plain"));
        // Outside Extended, rows can be added only to the Strings type; in Extended, only under a
        // leaf node.
        enable({"acAddRow"}, extended ? extendedLeaf : FCurrentType == stStrings);
        enable({"acRemoveRow"}, extended || FCurrentType == stStrings);
        enable({"acGeneralClear", "acGeneralFind"}, true);
        const TStringsTypes multiline{stCaptions,
                                      stHints,
                                      stStrings,
                                      stOtherStrings,
                                      stLocales,
                                      stCollections,
                                      stListView_TreeView_Items};
        const TStringsTypes blanks{stCaptions,   stHints,        stDisplayLabels, stFonts,
                                   stMultiLines, stOtherStrings, stCharSets};
        enableItems({"miMultiline"}, multiline.Contains(FCurrentType));
        enableItems({"miCheckFmtStr"}, FCurrentType == stStrings);
        // Blank exclusion never applies to Extended, even for a kind in the set.
        enableItems({"miExcludeBlanks"}, !extended && blanks.Contains(FCurrentType));
        enableItems({"miAddRow", "miRemoveRow"}, true);
        for (const char* name : dictionaryActions)
            ActionNamed(name)->SetEnabled(dictionary);
        UpdateFileActions();
        return;
    }
    // With the grid hidden, every View item is disabled.
    for (Integer index = 0; index < view->Count(); ++index)
        view->Items(index)->SetEnabled(false);
    enable({"acEditCut", "acEditCopy", "acEditPaste", "acEditDelete", "acGeneralClear"}, false);
    // An empty Extended tab hides the grid; its first property still goes in.
    enable({"acAddRow"}, extendedLeaf);
    enableItems({"miMultiline", "miExcludeBlanks", "miAddRow", "miRemoveRow"}, false);
    for (const char* name : dictionaryActions)
        ActionNamed(name)->SetEnabled(false);
    enable({"acAddRow"}, extendedLeaf);
    // In Extended, Remove stays available while any extended item exists, even when the grid is
    // hidden.
    enable({"acRemoveRow"}, extended && FWorkingCopy->ExtendedTranslations()->Count() > 0);
    UpdateFileActions();
}

// ---------------------------------------------------------------------------
// Sorting

void TzxTransEditFrm::SortColumn(TObject* Sender) {
    // Locales keep their order except in the Extended view.
    if (FCurrentType == stLocales && !ExtendedShown())
        return;
    auto* component = dynamic_cast<TComponent*>(Sender);
    // A Sender that is not a component gives column -1 and returns.
    const Integer column = component ? component->Tag() - 1 : -1;
    if (column < 0 || column >= Grid1->ColCount())
        return;
    // The same column again flips the shared direction. A different column keeps the direction the
    // last sort left.
    if (column == FSortColumn)
        SortDirection = -SortDirection;
    FSortColumn = column;
    // A sort from the header checks its item as the menu's own does.
    TMenuItem* sortMenu = MenuItem("miSort");
    // Every item whose Tag is column plus one gets checked; as radio items they uncheck the
    // others.
    for (Integer index = 0; index < sortMenu->Count(); ++index)
        if (sortMenu->Items(index)->Tag() == column + 1)
            sortMenu->Items(index)->SetChecked(true);
    const AnsiString firstKey = Grid1->Cells(0, 1);
    // A first row keyed by the edited owner's Name or ClassName stays pinned on top, and sorting
    // starts at row 2.
    const Integer firstRow =
        FEditedOwner && (firstKey == FEditedOwner->Name() || firstKey == FEditedOwner->ClassName())
            ? 2
            : 1;
    const AnsiString currentKey = Grid1->Cells(0, Grid1->Row());
    // With fewer than two rows to order, nothing moves, though the column and the menu check are
    // already updated. Example: RowCount 3 with the owner row pinned leaves one row.
    if (Grid1->RowCount() - firstRow < 2)
        return;
    TCursorScope busy(crHourGlass);
    // The rows are ordered for the user to read, in the user's collation.
    // Each row's sort key is made once; equal texts keep their order.
    const TUserCollation collation;
    std::vector<std::pair<std::wstring, Integer>> keyed;
    for (Integer row = firstRow; row < Grid1->RowCount(); ++row)
        keyed.emplace_back(collation.SortKey(StripHotkey(Grid1->Cells(column, row))), row);
    const bool ascending = SortDirection > 0;
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& A, const auto& B) {
        // Descending swaps the operands instead of reversing. Equal keys therefore keep their grid
        // order in both directions.
        return ascending ? A.first < B.first : B.first < A.first;
    });
    std::vector<Integer> order;
    // The header and any pinned owner row keep their places ahead of the sorted rows.
    for (Integer row = 0; row < firstRow; ++row)
        order.push_back(row);
    for (const auto& entry : keyed)
        order.push_back(entry.second);
    Grid1->ArrangeRows(order);
    AdjustRows();
    // The cursor goes back to the first row with the key it had; among duplicate keys that may be
    // another row.
    for (Integer row = 1; row < Grid1->RowCount(); ++row)
        if (Grid1->Cells(0, row) == currentKey) {
            Grid1->SetRow(row);
            break;
        }
}

void TzxTransEditFrm::miSortPrefixClick(TObject*) {
    AnsiString prefix = FSortPrefix;
    // Cancelling, or typing only blanks, leaves the prefix as it was.
    if (!InputQuery("Change sort prefix",
                    "Please type new prefix value for String IDs sorting:", prefix) ||
        Trim(prefix).empty())
        return;
    FSortPrefix = prefix;
    MenuItem("miSortPrefix")->SetCaption(Format("Use %s as prefix", {FSortPrefix}));
}

// ---------------------------------------------------------------------------
// Filters

bool TzxTransEditFrm::RowFilteredOut(Integer Mode, Integer ARow) const {
    // A row with an empty key is hidden by every mode, the default one too.
    if (Grid1->Cells(0, ARow).empty())
        return true;
    const Integer languages = LanguageCount();
    Integer filled = 0;
    for (Integer column = 1; column <= languages; ++column)
        if (!Grid1->Cells(column, ARow).empty())
            ++filled;
    // With 3 languages and 2 filled, mode 1 shows the row, mode 2 hides it, and any other mode
    // shows it. Mode 1 keeps partly translated rows, mode 2 keeps rows with at most one value, and
    // other modes keep rows not fully filled.
    switch (Mode) {
    case 1:
        return filled == languages || filled == 1;
    case 2:
        return filled > 1;
    default:
        return filled == languages;
    }
}

// Every mode starts from the whole list, so applying one twice hides the
// same rows and a write-back always sees every row.
void TzxTransEditFrm::ApplyFilter(Integer Mode) {
    // Restoring first means the rows hidden by the last filter are tested again.
    RestoreHiddenRows();
    if (Mode != 0)
        HideFilteredRows(Mode);
    AdjustRows();
    // The set of rows changed, so the duplicate counts are rebuilt on the next query.
    DuplicatesChanged();
    // Fewer rows may take the vertical scroll bar away.
    FitColumns();
}

// The hidden rows are appended, then every row moves to its place at once;
// a record whose row lies beyond the end stays appended.
void TzxTransEditFrm::RestoreHiddenRows() {
    if (FHidden.empty() && !FPlaceholderRow)
        return;
    // A placeholder row is not data: with visible 0 it is left out of the order and so disappears.
    const Integer visible = FPlaceholderRow ? 0 : Grid1->RowCount() - 1;
    Integer appended = Grid1->RowCount();
    Grid1->SetRowCount(appended + static_cast<Integer>(FHidden.size()));
    std::vector<Integer> order{0};
    Integer nextVisible = 1;
    // The records are in descending row order: the earliest goes first.
    for (auto record = FHidden.rbegin(); record != FHidden.rend(); ++record) {
        // Visible rows are placed until the order reaches the record's old row number, so the
        // record lands where it was. Example: visible old rows 1 and 3, hidden Row 2 gives {0, 1,
        // appended, 2}.
        while (static_cast<Integer>(order.size()) < record->Row && nextVisible <= visible)
            order.push_back(nextVisible++);
        // The hidden row's data is moved into a new row at the end, and the arrangement then puts
        // it in place.
        Grid1->PutRow(appended, std::move(record->Data));
        order.push_back(appended++);
    }
    while (nextVisible <= visible)
        order.push_back(nextVisible++);
    FHidden.clear();
    FPlaceholderRow = false;
    Grid1->ArrangeRows(order);
}

// When every row is hidden, one empty row stands in their place.
void TzxTransEditFrm::HideFilteredRows(Integer Mode) {
    std::vector<Integer> kept{0};
    // Scanning from the bottom fills FHidden in descending row order, which RestoreHiddenRows
    // walks in reverse.
    for (Integer row = Grid1->RowCount() - 1; row >= 1; --row)
        if (RowFilteredOut(Mode, row))
            FHidden.push_back(THideRec{row, Grid1->TakeRow(row)});
        else
            kept.push_back(row);
    // The kept rows were gathered bottom-up and are put back in ascending order behind the header.
    std::reverse(kept.begin() + 1, kept.end());
    FPlaceholderRow = kept.size() == 1;
    if (FPlaceholderRow)
        kept.push_back(1);
    Grid1->ArrangeRows(kept);
    if (FPlaceholderRow)
        Grid1->PutRow(1, {});
}

void TzxTransEditFrm::ClearHidden() {
    // The records are dropped without being restored, so a later restore brings none of those rows
    // back.
    FHidden.clear();
}

// ---------------------------------------------------------------------------
// Finding

void TzxTransEditFrm::DoFind(const AnsiString& Text, bool Down, bool MatchCase) {
    // Without MatchCase, the text and each cell are both compared upper-cased.
    const AnsiString search = MatchCase ? Text : AnsiUpperCase(Text);
    auto matches = [&](Integer ACol, Integer ARow) {
        AnsiString cell = StripHotkey(Grid1->Cells(ACol, ARow));
        if (!MatchCase)
            cell = AnsiUpperCase(cell);
        return AnsiPos(search, cell) > 0;
    };
    // The search starts at the first non-fixed column: column 0 for the Strings type, column 1
    // otherwise.
    const Integer first = Grid1->FixedCols();
    const Integer last = Grid1->ColCount() - 1;
    const Integer lastRow = Grid1->RowCount() - 1;
    const Integer col = Grid1->Col();
    const Integer row = Grid1->Row();
    auto found = [&]() -> bool {
        if (Down) {
            // Searching down from the last cell ends at once; the search never wraps around.
            if (row == lastRow && col == last)
                return false;
            // The rest of the current row is searched first. A hit there only moves the column,
            // without scrolling.
            for (Integer c = col + 1; c <= last; ++c)
                if (matches(c, row)) {
                    Grid1->SetCol(c);
                    return true;
                }
            for (Integer r = row + 1; r <= lastRow; ++r)
                for (Integer c = first; c <= last; ++c)
                    if (matches(c, r)) {
                        SelectFoundCell(c, r);
                        return true;
                    }
            return false;
        }
        // Searching up from the first data row at the first column finds nothing.
        if (row == 1 && col <= first)
            return false;
        for (Integer c = col - 1; c >= first; --c)
            if (matches(c, row)) {
                Grid1->SetCol(c);
                return true;
            }
        for (Integer r = row - 1; r >= 1; --r)
            for (Integer c = last; c >= first; --c)
                if (matches(c, r)) {
                    SelectFoundCell(c, r);
                    return true;
                }
        return false;
    }();
    if (!found)
        MessageDlg(Format("Search string '%s' not found.", {Text}), mtInformation, {mbOk}, 0);
}

void TzxTransEditFrm::SelectFoundCell(Integer ACol, Integer ARow) {
    SelectCell(ACol, ARow);
    // The found row is scrolled to about the middle, but never above the fixed rows. Example: row
    // 30 with 10 visible rows gives top row 25.
    Grid1->SetTopRow(std::max(ARow - Grid1->VisibleRowCount() / 2, Grid1->FixedRows()));
}

void TzxTransEditFrm::SelectCell(Integer ACol, Integer ARow) {
    // Both coordinates are clamped to the non-fixed cells, so a fixed or out-of-range target
    // selects the nearest editable cell.
    Grid1->SetCol(std::clamp(ACol, Grid1->FixedCols(), Grid1->ColCount() - 1));
    Grid1->SetRow(std::clamp(ARow, Grid1->FixedRows(), Grid1->RowCount() - 1));
    if (Grid1->CanFocus())
        Grid1->SetFocus();
}

// ---------------------------------------------------------------------------
// Duplicate identifiers

void TzxTransEditFrm::SetHighlightDuplicates(bool Value) {
    FHighlightDuplicates = Value;
    // A repaint lets the cell drawing show or drop the highlight.
    Grid1->Invalidate();
}

void TzxTransEditFrm::DuplicatesChanged() {
    // The counts are only marked stale; IsDuplicateKey rebuilds them on its next call.
    FKeyCountsKnown = false;
}

void TzxTransEditFrm::KeyEdited(Integer ARow, const AnsiString& NewKey) {
    // An edit on a different row forces a full recount, since that row's previous key is not
    // known. Repeated edits on one row adjust only two counts, for example "A" to "AB" lowers "A"
    // and raises "AB".
    if (ARow != FCountedRow)
        DuplicatesChanged();
    else if (FKeyCountsKnown) {
        if (!FCountedKey.empty())
            --FKeyCounts[FoldedKey(FCountedKey)];
        if (!NewKey.empty())
            ++FKeyCounts[FoldedKey(NewKey)];
    }
    FCountedKey = NewKey;
    FCountedRow = ARow;
}

bool TzxTransEditFrm::IsDuplicateKey(Integer ARow) const {
    // All non-empty keys of the data rows are counted, folded, in one pass.
    if (!FKeyCountsKnown) {
        FKeyCounts.clear();
        for (Integer row = 1; row < Grid1->RowCount(); ++row)
            if (!Grid1->Cells(0, row).empty())
                ++FKeyCounts[FoldedKey(Grid1->Cells(0, row))];
        FKeyCountsKnown = true;
    }
    auto count = FKeyCounts.find(FoldedKey(Grid1->Cells(0, ARow)));
    // A key is a duplicate when two or more rows fold to it. An empty key is never counted, so it
    // is never a duplicate.
    return count != FKeyCounts.end() && count->second > 1;
}
