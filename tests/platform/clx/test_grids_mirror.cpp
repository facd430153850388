// String grids shown offscreen: the widget paints the component's cells
// where CellRect says they are and repaints one changed cell, OnDrawCell
// paints through the canvas, the user's mouse, keys and typing reach the
// grid and its in-place editor, the text is measured outside painting, and
// a block of cells round-trips through the real clipboard. The geometry is
// tried at three window sizes, with and without scroll bars, and after the
// user sized a column and a row.
#include "clx/Clipbrd.h"
#include "clx/Dialogs.h"
#include "clx/Grids.h"

#include "ClxTestSupport.h"
#include "TestSupport.h"

#include <QtGui/QImage>
#include <QtGui/QPaintEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace zxtest;

const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

// The rectangles of the paint events of the widget it is installed on.
class TPaintRecorder : public QObject {
public:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint)
            Rects.push_back(static_cast<QPaintEvent*>(Event)->rect());
        return false;
    }
    std::vector<QRect> Rects;
};

// A colour of the grid's canvas as Qt reads it back.
TColor ColourOf(const QColor& Colour) {
    return static_cast<TColor>(Colour.red() | Colour.green() << 8 | Colour.blue() << 16);
}

class GridMirrorTest : public TFormTest {
protected:
    void SetUp() override {
        TFormTest::SetUp();
        Grid = Make<TStringGrid>();
        Grid->SetBounds(8, 8, 380, 260);
        Grid->SetColCount(4);
        Grid->SetRowCount(50);
    }
    void Press(QWidget* Widget, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, Key, Modifiers);
        QApplication::sendEvent(Widget, &press);
    }
    QAbstractScrollArea* Area() { return qobject_cast<QAbstractScrollArea*>(Grid->Handle()); }
    // Where the cells are painted and the mouse is read.
    QWidget* Cells() { return Area()->viewport(); }
    QLineEdit* Editor() { return Grid->Handle()->findChild<QLineEdit*>(); }
    // A mouse event at a point of the grid's client area.
    void Mouse(QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons,
               Qt::KeyboardModifiers Modifiers = {}) {
        QPointF local(At);
        const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(Type, local, Cells()->mapToGlobal(local), button, Buttons, Modifiers);
        QApplication::sendEvent(Cells(), &event);
    }
    void ClickCell(Integer ACol, Integer ARow, Qt::KeyboardModifiers Modifiers = {}) {
        const TRect cell = Grid->CellRect(ACol, ARow);
        const QPoint at(cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Modifiers);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, Modifiers);
    }
    // The user drags a line from one point to another.
    void Drag(QPoint From, QPoint To) {
        Mouse(QEvent::MouseButtonPress, From, Qt::LeftButton);
        Mouse(QEvent::MouseMove, To, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, To, Qt::NoButton);
    }
    // What the window shows once the pending paints are done: the window
    // system's copy, which holds only what was painted.
    QImage OnScreen(const std::string& Name) {
        Application->ProcessMessages();
        QWidget* window = Form->Handle();
        QImage image = window->screen()->grabWindow(window->winId()).toImage();
        image.save(QString::fromStdString(TestOutputDir() + "/" + Name));
        return image;
    }
    QColor ColourIn(const QImage& Shot, Integer ACol, Integer ARow) {
        const TRect cell = Grid->CellRect(ACol, ARow);
        return Shot.pixelColor(Cells()->mapTo(Form->Handle(), QPoint(cell.Left + 3, cell.Top + 3)));
    }

    TStringGrid* Grid = nullptr;
};

