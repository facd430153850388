/*
 * Implements the grid control. TGridAxis lays out the columns or rows of one direction from the
 * stored sizes, the counts and the scroll position, and TCustomGrid builds a fresh pair of axes
 * (Geometry) for every hit test, paint, scroll-bar push and cell rectangle. A TGridWidget scroll
 * area paints through PaintCells and hands scroll-bar moves back to the grid, which owns TopRow,
 * LeftCol, the current cell and the anchor. Changes of counts or sizes pass through
 * GeometryChanged, which repaints and queues one scroll-bar push. Editing keeps its text in
 * TInplaceEdit, mirrors it to a QLineEdit over the current cell and sends each change through
 * SetEditText; TStringGrid stores text and objects in rows that grow only as far as written, and
 * TStringGridStrings shows one row or column of them as a string list.
 */
#include "clx/Grids.h"
#include "clx/QtSupport_p.h"

#include "clx/Clipbrd.h"
#include "rtl/Filer.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include <algorithm>
#include <cstdlib>

namespace {

// Message of EInvalidGridOperation for a cell outside the grid or, in MoveCurrent, a fixed cell.
constexpr const char* GridIndexError = "Grid index out of range";

// How near a line in the fixed cells the mouse sizes the column (row).
constexpr Integer SizingMargin = 2;

// Raised by CheckRow, CheckCol, InsertRow and TStringGridStrings::CellOf, with the bad index in
// the message.
[[noreturn]] void IndexError(Integer Index) {
    throw EListError(Format("List index out of bounds (%d)", {Index}));
}

// Moves the item at From to To in a vector that may end before either;
// the items between shift by one.
template <typename T> void MoveItem(std::vector<T>& Items, Integer From, Integer To) {
    // The vector grows with value-initialised items (0, which the size lists read as the default
    // size) until it holds the higher index. Example: sizes {70, 80}, From 1, To 3: it becomes
    // {70, 80, 0, 0}, and the rotation then gives {70, 0, 0, 80}.
    Integer last = std::max(From, To);
    if (static_cast<Integer>(Items.size()) <= last)
        Items.resize(last + 1);
    auto first = Items.begin();
    // Moving forward rotates From..To left by one; moving back rotates To..From right by one;
    // either way the item at From lands on To.
    if (From < To)
        std::rotate(first + From, first + From + 1, first + To + 1);
    else
        std::rotate(first + To, first + From, first + From + 1);
}

} // namespace

// ---------------------------------------------------------------------------
// The geometry

// The columns across the grid, or its rows down: the fixed ones first, then
// the scrollable ones from First on, each cell followed by its line, as far
// as Extent pixels reach.
struct TGridAxis {
    // The axis holds the grid's own size list rather than a copy; each axis is built afresh for
    // one use and must not outlive the grid.
    const std::vector<Integer>& Sizes;
    // Used wherever Sizes has no entry for an index or holds 0 or less there.
    Integer DefaultSize;
    // Width of the grid line that follows each cell, taken from GridLineWidth.
    Integer Line;
    Integer Count;
    // How many at the start never scroll; First is the first scrollable one in sight, and Extent
    // the room in pixels.
    Integer Fixed;
    Integer First;
    Integer Extent;

    // Example: DefaultSize 64, Sizes {0, 100}: Size(0) and Size(5) are 64, Size(1) is 100.
    Integer Size(Integer Index) const {
        return Index < static_cast<Integer>(Sizes.size()) && Sizes[Index] > 0 ? Sizes[Index]
                                                                              : DefaultSize;
    }
    // From where one starts to where the next does.
    Integer Step(Integer Index) const { return Size(Index) + Line; }

    // Visit(Index, Start) for each one in sight, in the order shown, until
    // Visit returns false.
    template <typename TVisit> void Walk(TVisit Visit) const {
        // Example: Fixed 1, First 3, Count 6: the order is 0, 3, 4, 5, since the step after the
        // last fixed one jumps to First; with Fixed 0 the walk starts at First. It stops once a
        // start reaches Extent, so a partly shown last one is still visited.
        Integer start = 0;
        for (Integer index = Fixed > 0 ? 0 : First; index < Count && start < Extent;
             index = index + 1 == Fixed ? First : index + 1) {
            if (!Visit(index, start))
                return;
            start += Step(index);
        }
    }
    // Where Index starts; -1 when it is not in sight.
    Integer Start(Integer Index) const {
        // Ones scrolled away (between the fixed ones and First) or past Extent are never visited
        // and give -1.
        Integer found = -1;
        Walk([&](Integer Each, Integer At) {
            if (Each == Index)
                found = At;
            return found < 0;
        });
        return found;
    }
    // The one whose cell or line holds Position; -1 beyond them all.
    Integer At(Integer Position) const {
        Integer found = -1;
        Walk([&](Integer Each, Integer At) {
            if (Position < At)
                return false;
            if (Position < At + Step(Each))
                found = Each;
            return found < 0;
        });
        return found;
    }
    // The one whose line lies within SizingMargin of Position; -1 when none.
    Integer LineNear(Integer Position) const {
        // An entry's line lies at its start plus its size. Example: a column starting at 0 and 64
        // wide: positions 62 to 66 give it. The walk stops at the first match, or once starts lie
        // past Position plus the margin.
        Integer found = -1;
        Walk([&](Integer Each, Integer At) {
            if (std::abs(Position - (At + Size(Each))) <= SizingMargin)
                found = Each;
            return found < 0 && At <= Position + SizingMargin;
        });
        return found;
    }
    Integer FixedExtent() const {
        // Sum of the steps, lines included, of the fixed ones: where the first scrollable one in
        // sight starts.
        Integer extent = 0;
        for (Integer index = 0; index < Fixed && index < Count; ++index)
            extent += Step(index);
        return extent;
    }
    // The scrollable ones from First on that fit whole.
    Integer FullyShown() const {
        // Example: Extent 200, one fixed column with step 65: the room is 135; steps of 65 leave
        // 70, then 5, then -60, so 2 fit whole.
        Integer room = Extent - FixedExtent();
        Integer count = 0;
        for (Integer index = First; index < Count; ++index) {
            room -= Step(index);
            if (room < 0)
                break;
            ++count;
        }
        return count;
    }
    // The last First that still fills the extent: from it on, every one is
    // in sight beside the fixed ones.
    Integer LastFirst() const {
        // Counts back from the last one while the one before it still fits. Example: Count 5,
        // Fixed 1, Extent 200, every step 65: room 135, 70 after the last; column 3 leaves 5,
        // column 2 would not fit, so 3. When the last alone does not fit it is returned itself;
        // the result is never below Fixed.
        Integer room = Extent - FixedExtent();
        Integer last = Count - 1;
        room -= Step(last);
        while (last > Fixed && room - Step(last - 1) >= 0) {
            --last;
            room -= Step(last);
        }
        return std::max(last, Fixed);
    }
};

// The two axes Geometry builds for one scroll-bar state: Horz lays out the columns, Vert the rows.
struct TGridGeometry {
    TGridAxis Horz;
    TGridAxis Vert;
};

// ---------------------------------------------------------------------------
// The widget: a scroll area whose viewport the grid paints. Mouse and keys
// reach the grid through its control's event filter; the scroll bars show
// TopRow and LeftCol, which the grid sets.

class TGridWidget : public QAbstractScrollArea {
public:
    // StrongFocus lets both Tab and a click give the grid the keyboard.
    TGridWidget(QWidget* Parent, TCustomGrid& Grid) : QAbstractScrollArea(Parent), FGrid(&Grid) {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::StrongFocus);
        // The cursor shows a line that sizes before a button is down.
        viewport()->setMouseTracking(true);
    }
    // Called from DestroyHandle: from then on paint events and a queued push do nothing.
    void Detach() { FGrid = nullptr; }
    // A widget cut off from its grid may still receive what the grid posted.
    void PushPending() {
        if (!FGrid)
            return;
        TCustomGrid* grid = FGrid;
        // Cleared before pushing, so a change made during the push can queue another one.
        grid->FPushPending = false;
        EventBoundary(grid, [grid] {
            grid->PushScrollBars();
            grid->PlaceEditor();
        });
    }

protected:
    void paintEvent(QPaintEvent* Event) override {
        if (!FGrid)
            return;
        // Qt's dirty rectangle is handed on as a TRect of the same pixels.
        QPainter painter(viewport());
        const QRect& dirty = Event->rect();
        TCustomGrid* grid = FGrid;
        EventBoundary(grid, [&] {
            grid->PaintCells(&painter, Bounds(dirty.x(), dirty.y(), dirty.width(), dirty.height()));
        });
    }
    // The grid scrolls by whole cells and repaints when TopRow or LeftCol
    // change; keys are the grid's, never the scroll bars'; the mouse was
    // the grid's already and goes no further.
    void scrollContentsBy(int, int) override {}
    void keyPressEvent(QKeyEvent* Event) override { Event->ignore(); }
    void mousePressEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    void mouseDoubleClickEvent(QMouseEvent*) override {}

