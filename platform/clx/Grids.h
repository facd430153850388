// Grids: TCustomGrid, TDrawGrid and TStringGrid.
//
// The grid keeps its whole state: the counts, the fixed rows and columns,
// the sizes, the current cell and the selection, the scroll position and,
// in a string grid, the cells (each row holds only the cells ever set).
//
// One geometry
// ------------
// The sizes, the fixed rows and columns, TopRow, LeftCol and the control's
// size are the only store of where cells lie. One walker goes over the
// columns (rows) as the grid shows them: the fixed ones first, then the
// scrollable ones from LeftCol (TopRow) on, each cell followed by its grid
// line, as far as the client area reaches. CellRect, MouseCoord, the
// visible counts, the scroll bars, the in-place editor's place and the
// painting all go through it, so what is painted is where the grid says
// it is. The client area is the control less the scroll bars the grid
// shows: a bar shows while not every scrollable column (row) fits, and
// takes room from the other direction. Client coordinates start at the
// top-left corner of the fixed rows.
//
// The widget is a scroll area whose viewport the grid paints cell by cell
// (with DefaultDrawing the cell's background and text first, then
// OnDrawCell with the grid's Canvas painting into the cell's rectangle);
// a changed cell repaints its rectangle only. Its scroll bars show
// TopRow and LeftCol: moved by the user, they set them. Fixed cells are
// painted as fixed and cannot be selected. With goColSizing, dragging a
// column's right line in the fixed rows sizes the column (goRowSizing: a
// row's lower line in the fixed columns), and the size lands in ColWidths
// (RowHeights).
//
// Form files keep ColWidths and RowHeights as lists of integers, written
// when a size differs from the default.
//
// The in-place editor
// -------------------
// EditorMode shows the editor on the current cell: its text comes from
// GetEditText (a string grid's cell, then OnGetEditText). Every change of
// the editor's text, by the user or by the program, goes to SetEditText (a
// string grid stores it in the cell, then OnSetEditText fires); when editing
// ends (EditorMode off, another cell selected, Return) SetEditText runs once
// more with the final text. Escape ends editing with the text the editor
// started with. Keys typed in the editor reach the grid first, as its own:
// the form's KeyPreview, then OnKeyDown, OnKeyPress and OnKeyUp. Editing
// ends with the keyboard back on the grid.
#pragma once

#include "clx/Controls.h"
#include "clx/GapList.h"
#include "rtl/Lists.h"

#include <map>

class TCustomGrid;
class TGridWidget;
struct TGridAxis;
struct TGridGeometry;

ZX_ENUM(TGridOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
        goDrawFocusSelected, goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs,
        goRowSelect, goAlwaysShowEditor, goThumbTracking);
using TGridOptions = TSet<TGridOption>;

ZX_ENUM(TGridDrawStateItem, gdSelected, gdFocused, gdFixed);
using TGridDrawState = TSet<TGridDrawStateItem>;

struct TGridCoord {
    Integer X = 0;
    Integer Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// Columns Left..Right and rows Top..Bottom, both ends included.
struct TGridRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

using TDrawCellEvent =
    TEvent<void(TObject* Sender, Integer ACol, Integer ARow, TRect Rect, TGridDrawState State)>;
using TGetEditEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, AnsiString& Value)>;
using TSetEditEvent =
    TEvent<void(TObject* Sender, Integer ACol, Integer ARow, const AnsiString& Value)>;
using TSelectCellEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect)>;

// The grid's in-place editor: a line of text with a selection. It exists
// with its grid; Visible while the grid is in EditorMode.
class TInplaceEdit {
public:
    explicit TInplaceEdit(TCustomGrid& Grid) : FGrid(Grid) {}

    bool Visible() const;
    AnsiString Text() const { return FText; }
    // Every change reaches the grid's SetEditText.
    void SetText(const AnsiString& Value);
    // 0-based character positions of the text.
    Integer SelStart() const { return FSelStart; }
    void SetSelStart(Integer Value);
    Integer SelLength() const { return FSelLength; }
    void SetSelLength(Integer Value);
    AnsiString SelText() const;
    void SetSelText(const AnsiString& Value);
    void SelectAll();
    void ClearSelection() { SetSelText(""); }
    void CutToClipboard();
    void CopyToClipboard() const;
    void PasteFromClipboard();

private:
    friend class TCustomGrid;