TEST_F(GridMirrorTest, OneChangedCellIsRepaintedAloneAndOnDrawCellPaints) {
    Grid->SetCells(1, 1, "before");
    Form->Show();
    Application->ProcessMessages();
    TPaintRecorder painted;
    Cells()->installEventFilter(&painted);
    Grid->SetCells(1, 1, "after");
    Application->ProcessMessages();
    const TRect cell = Grid->CellRect(1, 1);
    ASSERT_EQ(painted.Rects.size(), 1u);
    EXPECT_EQ(painted.Rects[0], QRect(cell.Left, cell.Top, cell.Width() + 1, cell.Height() + 1));
    Grid->DeleteRow(1);
    EXPECT_EQ(Grid->RowCount(), 49);

    // The state each cell was first drawn in, by column and row.
    std::map<std::pair<Integer, Integer>, TGridDrawState> drawn;
    Grid->OnDrawCell = [&](TObject*, Integer ACol, Integer ARow, TRect Rect, TGridDrawState State) {
        drawn.emplace(std::pair{ACol, ARow}, State);
        if (ACol == 2 && ARow == 3) {
            Grid->Canvas()->Brush()->SetColor(clRed);
            Grid->Canvas()->FillRect(Rect);
        }
    };
    Grid->SetColWidths(0, 40);
    Grid->SetRow(2);
    QImage shot = OnScreen("clx_string_grid.png");
    EXPECT_EQ(ColourIn(shot, 2, 3), QColor(255, 0, 0));
    EXPECT_TRUE((drawn[{0, 5}].Contains(gdFixed)));
    EXPECT_TRUE((drawn[{1, 2}].Contains(gdSelected)));
    EXPECT_FALSE((drawn[{2, 4}].Contains(gdSelected)));
    EXPECT_GT(Grid->Canvas()->TextHeight("Hy"), 0) << "measured outside painting";
}

TEST_F(GridMirrorTest, ARowPutBackIsRepaintedAsOneStripAndARowOutOfSightNotAtAll) {
    Grid->Rows(2)->SetCommaText("a,b,c,d");
    Grid->Rows(45)->SetCommaText("e,f");
    Form->Show();
    Application->ProcessMessages();
    TPaintRecorder painted;
    Cells()->installEventFilter(&painted);
    Grid->PutRow(45, Grid->TakeRow(2));
    Application->ProcessMessages();
    const TRect first = Grid->CellRect(0, 2);
    ASSERT_EQ(painted.Rects.size(), 1u);
    EXPECT_EQ(painted.Rects[0], QRect(0, first.Top, Cells()->width(), first.Height() + 1));
    EXPECT_EQ(Grid->Cells(3, 45), "d");
    painted.Rects.clear();
    Grid->PutRow(44, Grid->TakeRow(45));
    Application->ProcessMessages();
    EXPECT_TRUE(painted.Rects.empty());
    EXPECT_EQ(Grid->Cells(0, 44), "a");
}

TEST_F(GridMirrorTest, KeysMoveTheCellAndTypingEditsIt) {
    Grid->SetOptions(TGridOptions(Grid->Options()).Include(goEditing).Include(goTabs));
    Grid->SetCells(1, 1, "old");
    std::vector<AnsiString> sets;
    Grid->OnSetEditText = [&](TObject*, Integer, Integer, const AnsiString& Value) {
        sets.push_back(Value);
    };
    std::vector<Integer> keys;
    Grid->OnKeyDown = [&](TObject*, Integer& Key, TShiftState) { keys.push_back(Key); };
    Form->Show();
    QWidget* grid = Grid->Handle();
    Press(grid, Qt::Key_Down);
    EXPECT_EQ(Grid->Row(), 2);
    Press(grid, Qt::Key_Up);
    Press(grid, Qt::Key_Tab);
    EXPECT_EQ(Grid->Col(), 2);
    Press(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Grid->Col(), 1);
    EXPECT_EQ(keys, (std::vector<Integer>{Key_Down, Key_Up, Key_Tab, Key_Backtab}));

    Press(grid, Qt::Key_Return);
    ASSERT_TRUE(Grid->EditorMode());
    QLineEdit* line = Editor();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), Q("old"));
    EXPECT_EQ(line->selectedText(), Q("old"));
    const TRect cell = Grid->CellRect(1, 1);
    EXPECT_EQ(line->geometry(), QRect(cell.Left, cell.Top, cell.Width(), cell.Height()));
    TypeInto(line, Q("ne"));
    EXPECT_EQ(Grid->InplaceEditor()->Text(), "ne");
    Grid->InplaceEditor()->SetSelText("w");
    EXPECT_EQ(line->text(), Q("new"));
    Press(line, Qt::Key_Return);
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(sets, (std::vector<AnsiString>{"n", "ne", "new", "new"}));
    EXPECT_EQ(Grid->Cells(1, 1), "new");
    EXPECT_EQ(keys.back(), Key_Return) << "keys in the editor reach the grid";

    sets.clear();
    TypeInto(grid, Q("x"));
    ASSERT_TRUE(Grid->EditorMode()) << "typing on the grid starts editing";
    Press(Editor(), Qt::Key_Escape);
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_EQ(sets, (std::vector<AnsiString>{"x", "new"}));
    EXPECT_EQ(Grid->Cells(1, 1), "new");
}