private:
    TCustomGrid* FGrid;
};

namespace {

// Keys typed in the in-place editor reach the grid first.
class TEditorKeyFilter : public QObject {
public:
    TEditorKeyFilter(QObject* Parent, std::function<bool(QEvent*)> OnKey)
        : QObject(Parent), FOnKey(std::move(OnKey)) {}
    // Returning true swallows the event, so a key the grid takes never reaches the line edit.
    bool eventFilter(QObject*, QEvent* Event) override {
        bool key = Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease;
        return key && FOnKey(Event);
    }

private:
    std::function<bool(QEvent*)> FOnKey;
};

} // namespace

// ---------------------------------------------------------------------------
// TInplaceEdit

bool TInplaceEdit::Visible() const {
    // The editor counts as visible whenever the grid is in editor mode, even while its cell is
    // scrolled out of sight and the line edit hidden.
    return FGrid.EditorMode();
}

void TInplaceEdit::SetText(const AnsiString& Value) {
    FText = Value;
    // A cursor beyond the new text is pulled back to its end, and any selection is dropped.
    FSelStart = std::min<Integer>(FSelStart, static_cast<Integer>(FText.size()));
    FSelLength = 0;
    // The widget shows the text first; EditorTextChanged then writes it to the cell while editing.
    PushToWidget();
    FGrid.EditorTextChanged();
}

// A new text with no selection: a selection of the text before never
// points beyond it.
void TInplaceEdit::Reset(const AnsiString& Value) {
    // Nothing is pushed and the grid is not told: ShowEditor pushes once the widget is open, and
    // HideEditor sends this text itself.
    FText = Value;
    FSelStart = 0;
    FSelLength = 0;
}

void TInplaceEdit::SetSelStart(Integer Value) {
    // A byte offset into the UTF-8 text, clamped to 0..length; the selection collapses to a cursor
    // there.
    FSelStart = std::clamp<Integer>(Value, 0, static_cast<Integer>(FText.size()));
    FSelLength = 0;
    PushToWidget();
}

void TInplaceEdit::SetSelLength(Integer Value) {
    // Clamped so the selection ends at the end of the text at most. Example: text of 5 bytes,
    // SelStart 3, Value 10: the length becomes 2.
    FSelLength = std::clamp<Integer>(Value, 0, static_cast<Integer>(FText.size()) - FSelStart);
    PushToWidget();
}

AnsiString TInplaceEdit::SelText() const {
    return FText.substr(FSelStart, FSelLength);
}

void TInplaceEdit::SetSelText(const AnsiString& Value) {
    // Example: text "hello", SelStart 1, SelLength 3, Value "X": the text becomes "hXo" and the
    // cursor sits at 2, just after the inserted text.
    AnsiString text = FText;
    text.replace(FSelStart, FSelLength, Value);
    Integer cursor = FSelStart + static_cast<Integer>(Value.size());
    FText = text;
    FSelStart = cursor;
    FSelLength = 0;
    PushToWidget();
    FGrid.EditorTextChanged();
}

void TInplaceEdit::SelectAll() {
    FSelStart = 0;
    FSelLength = static_cast<Integer>(FText.size());
    PushToWidget();
}

void TInplaceEdit::CutToClipboard() {
    // Copies, then removes the selection; with nothing selected the clipboard is left as it was.
    CopyToClipboard();
    ClearSelection();
}

void TInplaceEdit::CopyToClipboard() const {
    if (FSelLength > 0)
        Clipboard()->SetAsText(SelText());
}

void TInplaceEdit::PasteFromClipboard() {
    // Only plain text is pasted; it replaces the selection as typing would.
    if (Clipboard()->HasFormat("text/plain"))
        SetSelText(Clipboard()->AsText());
}

void TInplaceEdit::UserEdited(const AnsiString& Value, Integer Cursor) {
    // Comes from the line edit's textEdited: the widget already shows this text, so nothing is
    // pushed back, and Cursor is already a byte offset.
    FText = Value;
    FSelStart = std::clamp<Integer>(Cursor, 0, static_cast<Integer>(FText.size()));
    FSelLength = 0;
    FGrid.EditorTextChanged();
}

void TInplaceEdit::UserSelected(Integer Start, Integer Length) {
    // Taken as the widget reports it, already converted to byte offsets by the signal handler, and
    // not pushed back.
    FSelStart = Start;
    FSelLength = Length;
}

// The line edit counts characters, the text bytes of UTF-8: positions are
// converted through the text before the position.
void TInplaceEdit::PushToWidget() const {
    // No line edit yet (no widget, or no edit opened on this one): the model alone holds the text
    // and selection.
    auto* line = qobject_cast<QLineEdit*>(FGrid.FEditorWidget.data());
    if (!line)
        return;
    // Blocking the line edit's signals keeps setText and setSelection from coming back through
    // textEdited and selectionChanged as if the user had typed.
    QSignalBlocker blocker(line);
    QString text = ToQString(FText);
    // setText moves the cursor to the end and clears the widget's undo, so it is skipped when the
    // text already matches.
    if (line->text() != text)
        line->setText(text);
    // Example: text "äbc" with SelStart 2 (the two bytes of "ä"): the prefix is one character, so
    // the widget's cursor goes to 1.
    int start = static_cast<int>(ToQString(FText.substr(0, FSelStart)).size());
    int length = static_cast<int>(ToQString(SelText()).size());
    if (length > 0)
        line->setSelection(start, length);
    else
        line->setCursorPosition(start);
}

// ---------------------------------------------------------------------------
// TCustomGrid

