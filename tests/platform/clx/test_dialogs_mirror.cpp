// Real Qt dialogs shown offscreen: when a modal dialog closes, the window
// that was active before it has the keyboard focus again, on the control
// that had it, with no window manager to hand it back.
#include "clx/Dialogs.h"
#include "clx/StdCtrls.h"

#include "ClxTestSupport.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using namespace zxtest;

const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

class ModalFocusTest : public TFormTest {
protected:
    void SetUp() override {
        TFormTest::SetUp();
        Make<TEdit>();
        Focused = Make<TEdit>();
        Focused->SetTop(40);
        Form->Show();
        Focused->SetFocus();
        Application->ProcessMessages();
    }
    // Closes the next modal window as its user would, once it is shown.
    static void CloseNextModal() {
        QTimer::singleShot(10, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            else
                CloseNextModal();
        });
    }
    void ExpectFocusBack(const char* Dialog) {
        Application->ProcessMessages();
        EXPECT_EQ(QApplication::activeWindow(), Form->Handle()) << Dialog;
        EXPECT_EQ(QApplication::focusWidget(), Focused->Handle()) << Dialog;
        EXPECT_EQ(Screen->ActiveForm(), Form) << Dialog;
    }

    TEdit* Focused = nullptr;
};

TEST_F(ModalFocusTest, EveryModalDialogGivesTheFocusBackWhenItCloses) {
    ASSERT_EQ(QApplication::focusWidget(), Focused->Handle());

    CloseNextModal();
    ShowMessage("Saved.");
    ExpectFocusBack("message box");

    CloseNextModal();
    AnsiString line = "12";
    EXPECT_FALSE(InputQuery("Go to Line", "Line:", line));
    ExpectFocusBack("input query");

    CloseNextModal();
    TOpenDialog open(nullptr);
    EXPECT_FALSE(open.Execute());
    ExpectFocusBack("file dialog");

    auto* dialog = NewForm<TForm>(Application);
    CloseNextModal();
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    ExpectFocusBack("modal form");
    delete dialog;
}

// A window that is not modal closes while it has the keys (the demo's
// order form): the form shown before it gets them back, so its access keys
// work again without a click.
TEST_F(ModalFocusTest, ClosingTheActiveFormGivesTheKeysToTheFormBeforeIt) {
    auto* label = Make<TLabel>();
    label->SetCaption("&Customer:");
    label->SetLeft(200);
    auto* customer = Make<TEdit>();
    customer->SetTop(80);
    label->SetFocusControl(customer);
    auto* orders = NewForm<TForm>(Application);
    orders->SetBounds(60, 60, 200, 100);
    orders->Show();
    Application->ProcessMessages();
    ASSERT_EQ(QApplication::activeWindow(), orders->Handle());

    orders->Close();
    Application->ProcessMessages();
    ExpectFocusBack("closed form");
    QWindow* keysWindow = QGuiApplication::focusWindow();
    ASSERT_NE(keysWindow, nullptr);
    QTest::keyClick(keysWindow, Qt::Key_C, Qt::AltModifier);
    Application->ProcessMessages();
    EXPECT_TRUE(customer->Focused());
    delete orders;
}

} // namespace
