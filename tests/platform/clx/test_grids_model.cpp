// String and draw grids as a plain model, with no QApplication in this
// program: cells, rows and columns as lists, counts and fixed cells, the
// current cell and OnSelectCell, the in-place editor's events and its
// clipboard, geometry, and form files in text and binary.
#include "clx/Clipbrd.h"
#include "clx/Dialogs.h"
#include "clx/Forms.h"
#include "clx/Grids.h"
#include "rtl/Filer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Each test gets a form named GridForm with a string grid named Grid1 placed on it, and a scripted
// dialog service that the guard installs for the whole test. TearDown deletes only the form; the
// grid was created with the form as its owner.
class GridModelTest : public testing::Test {
protected:
    // The names matter to the form-file test, which finds the grid again by "Grid1" in the loaded
    // form.
    void SetUp() override {
        RegisterClxClasses();
        Form->SetName("GridForm");
        Grid->SetName("Grid1");
        Grid->SetParent(Form);
    }
    void TearDown() override { delete Form; }

    // Form is declared before Grid, so it is already set when Grid's initializer passes it as
    // owner; members are initialized in declaration order.
    TForm* Form = NewComponent<TForm>(nullptr);
    TStringGrid* Grid = NewComponent<TStringGrid>(Form);
    // Dialogs comes before Guard, so the guard is built from a live service and destroyed before
    // it.
    TScriptedDialogService Dialogs;
    TDialogServiceGuard Guard{Dialogs};
};

// Reading a cell outside the 3 by 4 grid, even (7, 70), gives an empty string, but writing column
// 3 throws.
TEST_F(GridModelTest, CellsRowsAndColumnsMoveTogether) {
    Grid->SetColCount(3);
    Grid->SetRowCount(4);
    EXPECT_EQ(Grid->Cells(2, 3), "");
    EXPECT_EQ(Grid->Cells(7, 70), "");
    Grid->SetCells(2, 3, "c");
    // A row list always has ColCount entries: "a,b" fills columns 0 and 1 and the row still counts
    // 3, while a column counts RowCount, here 4.
    Grid->Rows(1)->SetCommaText("a,b");
    EXPECT_EQ(Grid->Cells(0, 1), "a");
    EXPECT_EQ(Grid->Cols(1)->Get(1), "b");
    EXPECT_EQ(Grid->Rows(1)->Count(), 3);
    EXPECT_EQ(Grid->Cols(2)->Count(), 4);
    TObject marker;
    Grid->SetObjects(0, 2, &marker);
    EXPECT_EQ(Grid->Rows(2)->Objects(0), &marker);
    // Row lists cannot be shortened: deleting from one throws like an out-of-range write.
    EXPECT_THROW(Grid->SetCells(3, 0, "x"), EInvalidGridOperation);
    EXPECT_THROW(Grid->Rows(1)->Delete(0), EInvalidGridOperation);

    // Row 3 moves to position 1 and rows 1 and 2 shift down. "c" goes from (2,3) to (2,1), "a"
    // from row 1 to row 2, and the marker from row 2 to row 3.
    Grid->MoveRow(3, 1);
    EXPECT_EQ(Grid->Cells(2, 1), "c");
    EXPECT_EQ(Grid->Cells(0, 2), "a");
    EXPECT_EQ(Grid->Objects(0, 3), &marker);
    // Inserting at 1 pushes the "c" row from 1 to 2 and adds a fifth row.
    Grid->InsertRow(1);
    EXPECT_EQ(Grid->RowCount(), 5);
    EXPECT_EQ(Grid->Cells(2, 2), "c");
    // Deleting row 2 removes the "c" row, and the "a" row moves up from 3 to 2.
    Grid->DeleteRow(2);
    EXPECT_EQ(Grid->Cells(2, 2), "");
    EXPECT_EQ(Grid->Cells(0, 2), "a");
    // Deleting column 0 shifts "b" from column 1 into column 0.
    Grid->DeleteColumn(0);
    EXPECT_EQ(Grid->Cells(0, 2), "b");
    // Shrinking to 2 and growing back to 4 gives blank rows, not the old contents.
    Grid->SetRowCount(2);
    Grid->SetRowCount(4);
    EXPECT_EQ(Grid->Cells(0, 2), "") << "cells of rows cut off are gone";
    Grid->SetRowCount(2);
    // With two rows, deleting row 1 would leave no row below the fixed one, so it throws.
    EXPECT_THROW(Grid->DeleteRow(1), EInvalidGridOperation);
}

