// The Translation Editor as a user meets it: clicks and keys through Qt
// Test on the shown windows. Sorting in the user's collation, the file
// dialog's choices, the find window, the focus after a toolbar command,
// the widths window beside the edited cell, the default fonts dialog, and
// the window's columns and placement.
#include "EditorTestSupport.h"
#include "LocaleSupport.h"

#include "editor/Q_WidthsTooltip.h"
#include "editor/Q_deffonts.h"

#include "clx/StdCtrls.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QWidget>

#include <filesystem>
#include <functional>
#include <utility>

namespace {

using namespace zxtest;

const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TEditorEnvironment);

using EditorRealUse = TDemoEditorTest;

// A click on the grid at the middle of a cell, given to the widget that
// lies there (the header for a fixed row).
void ClickCell(TStringGrid& Grid, Integer ACol, Integer ARow) {
    const TRect cell = Grid.CellRect(ACol, ARow);
    const QPoint at((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    QWidget* grid = Grid.Handle();
    QWidget* target = grid->childAt(at);
    if (!target)
        target = grid;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, at));
    Application->ProcessMessages();
}

// The shown editor as the window the user works in: active, its grid
// with the focus.
void Activate(TzxTransEditFrm& Form) {
    Application->ProcessMessages();
    Form.Handle()->activateWindow();
    Application->ProcessMessages();
}

// ---------------------------------------------------------------------------
// Sorting

TEST_F(EditorRealUse, AHeaderClickSortsTheRowsInTheUsersCollation) {
    if (!LocaleInstalled("de_DE.UTF-8"))
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    TLcAllScope german("de_DE.UTF-8");
    const Integer languages = Lang->NumOfLanguages();
    auto line = [&](const AnsiString& Key, const AnsiString& Text) {
        AnsiString result = Key + "\1" + Text + "\1";
        for (Integer language = 2; language <= languages; ++language)
            result += "\1";
        return result;
    };
    Lang->Strings()->SetText(line("IDS_1", "Zebra") + "\n" + line("IDS_2", "Übel") + "\n" +
                             line("IDS_3", "apfel") + "\n" + line("IDS_4", "Unter") + "\n");
    std::vector<AnsiString> sorted;
    Edit(stStrings, DesignSelected, [&](TzxTransEditFrm& Form) {
        ClickCell(*Form.Grid1, 1, 0);
        sorted = ColumnOf(*Form.Grid1, 1);
        ClickItem(Form, "miClose");
    });
    // Byte order would put "Übel" after "Zebra", and "apfel" after both.
    std::vector<AnsiString> ascending = {"apfel", "Übel", "Unter", "Zebra"};
    std::vector<AnsiString> descending(ascending.rbegin(), ascending.rend());
    EXPECT_TRUE(sorted == ascending || sorted == descending)
        << sorted[0] << ", " << sorted[1] << ", " << sorted[2] << ", " << sorted[3];
}

// ---------------------------------------------------------------------------
// Files, finding, adding a row

// While it lives, runs Act once on the first window of class T shown (a
// modal window's own event loop is running then); the window is rejected
// when it is still open five seconds on, so that a failing test ends.
template <typename T> class TWhenShown {
public:
    explicit TWhenShown(std::function<void(T&)> Act) : FAct(std::move(Act)) {
        FStarted.start();
        QObject::connect(&FPoll, &QTimer::timeout, [this] { Look(); });
        FPoll.start(20);
    }

private:
    void Look() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) {
                if (FStarted.elapsed() > 5000) {
                    FPoll.stop();
                    window->reject();
                } else if (FAct) {
                    std::exchange(FAct, nullptr)(*window);
                }
                return;
            }
    }

    std::function<void(T&)> FAct;
    QTimer FPoll;
    QElapsedTimer FStarted;
};

// Types Text as the user does: each key to the widget with the focus then.
void TypeText(const char* Text) {
    for (const char* key = Text; *key; ++key)
        QTest::keyClick(QApplication::focusWidget(), *key);
}