TCustomGrid::TCustomGrid(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
    // These defaults match the Default values published below, so a new grid writes none of them
    // to a form file.
    SetControlStyle(TControlStyle{csClickEvents, csDoubleClicks});
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    SetBounds(0, 0, 320, 120);
    // The canvas keeps its own font object; FontChanged and every painted cell copy the control's
    // font into it again.
    FCanvas->Font()->Assign(Font());
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::DestroyHandle() {
    // The old widget may still get a paint or a queued push; once detached it leaves the grid
    // alone.
    if (auto* widget = WidgetAs<TGridWidget>())
        widget->Detach();
    // The line edit was a child of the old widget's viewport; OpenWidgetEditor makes a new one
    // under the next widget.
    FEditorWidget = nullptr;
    // No widget, no scroll bars: ScrollBarsShown reports none until CreateWidget measures a bar
    // again.
    FScrollBarSize = 0;
    FPushPending = false;
    TWinControl::DestroyHandle();
}

void TCustomGrid::PublishedProperties(TPropertyBuilder<TCustomGrid>& P) {
    // Each Default must equal the initial value set in the constructor or field, so that a
    // property left at it is not written; the TColor type name has colours written by name.
    P.Property("Color", &TControl::Color, &TControl::SetColor).TypeName("TColor").Default(clWindow);
    P.Property("ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount).Default(5);
    P.Property("DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth)
        .Default(64);
    P.Property("DefaultDrawing", &TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing)
        .Default(true);
    P.Property("DefaultRowHeight", &TCustomGrid::DefaultRowHeight,
               &TCustomGrid::SetDefaultRowHeight)
        .Default(24);
    P.Property("FixedColor", &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor)
        .TypeName("TColor")
        .Default(clBtnFace);
    P.Property("FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols).Default(1);
    P.Property("RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount).Default(5);
    P.Property("FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows).Default(1);
    P.Property("Options", &TCustomGrid::Options, &TCustomGrid::SetOptions)
        .Default(
            TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect});
    P.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    P.Property("OnDrawCell", &TCustomGrid::OnDrawCell);
    P.Property("OnGetEditText", &TCustomGrid::OnGetEditText);
    P.Property("OnSelectCell", &TCustomGrid::OnSelectCell);
    P.Property("OnSetEditText", &TCustomGrid::OnSetEditText);
    P.Property("OnTopLeftChanged", &TCustomGrid::OnTopLeftChanged);
}

void TCustomGrid::CheckRow(Integer Index) const {
    // Raises EListError, not EInvalidGridOperation, for a row outside 0..RowCount-1.
    if (Index < 0 || Index >= FRowCount)
        IndexError(Index);
}

void TCustomGrid::CheckCol(Integer Index) const {
    if (Index < 0 || Index >= FColCount)
        IndexError(Index);
}

// --- The geometry

TGridAxis TCustomGrid::AxisAcross(Integer Extent) const {
    // Extent is the room the columns get; callers that only want sizes pass 0.
    return {FColWidths, FDefaultColWidth, GridLineWidth(), FColCount, FFixedCols, FLeftCol, Extent};
}

TGridAxis TCustomGrid::AxisDown(Integer Extent) const {
    return {FRowHeights, FDefaultRowHeight, GridLineWidth(), FRowCount,
            FFixedRows,  FTopRow,           Extent};
}

// A bar shows while not every scrollable column (row) fits beside the
// fixed ones, or the grid is scrolled; each bar shown narrows the other
// direction, which may then need its bar too.
void TCustomGrid::ScrollBarsShown(bool& Across, bool& Down) const {
    // Example of the two passes: rows that just fit need no vertical bar at first; if the columns
    // then need a horizontal bar, the second pass sees the shorter height and may add the vertical
    // bar, which narrows the columns again.
    Across = false;
    Down = false;
    if (FScrollBarSize == 0)
        return;
    // LastFirst above Fixed means not every scrollable one fits; First above Fixed means the grid
    // is scrolled, so a scrolled grid keeps its bar even when everything would fit.
    auto needed = [](const TGridAxis& Axis) {
        return Axis.LastFirst() > Axis.Fixed || Axis.First > Axis.Fixed;
    };
    for (int pass = 0; pass < 2; ++pass) {
        Down = needed(AxisDown(Height() - (Across ? FScrollBarSize : 0)));
        Across = needed(AxisAcross(Width() - (Down ? FScrollBarSize : 0)));
    }
}

TGridGeometry TCustomGrid::Geometry() const {
    bool across = false;
    bool down = false;
    ScrollBarsShown(across, down);
    // Each extent loses the bar that runs across it and never goes below 0.
    return {AxisAcross(std::max<Integer>(Width() - (down ? FScrollBarSize : 0), 0)),
            AxisDown(std::max<Integer>(Height() - (across ? FScrollBarSize : 0), 0))};
}

Integer TCustomGrid::ClientWidth() const {
    // The client area is what the scroll bars leave, not the whole control.
    return Geometry().Horz.Extent;
}

Integer TCustomGrid::ClientHeight() const {
    return Geometry().Vert.Extent;
}

Integer TCustomGrid::VisibleRowCount() const {
    // Only whole rows from TopRow on count; a partly shown last row does not.
    return Geometry().Vert.FullyShown();
}

Integer TCustomGrid::VisibleColCount() const {
    return Geometry().Horz.FullyShown();
}

TRect TCustomGrid::CellRect(Integer ACol, Integer ARow) const {
    // An empty rectangle (width 0) stands for a cell outside the grid or out of sight; callers
    // test Width() > 0.
    if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount)
        return {};
    const TGridGeometry geometry = Geometry();
    const Integer x = geometry.Horz.Start(ACol);
    // The row is looked up only when the column is in sight.
    const Integer y = x < 0 ? -1 : geometry.Vert.Start(ARow);
    if (x < 0 || y < 0)
        return {};
    return Bounds(x, y, geometry.Horz.Size(ACol), geometry.Vert.Size(ARow));
}

TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y) const {
    const TGridGeometry geometry = Geometry();
    const Integer col = geometry.Horz.At(X);
    // {-1, -1} for a point beyond the last column or row, or outside the grid.
    const Integer row = col < 0 ? -1 : geometry.Vert.At(Y);
    if (col < 0 || row < 0)
        return {-1, -1};
    return {col, row};
}

void TCustomGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) const {
    TGridCoord coord = MouseCoord(X, Y);
    ACol = coord.X;
    ARow = coord.Y;
}

void TCustomGrid::GeometryChanged() {
    // While loading, counts, sizes and fixed parts arrive one by one; Loaded runs this once they
    // are all in.
    if (ComponentState().Contains(csLoading))
        return;
    const TGridGeometry geometry = Geometry();
    // A shrink (fewer rows, a taller window) can leave room below the last row; moving TopRow back
    // to LastFirst fills it. Example: 5 rows, LastFirst 3, TopRow 4: TopRow becomes 3.
    if (FTopRow > geometry.Vert.LastFirst())
        SetTopRow(geometry.Vert.LastFirst());
    if (FLeftCol > geometry.Horz.LastFirst())
        SetLeftCol(geometry.Horz.LastFirst());
    Invalidate();
    // Only the scroll bars and the editor's place wait for the event loop; the repaint is
    // requested now.
    PushLater();
}

// The scroll bars and the editor's place catch up when the event loop
// turns: a burst of changes (rows deleted one by one) costs one push.
void TCustomGrid::PushLater() {
    auto* widget = WidgetAs<TGridWidget>();
    // One push at a time: further calls while one is queued do nothing until PushPending runs.
    if (!widget || FPushPending)
        return;
    FPushPending = true;
    // Queued with the widget as context, so it runs after the current event and only while the
    // widget exists.
    QMetaObject::invokeMethod(
        widget, [widget] { widget->PushPending(); }, Qt::QueuedConnection);
}

// Each bar runs from the first scrollable column (row) to the last that
// still fills the client area, or LeftCol (TopRow) set beyond it, a page
// being what fits whole.
void TCustomGrid::PushScrollBars() {
    auto* widget = WidgetAs<TGridWidget>();
    if (!widget)
        return;
    bool across = false;
    bool down = false;
    ScrollBarsShown(across, down);
    const TGridGeometry geometry = Geometry();
    auto push = [](QScrollBar* Bar, const TGridAxis& Axis) {
        // Bar values count the scrollable ones from 0. Example: Fixed 1, LastFirst 3, First 2:
        // range 0 to 2, value 1; a First set beyond LastFirst widens the range so that the value
        // stays inside it.
        Bar->setRange(0, std::max(Axis.LastFirst(), Axis.First) - Axis.Fixed);
        Bar->setPageStep(std::max<Integer>(Axis.FullyShown(), 1));
        Bar->setValue(Axis.First - Axis.Fixed);
    };
    auto policy = [](bool Shown) { return Shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; };
    // setRange and setValue emit valueChanged; while this flag is set ScrolledByUser ignores them,
    // so a half-pushed bar cannot set TopRow or LeftCol.
    FPushingTopLeft = true;
    if (widget->horizontalScrollBarPolicy() != policy(across))
        widget->setHorizontalScrollBarPolicy(policy(across));
    if (widget->verticalScrollBarPolicy() != policy(down))
        widget->setVerticalScrollBarPolicy(policy(down));
    push(widget->horizontalScrollBar(), geometry.Horz);
    push(widget->verticalScrollBar(), geometry.Vert);
    FPushingTopLeft = false;
}

void TCustomGrid::ScrolledByUser() {
    auto* widget = WidgetAs<TGridWidget>();
    if (FPushingTopLeft || !widget)
        return;
    // Bar value 0 stands for the first scrollable row, so the fixed count is added back; SetTopRow
    // and SetLeftCol clamp, and do nothing when the value is unchanged.
    const Integer top = widget->verticalScrollBar()->value() + FFixedRows;
    const Integer left = widget->horizontalScrollBar()->value() + FFixedCols;
    SetTopRow(top);
    SetLeftCol(left);
}

void TCustomGrid::Resize() {
    TWinControl::Resize();
    GeometryChanged();
}

// --- Counts and fixed parts

void TCustomGrid::SetColCount(Integer Value) {
    // At least one column; fixed columns are cut back to leave one scrollable, and stored widths
    // beyond the count are dropped.
    Value = std::max<Integer>(Value, 1);
    if (FColCount == Value)
        return;
    FColCount = Value;
    if (FFixedCols >= Value)
        FFixedCols = Value - 1;
    if (static_cast<Integer>(FColWidths.size()) > Value)
        FColWidths.resize(Value);
    CountsChanged();
}

void TCustomGrid::SetRowCount(Integer Value) {
    Value = std::max<Integer>(Value, 1);
    if (FRowCount == Value)
        return;
    FRowCount = Value;
    if (FFixedRows >= Value)
        FFixedRows = Value - 1;
    if (static_cast<Integer>(FRowHeights.size()) > Value)
        FRowHeights.resize(Value);
    CountsChanged();
}

void TCustomGrid::CountsChanged() {
    // SizeChanged comes first, so a descendant trims its cell storage to the new counts before the
    // current cell is clamped and the grid repaints.
    SizeChanged();
    ClampCurrent();
    GeometryChanged();
}

void TCustomGrid::SetFixedCols(Integer Value) {
    // While loading the check is skipped, as the count may not have been read yet; Loaded cuts
    // back a fixed count that is still too big.
    if (Value < 0 || (Value >= FColCount && !ComponentState().Contains(csLoading)))
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    FFixedCols = Value;
    ClampCurrent();
    GeometryChanged();
}

void TCustomGrid::SetFixedRows(Integer Value) {
    if (Value < 0 || (Value >= FRowCount && !ComponentState().Contains(csLoading)))
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    FFixedRows = Value;
    ClampCurrent();
    GeometryChanged();
}

void TCustomGrid::SetFixedColor(TColor Value) {
    FFixedColor = Value;
    Invalidate();
}

// The current cell, the anchor and the top-left cell back inside the
// scrollable cells.
void TCustomGrid::ClampCurrent() {
    // Example: FixedCols 1, ColCount 5: column 0 becomes 1 and column 7 becomes 4. Unlike
    // SetTopRow, this sets the fields directly, with no scroll-bar push and no OnTopLeftChanged.
    auto clampCol = [this](Integer C) { return std::clamp(C, FFixedCols, FColCount - 1); };
    auto clampRow = [this](Integer R) { return std::clamp(R, FFixedRows, FRowCount - 1); };
    FCol = clampCol(FCol);
    FRow = clampRow(FRow);
    FAnchor = {clampCol(FAnchor.X), clampRow(FAnchor.Y)};
    FLeftCol = clampCol(FLeftCol);
    FTopRow = clampRow(FTopRow);
}

// --- Sizes

void TCustomGrid::SetDefaultColWidth(Integer Value) {
    // Zero or negative defaults are ignored, so Size always has a positive fallback.
    if (Value <= 0 || FDefaultColWidth == Value)
        return;
    FDefaultColWidth = Value;
    GeometryChanged();
}

void TCustomGrid::SetDefaultRowHeight(Integer Value) {
    if (Value <= 0 || FDefaultRowHeight == Value)
        return;
    FDefaultRowHeight = Value;
    GeometryChanged();
}

Integer TCustomGrid::ColWidths(Integer Index) const {
    CheckCol(Index);
    // The extent plays no part in a size.
    return AxisAcross(0).Size(Index);
}

void TCustomGrid::SetColWidths(Integer Index, Integer Value) {
    CheckCol(Index);
    if (static_cast<Integer>(FColWidths.size()) <= Index)
        FColWidths.resize(Index + 1);
    // A value of 0 or less is stored as 0, which Size reads as the default width; the list grows
    // with zeros to reach Index.
    FColWidths[Index] = std::max<Integer>(Value, 0);
    GeometryChanged();
}

Integer TCustomGrid::RowHeights(Integer Index) const {
    CheckRow(Index);
    return AxisDown(0).Size(Index);
}

void TCustomGrid::SetRowHeights(Integer Index, Integer Value) {
    CheckRow(Index);
    if (static_cast<Integer>(FRowHeights.size()) <= Index)
        FRowHeights.resize(Index + 1);
    FRowHeights[Index] = std::max<Integer>(Value, 0);
    GeometryChanged();
}

// --- Options, current cell, selection, scrolling

void TCustomGrid::SetOptions(TGridOptions Value) {
    if (FOptions == Value)
        return;
    FOptions = Value;
    // Turning editing off closes an open editor and keeps its text.
    if (!FOptions.Contains(goEditing))
        HideEditor(true);
    Invalidate();
}

TGridRect TCustomGrid::Selection() const {
    // The block spans the anchor and the current cell. Example: anchor (3, 2), current (1, 4):
    // Left 1, Top 2, Right 3, Bottom 4.
    TGridRect result{std::min(FAnchor.X, FCol), std::min(FAnchor.Y, FRow),
                     std::max(FAnchor.X, FCol), std::max(FAnchor.Y, FRow)};
    // Row select widens the block to every scrollable column of its rows.
    if (FOptions.Contains(goRowSelect)) {
        result.Left = FFixedCols;
        result.Right = FColCount - 1;
    }
    return result;
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
    // The current cell moves to the bottom-right corner with the anchor, then the anchor is put on
    // the top-left, clamped into the scrollable cells.
    MoveCurrent(Value.Right, Value.Bottom, true);
    FAnchor = {std::clamp(Value.Left, FFixedCols, FColCount - 1),
               std::clamp(Value.Top, FFixedRows, FRowCount - 1)};
    Invalidate();
}

bool TCustomGrid::IsFixed(Integer ACol, Integer ARow) const {
    // A cell is fixed when its column or its row is.
    return ACol < FFixedCols || ARow < FFixedRows;
}

bool TCustomGrid::InSelection(Integer ACol, Integer ARow) const {
    TGridRect selection = Selection();
    return ACol >= selection.Left && ACol <= selection.Right && ARow >= selection.Top &&
           ARow <= selection.Bottom;
}

void TCustomGrid::FocusCell(Integer ACol, Integer ARow) {
    MoveCurrent(ACol, ARow, true);
}

void TCustomGrid::UserFocusCell(Integer ACol, Integer ARow, bool Extend) {
    // Clicks and keys on fixed cells do nothing, whereas FocusCell raises for them.
    if (IsFixed(ACol, ARow))
        return;
    // The anchor stays put only for an extending move with goRangeSelect; otherwise the block
    // shrinks to the new cell.
    MoveCurrent(ACol, ARow, !(Extend && FOptions.Contains(goRangeSelect)));
}

// The current cell moves and comes into sight: a row (column) above or
// left of the scrolled ones becomes the first, one below or right of them
// the last that fits whole.
void TCustomGrid::MoveCurrent(Integer ACol, Integer ARow, bool MoveAnchor) {
    // Cells outside the grid raise even while loading.
    if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount)
        throw EInvalidGridOperation(GridIndexError);
    // While loading only the fields are set: no handler, editor or scrolling runs before the grid
    // is complete.
    if (ComponentState().Contains(csLoading)) {
        FCol = ACol;
        FRow = ARow;
        FAnchor = {ACol, ARow};
        return;
    }
    if (IsFixed(ACol, ARow))
        throw EInvalidGridOperation(GridIndexError);
    bool moves = ACol != FCol || ARow != FRow;
    // OnSelectCell can refuse a move to another cell; staying on the same cell (only the anchor
    // changes) is never refused.
    if (moves && !SelectCell(ACol, ARow))
        return;
    // The editor closes before FCol and FRow change, because HideEditor writes its text to the
    // current cell.
    if (moves)
        HideEditor(true);
    FCol = ACol;
    FRow = ARow;
    if (MoveAnchor)
        FAnchor = {ACol, ARow};
    // At least one row counts as visible, so a grid too short for a whole row still scrolls.
    // Example: 3 rows fit, TopRow 1, FRow 5: TopRow becomes 3, leaving row 5 last in sight.
    Integer visibleRows = std::max<Integer>(VisibleRowCount(), 1);
    if (FRow < FTopRow)
        SetTopRow(FRow);
    else if (FRow >= FTopRow + visibleRows)
        SetTopRow(FRow - visibleRows + 1);
    Integer visibleCols = std::max<Integer>(VisibleColCount(), 1);
    if (FCol < FLeftCol)
        SetLeftCol(FCol);
    else if (FCol >= FLeftCol + visibleCols)
        SetLeftCol(FCol - visibleCols + 1);
    Invalidate();
    // With goAlwaysShowEditor, every move to another cell opens the editor on it.
    if (moves && FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor))
        ShowEditor();
}