TEST_F(GridModelTest, TheCurrentCellStaysOutOfFixedCellsAndAsksFirst) {
    Grid->SetColCount(4);
    Grid->SetRowCount(6);
    // The current row starts at 1, the first row below the fixed one. Row 0 is fixed and column 9
    // is past ColCount 4, so both setters throw.
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_THROW(Grid->SetRow(0), EInvalidGridOperation);
    EXPECT_THROW(Grid->SetCol(9), EInvalidGridOperation);
    std::vector<std::pair<Integer, Integer>> asked;
    // The handler is asked with the current column and the target row before each move; it refuses
    // only row 4.
    Grid->OnSelectCell = [&](TObject*, Integer ACol, Integer ARow, bool& CanSelect) {
        asked.emplace_back(ACol, ARow);
        CanSelect = ARow != 4;
    };
    // Row 3 is allowed and row 4 refused, so the current row stays 3 and both requests are
    // recorded in order.
    Grid->SetRow(3);
    Grid->SetRow(4);
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_EQ(asked, (std::vector<std::pair<Integer, Integer>>{{1, 3}, {1, 4}}));
    // Turning on goRowSelect leaves a selection already set unchanged.
    Grid->SetSelection({1, 2, 3, 3});
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 2, 3, 3}));
    Grid->SetOptions(TGridOptions(Grid->Options()).Include(goRowSelect));
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 2, 3, 3}));
    // Cutting RowCount to 3 pulls the current row 3 back to 2, the last remaining row.
    Grid->SetRowCount(3);
    EXPECT_EQ(Grid->Row(), 2);
    // Three fixed rows in a three-row grid would leave no scrollable row, so this throws.
    EXPECT_THROW(Grid->SetFixedRows(3), EInvalidGridOperation);
}

TEST_F(GridModelTest, TheEditorReportsEveryChangeAndTheFinalText) {
    Grid->SetCells(1, 1, "old");
    std::vector<AnsiString> sets;
    Grid->OnSetEditText = [&](TObject*, Integer ACol, Integer ARow, const AnsiString& Value) {
        EXPECT_EQ(ACol, 1);
        EXPECT_EQ(ARow, 1);
        sets.push_back(Value);
    };
    // Without goEditing, asking for the editor leaves EditorMode false.
    Grid->SetEditorMode(true);
    EXPECT_FALSE(Grid->EditorMode()) << "editing needs goEditing";
    Grid->SetOptions(TGridOptions(Grid->Options()).Include(goEditing));
    // OnGetEditText can change the text the editor opens with; here "old" becomes "old!".
    Grid->OnGetEditText = [](TObject*, Integer, Integer, AnsiString& Value) { Value += "!"; };
    Grid->SetEditorMode(true);
    TInplaceEdit* editor = Grid->InplaceEditor();
    EXPECT_TRUE(editor->Visible());
    EXPECT_EQ(editor->Text(), "old!");
    // The editor opens with its whole text selected: 4 characters of "old!".
    EXPECT_EQ(editor->SelLength(), 4);
    // Every edit reaches OnSetEditText at once. SetText reports "ne", and inserting "w" at offset
    // 2 reports "new". The cell follows before the editor closes.
    editor->SetText("ne");
    editor->SetSelStart(2);
    editor->SetSelText("w");
    EXPECT_EQ(Grid->Cells(1, 1), "new");
    // Closing the editor reports the final text once more, giving "ne", "new", "new".
    Grid->SetEditorMode(false);
    EXPECT_EQ(sets, (std::vector<AnsiString>{"ne", "new", "new"}));

    sets.clear();
    // The editor opens again on (1,1). Moving to row 2 closes it, so "kept" is reported for the
    // edit and again as the final text.
    Grid->SetEditorMode(true);
    editor->SetText("kept");
    Grid->SetRow(2);
    EXPECT_FALSE(Grid->EditorMode()) << "moving ends editing";
    EXPECT_EQ(sets, (std::vector<AnsiString>{"kept", "kept"}));
    EXPECT_EQ(Grid->Cells(1, 1), "kept");
}