TEST_F(EditorRealUse, TheSaveDialogNamesEachKindOnceAndItsBinaryChoiceWritesAZxbFile) {
    TTempDir dir;
    QStringList filters;
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        {
            TQtDialogService qt;
            TDialogServiceGuard real(qt);
            // The user picks the binary kind, types a bare name and presses
            // Return.
            TWhenShown<QFileDialog> user([&](QFileDialog& Dialog) {
                filters = Dialog.nameFilters();
                Dialog.selectNameFilter(filters.value(1));
                Dialog.setDirectory(QString::fromStdString(dir.Path()));
                auto* name = Dialog.findChild<QLineEdit*>("fileNameEdit");
                QTest::keyClicks(name, "texts");
                QTest::keyClick(name, Qt::Key_Return);
            });
            Execute(Form, "acGeneralSave");
        }
        ClickItem(Form, "miClose");
    });
    EXPECT_EQ(filters, (QStringList{"TzxLang files (*.zxl)", "TzxLang binary files (*.ZXB *.zxb)",
                                    "All files (*.*)"}));
    EXPECT_TRUE(std::filesystem::exists(dir.File("texts.ZXB")));
}

TEST_F(EditorRealUse, TheFindWindowOffersItsOldTextSelectedSoTypingReplacesIt) {
    Edit(stCaptions, DesignSelected, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        const Integer last = grid.RowCount() - 1;
        EditCell(grid, 1, last, "a unique needle");
        grid.SetRow(1);
        Form.fdOnGrid->SetFindText("an earlier search");
        Activate(Form);
        {
            TQtDialogService qt;
            TDialogServiceGuard real(qt);
            TWhenShown<QMessageBox> notFound([](QMessageBox& Box) {
                ADD_FAILURE() << Box.text().toStdString();
                Box.reject();
            });
            ClickItem(Form, "miFind");
            Application->ProcessMessages();
            auto* typedInto = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (typedInto) {
                TypeText("unique needle");
                EXPECT_EQ(typedInto->text().toStdString(), "unique needle");
                QTest::keyClick(typedInto, Qt::Key_Return);
                EXPECT_EQ(grid.Row(), last) << "Find Next went to the text typed";
            } else {
                ADD_FAILURE() << "the find window's text has no focus";
            }
            Form.fdOnGrid->CloseDialog();
        }
        CloseWith(Form, mrNo);
    });
}

TEST_F(EditorRealUse, AfterAddRowFromTheToolBarTheUserTypesTheNewIdentifier) {
    Edit(stStrings, {sfFull, sfSelected, sfDesignTime}, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        Activate(Form);
        // The focus is elsewhere, as after a click on the type tree.
        Form.TreeView->SetFocus();
        ASSERT_FALSE(Form.Grid1->Focused());
        QTest::mouseClick(Named<TToolButton>(Form, "tbAddRow").Handle(), Qt::LeftButton);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        TypeText("IDS_TYPED");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(grid.Cells(0, grid.RowCount() - 1), "IDS_TYPED");
        CloseWith(Form, mrNo);
    });
}

// ---------------------------------------------------------------------------
// Tools

TEST_F(EditorRealUse, CheckFormatStringsNamesTheLanguagesThatDiffer) {
    Edit(stStrings, DesignSelected, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        ASSERT_GE(grid.ColCount(), 4);
        const Integer row = grid.RowCount() - 1;
        EditCell(grid, 1, row, "%d files");
        EditCell(grid, 2, row, "%d Dateien");
        EditCell(grid, 3, row, "%s файлов");
        Dialogs.Answer(mrAbort);
        ClickItem(Form, "miCheckFmtStr");
        const AnsiString message = Dialogs.LastRequest().Text;
        EXPECT_NE(message.find(grid.Cells(3, 0)), AnsiString::npos) << message;
        EXPECT_EQ(message.find(grid.Cells(2, 0)), AnsiString::npos) << message;
        CloseWith(Form, mrNo);
    });
}

TEST_F(EditorRealUse, TheStatisticsListTheLanguagesAsAPersonWritesThem) {
    Lang->LangNames()->SetCommaText("English,\"Brazilian Portuguese\",Deutsch");
    Lang->SetNumLang(3);
    AnsiString shown;
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        Dialogs.AnswerModal(mrOk, [&](TCustomForm& Statistics) {
            shown = Named<TEdit>(Statistics, "edLanguages").Text();
            SaveShot(Statistics, "statistics_languages.png");
        });
        ClickItem(Form, "Statistics1");
        ClickItem(Form, "miClose");
    });
    EXPECT_EQ(shown, "English, Brazilian Portuguese, Deutsch");
}