bool TCustomGrid::SelectCell(Integer ACol, Integer ARow) {
    bool canSelect = true;
    // canSelect starts true: without a handler every cell can be chosen.
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

// TopRow and LeftCol may leave room below (right of) the last row (column);
// the next change of the geometry takes it back.
void TCustomGrid::SetTopRow(Integer Value) {
    // Clamped into the scrollable rows; an unchanged value pushes nothing and fires no event.
    Value = std::clamp(Value, FFixedRows, FRowCount - 1);
    if (FTopRow == Value)
        return;
    FTopRow = Value;
    ShowTopLeft();
}

void TCustomGrid::SetLeftCol(Integer Value) {
    Value = std::clamp(Value, FFixedCols, FColCount - 1);
    if (FLeftCol == Value)
        return;
    FLeftCol = Value;
    ShowTopLeft();
}

void TCustomGrid::ShowTopLeft() {
    // The bars are pushed at once rather than through PushLater, so they show the new top row
    // before the repaint; then the editor follows its cell.
    PushScrollBars();
    PlaceEditor();
    Invalidate();
    TopLeftChanged();
}

void TCustomGrid::TopLeftChanged() {
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

// --- Rows and columns

void TCustomGrid::DeleteRow(Integer ARow) {
    CheckRow(ARow);
    // At least one scrollable row must remain after the delete.
    if (FRowCount - 1 <= FFixedRows)
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    // The editor closes first, so its text reaches the cell before RowsDeleted lets a descendant
    // drop the row's data.
    HideEditor(true);
    RowsDeleted(ARow);
    // Heights are stored only up to the last one set; a row beyond them has nothing to remove.
    if (ARow < static_cast<Integer>(FRowHeights.size()))
        FRowHeights.erase(FRowHeights.begin() + ARow);
    // ClampCurrent then pulls the current cell, the anchor and the scroll position into the
    // shorter grid.
    --FRowCount;
    ClampCurrent();
    GeometryChanged();
}

void TCustomGrid::InsertRow(Integer ARow) {
    // ARow may equal RowCount, which appends a row.
    if (ARow < 0 || ARow > FRowCount)
        IndexError(ARow);
    HideEditor(true);
    RowInserted(ARow);
    // A stored height list gets a 0 (the default height) at the new row; a row past its end needs
    // nothing.
    if (ARow < static_cast<Integer>(FRowHeights.size()))
        FRowHeights.insert(FRowHeights.begin() + ARow, 0);
    ++FRowCount;
    GeometryChanged();
}

void TCustomGrid::MoveRow(Integer FromIndex, Integer ToIndex) {
    CheckRow(FromIndex);
    CheckRow(ToIndex);
    if (FromIndex == ToIndex)
        return;
    HideEditor(true);
    RowMoved(FromIndex, ToIndex);
    // When both indexes lie past the stored heights, every row involved has the default height and
    // nothing moves.
    if (std::min(FromIndex, ToIndex) < static_cast<Integer>(FRowHeights.size()))
        MoveItem(FRowHeights, FromIndex, ToIndex);
    GeometryChanged();
}

void TCustomGrid::ArrangeRows(const std::vector<Integer>& Order) {
    // Order lists, for each new row in turn, the old row it takes; rows left out are dropped.
    // Example: RowCount 4, Order {0, 3, 1}: the grid keeps 3 rows, old row 3 becomes row 1 and old
    // row 2 is gone.
    const auto count = static_cast<Integer>(Order.size());
    if (count <= FFixedRows)
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    std::vector<bool> named(static_cast<std::size_t>(FRowCount));
    // Every index is checked, and any duplicate refused, before anything changes, so a bad order
    // leaves the grid as it was.
    for (Integer row : Order) {
        if (row < 0 || row >= FRowCount || named[static_cast<std::size_t>(row)])
            throw EInvalidGridOperation(GridIndexError);
        named[static_cast<std::size_t>(row)] = true;
    }
    HideEditor(true);
    RowsArranged(Order);
    std::vector<Integer> heights(static_cast<std::size_t>(count));
    // Rows without a stored height keep 0, the default.
    for (Integer index = 0; index < count; ++index)
        if (Order[index] < static_cast<Integer>(FRowHeights.size()))
            heights[index] = FRowHeights[Order[index]];
    FRowHeights = std::move(heights);
    FRowCount = count;
    // The row count may have shrunk, so CountsChanged trims storage and clamps the current cell
    // and scroll position.
    CountsChanged();
}

void TCustomGrid::DeleteColumn(Integer ACol) {
    CheckCol(ACol);
    // At least one scrollable column must remain.
    if (FColCount - 1 <= FFixedCols)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    HideEditor(true);
    ColumnDeleted(ACol);
    if (ACol < static_cast<Integer>(FColWidths.size()))
        FColWidths.erase(FColWidths.begin() + ACol);
    --FColCount;
    CountsChanged();
}

void TCustomGrid::InvalidateRow(Integer ARow) {
    auto* widget = WidgetAs<TGridWidget>();
    // Nothing to repaint without a shown widget, or for a row outside the grid.
    if (!widget || !widget->isVisible() || ARow < 0 || ARow >= FRowCount)
        return;
    // A row starts at the same place whether a scroll bar shortens the view
    // or not, and a strip under the bar repaints nothing: the bars need not
    // be settled first, which would cost more than the repaint.
    const TGridAxis down = AxisDown(Height());
    const Integer top = down.Start(ARow);
    // The strip spans the viewport's whole width and includes the row's lower line.
    if (top >= 0)
        widget->viewport()->update(0, top, widget->viewport()->width(),
                                   down.Size(ARow) + GridLineWidth());
}

void TCustomGrid::InvalidateCell(Integer ACol, Integer ARow) {
    auto* widget = WidgetAs<TGridWidget>();
    if (!widget || !widget->isVisible())
        return;
    const TRect cell = CellRect(ACol, ARow);
    // Skipped for a cell out of sight; the area includes the cell's right and lower lines.
    if (cell.Width() > 0)
        widget->viewport()->update(cell.Left, cell.Top, cell.Width() + GridLineWidth(),
                                   cell.Height() + GridLineWidth());
}

AnsiString TCustomGrid::CellText(Integer, Integer) const {
    // The base grid holds no text, so default drawing shows empty cells.
    return "";
}

// --- The in-place editor

AnsiString TCustomGrid::GetEditText(Integer ACol, Integer ARow) {
    // The text starts empty; only OnGetEditText supplies one.
    AnsiString value;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TCustomGrid::SetEditText(Integer ACol, Integer ARow, const AnsiString& Value) {
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

void TCustomGrid::SetEditorMode(bool Value) {
    if (Value)
        ShowEditor();
    else
        HideEditor(true);
}

void TCustomGrid::ShowEditor() {
    // Nothing happens while already editing, without goEditing, or on a fixed current cell;
    // callers that go on check EditorMode afterwards.
    if (FEditorMode || !FOptions.Contains(goEditing) || IsFixed(FCol, FRow))
        return;
    // The start text is kept so that Escape (HideEditor(false)) can put it back.
    FEditorOriginal = GetEditText(FCol, FRow);
    FInplaceEdit.Reset(FEditorOriginal);
    FEditorMode = true;
    // Editor mode is set before the widget opens, so PlaceEditor shows the line edit; SelectAll
    // afterwards pushes the full selection into it.
    OpenWidgetEditor();
    FInplaceEdit.SelectAll();
}

// Editing ends with the final text (or, refused, the text it started with)
// going to SetEditText once more. The keyboard goes back to the grid before
// the editor hides, so that it lands nowhere else.
void TCustomGrid::HideEditor(bool Accept) {
    if (!FEditorMode)
        return;
    // Cleared first: the editor counts as closed even if SetEditText raises, and EditorTextChanged
    // writes nothing more.
    FEditorMode = false;
    // EditorTextChanged has already written every edit, so a refused edit must send the start text
    // to put the cell back.
    if (!Accept)
        FInplaceEdit.Reset(FEditorOriginal);
    if (FEditorWidget) {
        if (FEditorWidget->hasFocus())
            WidgetAs<QWidget>()->setFocus();
        FEditorWidget->hide();
    }
    SetEditText(FCol, FRow, FInplaceEdit.FText);
    // The cell repaints with the text it now holds, no longer covered by the line edit.
    InvalidateCell(FCol, FRow);
}

void TCustomGrid::EditorTextChanged() {
    // Each edit reaches SetEditText at once, so a TStringGrid cell follows the editor while
    // typing.
    if (FEditorMode)
        SetEditText(FCol, FRow, FInplaceEdit.FText);
}

void TCustomGrid::OpenWidgetEditor() {
    auto* widget = WidgetAs<TGridWidget>();
    // Without a widget, editing lives in the model only; UpdateWidget opens the line edit once a
    // widget exists.
    if (!widget)
        return;
    if (!FEditorWidget)
        FEditorWidget = MakeEditorWidget(widget->viewport());
    FInplaceEdit.PushToWidget();
    PlaceEditor();
    FEditorWidget->setFocus();
}

// The editor lies over the current cell while it is in sight.
void TCustomGrid::PlaceEditor() {
    if (!FEditorWidget)
        return;
    const TRect cell = CellRect(FCol, FRow);
    // A current cell scrolled out of sight hides the line edit without ending editing; ShowTopLeft
    // places it again after each scroll.
    const bool shown = FEditorMode && cell.Width() > 0;
    if (shown)
        FEditorWidget->setGeometry(cell.Left, cell.Top, cell.Width(), cell.Height());
    FEditorWidget->setVisible(shown);
}

// A line edit whose changes, selections and keys reach the grid.
QWidget* TCustomGrid::MakeEditorWidget(QWidget* Parent) {
    auto* line = new QLineEdit(Parent);
    line->setFrame(false);
    line->hide();
    // textEdited fires only for the user's edits, not for setText, and PushToWidget blocks signals
    // as well.
    QObject::connect(line, &QLineEdit::textEdited, line, [this, line](const QString& Text) {
        EventBoundary(this, [&] {
            int cursor = line->cursorPosition();
            // The cursor is a character position in the QString; the UTF-8 length of the text
            // before it gives the byte offset. Example: "äb" with the cursor at 1 gives 2.
            FInplaceEdit.UserEdited(FromQString(Text),
                                    static_cast<Integer>(FromQString(Text.left(cursor)).size()));
        });
    });
    QObject::connect(line, &QLineEdit::selectionChanged, line, [this, line] {
        QString text = line->text();
        // With no selection the start is the cursor and the length 0; both become byte offsets as
        // above.
        int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        int length = static_cast<int>(line->selectedText().size());
        FInplaceEdit.UserSelected(
            static_cast<Integer>(FromQString(text.left(start)).size()),
            static_cast<Integer>(FromQString(text.mid(start, length)).size()));
    });
    line->installEventFilter(new TEditorKeyFilter(line, [this, line](QEvent* Event) {
        bool taken = false;
        // KeyEvent decides whether the grid takes the key; a taken key never reaches the line
        // edit.
        EventBoundary(this, [&] { taken = KeyEvent(Event, line); });
        return taken;
    }));
    return line;
}

void TCustomGrid::KeyDown(Integer& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    // Shift extends the block for arrow, page and Home/End moves; Tab turns it off below.
    bool extend = Shift.Contains(ssShift);
    // A page is the number of rows from TopRow on that fit whole, at least one.
    Integer page = std::max<Integer>(VisibleRowCount(), 1);
    // Each move ends editing with the text kept, clamps into the scrollable cells and marks the
    // key handled (Key 0). Example: Up on the first scrollable row stays on that row.
    auto moveTo = [&](Integer ACol, Integer ARow) {
        HideEditor(true);
        UserFocusCell(std::clamp(ACol, FFixedCols, FColCount - 1),
                      std::clamp(ARow, FFixedRows, FRowCount - 1), extend);
        Key = 0;
    };
    switch (Key) {
    case Key_Return:
    case Key_Enter:
    case Key_F2:
        if (!FOptions.Contains(goEditing))
            return;
        // Enter closes an open editor and opens a closed one; F2 only opens, since ShowEditor does
        // nothing while editing.
        if (FEditorMode && Key != Key_F2)
            HideEditor(true);
        else
            ShowEditor();
        Key = 0;
        return;
    case Key_Escape:
        // Escape refuses the edit; without an open editor the key is left for others.
        if (FEditorMode) {
            HideEditor(false);
            Key = 0;
        }
        return;
    case Key_Up:
        return moveTo(FCol, FRow - 1);
    case Key_Down:
        return moveTo(FCol, FRow + 1);
    case Key_PageUp:
        return moveTo(FCol, FRow - page);
    case Key_PageDown:
        return moveTo(FCol, FRow + page);
    case Key_Tab:
    case Key_Backtab: {
        if (!FOptions.Contains(goTabs))
            return;
        extend = false;
        // Shift+Tab arrives either as Backtab or as Tab with Shift.
        bool backwards = Key == Key_Backtab || Shift.Contains(ssShift);
        if (backwards)
            return moveTo(FCol > FFixedCols ? FCol - 1 : FColCount - 1,
                          FCol > FFixedCols ? FRow : FRow - 1);
        // Forward from the last column wraps to the first scrollable column of the next row; on
        // the last row the clamp keeps the row, so Tab goes to that row's first scrollable column.
        return moveTo(FCol + 1 < FColCount ? FCol + 1 : FFixedCols,
                      FCol + 1 < FColCount ? FRow : FRow + 1);
    }
    default:
        break;
    }
    // While editing, Left, Right, Home and End are left to the line edit's cursor.
    if (FEditorMode)
        return;
    switch (Key) {
    case Key_Left:
        return moveTo(FCol - 1, FRow);
    case Key_Right:
        return moveTo(FCol + 1, FRow);
    case Key_Home:
        // Ctrl+Home goes to the first scrollable cell and Ctrl+End to the last cell.
        return moveTo(FFixedCols, Shift.Contains(ssCtrl) ? FFixedRows : FRow);
    case Key_End:
        return moveTo(FColCount - 1, Shift.Contains(ssCtrl) ? FRowCount - 1 : FRow);
    default:
        break;
    }
}

// A character typed on the grid starts editing with that character.
void TCustomGrid::KeyPress(WideChar& Key) {
    TWinControl::KeyPress(Key);
    // Control characters (below space) do not start editing; nor does a key while the editor is
    // already open.
    if (Key < u' ' || FEditorMode || !FOptions.Contains(goEditing))
        return;
    ShowEditor();
    // ShowEditor may refuse, for example on a fixed current cell.
    if (!FEditorMode)
        return;
    std::u16string typed(1, Key);
    // The UTF-16 character passes through QString into UTF-8; it replaces the whole text, and the
    // cursor goes after it.
    FInplaceEdit.SetText(FromQString(QString::fromStdU16String(typed)));
    FInplaceEdit.SetSelStart(static_cast<Integer>(FInplaceEdit.Text().size()));
    Key = 0;
}

void TCustomGrid::FontChanged() {
    TWinControl::FontChanged();
    // The canvas used to paint cells gets the new font.
    FCanvas->Font()->Assign(Font());
    Invalidate();
}

void TCustomGrid::Loaded() {
    TWinControl::Loaded();
    // Fixed counts read while loading may exceed the counts read with them; each is cut back to
    // leave one scrollable, then the counts take effect as CountsChanged would make them.
    if (FFixedRows >= FRowCount)
        FFixedRows = FRowCount - 1;
    if (FFixedCols >= FColCount)
        FFixedCols = FColCount - 1;
    SizeChanged();
    ClampCurrent();
    GeometryChanged();
}

void TCustomGrid::DefineProperties(TFiler* Filer) {
    TWinControl::DefineProperties(Filer);
    // The per-index sizes are stored as list properties beside the published ones.
    DefineSizes(Filer, "ColWidths", &TCustomGrid::FColWidths, &TCustomGrid::FColCount,
                &TCustomGrid::FDefaultColWidth);
    DefineSizes(Filer, "RowHeights", &TCustomGrid::FRowHeights, &TCustomGrid::FRowCount,
                &TCustomGrid::FDefaultRowHeight);
}

// Every size of the list, written when one differs from the default (or
// from the inherited form's grid); a list read holds at most one size per
// column (row), each at least 0.
void TCustomGrid::DefineSizes(TFiler* Filer, const char* Name,
                              std::vector<Integer> TCustomGrid::*Sizes, Integer TCustomGrid::*Count,
                              Integer TCustomGrid::*Default) {
    // The same rule as TGridAxis::Size: a missing or non-positive entry reads as the default.
    auto sizeAt = [&](const TCustomGrid& Grid, Integer Index) {
        const std::vector<Integer>& sizes = Grid.*Sizes;
        return Index < static_cast<Integer>(sizes.size()) && sizes[Index] > 0 ? sizes[Index]
                                                                              : Grid.*Default;
    };
    auto* ancestor = dynamic_cast<TCustomGrid*>(Filer->Ancestor());
    bool hasData = false;
    // Example without an ancestor: default 64, ColCount 3, widths {0, 100}: index 1 differs, so
    // the whole list is written as 64, 100, 64. With an ancestor, an index beyond its count counts
    // as a difference.
    for (Integer index = 0; index < this->*Count && !hasData; ++index) {
        const Integer size = sizeAt(*this, index);
        hasData = ancestor ? index >= ancestor->*Count || sizeAt(*ancestor, index) != size
                           : size != this->*Default;
    }
    Filer->DefineProperty(
        Name,
        [this, Sizes, Count](TReader& Reader) {
            std::vector<Integer>& sizes = this->*Sizes;
            sizes.clear();
            Reader.ReadListBegin();
            // Entries at or beyond the current count are read and dropped; negatives are stored as
            // 0, the default.
            for (Integer index = 0; !Reader.EndOfList(); ++index) {
                const Integer size = Reader.ReadInteger();
                if (index < this->*Count)
                    sizes.push_back(std::max<Integer>(size, 0));
            }
            Reader.ReadListEnd();
            // While loading, GeometryChanged returns at once and Loaded does the work.
            GeometryChanged();
        },
        [&, sizeAt](TWriter& Writer) {
            Writer.WriteListBegin();
            for (Integer index = 0; index < this->*Count; ++index)
                Writer.WriteInteger(sizeAt(*this, index));
            Writer.WriteListEnd();
        },
        hasData);
}

// --- The mouse

// A press takes the keyboard; on a line in the fixed cells it starts
// sizing, on a cell it makes it current (Shift extends the block) and
// starts selecting, a double click opens the editor. OnMouseDown follows.
void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // Focus comes with the mouse reason, and only when the control can take it.
    if (QWidget* widget = WidgetAs<QWidget>(); widget && CanFocus())
        widget->setFocus(Qt::MouseFocusReason);
    // Only the left button sizes or selects; a press that starts sizing selects nothing.
    if (Button == mbLeft && !StartSizing(X, Y)) {
        const TGridCoord cell = MouseCoord(X, Y);
        // A double click opens the editor on the current cell.
        if (Shift.Contains(ssDouble)) {
            if (FOptions.Contains(goEditing))
                SetEditorMode(true);
        } else if (cell.X >= 0 && !IsFixed(cell.X, cell.Y)) {
            UserFocusCell(cell.X, cell.Y, Shift.Contains(ssShift));
            // From now on, moves with the button down extend the block (MouseMove).
            FSelecting = true;
        }
    }
    // A press on the cell being edited leaves the keyboard with the editor.
    if (FEditorMode && FEditorWidget)
        FEditorWidget->setFocus(Qt::MouseFocusReason);
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (FSizing.Index >= 0) {
        // The size is the distance from the sized one's start to the mouse, at least 1. Example: a
        // column starting at 65 with the mouse at 150 gets width 85.
        const Integer size = std::max<Integer>((FSizing.Rows ? Y : X) - FSizing.Start, 1);
        if (FSizing.Rows)
            SetRowHeights(FSizing.Index, size);
        else
            SetColWidths(FSizing.Index, size);
    } else if (FSelecting && FOptions.Contains(goRangeSelect)) {
        // Dragging over fixed cells or past the grid leaves the block as it is.
        const TGridCoord cell = MouseCoord(X, Y);
        if (cell.X >= 0 && !IsFixed(cell.X, cell.Y))
            UserFocusCell(cell.X, cell.Y, true);
    } else if (!FSelecting) {
        // With no button work going on, hovering shows the sizing cursor over a line that can be
        // dragged.
        PushSizingCursor(X, Y);
    }
    TWinControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (Button == mbLeft) {
        // Releasing the left button ends both drag selection and sizing.
        FSelecting = false;
        FSizing = TSizing();
    }
    TWinControl::MouseUp(Button, Shift, X, Y);
}

// Columns are sized by their right line in the fixed rows, rows by their
// lower line in the fixed columns.
bool TCustomGrid::StartSizing(Integer X, Integer Y) {
    const TGridGeometry geometry = Geometry();
    // Column lines count only within the band of fixed rows; Start is kept so that MouseMove can
    // turn the mouse position into a width.
    if (FOptions.Contains(goColSizing) && Y < geometry.Vert.FixedExtent()) {
        const Integer col = geometry.Horz.LineNear(X);
        if (col >= 0) {
            FSizing = TSizing{false, col, geometry.Horz.Start(col)};
            return true;
        }
    }
    if (FOptions.Contains(goRowSizing) && X < geometry.Horz.FixedExtent()) {
        const Integer row = geometry.Vert.LineNear(Y);
        if (row >= 0) {
            FSizing = TSizing{true, row, geometry.Vert.Start(row)};
            return true;
        }
    }
    return false;
}

void TCustomGrid::PushSizingCursor(Integer X, Integer Y) {
    auto* widget = WidgetAs<TGridWidget>();
    if (!widget)
        return;
    // StartSizing serves only as a test here: the sizing state is put back, so hovering never
    // starts a drag.
    const TSizing before = FSizing;
    const bool sizes = StartSizing(X, Y);
    const bool rows = FSizing.Rows;
    FSizing = before;
    if (sizes)
        widget->viewport()->setCursor(rows ? Qt::SplitVCursor : Qt::SplitHCursor);
    else
        widget->viewport()->unsetCursor();
}

// The focused cell is drawn so while the grid has the keyboard.
void TCustomGrid::DoEnter() {
    // gdFocused depends on Focused(), so the current cell repaints when the grid gains or loses
    // the keyboard.
    InvalidateCell(FCol, FRow);
    TWinControl::DoEnter();
}

void TCustomGrid::DoExit() {
    InvalidateCell(FCol, FRow);
    TWinControl::DoExit();
}

// --- Painting

// The area beyond the last column and row takes the grid's colour; each
// cell in the dirty rectangle is painted, then its right and lower line.
void TCustomGrid::PaintCells(QPainter* Painter, const TRect& Dirty) {
    // The whole dirty area is first filled with the grid's colour, which remains wherever no cell
    // is painted.
    Painter->fillRect(QRect(Dirty.Left, Dirty.Top, Dirty.Width(), Dirty.Height()),
                      ColorToQColor(Color()));
    QStyleOption option;
    QWidget* widget = WidgetAs<QWidget>();
    option.initFrom(widget);
    // Grid lines take the colour the widget style gives for table grid lines.
    const QColor lines = QColor::fromRgba(static_cast<QRgb>(
        widget->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, widget)));
    const TGridGeometry geometry = Geometry();
    geometry.Horz.Walk([&](Integer col, Integer x) {
        // A column starting at or right of the dirty area ends the walk; one ending, line
        // included, at or left of it is skipped.
        if (x >= Dirty.Right)
            return false;
        const Integer width = geometry.Horz.Size(col);
        if (x + width + GridLineWidth() <= Dirty.Left)
            return true;
        geometry.Vert.Walk([&](Integer row, Integer y) {
            if (y >= Dirty.Bottom)
                return false;
            const Integer height = geometry.Vert.Size(row);
            if (y + height + GridLineWidth() <= Dirty.Top)
                return true;
            // PaintCell clips to the cell, so its lines are drawn after it and stay visible.
            PaintCell(Painter, Bounds(x, y, width, height), col, row);
            const bool fixed = IsFixed(col, row);
            Painter->setPen(lines);
            // Each line lies in the pixels just after the cell, which the line width reserves.
            if (FOptions.Contains(fixed ? goFixedVertLine : goVertLine))
                Painter->drawLine(x + width, y, x + width, y + height);
            if (FOptions.Contains(fixed ? goFixedHorzLine : goHorzLine))
                Painter->drawLine(x, y + height, x + width, y + height);
            return true;
        });
        return true;
    });
}

void TCustomGrid::PaintCell(QPainter* Painter, const TRect& Rect, Integer ACol, Integer ARow) {
    TGridDrawState state;
    bool focusedCell = ACol == FCol && ARow == FRow;
    // A fixed cell is never marked selected.
    if (IsFixed(ACol, ARow))
        state.Include(gdFixed);
    else if (InSelection(ACol, ARow))
        state.Include(gdSelected);
    if (focusedCell && Focused())
        state.Include(gdFocused);
    Painter->save();
    Painter->setClipRect(QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()));
    // The canvas draws through this painter only during the call; its handle is cleared before the
    // painter state is restored.
    FCanvas->SetHandle(Painter);
    // The font is copied afresh for each cell, since painting a highlighted cell changes its
    // colour.
    FCanvas->Font()->Assign(Font());
    if (FDefaultDrawing) {
        // The current cell is highlighted only with goDrawFocusSelected or goRowSelect; otherwise
        // it shows the plain colour and a focus rectangle.
        bool highlighted =
            state.Contains(gdSelected) && (!focusedCell || FOptions.Contains(goDrawFocusSelected) ||
                                           FOptions.Contains(goRowSelect));
        FCanvas->Brush()->SetColor(state.Contains(gdFixed) ? FFixedColor
                                   : highlighted           ? clHighlight
                                                           : Color());
        if (highlighted)
            FCanvas->Font()->SetColor(clHighlightText);
        // TextRect fills the cell with the brush and draws the text 2 pixels in from its top-left
        // corner.
        FCanvas->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, CellText(ACol, ARow));
        if (focusedCell && !state.Contains(gdFixed))
            FCanvas->DrawFocusRect(Rect);
    }
    // OnDrawCell runs after the default drawing and paints over it, or alone when DefaultDrawing
    // is off.
    DrawCell(ACol, ARow, Rect, state);
    FCanvas->SetHandle(nullptr);
    Painter->restore();
}