TEST_F(GridModelTest, TheEditorCutsCopiesAndPastes) {
    Grid->SetOptions(TGridOptions(Grid->Options()).Include(goEditing));
    Grid->SetCells(1, 1, "alpha beta");
    Grid->SetEditorMode(true);
    TInplaceEdit* editor = Grid->InplaceEditor();
    // With no OnGetEditText here, the editor opens on the cell's "alpha beta". Offset 6, length 4
    // selects "beta", which is copied as plain text.
    editor->SetSelStart(6);
    editor->SetSelLength(4);
    editor->CopyToClipboard();
    EXPECT_EQ(Clipboard()->AsText(), "beta");
    EXPECT_TRUE(Clipboard()->HasFormat("text/plain"));
    editor->SetSelStart(0);
    editor->SetSelLength(6);
    // Cutting offsets 0 to 6 removes "alpha " and leaves "beta".
    editor->CutToClipboard();
    EXPECT_EQ(editor->Text(), "beta");
    EXPECT_EQ(Clipboard()->AsText(), "alpha ");
    // The caret at 4 is the end of "beta", so pasting appends the clipboard text, giving
    // "betaalpha " in the cell.
    editor->SetSelStart(4);
    editor->PasteFromClipboard();
    EXPECT_EQ(Grid->Cells(1, 1), "betaalpha ");
    // Selecting all and clearing empties the cell through the editor.
    editor->SelectAll();
    editor->ClearSelection();
    EXPECT_EQ(Grid->Cells(1, 1), "");
    // Clearing the clipboard removes its text/plain format.
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat("text/plain"));
}

TEST_F(GridModelTest, GeometryFollowsSizesAndScrolling) {
    // This test uses a 200 by 100 grid with rows 20 high and column 0 30 wide; column 1 keeps the
    // default width of 64.
    Grid->SetBounds(0, 0, 200, 100);
    Grid->SetRowCount(100);
    Grid->SetDefaultRowHeight(20);
    Grid->SetColWidths(0, 30);
    EXPECT_EQ(Grid->CellRect(0, 0), Bounds(0, 0, 30, 20));
    // The offsets imply one pixel of grid line after each cell. Column 1 starts at 30 + 1 = 31,
    // and row 2 starts at 2 × (20 + 1) = 42.
    EXPECT_EQ(Grid->CellRect(1, 2), Bounds(31, 42, 64, 20));
    // Three whole scrollable rows fit below the fixed row.
    EXPECT_EQ(Grid->VisibleRowCount(), 3);
    // Point (40,45) falls in column 1 (31 to 94) and row 2 (42 to 61).
    TGridCoord cell = Grid->MouseCoord(40, 45);
    EXPECT_EQ(cell, (TGridCoord{1, 2}));
    Integer changes = 0;
    Grid->OnTopLeftChanged = [&](TObject*) { ++changes; };
    // Moving to row 50 scrolls so it is the last of the 3 visible rows: TopRow = 50 − 3 + 1 = 48.
    // That fires OnTopLeftChanged once.
    Grid->SetRow(50);
    EXPECT_EQ(Grid->TopRow(), 48);
    EXPECT_EQ(changes, 1);
    // Row 2 is now scrolled out of view, so its rectangle is empty.
    EXPECT_EQ(Grid->CellRect(1, 2), TRect{});
    // The top row 48 is drawn right under the fixed row, at 20 + 1 = 21.
    EXPECT_EQ(Grid->CellRect(1, 48), Bounds(31, 21, 64, 20));
    // y 10 lies in fixed row 0, y 30 in the first scrolled row 48, and x −1 is outside the grid,
    // which gives (−1,−1).
    EXPECT_EQ(Grid->MouseCoord(40, 10), (TGridCoord{1, 0}));
    EXPECT_EQ(Grid->MouseCoord(40, 30), (TGridCoord{1, 48}));
    EXPECT_EQ(Grid->MouseCoord(-1, 30), (TGridCoord{-1, -1}));
}

