// Menus and actions with a real QApplication (offscreen): items as QActions
// in a form's menu bar and in popup menus, the user's choices reaching the
// model, popups asked for by a right click, and linked buttons.
#include "clx/ActnList.h"
#include "clx/ComCtrls.h"
#include "clx/Forms.h"
#include "clx/Menus.h"
#include "clx/StdCtrls.h"

#include "ClxTestSupport.h"
#include "TestSupport.h"

#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace zxtest;

// Registering at static initialization has gtest set up the application environment before any
// test in this file runs; the returned pointer is kept only so the call is made.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

// The item is owned by Owner, so deleting the form frees any item a test never deletes itself.
TMenuItem* NewItem(TComponent* Owner, const AnsiString& Caption) {
    auto* item = NewComponent<TMenuItem>(Owner);
    item->SetCaption(Caption);
    return item;
}

// Each test gets a fresh form owned by Application, and TearDown deletes it; a test that deletes
// the form itself sets Form to null, which makes that delete do nothing.
class MenusMirrorTest : public testing::Test {
protected:
    void SetUp() override { Form = NewForm<TForm>(Application); }
    void TearDown() override { delete Form; }

    TForm* Form = nullptr;
};

TEST_F(MenusMirrorTest, TheMainMenuIsTheFormsMenuBar) {
    auto* menu = NewComponent<TMainMenu>(Form);
    auto* file = NewItem(Form, "&File");
    auto* open = NewItem(Form, "&Open");
    menu->Items()->Add(file);
    file->Add(open);
    Form->SetMenu(menu);
    Form->Show();

    // The menu bar is looked up only after SetMenu and Show, once the form's widgets exist.
    QMenuBar* bar = menu->QtMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), Form->Handle());
    ASSERT_EQ(bar->actions().size(), 1);
    QAction* fileAction = bar->actions().at(0);
    EXPECT_EQ(fileAction, file->QtAction());
    EXPECT_EQ(fileAction->text(), Q("&File"));
    ASSERT_NE(fileAction->menu(), nullptr);
    EXPECT_EQ(fileAction->menu()->actions().at(0)->text(), Q("&Open"));

    // Changes after the widgets exist show at once.
    file->SetCaption("&Datei");
    EXPECT_EQ(fileAction->text(), Q("&Datei"));
    // A caption without an ampersand still shows one because automatic hot keys are on: D is free,
    // so the action keeps "&Datei".
    file->SetCaption("Datei");
    EXPECT_EQ(fileAction->text(), Q("&Datei")) << "an automatic hot key";
    // In manual mode the automatic marker is dropped, and the action shows the caption as stored.
    menu->SetAutoHotkeys(maManual);
    EXPECT_EQ(fileAction->text(), Q("Datei"));
    file->SetCaption("&Datei");
    open->SetShortCut(TextToShortCut("Ctrl+O"));
    EXPECT_EQ(open->QtAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    open->SetEnabled(false);
    EXPECT_FALSE(open->QtAction()->isEnabled());
    open->SetVisible(false);
    EXPECT_FALSE(open->QtAction()->isVisible());
    // A caption of "-" makes the item a separator rather than a text entry.
    auto* line = NewItem(Form, "-");
    auto* quit = NewItem(Form, "E&xit");
    file->Add(line);
    file->Add(quit);
    QList<QAction*> shown = file->QtSubMenu()->actions();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown.at(1)->isSeparator());
    EXPECT_TRUE(shown.at(1)->text().isEmpty()) << "a separator with a text is drawn as a section";
    EXPECT_EQ(shown.at(2)->text(), Q("E&xit"));
    // Moving Exit to the front reorders the QMenu's actions to match: Exit, Open, separator.
    quit->SetMenuIndex(0);
    EXPECT_EQ(file->QtSubMenu()->actions().at(0), quit->QtAction());
    // Deleting the separator item removes its action, leaving two entries out of three.
    delete line;
    EXPECT_EQ(file->QtSubMenu()->actions().size(), 2);

    // Taking the menu off the form drops its menu bar, so a later Show cannot reuse a stale one.
    Form->SetMenu(nullptr);
    EXPECT_EQ(menu->QtMenuBar(), nullptr);
}