void TCustomGrid::DrawCell(Integer ACol, Integer ARow, const TRect& Rect, TGridDrawState State) {
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, Rect, State);
}

QWidget* TCustomGrid::CreateWidget(QWidget* ParentWidget) {
    auto* widget = new TGridWidget(ParentWidget, *this);
    // The vertical bar's width stands for both bars; ScrollBarsShown needs it to know the room a
    // bar takes.
    FScrollBarSize = widget->verticalScrollBar()->sizeHint().width();
    return widget;
}

void TCustomGrid::UpdateWidget() {
    TWinControl::UpdateWidget();
    // GeometryChanged only queues the push; the new widget gets its bars at once here.
    GeometryChanged();
    PushScrollBars();
    // An edit begun without a widget gets its line edit now.
    if (FEditorMode)
        OpenWidgetEditor();
}

// The editor's line takes the grid's colour from the palette.
void TCustomGrid::UpdateWidgetColors() {
    TWinControl::UpdateWidgetColors();
    if (auto* widget = WidgetAs<TGridWidget>()) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, ColorToQColor(Color()));
        widget->setPalette(palette);
    }
}

void TCustomGrid::ConnectWidget() {
    TWinControl::ConnectWidget();
    auto* widget = WidgetAs<TGridWidget>();
    // valueChanged also fires for the grid's own setRange and setValue; ScrolledByUser drops those
    // through FPushingTopLeft.
    for (QScrollBar* bar : {widget->verticalScrollBar(), widget->horizontalScrollBar()})
        QObject::connect(bar, &QScrollBar::valueChanged, widget,
                         [this] { EventBoundary(this, [this] { ScrolledByUser(); }); });
}

