// zxide with the translation package loaded: the expert's item in the Tools
// menu as the user opens that menu, its docked window, and the translation
// component's menu and editor on the designer.
#include "ClxTestSupport.h"
#include "ZxideTestSupport.h"

#include "clx/Dialogs.h"
#include "clx/Forms.h"
#include "clx/Grids.h"
#include "clx/Menus.h"
#include "designide/HostModule.h"

#include <Qsci/qsciscintilla.h>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new zxtest::TApplicationEnvironment);

// The drop-down of the menu bar's section, as the window shows it.
QMenu* MenuTitled(const QString& Title) {
    // Scans every widget alive in the application, not only the main window's children, and
    // returns the first QMenu whose title matches exactly, ampersand included, so "&Tools" matches
    // and "Tools" does not; if two menus share a title, the one allWidgets lists first wins.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->title() == Title)
            return menu;
    // Gives nullptr when no menu has the title, which each caller rejects with ASSERT_NE before
    // using the menu.
    return nullptr;
}

// The top-level window of that title, as the screen shows it.
QWidget* WindowTitled(const QString& Title) {
    // Only visible top-level windows count, so a closed window that still exists as a widget is
    // not found; the closing checks rely on this to get nullptr.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == Title)
            return widget;
    return nullptr;
}

// Sends a press and release pair with no modifiers through sendEvent, which delivers straight to
// the given widget, whether or not it has the keyboard focus.
void PressKey(QWidget* Widget, int Key) {
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(Widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Qt::NoModifier);
    QApplication::sendEvent(Widget, &release);
}

// The row's cell as the window's list shows it.
QString Cell(QAbstractItemView* Rows, int Row, int Column) {
    // Reads the display data of the model's index; a row or column outside the model gives an
    // invalid index, whose data converts to an empty string.
    return Rows->model()->index(Row, Column).data().toString();
}

// Linear search of column 0 only; -1 when no row has the caption, which callers reject with
// ASSERT_GE(row, 0).
int RowOfCaption(QAbstractItemView* Rows, const QString& Caption) {
    for (int row = 0; row < Rows->model()->rowCount(); ++row)
        if (Cell(Rows, row, 0) == Caption)
            return row;
    return -1;
}

using zxidetest::SaveShot;

// zxide with the translation package loaded, on a copy of the example
// project.
using ZxideExpert = zxidetest::TZxideExampleTest;

} // namespace

TEST_F(ZxideExpert, TheToolsItemOpensTheDockedExpertWindowWhoseTranslateButtonPlacesTheComponent) {
    OpenExample();
    QMenu* tools = MenuTitled("&Tools");
    ASSERT_NE(tools, nullptr);
    // Exactly one action is expected, so any other item in the Tools menu fails the test before
    // the text and shortcut are compared.
    ASSERT_EQ(tools->actions().size(), 1);
    EXPECT_EQ(tools->actions()[0]->text(), "TzxLang &CLX Expert");
    EXPECT_EQ(tools->actions()[0]->shortcut(), QKeySequence("Shift+Ctrl+L"));
    QWidget* main = Window->Window();
    auto* bar = main->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // The drop-down is placed at the bottom-left corner of the Tools title in the bar; mapTo turns
    // that bar point into main-window coordinates, so one point serves both the popup (after
    // mapToGlobal) and the overlay drawn on the window's capture.
    const QPoint below = bar->mapTo(main, bar->actionGeometry(tools->menuAction()).bottomLeft());
    tools->popup(main->mapToGlobal(below));
    // Lets the popup show and lay itself out before either widget is grabbed.
    Application->ProcessMessages();
    // The window's grab does not contain the separate popup window, so the menu is grabbed on its
    // own and painted over the capture at the point where it opened.
    QPixmap shot = main->grab();
    QPainter painter(&shot);
    painter.drawPixmap(below, tools->grab());
    painter.end();
    SaveShot(shot, "tools-menu-expert.png");
    // Hides the popup before the item is triggered, so no open menu remains while the expert
    // window is checked.
    tools->hide();

    // Triggering the action runs the item's handler directly, the same path as choosing it in the
    // menu.
    tools->actions()[0]->trigger();
    Application->ProcessMessages();
    QWidget* docked = WindowTitled("TzxLang Expert (CLX Edition)");
    ASSERT_NE(docked, nullptr);
    auto* rows = docked->findChild<QAbstractItemView*>();
    ASSERT_NE(rows, nullptr);
    // One row per form of the example project, three in all.
    EXPECT_EQ(rows->model()->rowCount(), 3) << "the project's forms";
    SaveShot(docked->grab(), "expert-window-docked.png");

    // Translate on the main form's row places a TzxLang there and opens the
    // editor.
    const int mainRow = RowOfCaption(rows, "MainForm");
    ASSERT_GE(mainRow, 0);
    // Selecting the main form's row is what the enabled check below depends on; processing
    // messages lets the selection change reach the window first.
    rows->setCurrentIndex(rows->model()->index(mainRow, 0));
    Application->ProcessMessages();
    QToolButton* translate = nullptr;
    // If several tool buttons carry the text, the last one found is used.
    for (QToolButton* button : docked->findChildren<QToolButton*>())
        if (button->text() == "Translate")
            translate = button;
    ASSERT_NE(translate, nullptr);
    ASSERT_TRUE(translate->isEnabled());
    QString editorTitle;
    // Queues the answer for the next modal form: the handler records that form's class name and
    // the form then ends with mrCancel, so the editor Translate opens is dismissed at once while
    // the test learns which form it was.
    Dialogs.AnswerModal(mrCancel, [&](TCustomForm& Form) {
        editorTitle = QString::fromStdString(Form.ClassName());
    });
    // The click runs synchronously, and the queued answer handles the modal editor it opens.
    translate->click();
    Application->ProcessMessages();
    EXPECT_EQ(editorTitle, "TzxTransEditFrm");
    // After Translate, the main form's row reads 2 in column 3 and TzxLang in column 4, read back
    // through the model so the check sees what the list shows.
    EXPECT_EQ(Cell(rows, mainRow, 3), "2");
    EXPECT_EQ(Cell(rows, mainRow, 4), "TzxLang");
    SaveShot(docked->grab(), "expert-translated-row.png");
    // After the close and message processing, the expert must be gone from the visible top-level
    // windows.
    docked->close();
    Application->ProcessMessages();
    EXPECT_EQ(WindowTitled("TzxLang Expert (CLX Edition)"), nullptr);
}