TEST_F(GridModelTest, ArrangingRowsMovesCellsObjectsAndHeightsAtOnce) {
    Grid->SetColCount(2);
    Grid->SetRowCount(5);
    TObject marker;
    for (Integer row = 1; row < 5; ++row)
        Grid->SetCells(1, row, "r" + IntToStr(row));
    Grid->SetObjects(0, 3, &marker);
    Grid->SetRowHeights(3, 40);
    // The list gives the old row index for each new position. Row 2 is left out, so the count
    // drops to 4, and cells, objects and heights all move with their rows.
    Grid->ArrangeRows({0, 3, 1, 4});
    EXPECT_EQ(Grid->RowCount(), 4);
    EXPECT_EQ((std::vector<AnsiString>{Grid->Cells(1, 1), Grid->Cells(1, 2), Grid->Cells(1, 3)}),
              (std::vector<AnsiString>{"r3", "r1", "r4"}));
    EXPECT_EQ(Grid->Objects(0, 1), &marker);
    EXPECT_EQ(Grid->RowHeights(1), 40);
    EXPECT_EQ(Grid->RowHeights(2), Grid->DefaultRowHeight());
    // A repeated row, a row past the end, or a list with only the fixed row each throw and leave
    // the grid's four rows as they were.
    EXPECT_THROW(Grid->ArrangeRows({0, 1, 1}), EInvalidGridOperation);
    EXPECT_THROW(Grid->ArrangeRows({0, 9}), EInvalidGridOperation);
    EXPECT_THROW(Grid->ArrangeRows({0}), EInvalidGridOperation) << "no row below the fixed one";
    EXPECT_EQ(Grid->RowCount(), 4);
    // TakeCells returns the cell's text and leaves the cell empty.
    EXPECT_EQ(Grid->TakeCells(1, 2), "r1");
    EXPECT_EQ(Grid->Cells(1, 2), "");
}

TEST_F(GridModelTest, AWholeRowMovesOutAndBackWithItsObjects) {
    Grid->SetColCount(3);
    Grid->SetRowCount(3);
    TObject marker;
    Grid->Rows(1)->SetCommaText("a,b,c");
    Grid->SetObjects(0, 1, &marker);
    Grid->SetObjects(2, 1, &marker);
    // TakeRow hands out the row's cells and objects and leaves blank cells with null objects
    // behind.
    TStringGrid::TCellRow row = Grid->TakeRow(1);
    EXPECT_EQ(Grid->Cells(0, 1) + Grid->Cells(1, 1) + Grid->Cells(2, 1), "");
    EXPECT_EQ(Grid->Objects(0, 1), nullptr);
    Grid->SetColCount(2);
    // Put into a grid of two columns, the row keeps "a" and "b" with the first marker. Its third
    // cell and object are dropped, so growing back to three columns shows them empty.
    Grid->PutRow(2, std::move(row));
    EXPECT_EQ(Grid->Cells(0, 2) + Grid->Cells(1, 2), "ab");
    EXPECT_EQ(Grid->Objects(0, 2), &marker);
    Grid->SetColCount(3);
    EXPECT_EQ(Grid->Cells(2, 2), "") << "a cell past the columns was dropped";
    EXPECT_EQ(Grid->Objects(2, 2), nullptr);
    // A bad row index raises EListError here, unlike the EInvalidGridOperation of the cell
    // setters.
    EXPECT_THROW(Grid->TakeRow(3), EListError);
    EXPECT_THROW(Grid->PutRow(-1, {}), EListError);
}