// ---------------------------------------------------------------------------
// TDrawGrid

void TDrawGrid::PublishedProperties(TPropertyBuilder<TDrawGrid>&) {}

// ---------------------------------------------------------------------------
// TStringGridStrings

TGridCoord TStringGridStrings::CellOf(Integer Index) const {
    // A row list is as long as the column count and a column list as long as the row count.
    if (Index < 0 || Index >= GetCount())
        IndexError(Index);
    // For a column list FIndex is the column and Index the row; for a row list it is the reverse.
    return FIsColumn ? TGridCoord{FIndex, Index} : TGridCoord{Index, FIndex};
}

Integer TStringGridStrings::GetCount() const {
    return FIsColumn ? FGrid.RowCount() : FGrid.ColCount();
}

AnsiString TStringGridStrings::Get(Integer Index) const {
    TGridCoord cell = CellOf(Index);
    return FGrid.Cells(cell.X, cell.Y);
}

void TStringGridStrings::Put(Integer Index, const AnsiString& S) {
    TGridCoord cell = CellOf(Index);
    FGrid.SetCells(cell.X, cell.Y, S);
}

TObject* TStringGridStrings::GetObject(Integer Index) const {
    TGridCoord cell = CellOf(Index);
    return FGrid.Objects(cell.X, cell.Y);
}

