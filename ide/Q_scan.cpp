/*
 * Shows the strings the scanner found, one row each in a grid whose columns are identifier, text,
 * replacement and source, with row 0 as the header. The user edits identifiers and replacements
 * and marks rows. Marks are kept in FMarkedRows as the decimal text of row numbers, and since
 * deletions shift row numbers they are cleared whenever rows are deleted. Deleted rows go to
 * sgDeleted, and their Positions entries go to FDeletedPositions in the same order. Restoring a
 * row puts it back where its position belongs. A grid whose only data row is blank counts as
 * empty; HasRows and DataRows rely on this, as do RemoveRow and OpenRow. OK closes only after
 * every identifier passes IdentifiersAccepted. Column widths and the last typed filter text
 * persist in stored settings.
 */
#include "ide/Q_scan.h"

#include "clx/Dialogs.h"
#include "clx/FormData.h"
#include "ide/QzxLangExp.h"
#include "ide/QzxLangScan.h"
#include "rtl/Filer.h"
#include "runtime/QRegistry.h"
#include "runtime/QzxComp.h"
#include "runtime/QzxComp_Text.h"

#include <algorithm>
#include <map>

std::string_view FormData_Q_scan();
std::string_view FormData_Q_scan_prompt();

namespace {

const char* const ExpertCaption = "TzxLang Expert";
const char* const StorageKey = "\\Software\\Borland\\TzxLang\\FoundStrings";
const char* const RowsSelected = "There are some row(s) selected. Continue?";
const char* const ApplyWarning = "This will apply changes and modify source code. Continue?";
const char* const StartIDNotInteger = "For automatic generation start ID shall be integer!";
const char* const DeleteRowsPrompt =
    "Type string which is included in rows which should be deleted:";
const char* const ExcludeQuestion =
    "Exclude all \"%s\" and add it to Skip Words for future skipping?";
const char* const BadIdentifier = "The identifier \"%s\" may hold only letters, digits and \"_\".";
const char* const IdentifierClash =
    "The identifier \"%s\" already stands for \"%s\": row %d would show that text instead of "
    "\"%s\". Continue?";
const char* const HelpText =
    "Each row is a string the converter found. Edit the identifier (first column) or the "
    "replacement (third column), delete rows that should stay as they are (Ctrl+click and "
    "Shift+click mark rows), restore them from the deleted view, renumber identifiers with "
    "Start ID, and exclude a text from every later scan. Modify Source rewrites the unit "
    "as one undoable edit.";
// Separates the stored column widths. A width followed by one looks like "60\1"; the text is cut
// apart again with ExtractWord.
constexpr char ColumnSeparator = '\1';
// Column order shared by both grids.
enum { ColID, ColText, ColReplacement, ColSource };

bool Confirmed(const AnsiString& Message, TMsgDlgType Type = mtConfirmation) {
    return MessageDlg(Message, Type, {mbYes, mbNo}, 0) == mrYes;
}

// Counts data rows without the header; a grid whose only data row is blank gives 0. For example,
// RowCount 5 with data gives 4.
Integer DataRows(const TStringGrid* Grid) {
    return TfrmFound::HasRows(Grid) ? Grid->RowCount() - 1 : 0;
}

void CopyRow(const TStringGrid* From, Integer FromRow, TStringGrid* To, Integer ToRow) {
    for (Integer col = 0; col < From->ColCount(); ++col)
        To->SetCells(col, ToRow, From->Cells(col, FromRow));
}

// Takes the row out; the last data row is only emptied.
void RemoveRow(TStringGrid* Grid, Integer Row) {
    // With only the header and this row left, the row is blanked instead of deleted, so the grid
    // keeps a data row that HasRows reads as empty.
    if (Grid->RowCount() > 2) {
        Grid->DeleteRow(Row);
        return;
    }
    for (Integer col = 0; col < Grid->ColCount(); ++col)
        Grid->SetCells(col, Row, AnsiString());
}

// A place for one more data row: the emptied last row, else a new one at
// Row.
Integer OpenRow(TStringGrid* Grid, Integer Row) {
    // The blank row is reused at 1 whatever Row was asked for; otherwise InsertRow shifts Row and
    // everything below it down one.
    if (!TfrmFound::HasRows(Grid))
        return 1;
    Grid->InsertRow(Row);
    return Row;
}

} // namespace