    void Reset(const AnsiString& Value);
    // The text the user typed; the selection comes with it.
    void UserEdited(const AnsiString& Value, Integer Cursor);
    void UserSelected(Integer Start, Integer Length);
    void PushToWidget() const;

    TCustomGrid& FGrid;
    AnsiString FText;
    Integer FSelStart = 0;
    Integer FSelLength = 0;
};

class TCustomGrid : public TWinControl {
    ZX_CLASS(TCustomGrid, TWinControl)
public:
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;

    static void PublishedProperties(TPropertyBuilder<TCustomGrid>& P);

    Integer ColCount() const { return FColCount; }
    void SetColCount(Integer Value);
    Integer RowCount() const { return FRowCount; }
    void SetRowCount(Integer Value);
    Integer FixedCols() const { return FFixedCols; }
    void SetFixedCols(Integer Value);
    Integer FixedRows() const { return FFixedRows; }
    void SetFixedRows(Integer Value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value);

    Integer DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(Integer Value);
    Integer DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(Integer Value);
    // EListError for an index outside the columns or rows.
    Integer ColWidths(Integer Index) const;
    void SetColWidths(Integer Index, Integer Value);
    Integer RowHeights(Integer Index) const;
    void SetRowHeights(Integer Index, Integer Value);
    Integer GridLineWidth() const { return 1; }

    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }

    // The current cell; setting it asks OnSelectCell and keeps it outside
    // the fixed cells (EInvalidGridOperation otherwise).
    Integer Col() const { return FCol; }
    void SetCol(Integer Value) { FocusCell(Value, FRow); }
    Integer Row() const { return FRow; }
    void SetRow(Integer Value) { FocusCell(FCol, Value); }
    TGridRect Selection() const;
    void SetSelection(const TGridRect& Value);

    // The first scrollable row and column shown.
    Integer TopRow() const { return FTopRow; }
    void SetTopRow(Integer Value);
    Integer LeftCol() const { return FLeftCol; }
    void SetLeftCol(Integer Value);
    // The scrollable rows (columns) that fit whole into the client area.
    Integer VisibleRowCount() const;
    Integer VisibleColCount() const;
    // The control less the scroll bars the grid shows.
    Integer ClientWidth() const override;
    Integer ClientHeight() const override;

    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    TInplaceEdit* InplaceEditor() { return &FInplaceEdit; }

    // The cell's rectangle in client coordinates; empty for a cell not shown.
    TRect CellRect(Integer ACol, Integer ARow) const;
    // The cell under the point; (-1, -1) outside every cell.
    TGridCoord MouseCoord(Integer X, Integer Y) const;
    void MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) const;

    void DeleteRow(Integer ARow);
    void InsertRow(Integer ARow);
    // The row moves to NewIndex; the rows between shift by one.
    void MoveRow(Integer FromIndex, Integer ToIndex);
    // Row i becomes the row Order[i] was, with its cells, objects and
    // height; rows Order does not name go. Every row moves at once, so
    // sorting or taking out many rows costs one pass and one reset of the
    // view. EInvalidGridOperation for an index outside the rows, a row
    // named twice, or no row left below the fixed ones.
    void ArrangeRows(const std::vector<Integer>& Order);
    void DeleteColumn(Integer ACol);

    // Measures text outside painting too (the grid's font).
    TCanvas* Canvas() const { return FCanvas.get(); }

    TDrawCellEvent OnDrawCell;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TSelectCellEvent OnSelectCell;
    TNotifyEvent OnTopLeftChanged;

    void DestroyHandle() override;

    // The text DefaultDrawing paints in a cell.
    virtual AnsiString CellText(Integer ACol, Integer ARow) const;