TEST_F(GridModelTest, GridsTravelInFormFilesTextAndBinary) {
    Grid->SetColCount(4);
    Grid->SetRowCount(12);
    Grid->SetFixedCols(0);
    Grid->SetDefaultRowHeight(18);
    // Brace initialization sets exactly these three options, so the loaded set can be compared
    // whole.
    Grid->SetOptions(TGridOptions{goEditing, goRowSelect, goTabs});
    auto* draw = NewComponent<TDrawGrid>(Form);
    draw->SetName("Draw1");
    draw->SetParent(Form);
    draw->SetFixedRows(0);
    // Widths and heights are set after the draw grid is added; it keeps its default sizes for the
    // check at the end.
    Grid->SetColWidths(2, 150);
    Grid->SetRowHeights(3, 40);
    zxtest::TTempDir directory;
    // The text file is written first, then the binary one, each into a fresh form. The text file
    // stays in the directory to be read after the loop.
    for (bool binary : {false, true}) {
        AnsiString file = directory.File(binary ? "grid.bin" : "grid.xfm");
        if (binary)
            WriteComponentResFile(file, Form);
        else
            SaveComponentToTextFile(file, Form);
        std::unique_ptr<TForm> loaded(NewComponent<TForm>(nullptr));
        LoadComponentFromFile(file, loaded.get());
        auto* grid = dynamic_cast<TStringGrid*>(loaded->FindComponent("Grid1"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->ColCount(), 4);
        EXPECT_EQ(grid->RowCount(), 12);
        EXPECT_EQ(grid->FixedCols(), 0);
        EXPECT_EQ(grid->FixedRows(), 1);
        EXPECT_EQ(grid->DefaultRowHeight(), 18);
        EXPECT_EQ(grid->Options(), (TGridOptions{goEditing, goRowSelect, goTabs}));
        EXPECT_EQ(grid->ColWidths(2), 150);
        // Column 1 was never sized and reads back as the default 64, and row 4 as the default
        // height of 18.
        EXPECT_EQ(grid->ColWidths(1), 64);
        EXPECT_EQ(grid->RowHeights(3), 40);
        EXPECT_EQ(grid->RowHeights(4), 18);
        auto* drawRead = dynamic_cast<TDrawGrid*>(loaded->FindComponent("Draw1"));
        ASSERT_NE(drawRead, nullptr);
        EXPECT_EQ(drawRead->FixedRows(), 0);
    }
    // This reads the whole file into one string so its text can be searched.
    auto readFile = [](const AnsiString& Name) {
        std::ifstream file(Name);
        return AnsiString(std::istreambuf_iterator<char>(file), {});
    };
    const AnsiString text = readFile(directory.File("grid.xfm"));
    // Once one width differs, every column's width is written as one list, in order: 64, 64, 150,
    // 64.
    EXPECT_NE(text.find("ColWidths = (\n      64\n      64\n      150\n      64)"),
              AnsiString::npos)
        << text;
    // The search starts at "Draw1", so it only looks at the draw grid, whose sizes are all
    // defaults.
    EXPECT_EQ(text.find("ColWidths", text.find("Draw1")), AnsiString::npos)
        << "default sizes are not written";
    // A list with more sizes than the grid has columns keeps one per column.
    const AnsiString longer = directory.File("longer.xfm");
    // The hand-written form has three widths for a grid of two columns.
    std::ofstream(longer) << "object GridForm: TForm\n  object Grid1: TStringGrid\n"
                             "    ColCount = 2\n    ColWidths = (\n      10\n      20\n"
                             "      30)\n  end\nend\n";
    std::unique_ptr<TForm> loaded(NewComponent<TForm>(nullptr));
    LoadComponentFromFile(longer, loaded.get());
    auto* grid = dynamic_cast<TStringGrid*>(loaded->FindComponent("Grid1"));
    ASSERT_NE(grid, nullptr);
    // Index 2 is past the two widths that were kept, so reading it raises EListError.
    EXPECT_EQ(grid->ColWidths(1), 20);
    EXPECT_THROW(grid->ColWidths(2), EListError);
}

} // namespace