void TfrmExcludeStr::AfterConstruction() {
    RegisterClxClasses();
    if (!GetClass("TfrmExcludeStr"))
        RegisterClass(TfrmExcludeStr::StaticClass());
    ReadFormData(FormData_Q_scan_prompt(), this);
    lbPrompt = FormControl<TLabel>(this, "lbPrompt");
    cbText = FormControl<TComboBox>(this, "cbText");
    TForm::AfterConstruction();
}

void TfrmFound::AfterConstruction() {
    RegisterClxClasses();
    InitQzxComp();
    if (!GetClass("TfrmFound")) {
        RegisterClass(TfrmFound::StaticClass());
        ZX_METHODS(TfrmFound, sgStringsSetEditText, FormCreate, FormClose, FormShow, btOKClick,
                   tbtCancelClick, btDeleteClick, Markfordelete1Click, Invertselection1Click,
                   sgStringsMouseDown, sgStringsSelectCell, sgStringsDrawCell, PopupMenu1Popup,
                   StartID1Click, TypecasttoPChar1Click, Deleterowsthatcontain1Click,
                   tbtExcludeClick, tbtSwitchViewClick, tbtRestoreClick, sbHelpClick);
    }
    FMarkedRows = std::make_unique<TStringList>();
    ReadFormData(FormData_Q_scan(), this);
    sgStrings = FormControl<TStringGrid>(this, "sgStrings");
    sgDeleted = FormControl<TStringGrid>(this, "sgDeleted");
    tbtOK = FormControl<TToolButton>(this, "tbtOK");
    tbtDelete = FormControl<TToolButton>(this, "tbtDelete");
    tbtID = FormControl<TToolButton>(this, "tbtID");
    tbtSwitchView = FormControl<TToolButton>(this, "tbtSwitchView");
    tbtRestore = FormControl<TToolButton>(this, "tbtRestore");
    tbtExclude = FormControl<TToolButton>(this, "tbtExclude");
    StatusBar1 = FormControl<TStatusBar>(this, "StatusBar1");
    StartID1 = FormControl<TMenuItem>(this, "StartID1");
    Delete1 = FormControl<TMenuItem>(this, "Delete1");
    Deleterowsthatcontain1 = FormControl<TMenuItem>(this, "Deleterowsthatcontain1");
    TForm::AfterConstruction();
}

bool TfrmFound::HasRows(const TStringGrid* Grid) {
    // Only row 1 is checked. Rows stay packed from row 1, and the last data row is blanked rather
    // than removed, so a blank row 1 means no data.
    if (Grid->RowCount() < 2)
        return false;
    for (Integer col = 0; col < Grid->ColCount(); ++col)
        if (!Grid->Cells(col, 1).empty())
            return true;
    return false;
}

void TfrmFound::SetSkipped(const TStrings& Lines) {
    TStatusPanel* panel = StatusBar1->Panels()->Items(3);
    // Panel 3 stays blank when nothing was skipped, and the full list becomes the status bar's
    // hint.
    panel->SetText(Lines.Count() ? Format("Skipped strings: %d", {Lines.Count()}) : AnsiString());
    StatusBar1->SetHint(Lines.Text());
}

void TfrmFound::SetExcludeRowsTypedStr(const AnsiString& Value) {
    // Stored at once, so the next window offers the same text.
    FExcludeRowsTypedStr = Value;
    TRegistry settings(this);
    settings.OpenKey(StorageKey, true);
    settings.WriteString("ExcludeRowsTypedStr", Value);
}

// ---------------------------------------------------------------------------
// Rows