TEST_F(MenusMirrorTest, ChoosingAnItemClicksIt) {
    auto* menu = NewComponent<TPopupMenu>(Form);
    auto* wrap = NewItem(Form, "&Wrap");
    wrap->SetAutoCheck(true);
    menu->Items()->Add(wrap);
    Integer clicks = 0;
    wrap->OnClick = [&](TObject*) { ++clicks; };
    // Handle builds the popup's Qt side before the test reaches the item's QAction.
    menu->Handle();
    // Triggering the action stands in for the user choosing the item: OnClick runs once, and
    // AutoCheck flips Checked, which the action then mirrors.
    wrap->QtAction()->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(wrap->Checked());
    EXPECT_TRUE(wrap->QtAction()->isChecked());
    wrap->QtAction()->trigger();
    EXPECT_FALSE(wrap->Checked());
    EXPECT_FALSE(wrap->QtAction()->isChecked());
}

TEST_F(MenusMirrorTest, ARightClickPopsTheControlsMenuUp) {
    auto* menu = NewComponent<TPopupMenu>(Form);
    menu->Items()->Add(NewItem(Form, "&Copy"));
    Integer popups = 0;
    menu->OnPopup = [&](TObject* Sender) {
        EXPECT_EQ(Sender, menu);
        ++popups;
    };
    auto* edit = NewComponent<TEdit>(Form);
    edit->SetParent(Form);
    edit->SetPopupMenu(menu);
    auto* label = NewComponent<TLabel>(Form);
    label->SetParent(Form);
    Form->SetPopupMenu(menu);
    Form->Show();

    QWidget* widget = edit->Handle();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            widget->mapToGlobal(QPoint(2, 2)));
    // Before any popup the point reads (-1, -1), so the later check proves the right click set it.
    EXPECT_EQ(menu->PopupPoint(), (TPoint{-1, -1}));
    // sendEvent delivers the event synchronously, so the counts can be checked straight
    // afterwards.
    QApplication::sendEvent(widget, &event);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu->PopupComponent(), edit);
    // The stored point is the event's global position, not the (2, 2) local to the edit.
    EXPECT_EQ(menu->PopupPoint(), (TPoint{event.globalPos().x(), event.globalPos().y()}));
    ASSERT_NE(menu->QtMenu(), nullptr);
    EXPECT_TRUE(menu->QtMenu()->isVisible());
    // The menu is closed so the next check starts with it hidden.
    menu->QtMenu()->close();

    // A control without a menu of its own shows its parent's.
    QContextMenuEvent onLabel(QContextMenuEvent::Mouse, QPoint(1, 1),
                              label->Handle()->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(label->Handle(), &onLabel);
    EXPECT_EQ(popups, 2);
    EXPECT_EQ(menu->PopupComponent(), Form);
    menu->QtMenu()->close();

    // With AutoPopup off, the same right click neither calls OnPopup, so the count stays 2, nor
    // shows the menu.
    menu->SetAutoPopup(false);
    QApplication::sendEvent(widget, &event);
    EXPECT_EQ(popups, 2);
    EXPECT_FALSE(menu->QtMenu()->isVisible());
}

