// The found-strings review driven through its controls offscreen: marking,
// deleting, restoring, renumbering, excluding, and the identifier checks
// before the unit is rewritten.
#include "ClxTestSupport.h"
#include "ExpertTestSupport.h"

#include "clx/FormData.h"
#include "ide/Q_scan.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>

using namespace experttest;

namespace {

// Registers one application environment for every test in this binary; gtest owns it.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new zxtest::TApplicationEnvironment);

class TFoundReviewTest : public TExpertTest {
protected:
    // The expert is also set as FzxLangExpert for the dialog's code to reach, and TearDown clears
    // it. Positions starts with a header, so its entry i belongs to grid row i; the tests check
    // that the two stay paired through deletes and restores.
    void SetUp() override {
        MakeExpert();
        FzxLangExpert = Expert;
        Positions.Add("Position:");
        Dialog = NewForm<TfrmFound>(Application);
        Dialog->Positions = &Positions;
        // IDS_0 appears twice with "Open", and "open" differs only in case, so renumbering,
        // excluding and the clash checks all meet duplicates.
        const char* rows[][2] = {{"IDS_0", "Open"},
                                 {"IDS_1", "Close"},
                                 {"IDS_0", "Open"},
                                 {"IDS_2", "open"},
                                 {"IDS_3", "Save as"}};
        TStringGrid* grid = Dialog->sgStrings;
        // Row 0 holds the titles and rows 1 to 5 the found strings; the matching positions are 10,
        // 20, 30, 40 and 50.
        grid->SetRowCount(6);
        const char* titles[] = {
            "String ID:", "String constant:", "Will be replaced by:", "Source line:"};
        for (Integer col = 0; col < 4; ++col)
            grid->SetCells(col, 0, titles[col]);
        for (Integer row = 1; row <= 5; ++row) {
            const AnsiString id = rows[row - 1][0];
            grid->SetCells(0, row, id);
            grid->SetCells(1, row, rows[row - 1][1]);
            // The replacement quotes the ID, and that quoted ID is the part the ID edits and
            // renumbering must rewrite.
            grid->SetCells(2, row, "zxLang1.GetTextOrDefault('" + id + "' (* 'x' *) )");
            grid->SetCells(3, row, "  A('" + AnsiString(rows[row - 1][1]) + "');");
            Positions.Add(IntToStr(row * 10));
        }
        // Showing the dialog and processing messages gives the grid its size and handle before the
        // tests measure or click it.
        Dialog->Show();
        Application->ProcessMessages();
    }
    void TearDown() override {
        delete Dialog;
        FzxLangExpert = nullptr;
        Application->ProcessMessages();
    }

    // A press on the row's first cell with the modifiers held.
    void ClickRow(Integer Row, Qt::KeyboardModifiers Modifiers) {
        // Sends a real press and release to the grid's viewport, so that the grid's own Ctrl and
        // Shift selection runs; the point is 5 pixels inside the cell's top-left corner.
        auto* area = dynamic_cast<QAbstractScrollArea*>(Dialog->sgStrings->Handle());
        ASSERT_TRUE(area);
        QWidget* cells = area->viewport();
        const TRect cell = Dialog->sgStrings->CellRect(0, Row);
        const QPoint at(cell.Left + 5, cell.Top + 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, cells->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Modifiers);
        QApplication::sendEvent(cells, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, cells->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Modifiers);
        QApplication::sendEvent(cells, &release);
    }
    // Starts at row 1 to skip the title row.
    std::vector<AnsiString> Column(Integer Col) {
        std::vector<AnsiString> cells;
        for (Integer row = 1; row < Dialog->sgStrings->RowCount(); ++row)
            cells.push_back(Dialog->sgStrings->Cells(Col, row));
        return cells;
    }
    // Panel 1 counts the deleted strings and panel 2 the selected rows.
    AnsiString Panel(Integer Index) { return Dialog->StatusBar1->Panels()->Items(Index)->Text(); }

    TStringList Positions;
    TfrmFound* Dialog = nullptr;
};

using Texts = std::vector<AnsiString>;

} // namespace

// Before the user sizes them, the columns fill the grid and the
// replacement, the longest text, reads whole.
TEST_F(TFoundReviewTest, TheColumnsShareTheGridSoTheReplacementReadsWhole) {
    TStringGrid* grid = Dialog->sgStrings;
    Integer total = 0;
    for (Integer col = 0; col < grid->ColCount(); ++col)
        total += grid->ColWidths(col);
    EXPECT_LE(total, grid->Width());
    // The column widths together must fit inside the grid and use at least nine tenths of its
    // width.
    EXPECT_GE(total, grid->Width() * 9 / 10);
    auto* area = dynamic_cast<QAbstractScrollArea*>(grid->Handle());
    ASSERT_TRUE(area);
    const QString replacement = QString::fromStdString(grid->Cells(2, 1));
    // The 4 pixels are a margin beyond the replacement text's advance width.
    EXPECT_GE(grid->ColWidths(2), area->fontMetrics().horizontalAdvance(replacement) + 4);
    for (Integer col : {0, 1, 3})
        EXPECT_GT(grid->ColWidths(2), grid->ColWidths(col)) << col;
    EXPECT_LE(grid->CellRect(2, 1).Right, area->viewport()->width())
        << "no scrolling needed to read it";
}