// ---------------------------------------------------------------------------
// Default fonts

TEST_F(EditorRealUse, DefaultFontsReturnPicksAFontWithoutClosingAndTheListsShowWholeNames) {
    TDefFontsList list;
    TScriptedDialogService dialogs;
    TDialogServiceGuard guard(dialogs);
    AnsiString picked;
    TModalResult afterReturn = mrNone;
    dialogs.AnswerModal(mrNone, [&](TCustomForm& Form) {
        auto& dialog = dynamic_cast<TfrmDefFonts&>(Form);
        Application->ProcessMessages();
        Form.Handle()->activateWindow();
        Application->ProcessMessages();
        TStrings& fonts = *dialog.cbFontName->Items();
        for (Integer index = 0; index < fonts.Count(); ++index) {
            EXPECT_FALSE(fonts.Get(index).ends_with("]")) << fonts.Get(index);
            if (index > 0) {
                EXPECT_NE(fonts.Get(index), fonts.Get(index - 1));
            }
        }
        dialog.cbFontName->SetFocus();
        const AnsiString first = dialog.cbFontName->Text();
        auto* combo = qobject_cast<QComboBox*>(dialog.cbFontName->Handle());
        // The user opens the list, moves down one and takes it with Return.
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        Application->ProcessMessages();
        QWidget* popup = QApplication::focusWidget();
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        Application->ProcessMessages();
        picked = dialog.cbFontName->Text();
        EXPECT_NE(picked, first);
        afterReturn = Form.ModalResult();
        // A row as the user adds it, for the picture: no name is cut.
        dialog.cbCharset->SetItemIndex(dialog.cbCharset->Items()->IndexOf("RUSSIAN_CHARSET"));
        dialog.edLanguage->SetText("Russian");
        Named<TButton>(Form, "btnAdd").Click();
        SaveShot(Form, "default_fonts.png");
        Named<TButton>(Form, "btnCancel").Click();
    });
    EXPECT_EQ(DefFontsDlg(&list), mrCancel);
    EXPECT_EQ(afterReturn, mrNone) << "Return closed the dialog";
    EXPECT_FALSE(picked.empty());
}

// ---------------------------------------------------------------------------
// The widths window

// The rectangle of a grid's cell on the screen.
TRect ScreenCell(TStringGrid& Grid, Integer ACol, Integer ARow) {
    const TRect cell = Grid.CellRect(ACol, ARow);
    const TPoint topLeft = Grid.ClientToScreen(TPoint{cell.Left, cell.Top});
    const TPoint bottomRight = Grid.ClientToScreen(TPoint{cell.Right, cell.Bottom});
    return Rect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
}

bool Overlap(const TRect& A, const TRect& B) {
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

TEST_F(EditorRealUse, TheWidthsWindowIsAToolWindowOfTheEditorBesideTheCellItNeverCovers) {
    Edit(stCaptions, DesignSelected, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        // Where the window fits below and to the right, and where it has to
        // go above and to the left.
        for (const TPoint at : {TPoint{0, 0}, TPoint{Screen->Width() - Form.Width(),
                                                     Screen->Height() - Form.Height()}}) {
            Form.SetBounds(at.X, at.Y, Form.Width(), Form.Height());
            Activate(Form);
            const Integer row = grid.RowCount() - 1;
            grid.SetCol(grid.ColCount() - 1);
            grid.SetRow(row);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            ASSERT_TRUE(grid.EditorMode());
            ASSERT_NE(frmWidthsTooltip, nullptr);
            QWidget* window = frmWidthsTooltip->Handle();
            EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
            EXPECT_FALSE(window->windowFlags() &
                         (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint));
            EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint)
                << "above its editor, not above every program";
            EXPECT_EQ(window->parentWidget(), Form.Handle()) << "the editor's own window";
            EXPECT_FALSE(Overlap(frmWidthsTooltip->FrameRect(), ScreenCell(grid, grid.Col(), row)));
            EXPECT_TRUE(grid.Handle()->isAncestorOf(QApplication::focusWidget()))
                << "typing stays in the cell";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_EQ(frmWidthsTooltip, nullptr);
        }
        // Escape leaves the cell as it was, but the grid reports the text
        // put back as an edit.
        if (Form.Modified())
            Dialogs.Answer(mrNo);
        ClickItem(Form, "miClose");
    });
}