TEST_F(ZxideExpert, ATranslationAddedInTheEditorFromTheComponentMenuIsInTheSavedFormFile) {
    OpenExample();
    // Each palette button's parent widget is its page, so indexOf on the tab widget finds the tab
    // that holds the TzxLang button.
    Window->Palette()->setCurrentIndex(
        Window->Palette()->indexOf(Window->PaletteButton("TzxLang")->parentWidget()));
    Application->ProcessMessages();
    SaveShot(Window->Window()->grab(), "palette-talvenko.png");
    EXPECT_EQ(Window->Palette()->tabText(Window->Palette()->currentIndex()), "talvenko");
    ASSERT_NE(Window->PaletteButton("TzxLangCombo"), nullptr);
    // Comparing parent widgets shows the two buttons sit on different pages.
    EXPECT_NE(Window->PaletteButton("TzxLangCombo")->parentWidget(),
              Window->PaletteButton("TzxLang")->parentWidget())
        << "the language combo sits on a page of its own";

    // Drop a TzxLang on the main form and give it a second language.
    TFormDesigner* designer = Window->DesignerOf("MainForm");
    ASSERT_NE(designer, nullptr);
    Window->PaletteButton("TzxLang")->click();
    // childAt returns the deepest widget under the point; the click goes to that widget in its own
    // coordinates, converted by mapFrom, as a real mouse click would.
    QWidget* surface = designer->Surface()->childAt(QPoint(300, 150));
    zxtest::ClickAt(surface, surface->mapFrom(designer->Surface(), QPoint(300, 150)));
    Application->ProcessMessages();
    // After the drop the designer selects the new component, which is how the test gets hold of
    // it.
    TComponent* lang = designer->Selection();
    ASSERT_NE(lang, nullptr);
    ASSERT_EQ(lang->ClassName(), "TzxLang");
    auto* count = qobject_cast<QLineEdit*>(Window->Inspector()->ValueEditor("NumOfLanguages"));
    ASSERT_NE(count, nullptr);
    // Selecting the whole field first makes the typed 2 replace the old value rather than join it;
    // Return then commits it.
    count->selectAll();
    zxtest::TypeInto(count, "2");
    PressKey(count, Qt::Key_Return);
    // Reading the published property back shows the value reached the component, not only the
    // editor field.
    EXPECT_EQ(GetOrdProp(lang, "NumOfLanguages"), 2);

    // Its component menu, as the right button opens it.
    QWidget* tile = designer->WidgetOf(lang);
    ASSERT_NE(tile, nullptr);
    designer->ShowComponentMenu(lang, tile->mapToGlobal(QPoint(4, 4)));
    Application->ProcessMessages();
    QMenu* menu = designer->ComponentMenu();
    ASSERT_NE(menu, nullptr);
    QStringList verbs;
    // Separators are written as "-", so the joined string keeps the menu's grouping: three editor
    // items, a separator, then Translate source.
    for (QAction* action : menu->actions())
        verbs << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(verbs.join("|"),
              "Translation Editor...|Update Translations|Ignore Removals|-|Translate source");
    QPixmap shot = Window->Window()->grab();
    QPainter painter(&shot);
    // The menu's position is global, so mapFromGlobal places its grab at the matching point of the
    // window's capture.
    painter.drawPixmap(Window->Window()->mapFromGlobal(menu->pos()), menu->grab());
    painter.end();
    SaveShot(shot, "component-menu-tzxlang.png");

    // Runs when the first menu item opens the editor modally: it finds OrdersButton in column 0 of
    // Grid1 (row 0 is the header, so a found row is above 0), opens that row's column 2 cell with
    // F2, replaces its text and commits with Return.
    Dialogs.AnswerModal(mrNone, [this](TCustomForm& Editor) {
        auto& grid = zxidetest::Named<TStringGrid>(Editor, "Grid1");
        const Integer row = grid.Cols(0)->IndexOf("OrdersButton");
        ASSERT_GT(row, 0);
        grid.SetCol(2);
        grid.SetRow(row);
        PressKey(grid.Handle(), Qt::Key_F2);
        grid.InplaceEditor()->SelectAll();
        grid.InplaceEditor()->SetSelText("Bestellungen...");
        PressKey(grid.Handle(), Qt::Key_Return);
        // Queued before miClose is clicked, so the editor's question on closing gets mrYes; the
        // check of PendingAnswers after the trigger shows it was used.
        Dialogs.Answer(mrYes);
        zxidetest::Named<TMenuItem>(Editor, "miClose").Click();
    });
    // The first action is the Translation Editor item, as the menu's text check above shows.
    menu->actions()[0]->trigger();
    Application->ProcessMessages();
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
    // The editor's change must leave the form's module marked modified before everything is saved.
    EXPECT_TRUE(designer->Module()->FormModified());
    ASSERT_TRUE(Window->SaveAll());
    // A plain substring search of the saved form file for the typed text, with the byte written in
    // front of it.
    EXPECT_NE(hosttest::ReadFile(Dir.File("Main.xfm")).find("\1Bestellungen..."),
              std::string::npos);

    // Reopened, the form's component holds the translation.
    ASSERT_TRUE(Window->OpenProject(Dir.File("Example.dpr")));
    ASSERT_TRUE(Window->OpenUnit(Dir.File("Main.pas"), true));
    // zxLang1 is the name the designer gave the dropped component.
    TComponent* reopened = Host->FormOf(Dir.File("Main.pas"))->FindComponent("zxLang1");
    ASSERT_NE(reopened, nullptr);
    // Captions is read as an object property and must be a TStrings; its whole text is searched
    // for the same string the file held.
    auto* captions = dynamic_cast<TStrings*>(GetObjectProp(reopened, "Captions"));
    ASSERT_NE(captions, nullptr);
    EXPECT_NE(captions->Text().find("\1Bestellungen..."), AnsiString::npos);
}