void TStringGridStrings::PutObject(Integer Index, TObject* AObject) {
    TGridCoord cell = CellOf(Index);
    FGrid.SetObjects(cell.X, cell.Y, AObject);
}

Integer TStringGridStrings::Add(const AnsiString& S) {
    // Add fills the first empty cell and returns its index; when none is empty it returns -1 and
    // adds nothing.
    for (Integer index = 0; index < GetCount(); ++index)
        if (Get(index).empty()) {
            Put(index, S);
            return index;
        }
    return -1;
}

void TStringGridStrings::Clear() {
    // Text and object are both cleared cell by cell, so each cell whose text changes repaints.
    for (Integer index = 0; index < GetCount(); ++index) {
        Put(index, "");
        PutObject(index, nullptr);
    }
}

void TStringGridStrings::Delete(Integer) {
    // The list's length follows the grid's counts, so items cannot be inserted or deleted through
    // it.
    throw EInvalidGridOperation("Cannot insert or delete rows from grid");
}

void TStringGridStrings::Insert(Integer, const AnsiString&) {
    throw EInvalidGridOperation("Cannot insert or delete rows from grid");
}

// ---------------------------------------------------------------------------
// TStringGrid

TStringGrid::TStringGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

TStringGrid::~TStringGrid() = default;