TEST_F(TFoundReviewTest, MarkedRowsAreDeletedAndRestoredInSourceOrderWithTheirPositions) {
    // Ctrl-clicks mark rows 2 ("Close") and 5 ("Save as"), and Yes confirms the delete; positions
    // 20 and 50 go with them.
    ClickRow(2, Qt::ControlModifier);
    ClickRow(5, Qt::ControlModifier);
    EXPECT_EQ(Panel(2), "Selected rows: 2");
    Dialogs.Answer(mrYes);
    Dialog->tbtDelete->Click();
    EXPECT_EQ(Column(1), Texts({"Open", "Open", "open"}));
    EXPECT_EQ(Positions.Text(), "Position:\n10\n30\n40\n");
    EXPECT_EQ(Panel(1), "Deleted strings: 2");
    EXPECT_EQ(Panel(2), "Selected rows: 0");

    Dialog->tbtSwitchView->Click();
    EXPECT_TRUE(Dialog->tbtRestore->Visible());
    EXPECT_FALSE(Dialog->tbtOK->Enabled()) << "the deleted view does not apply";
    // The deleted rows are listed in the order they were deleted, bottom up, so deleted row 2 is
    // "Close"; restoring it puts both the row and position 20 back in source order between 10 and
    // 30.
    Dialog->sgDeleted->SetSelection(TGridRect{0, 2, 3, 2});
    Dialog->tbtRestore->Click();
    EXPECT_EQ(Column(1), Texts({"Open", "Close", "Open", "open"})) << "deleted from the bottom up";
    EXPECT_EQ(Positions.Text(), "Position:\n10\n20\n30\n40\n");
    // Deleted row 1 is "Save as"; restoring it empties the deleted view and appends position 50.
    Dialog->sgDeleted->SetSelection(TGridRect{0, 1, 3, 1});
    Dialog->tbtRestore->Click();
    EXPECT_EQ(Positions.Text(), "Position:\n10\n20\n30\n40\n50\n");
    EXPECT_TRUE(Dialog->sgStrings->Visible()) << "the last restored row brings the found rows back";

    ClickRow(2, Qt::ControlModifier);
    // A Ctrl-click on row 2 followed by a Shift-click on row 4 marks rows 2 to 4, which is three
    // rows.
    ClickRow(4, Qt::ShiftModifier);
    EXPECT_EQ(Panel(2), "Selected rows: 3");
    Dialog->Handle()->grab().toImage().save(
        QString::fromStdString(zxtest::TestOutputDir() + "/found-strings-review.png"));
}

TEST_F(TFoundReviewTest, TheLastRowIsOnlyClearedAndARestoreTakesItsPlace) {
    // Deleting from the bottom keeps the lower indexes valid. The last row left is cleared rather
    // than removed, so the grid keeps its title row and one empty row, and OK stays disabled.
    for (Integer row = 5; row >= 1; --row)
        Dialog->DeleteRow(row, true);
    EXPECT_EQ(Dialog->sgStrings->RowCount(), 2);
    EXPECT_FALSE(TfrmFound::HasRows(Dialog->sgStrings));
    EXPECT_FALSE(Dialog->tbtOK->Enabled());
    EXPECT_EQ(Positions.Count(), 1);
    Dialog->tbtSwitchView->Click();
    // Deleted row 3 is the third deleted, original row 3 ("Open", 30); restoring it fills the
    // cleared row instead of adding one.
    Dialog->sgDeleted->SetSelection(TGridRect{0, 3, 3, 3});
    Dialog->tbtRestore->Click();
    EXPECT_EQ(Dialog->sgStrings->RowCount(), 2);
    EXPECT_EQ(Column(1), Texts({"Open"}));
    EXPECT_EQ(Positions.Text(), "Position:\n30\n");
}

TEST_F(TFoundReviewTest, IdentifierEditsAndRenumberingChangeOnlyTheQuotedIdentifier) {
    // Editing the ID of row 2 to "Closing" rewrites only the quoted ID inside that row's
    // replacement.
    Dialog->sgStringsSetEditText(Dialog->sgStrings, 0, 2, "Closing");
    EXPECT_EQ(Dialog->sgStrings->Cells(2, 2), "zxLang1.GetTextOrDefault('Closing' (* 'x' *) )");
    // "x1" is not an integer, so renumbering is refused with a box answered by OK, and the grid is
    // unchanged.
    Dialogs.AnswerInput("x1");
    Dialogs.Answer(mrOk);
    Dialog->tbtID->Click();
    EXPECT_EQ(Dialogs.LastRequest().Text, "For automatic generation start ID shall be integer!");
    Dialogs.AnswerInput("100");
    Dialog->tbtID->Click();
    // Numbering starts at 100, and both IDS_0 rows get IDS_100, so a repeated ID keeps one shared
    // number while each new ID takes the next one.
    EXPECT_EQ(Column(0), Texts({"IDS_100", "IDS_101", "IDS_100", "IDS_102", "IDS_103"}));
    EXPECT_EQ(Dialog->sgStrings->Cells(2, 3), "zxLang1.GetTextOrDefault('IDS_100' (* 'x' *) )");
}