TEST_F(GridMirrorTest, KeysInTheEditorReachTheFormsPreviewAndTheGridsKeyEvents) {
    Grid->SetOptions(TGridOptions(Grid->Options()).Include(goEditing));
    Form->SetKeyPreview(true);
    std::vector<AnsiString> heard;
    Form->OnKeyDown = [&](TObject*, Integer& Key, TShiftState) {
        heard.push_back("form " + IntToStr(Key));
    };
    Grid->OnKeyUp = [&](TObject*, Integer& Key, TShiftState) {
        heard.push_back("up " + IntToStr(Key));
    };
    // A typed "a" becomes "b", a typed "x" is swallowed.
    Grid->OnKeyPress = [&](TObject*, WideChar& Key) {
        if (Key == u'a')
            Key = u'b';
        else if (Key == u'x')
            Key = 0;
    };
    Form->Show();
    Press(Grid->Handle(), Qt::Key_Return);
    ASSERT_TRUE(Grid->EditorMode());
    heard.clear();
    TypeInto(Editor(), Q("axc"));
    EXPECT_EQ(Grid->InplaceEditor()->Text(), "bc");
    EXPECT_EQ(heard, (std::vector<AnsiString>{"form 65", "up 65", "form 88", "up 88", "form 67",
                                              "up 67"}));
}

TEST_F(GridMirrorTest, RepaintingTheGridRepaintsItsCells) {
    Form->Show();
    Application->ProcessMessages();
    TPaintCounter cells;
    Cells()->installEventFilter(&cells);
    Grid->Invalidate();
    Application->ProcessMessages();
    EXPECT_GT(cells.Count, 0);
}

TEST_F(GridMirrorTest, TypingIntoAShorterCellAfterEditingALongerOneStartsAfresh) {
    Grid->SetOptions(TGridOptions(Grid->Options()).Include(goEditing));
    Grid->SetCells(1, 2, "short");
    Form->Show();
    QWidget* grid = Grid->Handle();
    Press(grid, Qt::Key_Return);
    TypeInto(Editor(), Q("a much longer text"));
    Press(grid, Qt::Key_Return);
    Press(grid, Qt::Key_Down);
    TypeInto(grid, Q("L"));
    ASSERT_TRUE(Grid->EditorMode());
    EXPECT_EQ(Grid->InplaceEditor()->Text(), "L");
    Press(grid, Qt::Key_Escape);
    EXPECT_EQ(Grid->Cells(1, 2), "short");
    EXPECT_EQ(Grid->Cells(1, 1), "a much longer text");
}

TEST_F(GridMirrorTest, ABlockOfCellsRoundTripsThroughTheSystemClipboard) {
    TQtDialogService qt;
    TDialogServiceGuard guard{qt};
    const AnsiString block = "id1\tHallo\tBonjour\nid2\t\tSalut\n";
    Clipboard()->SetAsText(block);
    EXPECT_TRUE(Clipboard()->HasFormat("text/plain"));
    Grid->SetOptions(TGridOptions(Grid->Options()).Include(goEditing));
    Grid->SetCells(1, 1, "x");
    Grid->SetEditorMode(true);
    Grid->InplaceEditor()->SelectAll();
    Grid->InplaceEditor()->PasteFromClipboard();
    EXPECT_EQ(Grid->Cells(1, 1), block);
    Grid->InplaceEditor()->SelectAll();
    Grid->InplaceEditor()->CutToClipboard();
    EXPECT_EQ(Grid->Cells(1, 1), "");
    EXPECT_EQ(Clipboard()->AsText(), block);
}