// A finding's View Source shows the line in zxide's edit window, which
// takes the keys from the expert's windows.
TEST_F(ZxideExpert, ViewSourceFromTheExpertGivesTheKeysToTheSourceLine) {
    OpenExample();
    MenuTitled("&Tools")->actions()[0]->trigger();
    Application->ProcessMessages();
    QWidget* expert = WindowTitled("TzxLang Expert (CLX Edition)");
    ASSERT_NE(expert, nullptr);
    // The expert is made the active window first, and this is asserted, so the later check proves
    // activation moved away from it.
    expert->activateWindow();
    Application->ProcessMessages();
    ASSERT_EQ(QApplication::activeWindow(), expert);

    ASSERT_TRUE(Host->OpenFile(Dir.File("Orders.pas")));
    TDesignModule* unit = Host->FindModule(Dir.File("Orders.pas"));
    unit->Show();
    unit->SetCursorLine(5);
    Application->ProcessMessages();
    EXPECT_EQ(QApplication::activeWindow(), Window->Window());
    TSourceEditor* editor = Window->EditorOf(Dir.File("Orders.pas"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Window->Documents()->currentWidget(), editor);
    EXPECT_EQ(QApplication::focusWidget(), editor->Edit());
    EXPECT_EQ(editor->CurrentLine(), 5);
}