TEST_F(TFoundReviewTest, ExcludingDeletesEveryCaseForGoodAndSkipsTheWordLater) {
    // Row 4 is "open". Excluding removes it and both "Open" rows together with positions 10, 30
    // and 40, keeps none of them in the deleted view, and stores the selected text as a skip word.
    Dialog->sgStrings->SetRow(4);
    Dialogs.Answer(mrYes);
    Dialog->tbtExclude->Click();
    EXPECT_EQ(Column(1), Texts({"Close", "Save as"}));
    EXPECT_EQ(Positions.Text(), "Position:\n20\n50\n");
    EXPECT_FALSE(Dialog->tbtSwitchView->Enabled()) << "excluded rows are not kept";
    EXPECT_EQ(Expert->SkipWords->Text(), "open\n");
}

TEST_F(TFoundReviewTest, ModifyingRefusesBadIdentifiersAndAsksBeforeAClash) {
    // An ID with a space is refused with an error box, and the dialog stays open.
    Dialog->sgStrings->SetCells(0, 2, "IDS 1");
    Dialogs.Answer(mrOk);
    Dialog->tbtOK->Click();
    EXPECT_EQ(Dialog->ModalResult(), mrNone);
    // Row 2 now reuses IDS_0, which in the grid stands for "Open"; answering No to the clash
    // question keeps the dialog open.
    Dialog->sgStrings->SetCells(0, 2, "IDS_0");
    Dialogs.Answer(mrNo);
    Dialog->tbtOK->Click();
    EXPECT_NE(Dialogs.LastRequest().Text.find("\"IDS_0\" already stands for \"Open\""),
              std::string::npos);
    EXPECT_EQ(Dialog->ModalResult(), mrNone);
    // The hook reports IDS_3 as already existing with the text "Sichern", so row 5's "Save as"
    // clashes with it and the question names the existing text.
    Dialog->ExistingText = [](const AnsiString& ID, AnsiString& Text) {
        Text = "Sichern";
        return ID == "IDS_3";
    };
    Dialog->sgStrings->SetCells(0, 2, "IDS_1");
    Dialogs.Answer(mrNo);
    Dialog->tbtOK->Click();
    EXPECT_NE(Dialogs.LastRequest().Text.find("\"Sichern\""), std::string::npos);
    // Without the hook, the queued Yes lets the modify go ahead, and the dialog closes with OK.
    Dialog->ExistingText = nullptr;
    Dialogs.Answer(mrYes);
    Dialog->tbtOK->Click();
    EXPECT_EQ(Dialog->ModalResult(), mrOk);
}

TEST_F(TFoundReviewTest, RowsThatContainATypedTextAreDeletedAndTheTextIsOfferedAgain) {
    TMenuItem* deleteRows = FormControl<TMenuItem>(Dialog, "Deleterowsthatcontain1");
    Dialogs.AnswerModal(mrOk, [](TCustomForm& Form) {
        auto& prompt = dynamic_cast<TfrmExcludeStr&>(Form);
        EXPECT_EQ(prompt.lbPrompt->Caption(),
                  "Type string which is included in rows which should be deleted:");
        // "Op" is typed into the prompt's box; matching keeps case, so the two "Open" rows go and
        // "open" stays.
        zxtest::TypeInto(prompt.cbText->Handle(), "Op");
    });
    deleteRows->Click();
    EXPECT_EQ(Column(1), Texts({"Close", "open", "Save as"})) << "case counts";
    EXPECT_EQ(Panel(1), "Deleted strings: 2");
    Dialogs.AnswerModal(mrCancel, [](TCustomForm& Form) {
        auto& prompt = dynamic_cast<TfrmExcludeStr&>(Form);
        EXPECT_EQ(prompt.cbText->Text(), "Op");
        EXPECT_EQ(prompt.cbText->Items()->Text(), "Op\n");
        prompt.Handle()->grab().toImage().save(
            QString::fromStdString(zxtest::TestOutputDir() + "/found-strings-delete-prompt.png"));
    });
    // A new dialog must offer the last text as both the box's text and its only history item,
    // which shows that the text is stored beyond the dialog; zero pending answers show that the
    // prompt was shown and consumed its answer.
    delete Dialog;
    Dialog = NewForm<TfrmFound>(Application);
    Dialog->FormShow(Dialog);
    FormControl<TMenuItem>(Dialog, "Deleterowsthatcontain1")->Click();
    EXPECT_EQ(Dialogs.PendingAnswers(), 0) << "the last text is stored";
}