TEST_F(GridMirrorTest, TheFixedRowStaysWhileRowsScrollAndItsLinesSizeColumns) {
    Grid->SetOptions(TGridOptions(Grid->Options()).Include(goColSizing));
    Grid->OnDrawCell = [&](TObject*, Integer, Integer ARow, TRect Rect, TGridDrawState) {
        if (ARow == 0) {
            Grid->Canvas()->Brush()->SetColor(clBlue);
            Grid->Canvas()->FillRect(Rect);
        }
    };
    std::vector<TGridCoord> pressed;
    Grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
        pressed.push_back(Grid->MouseCoord(X, Y));
    };
    Form->Show();
    Grid->SetTopRow(30);
    QImage shot = OnScreen("clx_string_grid_scrolled.png");
    EXPECT_EQ(Grid->CellRect(1, 30).Top, Grid->RowHeights(0) + 1);
    EXPECT_EQ(ColourIn(shot, 1, 0), QColor(0, 0, 255)) << "the fixed row is still shown";
    EXPECT_NE(ColourIn(shot, 1, 30), QColor(0, 0, 255));

    // One press reaches OnMouseDown once, in client coordinates, on the
    // fixed row as on the rows below.
    ClickCell(1, 0);
    ClickCell(2, 31);
    EXPECT_EQ(pressed, (std::vector<TGridCoord>{{1, 0}, {2, 31}}));
    EXPECT_EQ(Grid->Row(), 31);

    // The user drags the right line of column 1 thirty pixels to the right.
    const Integer line = Grid->CellRect(1, 0).Right;
    Drag(QPoint(line, 5), QPoint(line + 30, 5));
    EXPECT_EQ(Grid->ColWidths(1), 64 + 30);
    EXPECT_EQ(Grid->ColWidths(2), 64);
    EXPECT_EQ(Grid->Row(), 31) << "sizing selects nothing";
    // Below the fixed rows a line is only the edge of a cell.
    const Integer lower = Grid->CellRect(2, 31).Right;
    Drag(QPoint(lower, Grid->CellRect(2, 31).Top + 5), QPoint(lower + 30, 40));
    EXPECT_EQ(Grid->ColWidths(2), 64);
}

TEST_F(GridMirrorTest, LeftColAndCellRectFollowWhatIsPainted) {
    Grid->SetColCount(7);
    Grid->SetColWidths(0, 60);
    // Each column painted in a colour of its own.
    auto colourOf = [](Integer ACol) { return QColor(20 * ACol, 200 - 20 * ACol, 100); };
    Grid->OnDrawCell = [&](TObject*, Integer ACol, Integer, TRect Rect, TGridDrawState) {
        Grid->Canvas()->Brush()->SetColor(ColourOf(colourOf(ACol)));
        Grid->Canvas()->FillRect(Rect);
    };
    Integer changes = 0;
    Grid->OnTopLeftChanged = [&](TObject*) { ++changes; };
    Form->Show();
    const Integer partlyShown = Grid->LeftCol() + Grid->VisibleColCount();
    ASSERT_GT(Grid->CellRect(partlyShown, 1).Right, Grid->ClientWidth());

    ClickCell(partlyShown, 1);
    EXPECT_EQ(Grid->Col(), partlyShown);
    EXPECT_EQ(Grid->LeftCol(), 2);
    EXPECT_EQ(changes, 1);
    QImage shot = OnScreen("clx_string_grid_left_col.png");
    for (Integer col : {Integer{0}, Integer{2}, partlyShown})
        EXPECT_EQ(ColourIn(shot, col, 1), colourOf(col)) << col;
    EXPECT_EQ(Grid->CellRect(0, 1).Left, 0) << "the fixed column stays";
    EXPECT_EQ(Grid->CellRect(2, 1).Left, 61) << "LeftCol comes next";
    EXPECT_EQ(Grid->CellRect(1, 1), TRect{}) << "scrolled out of sight";

    Area()->horizontalScrollBar()->setValue(0);
    EXPECT_EQ(Grid->LeftCol(), 1) << "the user scrolled back";
    EXPECT_EQ(changes, 2);
    shot = OnScreen("clx_string_grid_left_col_back.png");
    EXPECT_EQ(ColourIn(shot, 1, 1), colourOf(1));
    EXPECT_EQ(Grid->ColWidths(1), 64) << "scrolled out and back, not sized";
}

