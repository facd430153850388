// The editor's grid under the user's mouse and keys, at the default size,
// at 1100x700 and at 1600x1000 (where no scroll bar is left): the
// highlight follows clicks, keys, a Shift+click block and Find; a column
// line dragged in the header sizes the column without sorting, a click
// on a header sorts and checks its Sort item; the Fonts cell's drop-down
// opens.
#include "EditorTestSupport.h"

#include <QtGui/QScreen>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>

namespace {

using namespace zxtest;

// Tests the editor form's grid by sending mouse and key events to the widgets that would receive
// them. It then reads back the window system's image of the window. A cell counts as highlighted
// when a pixel near its lower right corner has exactly the highlight colour. The highlight test
// runs once per window size, and a zero width keeps the form's own bounds. The other tests cover
// header drags, header clicks and the Fonts column's combo editor. Screenshots are saved under
// names built from the size and the step.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TEditorEnvironment);

// A mouse event at Point of the grid's client area, delivered to the
// widget that lies there, as the window system would.
void MouseAt(TStringGrid& Grid, QEvent::Type Type, QPoint Point, Qt::MouseButtons Buttons,
             Qt::KeyboardModifiers Modifiers = {}) {
    QWidget* grid = Grid.Handle();
    // childAt finds the child widget under the point, and with none the grid itself gets the
    // event. The point is mapped into that widget's coordinates and into global ones, as
    // QMouseEvent needs both.
    QWidget* target = grid->childAt(Point);
    if (!target)
        target = grid;
    const QPointF local = target->mapFrom(grid, Point);
    // Presses and releases name the left button as the one that changed, and a move names none.
    // Buttons gives the buttons held after the event, so a release passes NoButton.
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(Type, local, target->mapToGlobal(local), button, Buttons, Modifiers);
    QApplication::sendEvent(target, &event);
}

void ClickCell(TStringGrid& Grid, Integer ACol, Integer ARow,
               Qt::KeyboardModifiers Modifiers = {}) {
    const TRect cell = Grid.CellRect(ACol, ARow);
    // The event lands at the centre of the cell rectangle.
    const QPoint at(cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2);
    MouseAt(Grid, QEvent::MouseButtonPress, at, Qt::LeftButton, Modifiers);
    MouseAt(Grid, QEvent::MouseButtonRelease, at, Qt::NoButton, Modifiers);
}

// What the window shows once the pending paints are done: the window
// system's copy, which holds only what was painted, not a fresh rendering.
QImage OnScreen(TzxTransEditFrm& Form, const std::string& Name) {
    Application->ProcessMessages();
    QWidget* window = Form.Handle();
    // grabWindow returns the window system's copy, so a cell that was never repainted still shows
    // its old colour. ProcessMessages runs the pending paints first.
    QImage image = window->screen()->grabWindow(window->winId()).toImage();
    SaveImage(image, Name.c_str());
    return image;
}

bool Highlighted(TzxTransEditFrm& Form, const QImage& Picture, Integer ACol, Integer ARow) {
    const TRect cell = Form.Grid1->CellRect(ACol, ARow);
    const QPoint inGrid(cell.Right - 3, cell.Bottom - 3);
    // The sample point is 3 pixels inside the cell's lower right corner. It is mapped from grid to
    // form coordinates because the image covers the whole window.
    const QPoint onForm = Form.Grid1->Handle()->mapTo(Form.Handle(), inGrid);
    return Picture.pixelColor(onForm) == QColor(ColorToQColor(clHighlight));
}

struct TWindowSize {
    const char* Name;
    Integer Width;
    Integer Height;
};

class EditorGridAtSize : public TDemoEditorTest, public testing::WithParamInterface<TWindowSize> {
protected:
    void Resize(TzxTransEditFrm& Form) {
        // A width of 0 keeps the size the form opens at.
        if (GetParam().Width > 0)
            Form.SetBounds(0, 0, GetParam().Width, GetParam().Height);
        Application->ProcessMessages();
    }
    std::string Shot(const char* What) const {
        return std::string("editor-grid-") + GetParam().Name + "-" + What + ".png";
    }
};

TEST_P(EditorGridAtSize, TheHighlightFollowsClicksKeysABlockAndFind) {
    Edit(stCaptions, DesignSelected, [&](TzxTransEditFrm& Form) {
        Resize(Form);
        TStringGrid& grid = *Form.Grid1;
        ASSERT_GE(grid.ColCount(), 3);
        ASSERT_GE(grid.RowCount(), 6);

        ClickCell(grid, 2, 2);
        QImage picture = OnScreen(Form, Shot("click"));
        EXPECT_TRUE(Highlighted(Form, picture, 2, 2));
        EXPECT_FALSE(Highlighted(Form, picture, 1, 1)) << "the cell before lets go";

        PressKey(grid, Qt::Key_Down);
        picture = OnScreen(Form, Shot("down"));
        EXPECT_EQ(grid.Row(), 3);
        EXPECT_TRUE(Highlighted(Form, picture, 2, 3));
        EXPECT_FALSE(Highlighted(Form, picture, 2, 2));

        // Shift+click on (1,5), with the current cell at (2,3), extends the block to columns 1 and
        // 2 of rows 3 to 5. Cell (2,2) lies outside the block.
        ClickCell(grid, 1, 5, Qt::ShiftModifier);
        picture = OnScreen(Form, Shot("block"));
        for (Integer row = 3; row <= 5; ++row)
            for (Integer col = 1; col <= 2; ++col)
                EXPECT_TRUE(Highlighted(Form, picture, col, row)) << col << ", " << row;
        EXPECT_FALSE(Highlighted(Form, picture, 2, 2));

        // The search starts from row 1 and looks down with match case for the last row's column 2
        // text, with its hotkey marker removed.
        const AnsiString wanted = StripHotkey(grid.Cells(2, grid.RowCount() - 1));
        ASSERT_FALSE(wanted.empty());
        ClickCell(grid, 1, 1);
        ClickItem(Form, "miFind");
        Dialogs.PressFindNext(wanted, {frDown, frMatchCase});
        ASSERT_EQ(grid.Row(), grid.RowCount() - 1);
        picture = OnScreen(Form, Shot("find"));
        EXPECT_TRUE(Highlighted(Form, picture, grid.Col(), grid.Row()))
            << "the cell found shows while Find stays open";
        EXPECT_FALSE(Highlighted(Form, picture, grid.Col() - 1, grid.Row()));
        ClickItem(Form, "miClose");
    });
}

INSTANTIATE_TEST_SUITE_P(Sizes, EditorGridAtSize,
                         testing::Values(TWindowSize{"default", 0, 0},
                                         TWindowSize{"1100x700", 1100, 700},
                                         TWindowSize{"1600x1000", 1600, 1000}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

using EditorGrid = TDemoEditorTest;

TEST_F(EditorGrid, DraggingAColumnLineSizesWithoutSortingAndAHeaderClickSortsDescendingFirst) {
    Edit(stCaptions, DesignSelected, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        Application->ProcessMessages();
        const std::vector<AnsiString> rows = ColumnOf(grid, 0);
        const Integer width = grid.ColWidths(1);
        // Two drags of 20 pixels on the right edge of column 1's header add 40 to the width. Each
        // drag reads the edge again because the first drag moved it.
        for (int drag = 0; drag < 2; ++drag) {
            const int line = grid.CellRect(1, 0).Right;
            MouseAt(grid, QEvent::MouseButtonPress, QPoint(line, 5), Qt::LeftButton);
            MouseAt(grid, QEvent::MouseMove, QPoint(line + 20, 5), Qt::LeftButton);
            MouseAt(grid, QEvent::MouseButtonRelease, QPoint(line + 20, 5), Qt::NoButton);
        }
        EXPECT_EQ(grid.ColWidths(1), width + 40);
        EXPECT_EQ(ColumnOf(grid, 0), rows) << "a drag is no sort";
        EXPECT_EQ(Form.SortColumnIndex(), -1);

        const TRect header = grid.CellRect(1, 0);
        TMenuItem& sortMenu = Named<TMenuItem>(Form, "miSort");
        // Direction -1 checks descending order and +1 ascending. The comparator says A comes
        // before B under that direction, ignoring hotkey markers, and the header cell is dropped
        // first.
        auto sortedBy = [&](Integer Direction) {
            std::vector<AnsiString> cells = ColumnOf(grid, 1);
            cells.erase(cells.begin());
            return std::is_sorted(cells.begin(), cells.end(), [&](auto& A, auto& B) {
                return AnsiCompareText(StripHotkey(A), StripHotkey(B)) * Direction < 0;
            });
        };
        ClickCell(grid, 1, 0);
        EXPECT_EQ(Form.SortColumnIndex(), 1);
        EXPECT_TRUE(sortedBy(-1)) << "the first click sorts descending";
        // The second Sort item is checked for a descending sort and the first is not.
        EXPECT_TRUE(sortMenu.Items(1)->Checked()) << "View > Sort shows the header's sort";
        EXPECT_FALSE(sortMenu.Items(0)->Checked());
        ClickCell(grid, 1, 0);
        EXPECT_TRUE(sortedBy(+1)) << "the second click reverses";
        EXPECT_EQ(grid.CellRect(1, 0), header) << "the header stays put";
        ClickItem(Form, "miClose");
    });
}

TEST_F(EditorGrid, TheFontsCellsDropDownOpensByItsArrowAndByAltDown) {
    Edit(stFonts, {sfFull, sfSelected, sfDesignTime}, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        // The window is activated first so the combo opened by the cell click can take focus.
        Form.Handle()->activateWindow();
        Application->ProcessMessages();
        ClickCell(grid, 2, 1);
        TComboBox* combo = Form.InplaceCombo();
        ASSERT_NE(combo, nullptr);
        auto* box = qobject_cast<QComboBox*>(combo->Handle());
        ASSERT_TRUE(combo->Visible());
        ASSERT_TRUE(box->hasFocus());

        QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
        QApplication::sendEvent(box, &altDown);
        Application->ProcessMessages();
        EXPECT_TRUE(combo->Visible()) << "Alt+Down keeps the cell's editor";
        EXPECT_TRUE(box->view()->isVisible()) << "Alt+Down opens the list";
        SaveShot(Form, "editor-grid-fonts-list.png");
        // Closing the list must leave the cell's editor shown.
        box->hidePopup();
        Application->ProcessMessages();
        EXPECT_TRUE(combo->Visible());

        // The press lands near the combo's right edge at mid-height.
        const QPoint arrow(box->width() - 6, box->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, arrow, box->mapToGlobal(arrow), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(box, &press);
        Application->ProcessMessages();
        EXPECT_TRUE(combo->Visible()) << "the arrow keeps the cell's editor";
        EXPECT_TRUE(box->view()->isVisible()) << "the arrow opens the list";
        box->hidePopup();
        ClickItem(Form, "miClose");
    });
}

} // namespace