void TfrmFound::sgStringsSetEditText(TObject*, Integer ACol, Integer ARow,
                                     const AnsiString& Value) {
    // Typing an identifier rewrites the replacement through WithIdentifier, so the two columns
    // agree. Edits in other columns or in the header row change nothing else.
    if (ACol == ColID && ARow > 0 && ARow < sgStrings->RowCount())
        sgStrings->SetCells(ColReplacement, ARow,
                            WithIdentifier(sgStrings->Cells(ColReplacement, ARow), Value));
}

void TfrmFound::DeleteRow(Integer ARow, bool KeepDeleted) {
    // Positions is indexed by grid row and must lose its entry at the same index as the row, or
    // the two fall out of step.
    const AnsiString position = Positions ? Positions->Get(ARow) : AnsiString();
    if (KeepDeleted) {
        // The first deletion fills the blank row 1 and clears any leftover positions; later ones
        // append. With deleted rows 1 and 2, the target is 3 and RowCount becomes 4.
        // FDeletedPositions[i - 1] always belongs to sgDeleted row i.
        const bool first = !HasRows(sgDeleted);
        const Integer target = first ? 1 : sgDeleted->RowCount();
        if (!first)
            sgDeleted->SetRowCount(target + 1);
        CopyRow(sgStrings, ARow, sgDeleted, target);
        if (first)
            FDeletedPositions.clear();
        FDeletedPositions.push_back(position);
    }
    if (Positions)
        Positions->Delete(ARow);
    // Taken before the removal. Deleting row 4 of four moves the cursor to row 3; a lone row that
    // is only blanked stays selected.
    const bool wasLast = ARow == sgStrings->RowCount() - 1;
    RemoveRow(sgStrings, ARow);
    if (wasLast && ARow > 1)
        sgStrings->SetRow(ARow - 1);
    UpdateButtons();
    UpdateStatusBar();
}

bool TfrmFound::IsMarked(Integer ARow) const {
    // Marks are row numbers stored as decimal text, so they stop matching once a deletion shifts
    // the rows.
    return FMarkedRows->IndexOf(IntToStr(ARow)) >= 0;
}

void TfrmFound::MarkRow(Integer ARow) {
    // Toggles: a marked row is unmarked and an unmarked one is marked.
    const Integer index = FMarkedRows->IndexOf(IntToStr(ARow));
    if (index >= 0)
        FMarkedRows->Delete(index);
    else
        FMarkedRows->Add(IntToStr(ARow));
    sgStrings->Invalidate();
    UpdateStatusBar();
}

void TfrmFound::ClearMarks() {
    FMarkedRows->Clear();
    sgStrings->Invalidate();
}