// Scrolled to its end, the grid shows its last columns; columns that
// narrow bring more of them in sight (the editor sets its widths after it
// is shown).
TEST_F(GridMirrorTest, ColumnsThatNarrowAtTheEndOfTheScrollRangeStayInSight) {
    Grid->SetFixedCols(0);
    for (Integer col = 0; col < 4; ++col)
        Grid->SetColWidths(col, 300);
    Form->Show();
    Application->ProcessMessages();
    ASSERT_GE(Grid->ClientWidth(), 302);
    ASSERT_LT(Grid->ClientWidth(), 453);
    QScrollBar* scrollBar = Area()->horizontalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
    EXPECT_EQ(Grid->LeftCol(), 3);
    EXPECT_EQ(Grid->CellRect(3, 1).Left, 0);
    for (Integer col = 0; col < 4; ++col)
        Grid->SetColWidths(col, 150);
    Application->ProcessMessages();
    EXPECT_EQ(scrollBar->maximum(), 2);
    EXPECT_EQ(Grid->LeftCol(), 2);
    EXPECT_EQ(Grid->CellRect(3, 1).Left, 151);
}

// Rows deleted one after another keep each row's height, and the current
// cell stays, in the grid and in what is painted.
TEST_F(GridMirrorTest, RowsDeletedInARunKeepTheirHeightsAndTheCurrentCell) {
    // Every row in sight, before and after: no scroll range changes.
    Grid->SetBounds(8, 8, 380, 500);
    Grid->SetDefaultRowHeight(4);
    const Integer tall = 20;
    Grid->SetRowHeights(12, tall);
    Grid->SetRowHeights(40, tall);
    for (Integer row = 1; row < 50; ++row)
        Grid->SetCells(1, row, "row " + IntToStr(row));
    Form->Show();
    Application->ProcessMessages();
    Grid->SetRow(35);
    Integer tallPainted = 0;
    Grid->OnDrawCell = [&](TObject*, Integer, Integer ARow, TRect Rect, TGridDrawState) {
        if (ARow == 20)
            tallPainted = Rect.Bottom - Rect.Top;
    };

    for (Integer done = 0; done < 20; ++done)
        Grid->DeleteRow(10);
    Application->ProcessMessages();
    EXPECT_EQ(tallPainted, tall);
    EXPECT_EQ(Grid->RowCount(), 30);
    EXPECT_EQ(Grid->Cells(1, 20), "row 40");
    EXPECT_EQ(Grid->RowHeights(20), tall) << "the tall row that moved up";
    EXPECT_EQ(Grid->RowHeights(12), Grid->DefaultRowHeight()) << "in the tall row's place";
    EXPECT_EQ(Grid->CellRect(1, 21).Top - Grid->CellRect(1, 20).Top, tall + 1);
    EXPECT_EQ(Grid->Row(), Grid->RowCount() - 1) << "the current row, kept within the rows";
}

// The window at three sizes: the scroll bars show exactly while cells are
// out of sight, the client area is what the scroll bars leave, and the
// mouse and keys reach the cells painted, also after the user sized a
// column and a row.
struct TWindowSize {
    const char* Name;
    Integer Width;
    Integer Height;
};

class GridAtSize : public GridMirrorTest, public testing::WithParamInterface<TWindowSize> {};