void TStringGrid::PublishedProperties(TPropertyBuilder<TStringGrid>&) {}

const TStringGrid::TCell* TStringGrid::FindCell(Integer ACol, Integer ARow) const {
    // Rows, and cells within a row, are stored only as far as cells were written; a cell beyond
    // them has no storage yet.
    if (ARow < 0 || ARow >= static_cast<Integer>(FCells.Count()) || ACol < 0 ||
        ACol >= static_cast<Integer>(FCells[ARow].size()))
        return nullptr;
    return &FCells[ARow][ACol];
}

TStringGrid::TCell& TStringGrid::CellAt(Integer ACol, Integer ARow) {
    // Writing checks against the grid's counts, then grows storage to reach the cell; each row
    // grows only to its own last written column.
    if (ACol < 0 || ACol >= ColCount())
        throw EInvalidGridOperation(GridIndexError);
    if (ARow < 0 || ARow >= RowCount())
        throw EInvalidGridOperation(GridIndexError);
    if (static_cast<Integer>(FCells.Count()) <= ARow)
        FCells.SetCount(ARow + 1);
    TCellRow& row = FCells[ARow];
    if (static_cast<Integer>(row.size()) <= ACol)
        row.resize(ACol + 1);
    return row[ACol];
}

const AnsiString& TStringGrid::Cells(Integer ACol, Integer ARow) const {
    // Unwritten cells return one shared empty string, so the reference stays valid after the call.
    static const AnsiString none;
    const TCell* cell = FindCell(ACol, ARow);
    return cell ? cell->Text : none;
}

void TStringGrid::SetCells(Integer ACol, Integer ARow, const AnsiString& Value) {
    TCell& cell = CellAt(ACol, ARow);
    // An unchanged text skips the repaint.
    if (cell.Text == Value)
        return;
    cell.Text = Value;
    InvalidateCell(ACol, ARow);
}

void TStringGrid::SetCells(Integer ACol, Integer ARow, AnsiString&& Value) {
    TCell& cell = CellAt(ACol, ARow);
    if (cell.Text == Value)
        return;
    cell.Text = std::move(Value);
    InvalidateCell(ACol, ARow);
}

AnsiString TStringGrid::TakeCells(Integer ACol, Integer ARow) {
    TCell& cell = CellAt(ACol, ARow);
    // The text is moved out, leaving the cell empty; clear() gives the moved-from string a known
    // state.
    AnsiString text = std::move(cell.Text);
    cell.Text.clear();
    if (!text.empty())
        InvalidateCell(ACol, ARow);
    return text;
}

TStringGrid::TCellRow TStringGrid::TakeRow(Integer ARow) {
    CheckRow(ARow);
    // A row never stored returns an empty row and repaints nothing.
    if (ARow >= static_cast<Integer>(FCells.Count()))
        return {};
    TCellRow cells = std::move(FCells[static_cast<std::size_t>(ARow)]);
    FCells[static_cast<std::size_t>(ARow)].clear();
    if (!cells.empty())
        InvalidateRow(ARow);
    return cells;
}

void TStringGrid::PutRow(Integer ARow, TCellRow&& Cells) {
    CheckRow(ARow);
    // A row longer than the column count is cut to it.
    if (static_cast<Integer>(Cells.size()) > ColCount())
        Cells.resize(static_cast<std::size_t>(ColCount()));
    if (static_cast<Integer>(FCells.Count()) <= ARow)
        FCells.SetCount(static_cast<std::size_t>(ARow) + 1);
    FCells[static_cast<std::size_t>(ARow)] = std::move(Cells);
    InvalidateRow(ARow);
}

TObject* TStringGrid::Objects(Integer ACol, Integer ARow) const {
    const TCell* cell = FindCell(ACol, ARow);
    return cell ? cell->Object : nullptr;
}

void TStringGrid::SetObjects(Integer ACol, Integer ARow, TObject* Value) {
    CellAt(ACol, ARow).Object = Value;
}

TStrings* TStringGrid::Rows(Integer Index) {
    CheckRow(Index);
    // Lists are made on first use and kept, keyed by kind and index, so the same pointer comes
    // back each time.
    auto& list = FLists[{false, Index}];
    if (!list)
        list = std::make_unique<TStringGridStrings>(*this, false, Index);
    return list.get();
}

TStrings* TStringGrid::Cols(Integer Index) {
    CheckCol(Index);
    auto& list = FLists[{true, Index}];
    if (!list)
        list = std::make_unique<TStringGridStrings>(*this, true, Index);
    return list.get();
}

void TStringGrid::SetRows(Integer Index, const TStrings* Value) {
    Rows(Index)->Assign(Value);
}

void TStringGrid::SetCols(Integer Index, const TStrings* Value) {
    Cols(Index)->Assign(Value);
}

AnsiString TStringGrid::CellText(Integer ACol, Integer ARow) const {
    // Default drawing shows the stored text.
    return Cells(ACol, ARow);
}

AnsiString TStringGrid::GetEditText(Integer ACol, Integer ARow) {
    // The editor starts with the cell's text; OnGetEditText may change it.
    AnsiString value = Cells(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TStringGrid::SetEditText(Integer ACol, Integer ARow, const AnsiString& Value) {
    // The cell takes the text before the handler runs, so OnSetEditText can read the new value
    // through Cells.
    SetCells(ACol, ARow, Value);
    TCustomGrid::SetEditText(ACol, ARow, Value);
}

void TStringGrid::RowsDeleted(Integer Index) {
    // Rows past the stored ones have no data to drop.
    if (Index < static_cast<Integer>(FCells.Count()))
        FCells.Delete(Index);
}

void TStringGrid::RowInserted(Integer Index) {
    // Inserted only among the stored rows; a row beyond them is unwritten anyway.
    if (Index < static_cast<Integer>(FCells.Count()))
        FCells.Insert(Index, TCellRow());
}

void TStringGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
    const auto count = static_cast<Integer>(FCells.Count());
    // With both indexes past the stored rows, all rows involved are unwritten and nothing moves;
    // otherwise storage grows to hold the higher index so Move has both ends.
    if (std::min(FromIndex, ToIndex) >= count)
        return;
    if (std::max(FromIndex, ToIndex) >= count)
        FCells.SetCount(std::max(FromIndex, ToIndex) + 1);
    FCells.Move(FromIndex, ToIndex);
}

void TStringGrid::RowsArranged(const std::vector<Integer>& Order) {
    std::vector<TCellRow> rows(Order.size());
    // Mirrors ArrangeRows: new row i takes old row Order[i], and an old row never stored gives an
    // empty row.
    for (std::size_t index = 0; index < Order.size(); ++index)
        if (Order[index] < static_cast<Integer>(FCells.Count()))
            rows[index] = std::move(FCells[static_cast<std::size_t>(Order[index])]);
    FCells.Assign(std::move(rows));
}

void TStringGrid::ColumnDeleted(Integer Index) {
    // Each stored row wide enough to hold the column loses it; narrower rows have nothing there.
    for (std::size_t index = 0; index < FCells.Count(); ++index)
        if (TCellRow& row = FCells[index]; Index < static_cast<Integer>(row.size()))
            row.erase(row.begin() + Index);
}

void TStringGrid::SizeChanged() {
    // Storage beyond the new counts is dropped, so cells outside the grid do not reappear when it
    // grows again.
    if (static_cast<Integer>(FCells.Count()) > RowCount())
        FCells.SetCount(RowCount());
    for (std::size_t index = 0; index < FCells.Count(); ++index)
        if (TCellRow& row = FCells[index]; static_cast<Integer>(row.size()) > ColCount())
            row.resize(ColCount());
}