protected:
    // The text the editor starts with; OnGetEditText may change it.
    virtual AnsiString GetEditText(Integer ACol, Integer ARow);
    virtual void SetEditText(Integer ACol, Integer ARow, const AnsiString& Value);
    virtual bool SelectCell(Integer ACol, Integer ARow);
    virtual void DrawCell(Integer ACol, Integer ARow, const TRect& Rect, TGridDrawState State);
    virtual void TopLeftChanged();
    // Storage of the cells, for string grids: rows and columns as the grid's
    // counts and moves change them.
    virtual void RowsDeleted(Integer Index) { (void)Index; }
    virtual void RowInserted(Integer Index) { (void)Index; }
    virtual void RowMoved(Integer FromIndex, Integer ToIndex) {
        (void)FromIndex;
        (void)ToIndex;
    }
    virtual void RowsArranged(const std::vector<Integer>& Order) { (void)Order; }
    virtual void ColumnDeleted(Integer Index) { (void)Index; }
    virtual void SizeChanged() {}
    // EListError for an index outside the rows (columns).
    void CheckRow(Integer Index) const;
    void CheckCol(Integer Index) const;
    // A cell's text changed: the widget repaints that cell only.
    void InvalidateCell(Integer ACol, Integer ARow);
    // Every cell of the row changed: one repaint of the row's strip.
    void InvalidateRow(Integer ARow);

    void DefineProperties(TFiler* Filer) override;
    QWidget* CreateWidget(QWidget* ParentWidget) override;
    void UpdateWidget() override;
    void UpdateWidgetColors() override;
    void ConnectWidget() override;
    void KeyDown(Integer& Key, TShiftState Shift) override;
    void KeyPress(WideChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void DoEnter() override;
    void DoExit() override;
    void Resize() override;
    void FontChanged() override;
    void Loaded() override;

private:
    friend class TInplaceEdit;
    friend class TGridWidget;

    // A line in the fixed cells that the mouse drags: the column (row)
    // before it gets the size from Start to the mouse.
    struct TSizing {
        bool Rows = false;
        Integer Index = -1;
        Integer Start = 0;
    };

    // Columns across and rows down, within the client area; AxisAcross
    // (AxisDown) within Extent pixels.
    TGridGeometry Geometry() const;
    TGridAxis AxisAcross(Integer Extent) const;
    TGridAxis AxisDown(Integer Extent) const;
    // The scroll bars the grid shows at its size.
    void ScrollBarsShown(bool& Across, bool& Down) const;
    // After the counts, fixed parts, sizes or the control's size changed:
    // TopRow and LeftCol back within their range, the scroll bars, the
    // editor's place and the cells shown follow.
    void GeometryChanged();
    void PushLater();
    void PushScrollBars();
    // TopRow or LeftCol moved: the scroll bars, the editor and the cells
    // follow, then TopLeftChanged.
    void ShowTopLeft();
    void PlaceEditor();
    void PaintCells(QPainter* Painter, const TRect& Dirty);
    void PaintCell(QPainter* Painter, const TRect& Rect, Integer ACol, Integer ARow);
    // A size list ("ColWidths", "RowHeights") of a form file.
    void DefineSizes(TFiler* Filer, const char* Name, std::vector<Integer> TCustomGrid::*Sizes,
                     Integer TCustomGrid::*Count, Integer TCustomGrid::*Default);

    void FocusCell(Integer ACol, Integer ARow);
    // Moves the current cell by the user's choice (mouse, keys): refused
    // cells leave it where it was.
    void UserFocusCell(Integer ACol, Integer ARow, bool Extend);
    void MoveCurrent(Integer ACol, Integer ARow, bool MoveAnchor);
    void ShowEditor();
    void HideEditor(bool Accept);
    void EditorTextChanged();
    void ClampCurrent();
    void CountsChanged();
    void OpenWidgetEditor();
    QWidget* MakeEditorWidget(QWidget* Parent);
    // The user moved a scroll bar.
    void ScrolledByUser();
    // A press on a line that sizes; the mouse over one shows it.
    bool StartSizing(Integer X, Integer Y);
    void PushSizingCursor(Integer X, Integer Y);
    bool IsFixed(Integer ACol, Integer ARow) const;
    bool InSelection(Integer ACol, Integer ARow) const;

    Integer FColCount = 5;
    Integer FRowCount = 5;
    Integer FFixedCols = 1;
    Integer FFixedRows = 1;
    TColor FFixedColor = clBtnFace;
    Integer FDefaultColWidth = 64;
    Integer FDefaultRowHeight = 24;
    // Sizes that differ from the defaults; 0 stands for the default.
    std::vector<Integer> FColWidths;
    std::vector<Integer> FRowHeights;
    TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    bool FDefaultDrawing = true;
    Integer FCol = 1;
    Integer FRow = 1;
    TGridCoord FAnchor{1, 1};
    Integer FTopRow = 1;
    Integer FLeftCol = 1;
    // The scroll bars' width (height) in the widget's style; 0 without a
    // widget, which shows no scroll bars.
    Integer FScrollBarSize = 0;
    // TopRow and LeftCol are being pushed into the scroll bars; a push
    // waits for the event loop.
    bool FPushingTopLeft = false;
    bool FPushPending = false;
    // The mouse went down on a cell and selects while it moves.
    bool FSelecting = false;
    TSizing FSizing;
    bool FEditorMode = false;
    AnsiString FEditorOriginal;
    TInplaceEdit FInplaceEdit{*this};
    std::unique_ptr<TCanvas> FCanvas;
    QPointer<QWidget> FEditorWidget;
};