// ---------------------------------------------------------------------------
// The window: columns, tabs, baselines, placement

// The window resized as the user (through the window manager) does.
void ResizeWindow(TzxTransEditFrm& Form, int Width, int Height) {
    Form.Handle()->resize(Width, Height);
    Application->ProcessMessages();
}

// The right edge of the grid's last column in client coordinates.
Integer ColumnsRight(TStringGrid& Grid) {
    Integer right = 0;
    for (Integer column = 0; column < Grid.ColCount(); ++column)
        right += Grid.ColWidths(column) + Grid.GridLineWidth();
    return right;
}

TEST_F(EditorRealUse, TheLanguageColumnsGrowWithTheWindowAndTheTabsShowTheirWholeCaptions) {
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        Activate(Form);
        TStringGrid& grid = *Form.Grid1;
        const Integer own = grid.ColWidths(1);
        ResizeWindow(Form, 1100, 700);
        EXPECT_GT(grid.ColWidths(1), own);
        EXPECT_EQ(ColumnsRight(grid), grid.ClientWidth()) << "the columns fill the grid";
        SaveShot(Form, "editor-1100x700.png");
        ResizeWindow(Form, 640, 480);
        EXPECT_EQ(grid.ColWidths(1), own) << "narrower again, not wider than its own";
        auto* tabs = Form.tabsTranslations->Handle()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        for (int tab = 0; tab < tabs->count(); ++tab)
            EXPECT_GE(tabs->tabRect(tab).height(), QFontMetrics(tabs->font()).height() + 4)
                << tabs->tabText(tab).toStdString();
        ClickItem(Form, "miClose");
    });
}

// The lowest row of dark pixels in Area of Image: where text without
// descenders stands.
int Baseline(const QImage& Image, const QRect& Area) {
    for (int y = Area.bottom(); y >= Area.top(); --y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            if (qGray(Image.pixel(x, y)) < 100)
                return y;
    return -1;
}

TEST_F(EditorRealUse, TheFixedColumnsNamesStandOnTheBaselineOfTheCellsTexts) {
    // The whole component: the cells take the languages' fonts from its
    // Fonts list, the fixed column keeps the form's.
    Edit(stCaptions, {sfFull, sfSelected, sfDesignTime}, [&](TzxTransEditFrm& Form) {
        Activate(Form);
        TStringGrid& grid = *Form.Grid1;
        // Neither text reaches below its baseline.
        const Integer row = RowOf(grid, "NotesLabel");
        ASSERT_GT(row, 0);
        ASSERT_EQ(grid.Cells(1, row), "Notes:");
        const QImage image = SaveShot(grid, "editor-baselines.png");
        auto area = [&](Integer ACol) {
            const TRect cell = grid.CellRect(ACol, row);
            const QPoint topLeft =
                grid.Handle()->mapFrom(grid.Handle(), QPoint(cell.Left, cell.Top));
            return QRect(topLeft.x() + 2, topLeft.y() + 1, cell.Width() - 4, cell.Height() - 2);
        };
        EXPECT_EQ(Baseline(image, area(0)), Baseline(image, area(1)));
        ClickItem(Form, "miClose");
    });
}

TEST_F(EditorRealUse, TheEditorOpensWhereTheUserLeftIt) {
    TRect left;
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        Activate(Form);
        // Moved and sized away from the middle of the screen.
        Form.Handle()->setGeometry(20, 30, 500, 380);
        Application->ProcessMessages();
        left = Form.BoundsRect();
        ClickItem(Form, "miClose");
    });
    ASSERT_LT(left.Left, 100);
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        EXPECT_EQ(Form.BoundsRect(), left);
        ClickItem(Form, "miClose");
    });
}

} // namespace