TEST_P(GridAtSize, MouseKeysScrollBarsAndSizingAgreeWithWhatIsPainted) {
    const TWindowSize size = GetParam();
    Grid->SetColCount(8);
    Grid->SetRowCount(40);
    Grid->SetOptions(TGridOptions(Grid->Options()).Include(goColSizing).Include(goRowSizing));
    Grid->SetAlign(alClient);
    // Each cell painted in a colour of its own.
    auto colourOf = [](Integer ACol, Integer ARow) {
        return QColor(30 * ACol, 6 * ARow, 255 - 30 * ACol);
    };
    Grid->OnDrawCell = [&](TObject*, Integer ACol, Integer ARow, TRect Rect, TGridDrawState State) {
        Grid->Canvas()->Brush()->SetColor(
            State.Contains(gdSelected) ? clYellow : ColourOf(colourOf(ACol, ARow)));
        Grid->Canvas()->FillRect(Rect);
    };
    Form->SetBounds(0, 0, size.Width, size.Height);
    Form->Show();
    Application->ProcessMessages();
    const QSize client = Cells()->size();
    EXPECT_EQ(client, QSize(Grid->ClientWidth(), Grid->ClientHeight()))
        << "the client area is what the scroll bars leave";
    const bool across = Grid->CellRect(Grid->ColCount() - 1, 1).Right > Grid->ClientWidth() ||
                        Grid->CellRect(Grid->ColCount() - 1, 1).Width() == 0;
    const bool down = Grid->VisibleRowCount() < Grid->RowCount() - Grid->FixedRows();
    EXPECT_EQ(Area()->horizontalScrollBar()->isVisible(), across);
    EXPECT_EQ(Area()->verticalScrollBar()->isVisible(), down);

    auto check = [&](const char* Step) {
        const QImage shot = OnScreen("clx_grid_" + std::string(size.Name) + "_" + Step + ".png");
        for (Integer row : {Grid->TopRow(), Grid->TopRow() + 1})
            for (Integer col : {Grid->LeftCol(), Grid->LeftCol() + 1}) {
                if (Grid->CellRect(col, row).Right >= Grid->ClientWidth())
                    continue;
                const QColor expected = Grid->Col() == col && Grid->Row() == row
                                            ? QColor(255, 255, 0)
                                            : colourOf(col, row);
                EXPECT_EQ(ColourIn(shot, col, row), expected) << Step << " " << col << ", " << row;
            }
    };
    ClickCell(2, 3);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 3);
    check("click");

    // Down to the last row: it comes into sight, the bar follows.
    for (Integer row = 3; row < Grid->RowCount() - 1; ++row)
        Press(Grid->Handle(), Qt::Key_Down);
    EXPECT_EQ(Grid->Row(), Grid->RowCount() - 1);
    EXPECT_GT(Grid->CellRect(2, Grid->Row()).Width(), 0) << "the current row is in sight";
    EXPECT_EQ(Area()->verticalScrollBar()->value(), Grid->TopRow() - Grid->FixedRows());
    check("last-row");

    // The user sizes column 1 wider and row 0 taller by their lines.
    const Integer widthBefore = Grid->ColWidths(1);
    const Integer line = Grid->CellRect(1, 0).Right;
    Drag(QPoint(line, 5), QPoint(line + 150, 5));
    EXPECT_EQ(Grid->ColWidths(1), widthBefore + 150);
    const Integer rowLine = Grid->CellRect(0, 0).Bottom;
    Drag(QPoint(5, rowLine), QPoint(5, rowLine + 10));
    EXPECT_EQ(Grid->RowHeights(0), Grid->DefaultRowHeight() + 10);
    check("sized");
    EXPECT_EQ(Cells()->size(), QSize(Grid->ClientWidth(), Grid->ClientHeight()));

    // A click on the cell the mouse is over after the sizing.
    const TRect target = Grid->CellRect(Grid->LeftCol(), Grid->TopRow() + 1);
    ClickCell(Grid->LeftCol(), Grid->TopRow() + 1);
    EXPECT_EQ(Grid->MouseCoord(target.Left + 1, target.Top + 1),
              (TGridCoord{Grid->Col(), Grid->Row()}));
    check("click-after-sizing");
}

INSTANTIATE_TEST_SUITE_P(Sizes, GridAtSize,
                         testing::Values(TWindowSize{"default", 400, 300},
                                         TWindowSize{"1100x700", 1100, 700},
                                         TWindowSize{"1600x1000", 1600, 1000}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