class EInvalidGridOperation : public Exception {
    using Exception::Exception;
};

// A grid whose cells the program paints (OnDrawCell); it has no texts.
class TDrawGrid : public TCustomGrid {
    ZX_CLASS(TDrawGrid, TCustomGrid)
public:
    using TCustomGrid::TCustomGrid;
    static void PublishedProperties(TPropertyBuilder<TDrawGrid>& P);
};

class TStringGrid;

// A row or a column of a string grid as a list of strings: reading and
// writing go to the grid's cells. Add writes the first empty cell (-1 when
// there is none); Clear empties the row (column); Insert and Delete raise.
class TStringGridStrings : public TStrings {
public:
    TStringGridStrings(TStringGrid& Grid, bool IsColumn, Integer Index)
        : FGrid(Grid), FIsColumn(IsColumn), FIndex(Index) {}

    AnsiString Get(Integer Index) const override;
    Integer GetCount() const override;
    void Clear() override;
    void Delete(Integer Index) override;
    void Insert(Integer Index, const AnsiString& S) override;
    void Put(Integer Index, const AnsiString& S) override;
    TObject* GetObject(Integer Index) const override;
    void PutObject(Integer Index, TObject* AObject) override;
    Integer Add(const AnsiString& S) override;

private:
    TGridCoord CellOf(Integer Index) const;

    TStringGrid& FGrid;
    bool FIsColumn;
    Integer FIndex;
};

class TStringGrid : public TCustomGrid {
    ZX_CLASS(TStringGrid, TCustomGrid)
public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;
    static void PublishedProperties(TPropertyBuilder<TStringGrid>& P);

    // Cells outside the grid read as "" and nil; writing one raises
    // EListError.
    const AnsiString& Cells(Integer ACol, Integer ARow) const;
    void SetCells(Integer ACol, Integer ARow, const AnsiString& Value);
    // The text moves in, or out (the cell is left empty), without a copy:
    // rows taken out and put back stay cheap.
    void SetCells(Integer ACol, Integer ARow, AnsiString&& Value);
    AnsiString TakeCells(Integer ACol, Integer ARow);
    TObject* Objects(Integer ACol, Integer ARow) const;
    void SetObjects(Integer ACol, Integer ARow, TObject* Value);
    // The row's (column's) cells as strings; the list lives as long as the
    // grid. Assigning to it replaces the cells from the first on.
    TStrings* Rows(Integer Index);
    TStrings* Cols(Integer Index);
    void SetRows(Integer Index, const TStrings* Value);
    void SetCols(Integer Index, const TStrings* Value);

    AnsiString CellText(Integer ACol, Integer ARow) const override;

    struct TCell {
        AnsiString Text;
        TObject* Object = nullptr;
    };
    // A row holds the cells up to its last one ever set.
    using TCellRow = std::vector<TCell>;
    // A whole row's texts and objects move out (the row is left empty) or
    // in (cells past the columns are dropped) in one step, so that rows
    // filtered out and back cost one repaint each, not one per cell.
    TCellRow TakeRow(Integer ARow);
    void PutRow(Integer ARow, TCellRow&& Cells);

protected:
    AnsiString GetEditText(Integer ACol, Integer ARow) override;
    void SetEditText(Integer ACol, Integer ARow, const AnsiString& Value) override;
    void RowsDeleted(Integer Index) override;
    void RowInserted(Integer Index) override;
    void RowMoved(Integer FromIndex, Integer ToIndex) override;
    void RowsArranged(const std::vector<Integer>& Order) override;
    void ColumnDeleted(Integer Index) override;
    void SizeChanged() override;

private:
    const TCell* FindCell(Integer ACol, Integer ARow) const;
    TCell& CellAt(Integer ACol, Integer ARow);

    TGapList<TCellRow> FCells;
    std::map<std::pair<bool, Integer>, std::unique_ptr<TStringGridStrings>> FLists;
};