// Gives the marked rows, or the current row when nothing is marked and the grid has data, or
// nothing at all. The list is sorted numerically because the marks keep click order: marks "10"
// and "3" give {3, 10}.
std::vector<Integer> TfrmFound::TargetRows() const {
    std::vector<Integer> rows;
    for (Integer index = 0; index < FMarkedRows->Count(); ++index)
        rows.push_back(StrToInt(FMarkedRows->Get(index)));
    if (rows.empty() && HasRows(sgStrings))
        rows.push_back(sgStrings->Row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfrmFound::UpdateStatusBar() {
    TStatusPanels* panels = StatusBar1->Panels();
    panels->Items(0)->SetText(Format("Found strings: %d", {DataRows(sgStrings)}));
    panels->Items(1)->SetText(Format("Deleted strings: %d", {DataRows(sgDeleted)}));
    panels->Items(2)->SetText(Format("Selected rows: %d", {FMarkedRows->Count()}));
}

// The switch button stays enabled in the deleted view so the user can always return. The editing
// buttons need the found view with at least one data row.
void TfrmFound::UpdateButtons() {
    const bool foundShown = sgStrings->Visible();
    tbtSwitchView->SetCaption(foundShown ? "Deleted" : "Found");
    tbtSwitchView->SetHint(foundShown ? "Shows deleted rows" : "Shows found rows");
    tbtSwitchView->SetEnabled(HasRows(sgDeleted) || !foundShown);
    tbtRestore->SetVisible(!foundShown);
    const bool editing = foundShown && HasRows(sgStrings);
    for (TToolButton* button : {tbtOK, tbtDelete, tbtID, tbtExclude})
        button->SetEnabled(editing);
    sgStrings->SetEnabled(HasRows(sgStrings));
    sgDeleted->SetEnabled(HasRows(sgDeleted));
}

// ---------------------------------------------------------------------------
// Life cycle

void TfrmFound::FormCreate(TObject*) {
    // Without stored widths, the columns share the grid's width. Otherwise column col takes word
    // col + 1 of the text, and a missing, non-numeric or non-positive word gets the default width.
    // For example, "60\1120\1" gives 60 and 120, and the rest get the default.
    TRegistry settings(this);
    settings.OpenKey(StorageKey, true);
    FExcludeRowsTypedStr = settings.ReadString("ExcludeRowsTypedStr");
    const AnsiString widths = settings.ReadString("GridCols");
    if (widths.empty()) {
        ShareGridWidth();
        return;
    }
    for (Integer col = 0; col < sgStrings->ColCount(); ++col) {
        Integer width = 0;
        const AnsiString word = ExtractWord(col + 1, widths, {ColumnSeparator});
        sgStrings->SetColWidths(
            col, TryStrToInt(word, width) && width > 0 ? width : sgStrings->DefaultColWidth());
    }
}

// Until the user has sized them, the columns share the grid's width; the
// replacement, the longest text, takes the largest part.
void TfrmFound::ShareGridWidth() {
    constexpr Integer Shares[] = {12, 20, 48, 20};
    // Room for the vertical scroll bar a long list shows.
    constexpr Integer ScrollBarRoom = 24;
    const Integer count = sgStrings->ColCount();
    // Example: a grid 524 wide with four columns and 1-pixel lines leaves 524 - 24 - 4 = 496,
    // giving widths 59, 99, 238 and 99.
    const Integer width = sgStrings->Width() - ScrollBarRoom - count * sgStrings->GridLineWidth();
    for (Integer col = 0; col < count && col < Integer(std::size(Shares)); ++col)
        sgStrings->SetColWidths(col, width * Shares[col] / 100);
}

void TfrmFound::FormClose(TObject*, TCloseAction&) {
    AnsiString widths;
    for (Integer col = 0; col < sgStrings->ColCount(); ++col)
        widths += IntToStr(sgStrings->ColWidths(col)) + ColumnSeparator;
    TRegistry settings(this);
    settings.OpenKey(StorageKey, true);
    settings.WriteString("GridCols", widths);
}

void TfrmFound::FormShow(TObject*) {
    // The grids have no fixed column: the identifier column is the first
    // one shown.
    for (TStringGrid* grid : {sgStrings, sgDeleted})
        grid->SetLeftCol(0);
    // Each show resets the deleted grid to a header copied from sgStrings plus one blank row, with
    // the same column count, so CopyRow can move rows both ways. FDeletedPositions is cleared
    // later, at the first deletion.
    sgDeleted->SetRowCount(2);
    sgDeleted->SetColCount(sgStrings->ColCount());
    CopyRow(sgStrings, 0, sgDeleted, 0);
    // In const mode the identifier renumbering is hidden.
    tbtID->SetVisible(!ConstMode);
    StartID1->SetVisible(!ConstMode);
    UpdateButtons();
    UpdateStatusBar();
}

// ---------------------------------------------------------------------------
// Commands

void TfrmFound::btOKClick(TObject*) {
    // Three checks in order: the marks, the identifiers, then the final warning. A No or a refusal
    // at any step keeps the window open.
    if (FMarkedRows->Count() && !Confirmed(RowsSelected))
        return;
    if (!IdentifiersAccepted() || !Confirmed(ApplyWarning, mtWarning))
        return;
    SetModalResult(mrOk);
}

// An identifier is written into code and a strings line: only identifier
// characters. One that already stands for another text would show that
// text in place of the row's: the user decides.
bool TfrmFound::IdentifiersAccepted() {
    // Keyed by the upper-cased identifier, so identifiers that differ only in case count as the
    // same. The first row with an identifier records its text, and later rows are compared with
    // it. ExistingText, when set, gives the text an identifier not yet seen in the grid already
    // stands for. Example: rows 2 and 5 both use one identifier for "Hello" and "Hi", so row 5
    // asks.
    std::map<AnsiString, AnsiString> textOf;
    for (Integer row = 1; row <= DataRows(sgStrings); ++row) {
        const AnsiString id = sgStrings->Cells(ColID, row);
        if (!IsValidStringID(id)) {
            MessageDlg(Format(BadIdentifier, {id}), mtError, {mbOk}, 0);
            return false;
        }
        // In const mode only the characters are checked.
        if (ConstMode)
            continue;
        const AnsiString text = sgStrings->Cells(ColText, row);
        AnsiString existing;
        // Taken before the first row's text is recorded, so the row that adds an identifier is
        // compared only with ExistingText's answer.
        const bool known =
            textOf.count(UpperCase(id)) || (ExistingText && ExistingText(id, existing));
        if (textOf.count(UpperCase(id)))
            existing = textOf[UpperCase(id)];
        else
            textOf[UpperCase(id)] = text;
        if (known && existing != text &&
            !Confirmed(Format(IdentifierClash, {id, existing, row, text}), mtWarning))
            return false;
    }
    return true;
}

void TfrmFound::tbtCancelClick(TObject*) {
    SetModalResult(mrCancel);
}

void TfrmFound::btDeleteClick(TObject*) {
    if (!HasRows(sgStrings))
        return;
    // With nothing marked, the current row is deleted after a prompt that names its identifier.
    if (FMarkedRows->Count() == 0) {
        const Integer row = sgStrings->Row();
        if (Confirmed("Delete selected row (" + sgStrings->Cells(ColID, row) + ")?"))
            DeleteRow(row, true);
        return;
    }
    if (!Confirmed("Delete selected rows?"))
        return;
    const std::vector<Integer> rows = TargetRows();
    // Deleting from the highest row keeps the lower row numbers valid: for {2, 5}, row 5 goes
    // first. The marks are cleared afterwards because the row numbers have shifted.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        DeleteRow(*row, true);
    ClearMarks();
    UpdateStatusBar();
}

void TfrmFound::Markfordelete1Click(TObject*) {
    if (HasRows(sgStrings))
        MarkRow(sgStrings->Row());
}

void TfrmFound::Invertselection1Click(TObject*) {
    // Toggles every data row, so marked rows become unmarked and the rest become marked.
    for (Integer row = 1; row <= DataRows(sgStrings); ++row)
        MarkRow(row);
}

void TfrmFound::sgStringsMouseDown(TObject*, TMouseButton, TShiftState Shift, Integer X,
                                   Integer Y) {
    Integer col = 0;
    Integer row = 0;
    sgStrings->MouseToCell(X, Y, col, row);
    // Clicks on the header or below the last data row are ignored.
    if (row < 1 || row > DataRows(sgStrings))
        return;
    if (Shift.Contains(ssCtrl)) {
        MarkRow(row);
    } else if (Shift.Contains(ssShift) && FMarkedRows->Count()) {
        const Integer first = StrToInt(FMarkedRows->Get(0));
        ClearMarks();
        for (Integer each = std::min(first, row); each <= std::max(first, row); ++each)
            MarkRow(each);
    }
}

void TfrmFound::sgStringsSelectCell(TObject*, Integer ACol, Integer, bool&) {
    TGridOptions options = sgStrings->Options();
    // Only the identifier and replacement columns become editable, and the option is switched on
    // each cell selection.
    if (ACol == ColID || ACol == ColReplacement)
        options.Include(goEditing);
    else
        options.Exclude(goEditing);
    sgStrings->SetOptions(options);
}

void TfrmFound::sgStringsDrawCell(TObject* Sender, Integer ACol, Integer ARow, TRect Rect,
                                  TGridDrawState State) {
    auto* grid = static_cast<TStringGrid*>(Sender);
    TCanvas* canvas = grid->Canvas();
    // Only the found grid shows marks; its header row never does.
    const bool marked = grid == sgStrings && ARow > 0 && IsMarked(ARow);
    if (State.Contains(gdFixed))
        canvas->Brush()->SetColor(clButton);
    else
        canvas->Brush()->SetColor(marked ? clHighlight : clBase);
    canvas->Font()->SetColor(marked ? clHighlightedText : clText);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(Rect);
    canvas->TextRect(Rect, Rect.Left + 2, Rect.Top + 1, grid->Cells(ACol, ARow));
}

void TfrmFound::PopupMenu1Popup(TObject*) {
    // The popup items follow the toolbar buttons' enabled state.
    Delete1->SetEnabled(tbtDelete->Enabled());
    Deleterowsthatcontain1->SetEnabled(tbtDelete->Enabled());
    StartID1->SetEnabled(tbtID->Enabled());
}

void TfrmFound::StartID1Click(TObject*) {
    if (ConstMode || !HasRows(sgStrings) || !FzxLangExpert)
        return;
    // Renumbering uses the expert's HC prefix, so it needs the expert.
    const AnsiString prefix = FzxLangExpert->HCPrefix;
    const AnsiString first = sgStrings->Cells(ColID, 1);
    // The proposed start is the first row's identifier without the prefix, compared regardless of
    // case: prefix "S" and "S12" give "12". An unchanged answer does nothing.
    const AnsiString current =
        AnsiSameText(first.substr(0, prefix.size()), prefix) ? first.substr(prefix.size()) : first;
    AnsiString answer = current;
    if (!InputQuery(ExpertCaption, "Input start ID (" + prefix + "):", answer) || answer == current)
        return;
    Integer next = 0;
    if (!TryStrToInt(Trim(answer), next)) {
        MessageDlg(StartIDNotInteger, mtError, {mbOk}, 0);
        return;
    }
    std::vector<Integer> rows = TargetRows();
    // With nothing marked, every row is renumbered rather than only the current row TargetRows
    // would give.
    if (FMarkedRows->Count() == 0) {
        rows.clear();
        for (Integer row = 1; row <= DataRows(sgStrings); ++row)
            rows.push_back(row);
    }
    // Rows that shared an identifier keep sharing one: identifiers A, B, A starting from 10 become
    // S10, S11, S10.
    std::map<AnsiString, AnsiString> renamed;
    for (Integer row : rows) {
        const AnsiString old = sgStrings->Cells(ColID, row);
        if (!renamed.count(old))
            renamed[old] = prefix + IntToStr(next++);
        sgStrings->SetCells(ColID, row, renamed[old]);
        // Called directly so the replacement follows the new identifier, as it does for one typed
        // into the grid.
        sgStringsSetEditText(sgStrings, ColID, row, renamed[old]);
    }
}

void TfrmFound::TypecasttoPChar1Click(TObject*) {
    // Applies to the marked rows, or to the current row when nothing is marked.
    for (Integer row : TargetRows())
        sgStrings->SetCells(ColReplacement, row,
                            TypecastToPChar(sgStrings->Cells(ColReplacement, row)));
}

AnsiString TfrmFound::GetExcludeStr(const AnsiString& Prompt, const AnsiString& ACaption) {
    // Cancel returns an empty text, and so does an empty answer, so callers treat both as nothing
    // to do. The last typed text fills the box and its drop-down, and each accepted answer
    // replaces it.
    std::unique_ptr<TfrmExcludeStr> prompt(NewForm<TfrmExcludeStr>(this));
    prompt->SetCaption(ACaption);
    prompt->lbPrompt->SetCaption(Prompt);
    if (!FExcludeRowsTypedStr.empty())
        prompt->cbText->Items()->Add(FExcludeRowsTypedStr);
    prompt->cbText->SetText(FExcludeRowsTypedStr);
    if (prompt->ShowModal() != mrOk)
        return AnsiString();
    SetExcludeRowsTypedStr(prompt->cbText->Text());
    return prompt->cbText->Text();
}

void TfrmFound::Deleterowsthatcontain1Click(TObject*) {
    const AnsiString text = GetExcludeStr(DeleteRowsPrompt, ExpertCaption);
    if (text.empty())
        return;
    ClearMarks();
    // Works from the bottom up with a case-sensitive substring match on the text column. The marks
    // are cleared first because the row numbers will shift.
    for (Integer row = DataRows(sgStrings); row >= 1; --row)
        if (sgStrings->Cells(ColText, row).find(text) != AnsiString::npos)
            DeleteRow(row, true);
}

void TfrmFound::tbtExcludeClick(TObject*) {
    if (!HasRows(sgStrings))
        return;
    const AnsiString text = sgStrings->Cells(ColText, sgStrings->Row());
    if (!Confirmed(Format(ExcludeQuestion, {text}), mtWarning))
        return;
    ClearMarks();
    // Matches the whole text regardless of case. These rows bypass the deleted view, so they
    // cannot be restored.
    for (Integer row = DataRows(sgStrings); row >= 1; --row)
        if (AnsiSameText(sgStrings->Cells(ColText, row), text))
            DeleteRow(row, false);
    if (!FzxLangExpert)
        return;
    TStringList words;
    // The whole list, with the new word added, replaces the expert's skip words.
    words.Assign(FzxLangExpert->SkipWords.get());
    words.Add(text);
    FzxLangExpert->SetSkipWords(&words);
}

void TfrmFound::tbtSwitchViewClick(TObject*) {
    const bool foundShown = sgStrings->Visible();
    TStringGrid* shown = foundShown ? sgStrings : sgDeleted;
    TStringGrid* next = foundShown ? sgDeleted : sgStrings;
    // The visible grid's widths carry over, so switching views keeps the layout.
    for (Integer col = 0; col < shown->ColCount(); ++col)
        next->SetColWidths(col, shown->ColWidths(col));
    shown->SetVisible(false);
    next->SetVisible(true);
    UpdateButtons();
    UpdateStatusBar();
}

// Gives the first row whose position is larger than the restored one, otherwise one past the last
// row; without Positions rows are appended. With positions 5, 12 and 30, restoring 20 gives row 3.
// Texts that are not numbers count as 0.
Integer TfrmFound::RestorePlace(const AnsiString& Position) const {
    const Integer rows = DataRows(sgStrings);
    if (!Positions)
        return rows + 1;
    const Integer position = StrToIntDef(Position, 0);
    for (Integer row = 1; row <= rows; ++row)
        if (StrToIntDef(Positions->Get(row), 0) > position)
            return row;
    return rows + 1;
}

void TfrmFound::tbtRestoreClick(TObject*) {
    if (!HasRows(sgDeleted))
        return;
    const TGridRect selection = sgDeleted->Selection();
    // The selection is clipped to data rows and restored from the bottom up, so the lower indexes
    // into sgDeleted and FDeletedPositions stay valid. For rows 2 to 3, row 3 goes first.
    const Integer top = std::max(1, selection.Top);
    const Integer bottom = std::min(selection.Bottom, sgDeleted->RowCount() - 1);
    for (Integer row = bottom; row >= top; --row) {
        const AnsiString position = FDeletedPositions[static_cast<std::size_t>(row - 1)];
        // When the found grid is empty, its blank row 1 is reused, whatever place was computed.
        const Integer place = OpenRow(sgStrings, RestorePlace(position));
        CopyRow(sgDeleted, row, sgStrings, place);
        if (Positions)
            Positions->Insert(place, position);
        RemoveRow(sgDeleted, row);
        // Removing the position at the same index keeps FDeletedPositions[i - 1] paired with
        // sgDeleted row i, including when the last row is only blanked.
        FDeletedPositions.erase(FDeletedPositions.begin() + (row - 1));
    }
    // Once the deleted view is empty, the window switches back to the found rows.
    if (!HasRows(sgDeleted))
        tbtSwitchViewClick(this);
    UpdateButtons();
    UpdateStatusBar();
}

void TfrmFound::sbHelpClick(TObject*) {
    MessageDlg(HelpText, mtInformation, {mbOk}, 0);
}