TEST_F(MenusMirrorTest, LinkedButtonsAndItemsFollowAndExecuteTheirAction) {
    auto* list = NewComponent<TActionList>(Form);
    auto* save = NewComponent<TAction>(Form);
    save->SetActionList(list);
    save->SetCaption("&Save");
    Integer executed = 0;
    save->OnExecute = [&](TObject*) { ++executed; };
    auto* button = NewComponent<TButton>(Form);
    button->SetParent(Form);
    button->SetAction(save);
    auto* menu = NewComponent<TPopupMenu>(Form);
    // The empty caption is replaced by the action's once SetAction links the item.
    auto* item = NewItem(Form, "");
    menu->Items()->Add(item);
    item->SetAction(save);
    Form->Show();
    menu->Handle();

    auto* push = qobject_cast<QPushButton*>(button->Handle());
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->text(), Q("&Save"));
    // A button click and a triggered item each run OnExecute once, for two in all.
    push->click();
    item->QtAction()->trigger();
    EXPECT_EQ(executed, 2);

    save->SetCaption("Save &all");
    EXPECT_EQ(push->text(), Q("Save &all"));
    EXPECT_EQ(item->QtAction()->text(), Q("Save &all"));
    // Disabling the action disables both linked clients at once.
    save->SetEnabled(false);
    EXPECT_FALSE(push->isEnabled());
    EXPECT_FALSE(item->QtAction()->isEnabled());

    bool canSave = true;
    // The idle pass runs OnUpdate for the shown form's actions, so whatever canSave holds reaches
    // the button on the next Idle.
    save->OnUpdate = [&](TObject*) { save->SetEnabled(canSave); };
    Application->Idle();
    EXPECT_TRUE(push->isEnabled());
    canSave = false;
    Application->Idle();
    EXPECT_FALSE(push->isEnabled());
}

TEST_F(MenusMirrorTest, FreeingAFormWithLiveMenusIsClean) {
    auto* menu = NewComponent<TMainMenu>(Form);
    auto* file = NewItem(Form, "&File");
    menu->Items()->Add(file);
    file->Add(NewItem(Form, "&Open"));
    Form->SetMenu(menu);
    auto* popup = NewComponent<TPopupMenu>(Form);
    popup->Items()->Add(NewItem(Form, "&Copy"));
    Form->Show();
    // The popup is shown at screen point (10, 10), so a live QMenu exists when the form goes.
    popup->Popup(10, 10);
    // A QPointer becomes null once its QObject is destroyed; that is how the test sees that both
    // widgets went with the form.
    QPointer<QMenuBar> bar = menu->QtMenuBar();
    QPointer<QMenu> shown = popup->QtMenu();
    delete Form;
    // Clearing Form makes TearDown's delete a no-op instead of a second delete.
    Form = nullptr;
    EXPECT_TRUE(bar.isNull());
    EXPECT_TRUE(shown.isNull());
}

// A tool bar that shows no captions leaves its buttons' Alt+letters to the
// menu bar: Alt+F opens the File menu instead of reaching a Find button.
TEST_F(MenusMirrorTest, AToolButtonWithoutItsCaptionLeavesItsAltKeyToTheMenuBar) {
    auto* menu = NewComponent<TMainMenu>(Form);
    auto* file = NewItem(Form, "&File");
    menu->Items()->Add(file);
    file->Add(NewItem(Form, "&Open"));
    Form->SetMenu(menu);
    auto* bar = NewComponent<TToolBar>(Form);
    bar->SetParent(Form);
    auto* find = NewComponent<TToolButton>(Form);
    find->SetParent(bar);
    find->SetCaption("&Find");
    int clicks = 0;
    find->OnClick = [&clicks](TObject*) { ++clicks; };
    Form->Show();
    // The form is made the active window so the Alt key clicks are handled as shortcuts.
    QApplication::setActiveWindow(Form->Handle());
    Application->ProcessMessages();

    // Qt hands a key two widgets claim to each in turn: the second press
    // would go to the button.
    for (int press = 1; press <= 2; ++press) {
        QTest::keyClick(Form->Handle(), Qt::Key_F, Qt::AltModifier);
        Application->ProcessMessages();
        // The active popup must be the File submenu on both presses, never the button.
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, file->QtSubMenu()) << "press " << press;
        // The popup is closed so the second press starts from the same state as the first.
        if (popup)
            popup->close();
    }
    EXPECT_EQ(clicks, 0);

    // Shown, the caption's letter is the button's own.
    file->SetCaption("&Datei");
    bar->SetShowCaptions(true);
    QTest::keyClick(Form->Handle(), Qt::Key_F, Qt::AltModifier);
    // The button shows itself pressed for a moment before it clicks.
    EXPECT_TRUE(QTest::qWaitFor([&clicks] { return clicks == 1; }, 1000));
}

} // namespace
