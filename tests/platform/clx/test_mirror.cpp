// The Qt mirror with a real QApplication (offscreen): state pushed into the
// widgets before and after they exist, user input written back with its
// events, the widget tree and its ownership, real Qt dialogs, painting, and
// a screenshot of a small form.
#include "clx/Dialogs.h"
#include "clx/ExtCtrls.h"
#include "clx/Forms.h"
#include "clx/StdCtrls.h"

#include "ClxTestSupport.h"
#include "TestSupport.h"

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace zxtest;

// The constant only exists so that registration runs during static initialisation, before any
// test; gtest takes ownership of the environment object and keeps it for the whole run.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

// Runs Action on the first widget of class W that becomes the active modal
// widget, once the dialog's own event loop runs.
template <typename W> void WhenModal(std::function<void(W*)> Action) {
    // Parenting the timer to qApp keeps it alive after the caller returns. The caller then blocks
    // inside the dialog's exec, and that nested event loop is what lets the timer fire.
    auto* timer = new QTimer(qApp);
    // The timer stops before Action runs. Action usually closes the dialog and spins events, and a
    // second timeout must not run it again. deleteLater is used because the timer cannot be
    // deleted from inside its own timeout slot.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Action] {
        // qobject_cast gives null when no modal widget exists yet or when it is another class, so
        // the timer keeps polling until a W appears. If none ever does, it keeps running.
        if (auto* widget = qobject_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            Action(widget);
        }
    });
    // The timer polls every 10 ms.
    timer->start(10);
}

// Each test gets a fresh 300×200 form at (10, 10), and a scripted dialog service that the guard
// installs for the test's lifetime. Guard is declared after Dialogs, so it is built after the
// service it refers to and destroyed before it.
class MirrorTest : public testing::Test {
protected:
    void SetUp() override {
        Form = NewForm<TForm>(Application);
        Form->SetBounds(10, 10, 300, 200);
    }
    void TearDown() override {
        // After the form is deleted, pending events are processed so that widgets queued for
        // deferred deletion are gone before the next test starts.
        delete Form;
        Application->ProcessMessages();
    }

    TForm* Form = nullptr;
    TScriptedDialogService Dialogs;
    TDialogServiceGuard Guard{Dialogs};
};

// All state here is set while no Qt widget exists; Form->Handle() then creates the window together
// with its children's widgets.
TEST_F(MirrorTest, CaptionsShowBeforeAndAfterTheWidgetExists) {
    auto* label = NewComponent<TLabel>(Form);
    label->SetParent(Form);
    label->SetCaption("&Name:");
    auto* button = NewComponent<TButton>(Form);
    button->SetParent(Form);
    button->SetCaption("&OK");
    Form->SetCaption("Before");
    EXPECT_FALSE(Form->HandleAllocated());

    // The form's Handle() also allocates the label's widget, which is why label->HandleAllocated()
    // turns true without the label's own Handle() being called.
    QWidget* window = Form->Handle();
    EXPECT_TRUE(label->HandleAllocated());
    EXPECT_EQ(window->windowTitle(), Q("Before"));
    auto* qlabel = qobject_cast<QLabel*>(label->Handle());
    ASSERT_NE(qlabel, nullptr);
    // A label without a FocusControl has no control to focus, so its '&' is stripped. A button
    // keeps "&OK" and lets Qt treat it as a mnemonic.
    EXPECT_EQ(qlabel->text(), Q("Name:"));
    auto* qbutton = qobject_cast<QPushButton*>(button->Handle());
    ASSERT_NE(qbutton, nullptr);
    EXPECT_EQ(qbutton->text(), Q("&OK"));

    Form->SetCaption("After");
    // Setting the caption through the property system by name reaches the live widget just as the
    // direct setter does.
    SetStrProp(label, "Caption", "Plain");
    button->SetCaption("&Cancel");
    EXPECT_EQ(window->windowTitle(), Q("After"));
    EXPECT_EQ(qlabel->text(), Q("Plain"));
    EXPECT_EQ(qbutton->text(), Q("&Cancel"));
}

TEST_F(MirrorTest, AccessKeysShowOnlyWithAControlToFocus) {
    auto* edit = NewComponent<TEdit>(Form);
    edit->SetParent(Form);
    auto* label = NewComponent<TLabel>(Form);
    label->SetParent(Form);
    // Without a focus control, "&Name && title" loses its access-key marker and "&&" collapses to
    // one '&'. Once a focus control is set, the raw text goes to Qt, which does this itself and
    // also records the buddy.
    label->SetCaption("&Name && title");
    auto* qlabel = qobject_cast<QLabel*>(label->Handle());
    EXPECT_EQ(qlabel->text(), Q("Name & title"));
    label->SetFocusControl(edit);
    EXPECT_EQ(qlabel->text(), Q("&Name && title"));
    EXPECT_EQ(qlabel->buddy(), edit->Handle());
    // Freeing the focused control clears FocusControl and the Qt buddy, so the label never points
    // at a destroyed widget.
    delete edit;
    EXPECT_EQ(label->FocusControl(), nullptr);
    EXPECT_EQ(qlabel->buddy(), nullptr);
}

// A form file lists the label before the control it focuses, so the
// control's widget is made after the label's.
TEST_F(MirrorTest, AnAccessKeyFocusesAControlMadeAfterTheLabel) {
    auto* label = NewComponent<TLabel>(Form);
    label->SetParent(Form);
    label->SetCaption("&Customer:");
    // The edit sits inside a panel, so the buddy is not a direct sibling of the label.
    auto* panel = NewComponent<TPanel>(Form);
    panel->SetParent(Form);
    panel->SetBounds(100, 0, 200, 100);
    auto* edit = NewComponent<TEdit>(Form);
    edit->SetParent(panel);
    label->SetFocusControl(edit);
    auto* other = NewComponent<TEdit>(Form);
    other->SetParent(Form);
    other->SetBounds(0, 150, 80, 24);
    Form->Show();
    Application->ProcessMessages();
    auto* qlabel = qobject_cast<QLabel*>(label->Handle());
    EXPECT_EQ(qlabel->text(), Q("&Customer:"));
    EXPECT_EQ(qlabel->buddy(), edit->Handle());

    // Qt delivers shortcut keys only to the active window, so the window is activated explicitly,
    // and focus is first moved to another edit so the jump is observable.
    QApplication::setActiveWindow(Form->Handle());
    other->SetFocus();
    Application->ProcessMessages();
    // Alt+C matches the 'C' after '&' in "&Customer:"; the buddy link moves focus from `other` to
    // `edit`.
    QTest::keyClick(Form->Handle(), Qt::Key_C, Qt::AltModifier);
    Application->ProcessMessages();
    EXPECT_TRUE(edit->Focused());
}

// The font colour is the text of an enabled control; a disabled one shows
// the style's greyed text.
TEST_F(MirrorTest, ADisabledControlLooksDisabled) {
    auto* button = NewComponent<TButton>(Form);
    button->SetParent(Form);
    button->SetCaption("Delete");
    button->SetEnabled(false);
    // The font colour fills the Active button-text role. The Disabled role is left to the style,
    // so it must differ from that colour.
    const QPalette palette = button->Handle()->palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::ButtonText),
              ColorToQColor(button->Font()->Color()));
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::ButtonText),
              palette.color(QPalette::Active, QPalette::ButtonText));
}

TEST_F(MirrorTest, FontsShowBeforeAndAfterTheWidgetExists) {
    auto* label = NewComponent<TLabel>(Form);
    label->SetParent(Form);
    // The form's font is changed before the label's widget exists; the label's widget still starts
    // with the form's family and size. A height of -20 becomes a pixel size of 20.
    Form->Font()->SetName("DejaVu Serif");
    Form->Font()->SetHeight(-20);
    label->Font()->SetStyle({fsBold});
    QWidget* widget = label->Handle();
    EXPECT_EQ(widget->font().family(), Q("DejaVu Serif"));
    EXPECT_EQ(widget->font().pixelSize(), 20);
    EXPECT_TRUE(widget->font().bold());

    // SetStyle replaces the whole set, so bold is cleared when only italic and underline are
    // given. The font colour goes to the WindowText palette role.
    label->Font()->SetStyle({fsItalic, fsUnderline});
    label->Font()->SetColor(clRed);
    EXPECT_FALSE(widget->font().bold());
    EXPECT_TRUE(widget->font().italic());
    EXPECT_TRUE(widget->font().underline());
    EXPECT_EQ(widget->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    auto* button = NewComponent<TButton>(Form);
    button->SetParent(Form);
    // The button is created after the form's font change and still picks up 20.
    EXPECT_EQ(button->Handle()->font().pixelSize(), 20);
    Form->Font()->SetHeight(-30);
    EXPECT_EQ(button->Handle()->font().pixelSize(), 30);
    // After the form switches to -30, the button follows, but the label stays at 20. The label's
    // own font was changed above, and it no longer tracks the form.
    EXPECT_EQ(widget->font().pixelSize(), 20);
}

TEST_F(MirrorTest, StateIsPushedIntoTheWidget) {
    auto* edit = NewComponent<TEdit>(Form);
    edit->SetParent(Form);
    edit->SetBounds(5, 6, 70, 22);
    // The hint is split at '|': the part before goes to the tooltip, the part after to the status
    // tip.
    edit->SetHint("Type|Type a name");
    edit->SetShowHint(true);
    edit->SetReadOnly(true);
    edit->SetEnabled(false);
    edit->SetCursor(crIBeam);
    auto* line = qobject_cast<QLineEdit*>(edit->Handle());
    EXPECT_EQ(line->geometry(), QRect(5, 6, 70, 22));
    EXPECT_EQ(line->toolTip(), Q("Type"));
    EXPECT_EQ(line->statusTip(), Q("Type a name"));
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_FALSE(line->isEnabled());
    EXPECT_EQ(line->cursor().shape(), Qt::IBeamCursor);
    // These properties change after the widget exists and must reach it immediately.
    // SetVisible(false) hides the widget explicitly, so isHidden is true even though the form is
    // not shown.
    edit->SetEchoMode(emPassword);
    edit->SetMaxLength(4);
    edit->SetEnabled(true);
    edit->SetVisible(false);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    EXPECT_EQ(line->maxLength(), 4);
    EXPECT_TRUE(line->isEnabled());
    EXPECT_TRUE(line->isHidden());
    edit->SetColor(clYellow);
    // The control colour is written to the palette entry of the widget's own background role,
    // whichever role that is for a QLineEdit.
    EXPECT_EQ(line->palette().color(line->backgroundRole()), QColor(255, 255, 0));
}

TEST_F(MirrorTest, TypingReachesTheEditAndFiresOnChange) {
    auto* edit = NewComponent<TEdit>(Form);
    edit->SetParent(Form);
    std::vector<AnsiString> changes;
    edit->OnChange = [&](TObject*) { changes.push_back(edit->Text()); };
    auto* line = qobject_cast<QLineEdit*>(edit->Handle());
    // TypeInto sends one character at a time, so OnChange fires once per character: "a", then
    // "ab". Typing also sets Modified.
    TypeInto(line, Q("ab"));
    EXPECT_EQ(edit->Text(), "ab");
    EXPECT_TRUE(edit->Modified());
    EXPECT_EQ(changes, (std::vector<AnsiString>{"a", "ab"}));

    // Setting the text in code fires OnChange as well, giving a third entry.
    edit->SetText("code");
    EXPECT_EQ(line->text(), Q("code"));
    EXPECT_EQ(changes.back(), "code");
    EXPECT_EQ(changes.size(), 3U);
}

TEST_F(MirrorTest, KeyPressCanReplaceOrSwallowCharacters) {
    auto* edit = NewComponent<TEdit>(Form);
    edit->SetParent(Form);
    // OnKeyPress may rewrite the character, or set it to 0 to drop it. With "axb1", 'x' is
    // dropped, letters are upper-cased and '1' passes through, giving "AB1".
    edit->OnKeyPress = [](TObject*, WideChar& Key) {
        if (Key == u'x')
            Key = 0;
        else if (Key >= u'a' && Key <= u'z')
            Key = static_cast<WideChar>(Key - u'a' + u'A');
    };
    std::vector<Integer> downs;
    edit->OnKeyDown = [&](TObject*, Integer& Key, TShiftState) { downs.push_back(Key); };
    TypeInto(edit->Handle(), Q("axb1"));
    EXPECT_EQ(edit->Text(), "AB1");
    // OnKeyDown sees all four keys, including the dropped 'x': swallowing happens at the key-press
    // stage, after key-down.
    EXPECT_EQ(downs.size(), 4U);
}

TEST_F(MirrorTest, KeyHandlersSeeThePlatformsKeyCodes) {
    auto* edit = NewComponent<TEdit>(Form);
    edit->SetParent(Form);
    std::vector<std::pair<Integer, bool>> downs;
    // Zeroing Key in OnKeyDown stops the key from reaching the widget; here only Delete is
    // swallowed.
    edit->OnKeyDown = [&](TObject*, Integer& Key, TShiftState Shift) {
        downs.emplace_back(Key, Shift.Contains(ssShift));
        if (Key == Key_Delete)
            Key = 0;
    };
    edit->SetText("ab");
    for (auto [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier},
                                  {Qt::Key_Escape, Qt::NoModifier},
                                  {Qt::Key_Tab, Qt::ShiftModifier},
                                  {Qt::Key_Left, Qt::NoModifier},
                                  {Qt::Key_F12, Qt::NoModifier},
                                  {Qt::Key_Shift, Qt::NoModifier},
                                  {Qt::Key_Delete, Qt::NoModifier}}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(edit->Handle(), &press);
    }
    // SetText leaves the cursor at the end of "ab". Left moves it between 'a' and 'b', and the
    // swallowed Delete removes nothing, so typing 'q' gives "aqb". Key-down reports the letter as
    // 'Q'.
    TypeInto(edit->Handle(), Q("q"));
    EXPECT_EQ(downs, (std::vector<std::pair<Integer, bool>>{{Key_Return, false},
                                                            {Key_Escape, false},
                                                            {Key_Tab, true},
                                                            {Key_Left, false},
                                                            {Key_F12, false},
                                                            {Key_Shift, true},
                                                            {Key_Delete, false},
                                                            {'Q', false}}));
    // The swallowed Delete never reached the edit; Left moved the cursor.
    EXPECT_EQ(edit->Text(), "aqb");
}

TEST_F(MirrorTest, AFormPreviewsKeysFocusesItsActiveControlAndMeasuresText) {
    auto* first = NewComponent<TEdit>(Form);
    first->SetParent(Form);
    auto* second = NewComponent<TEdit>(Form);
    second->SetParent(Form);
    second->SetTop(40);
    // The active control is chosen before the form is shown; once the window is activated, Qt
    // focus lands on that control.
    Form->SetActiveControl(second);
    Form->Show();
    Application->ProcessMessages();
    Form->Handle()->activateWindow();
    EXPECT_EQ(QApplication::focusWidget(), second->Handle());
    EXPECT_EQ(Form->ActiveControl(), second);
    Form->SetActiveControl(first);
    EXPECT_EQ(Form->ActiveControl(), first);

    std::vector<AnsiString> seen;
    Form->OnKeyDown = [&](TObject*, Integer& Key, TShiftState) {
        seen.push_back("form");
        if (Key == Key_Escape)
            Key = 0;
    };
    first->OnKeyDown = [&](TObject*, Integer&, TShiftState) { seen.push_back("edit"); };
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The same event object is reused for both sends below. Without key preview, the edit handles
    // the key first and the form gets it only because the edit left Key non-zero.
    QApplication::sendEvent(first->Handle(), &escape);
    // Without KeyPreview the form sees only what the edit leaves.
    EXPECT_EQ(seen, (std::vector<AnsiString>{"edit", "form"}));
    // With KeyPreview, the form sees each key before the control. Escape is zeroed there and never
    // reaches the edit. Down is not zeroed, so it reaches the form, then the edit, then the form
    // again.
    Form->SetKeyPreview(true);
    seen.clear();
    QApplication::sendEvent(first->Handle(), &escape);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(first->Handle(), &down);
    // Escape stops at the form; Down reaches it first, then the edit.
    EXPECT_EQ(seen, (std::vector<AnsiString>{"form", "form", "edit", "form"}));

    // The form's canvas measures with the form's font, so doubling the size must widen the same
    // text.
    Integer small = Form->Canvas()->TextWidth("Language");
    Form->Font()->SetSize(Form->Font()->Size() * 2);
    EXPECT_GT(Form->Canvas()->TextWidth("Language"), small);
}

TEST_F(MirrorTest, ClicksFireOnClick) {
    auto* button = NewComponent<TButton>(Form);
    button->SetParent(Form);
    Integer clicks = 0;
    button->OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, button);
        ++clicks;
    };
    // QPushButton::click() runs the full click path and fires OnClick exactly once, with the
    // button as Sender.
    qobject_cast<QPushButton*>(button->Handle())->click();
    EXPECT_EQ(clicks, 1);

    auto* label = NewComponent<TLabel>(Form);
    label->SetParent(Form);
    std::vector<AnsiString> log;
    label->OnMouseDown = [&](TObject*, TMouseButton Button, TShiftState, Integer X, Integer) {
        log.push_back(Button == mbLeft ? "down" : "other");
        EXPECT_EQ(X, 3);
    };
    label->OnClick = [&](TObject*) { log.push_back("click"); };
    QWidget* widget = label->Handle();
    // A synthetic press and release at (3, 4) in the label's coordinates give OnMouseDown with X =
    // 3, then OnClick. The release carries NoButton because no button is still held after it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), widget->mapToGlobal(QPointF(3, 4)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 4),
                        widget->mapToGlobal(QPointF(3, 4)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    EXPECT_EQ(log, (std::vector<AnsiString>{"down", "click"}));
}

TEST_F(MirrorTest, AnExceptionInAHandlerReachesTheDialogService) {
    Application->SetTitle("Mirror");
    auto* button = NewComponent<TButton>(Form);
    button->SetParent(Form);
    // The exception thrown from the click handler does not escape click(). It is caught and
    // reported through the installed dialog service.
    button->OnClick = [](TObject*) { throw EConvertError("'abc' is not a valid integer value"); };
    // The scripted service is queued with an mrOk answer for the error dialog.
    Dialogs.Answer(mrOk);
    qobject_cast<QPushButton*>(button->Handle())->click();
    ASSERT_EQ(Dialogs.Requests().size(), 1U);
    EXPECT_EQ(Dialogs.LastRequest().DlgType, mtError);
    EXPECT_EQ(Dialogs.LastRequest().Caption, "Mirror");
    // The report uses the application title as caption and mtError as type, and adds a full stop
    // to the exception's message.
    EXPECT_EQ(Dialogs.LastRequest().Text, "'abc' is not a valid integer value.");
    // The title is reset because Application is shared by every test in the run.
    Application->SetTitle("");
}

TEST_F(MirrorTest, TheWidgetTreeFollowsParent) {
    auto* left = NewComponent<TFrame>(Form);
    auto* right = NewComponent<TFrame>(Form);
    left->SetParent(Form);
    right->SetParent(Form);
    auto* button = NewComponent<TButton>(Form);
    button->SetParent(left);
    // HandleNeeded creates the form's widget, and with it the frames' and the button's, so the
    // parent chain can be checked right away.
    Form->HandleNeeded();
    EXPECT_EQ(button->Handle()->parentWidget(), left->Handle());
    EXPECT_TRUE(Form->Handle()->isAncestorOf(left->Handle()));

    // Reparenting a control with a live widget moves that widget under the new parent's widget.
    button->SetParent(right);
    EXPECT_EQ(button->Handle()->parentWidget(), right->Handle());
    // A control with no parent has nowhere to show, so its widget is destroyed.
    button->SetParent(nullptr);
    EXPECT_FALSE(button->HandleAllocated());
    auto* added = NewComponent<TLabel>(Form);
    // A control added under a parent whose widget already exists gets its own widget at once.
    added->SetParent(right);
    EXPECT_TRUE(added->HandleAllocated());
    delete button;
}

TEST_F(MirrorTest, AHandleMadeAgainTakesTheWholeState) {
    auto* edit = NewComponent<TEdit>(Form);
    edit->SetParent(Form);
    edit->HandleNeeded();
    // After DestroyHandle, the text and bounds set below are held by the control and must all be
    // pushed into the widget that Handle() makes next. That widget must also sit under the form's
    // window again.
    edit->DestroyHandle();
    EXPECT_FALSE(edit->HandleAllocated());
    edit->SetText("kept");
    edit->SetBounds(1, 2, 50, 20);
    auto* line = qobject_cast<QLineEdit*>(edit->Handle());
    EXPECT_EQ(line->text(), Q("kept"));
    EXPECT_EQ(line->geometry(), QRect(1, 2, 50, 20));
    EXPECT_TRUE(Form->Handle()->isAncestorOf(line));
}

TEST_F(MirrorTest, FreeingAFormWithLiveWidgetsIsClean) {
    auto* form = NewForm<TForm>(Application);
    auto* frame = NewComponent<TFrame>(form);
    frame->SetParent(form);
    frame->SetAlign(alClient);
    auto* inner = NewComponent<TFrame>(form);
    inner->SetParent(frame);
    auto* edit = NewComponent<TEdit>(inner);
    edit->SetParent(inner);
    // `foreign` is owned by the fixture's form but parented inside this form, and `orphan` has no
    // owner at all. Parenting and ownership differ here on purpose.
    auto* foreign = NewComponent<TButton>(Form);
    foreign->SetParent(frame);
    auto* orphan = NewComponent<TLabel>(nullptr);
    orphan->SetParent(inner);
    form->Show();
    // QPointer turns null when its QObject is destroyed, which shows whether each widget went away
    // with the form.
    QPointer<QWidget> window = form->Handle();
    QPointer<QWidget> editWidget = edit->Handle();
    QPointer<QWidget> foreignWidget = foreign->Handle();
    ASSERT_TRUE(editWidget->isVisible());
    delete form;
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(editWidget.isNull());
    EXPECT_TRUE(foreignWidget.isNull());
    // The fixture's form no longer lists `foreign`: a control freed with its parent's form is also
    // removed from its owner's components.
    EXPECT_EQ(Form->ComponentCount(), 0);
}

TEST_F(MirrorTest, AControlFreedInItsOwnHandlerIsDeletedSafely) {
    auto* button = NewComponent<TButton>(Form);
    button->SetParent(Form);
    // The control deletes itself from inside its own click handler, while Qt is still emitting
    // from the widget's signal.
    button->OnClick = [button](TObject*) { delete button; };
    QPointer<QPushButton> widget = qobject_cast<QPushButton*>(button->Handle());
    widget->click();
    // The control is detached from its parent at once, but its widget is only queued for deletion.
    // The widget becomes null only after pending events are processed.
    EXPECT_EQ(Form->ControlCount(), 0);
    Application->ProcessMessages();
    EXPECT_TRUE(widget.isNull());
}

TEST_F(MirrorTest, TheUserSizingAWindowReachesTheForm) {
    auto* client = NewComponent<TFrame>(Form);
    client->SetParent(Form);
    client->SetAlign(alClient);
    Integer resizes = 0;
    Form->OnResize = [&](TObject*) { ++resizes; };
    Form->Show();
    // A resize from the Qt side updates the form's client size, realigns the alClient frame to
    // fill it, and fires OnResize. The count may exceed one, because showing can also resize.
    Form->Handle()->resize(400, 250);
    EXPECT_EQ(Form->ClientWidth(), 400);
    EXPECT_EQ(Form->ClientHeight(), 250);
    EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 400, 250));
    EXPECT_EQ(client->Handle()->geometry(), QRect(0, 0, 400, 250));
    EXPECT_GE(resizes, 1);
}

TEST_F(MirrorTest, TheCloseButtonRunsTheCloseProtocol) {
    std::vector<AnsiString> log;
    Form->OnCloseQuery = [&](TObject*, bool& CanClose) {
        log.push_back("query");
        // The first query sees a log of one entry and refuses; the second sees two and allows the
        // close.
        CanClose = log.size() > 1;
    };
    Form->OnClose = [&](TObject*, TCloseAction&) { log.push_back("close"); };
    Form->Show();
    QWidget* window = Form->Handle();
    ASSERT_TRUE(window->isVisible());
    // Closing through Qt runs OnCloseQuery. A refusal keeps both the form and the window visible,
    // and OnClose runs only for the accepted close.
    window->close();
    EXPECT_TRUE(Form->Visible());
    EXPECT_TRUE(window->isVisible());
    window->close();
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(log, (std::vector<AnsiString>{"query", "query", "close"}));
}

TEST_F(MirrorTest, WindowAttributesReachTheWindow) {
    // A dialog border makes the window a Qt::Dialog, fixed at the form's size with equal minimum
    // and maximum. Switching back to sizeable restores Qt::Window and drops the minimum to 0×0.
    Form->SetBorderStyle(fbsDialog);
    Form->SetFormStyle(fsStayOnTop);
    QWidget* window = Form->Handle();
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    EXPECT_EQ(window->minimumSize(), QSize(300, 200));
    EXPECT_EQ(window->maximumSize(), QSize(300, 200));
    Form->SetBorderStyle(fbsSizeable);
    EXPECT_EQ(window->windowType(), Qt::Window);
    EXPECT_EQ(window->minimumSize(), QSize(0, 0));
    // poScreenCenter is applied at Show. For example, on a 1024-pixel-wide screen Left = (1024 −
    // 300) / 2 = 362. The window's position must match the form's Left and Top.
    Form->SetPosition(poScreenCenter);
    Form->Show();
    EXPECT_EQ(Form->Left(), (Screen->Width() - 300) / 2);
    EXPECT_EQ(window->pos(), QPoint(Form->Left(), Form->Top()));
}

TEST_F(MirrorTest, TheQtServiceShowsRealMessageBoxes) {
    TQtDialogService qt;
    // The guard installs the real Qt service for this scope, in place of the fixture's scripted
    // one.
    TDialogServiceGuard useQt(qt);
    QString caption;
    QStringList buttons;
    // The callback records the box's title and buttons, then clicks the button whose text is
    // "&No", so MessageDlg returns mrNo.
    WhenModal<QMessageBox>([&](QMessageBox* Box) {
        caption = Box->windowTitle();
        for (QAbstractButton* button : Box->buttons())
            buttons << button->text();
        for (QAbstractButton* button : Box->buttons())
            if (button->text() == Q("&No"))
                button->click();
    });
    EXPECT_EQ(MessageDlg("Replace it?", mtConfirmation, mbYesNoCancel, 0), mrNo);
    EXPECT_EQ(caption, Q("Confirm"));
    // QStringList::sort compares case-sensitively by code point, and '&' sorts before letters. So
    // the accelerated "&No" and "&Yes" come before "Cancel", which has no accelerator.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{Q("&No"), Q("&Yes"), Q("Cancel")}));

    // Rejecting the box, as the Escape key would, maps to mrCancel for an OK/Cancel box.
    WhenModal<QMessageBox>([](QMessageBox* Box) { Box->reject(); });
    EXPECT_EQ(MessageDlg("Go on?", mtWarning, mbOKCancel, 0), mrCancel);
}

TEST_F(MirrorTest, TheQtServiceAsksForInput) {
    TQtDialogService qt;
    TDialogServiceGuard useQt(qt);
    // The input dialog starts with the current value; accepting writes the edited text back and
    // makes InputQuery return true.
    WhenModal<QInputDialog>([](QInputDialog* Dialog) {
        EXPECT_EQ(Dialog->textValue(), Q("old"));
        Dialog->setTextValue(Q("new"));
        Dialog->accept();
    });
    AnsiString value = "old";
    EXPECT_TRUE(InputQuery("Rename", "New name:", value));
    EXPECT_EQ(value, "new");
}

// The title bar shows the whole title: the boxes are not only as wide as
// their short texts.
TEST_F(MirrorTest, MessageAndInputBoxesAreWideEnoughForTheirTitles) {
    TQtDialogService qt;
    TDialogServiceGuard useQt(qt);
    const QString title = Q("Input new value for ExtendedTranslationsproperty");
    // The title's width is measured with the application font, and each box must be more than 100
    // pixels wider than that.
    const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(title);
    int boxWidth = 0;
    WhenModal<QMessageBox>([&](QMessageBox* Box) {
        boxWidth = Box->width();
        Box->reject();
    });
    // The request is passed straight to the service's MessageBox, skipping MessageDlg.
    qt.MessageBox(MessageDlgRequest(title.toStdString(), "Saved.", mtCustom, {mbOk}));
    EXPECT_GT(boxWidth, titleWidth + 100);

    int dialogWidth = 0;
    WhenModal<QInputDialog>([&](QInputDialog* Dialog) {
        dialogWidth = Dialog->width();
        Dialog->reject();
    });
    AnsiString value = "1";
    // A rejected input dialog makes InputQuery return false.
    EXPECT_FALSE(InputQuery(title.toStdString(), "Value:", value));
    EXPECT_GT(dialogWidth, titleWidth + 100);
}

TEST_F(MirrorTest, TheQtServiceRunsModalFormsInALocalLoop) {
    TQtDialogService qt;
    TDialogServiceGuard useQt(qt);
    auto* ok = NewComponent<TButton>(Form);
    ok->SetParent(Form);
    ok->SetModalResult(mrOk);
    std::vector<AnsiString> log;
    Form->OnShow = [&](TObject*) { log.push_back("show"); };
    Form->OnClose = [&](TObject*, TCloseAction&) { log.push_back("close"); };
    // The single-shot timer is tied to the button's widget, so it is dropped if that widget goes
    // away first. It fires inside the local loop run by ShowModal, while the window is modal.
    QTimer::singleShot(20, ok->Handle(), [ok] {
        EXPECT_TRUE(ok->Handle()->window()->isModal());
        qobject_cast<QPushButton*>(ok->Handle())->click();
    });
    // Clicking a button whose ModalResult is mrOk ends the loop with mrOk. The form is then hidden
    // and no longer modal, after one OnShow and one OnClose.
    EXPECT_EQ(Form->ShowModal(), mrOk);
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(Form->Handle()->isVisible());
    EXPECT_FALSE(Form->Handle()->isModal());
    EXPECT_EQ(log, (std::vector<AnsiString>{"show", "close"}));
}

TEST_F(MirrorTest, ScriptedModalFormsDoNotBlock) {
    auto* ok = NewComponent<TButton>(Form);
    ok->SetParent(Form);
    ok->SetModalResult(mrOk);
    // The scripted service runs the callback with the form instead of blocking. The queued answer
    // is mrNone, yet the button's ModalResult, set by the click, becomes ShowModal's result.
    Dialogs.AnswerModal(mrNone,
                        [ok](TCustomForm&) { qobject_cast<QPushButton*>(ok->Handle())->click(); });
    EXPECT_EQ(Form->ShowModal(), mrOk);
    EXPECT_FALSE(Form->Handle()->isVisible());
}

// A small picture for the canvas: a blue square with a white diagonal.
class TSquare : public TGraphic {
public:
    // TSquare reports a fixed 8×8 size.
    Integer Width() const override { return 8; }
    Integer Height() const override { return 8; }
    void Draw(TCanvas& ACanvas, const TRect& Rect) const override {
        ACanvas.Brush()->SetColor(clBlue);
        ACanvas.Brush()->SetStyle(bsSolid);
        ACanvas.FillRect(Rect);
        // The white line runs from the rectangle's top-left to its bottom-right corner.
        ACanvas.Pen()->SetColor(clWhite);
        ACanvas.MoveTo(Rect.Left, Rect.Top);
        ACanvas.LineTo(Rect.Right, Rect.Bottom);
    }
};

TEST(Canvas, PaintsThroughAPainter) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas;
    // The canvas draws through a QPainter that it does not own; painter.end() below flushes the
    // drawing before any pixel is read.
    canvas.SetHandle(&painter);
    canvas.Brush()->SetColor(clRed);
    // FillRect(0, 0, 10, 10) fills columns 0 to 9, so pixel (5, 5) is red and the right edge at x
    // = 10 stays white.
    canvas.FillRect(Rect(0, 0, 10, 10));
    // A clear brush makes Rectangle draw only the lime outline. Pixel (20, 5) lies on the left
    // edge, and (25, 5) inside the outline stays white.
    canvas.Brush()->SetStyle(bsClear);
    canvas.Pen()->SetColor(clLime);
    canvas.Rectangle(20, 0, 30, 10);
    TSquare square;
    // The square is drawn at (0, 20). Pixel (6, 22) is off its diagonal, so it shows the blue
    // fill.
    canvas.Draw(0, 20, &square);
    EXPECT_GT(canvas.TextWidth("Hello"), canvas.TextWidth("H"));
    EXPECT_GT(canvas.TextHeight("H"), 0);
    painter.end();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(10, 5), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(20, 5), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(25, 5), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(6, 22), QColor(0, 0, 255));
}

TEST(Canvas, TextWithFlagsBreaksLinesAndExpandsTabs) {
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.SetHandle(&painter);
    TPoint one = canvas.TextExtent("Hallo", AlignLeft | ExpandTabs);
    // "Hallo" is wider than "Welt", so the two-line extent keeps the first line's width. Its
    // height allows 2 pixels less than twice one line, to absorb rounding in line spacing.
    TPoint two = canvas.TextExtent("Hallo\r\nWelt", AlignLeft | ExpandTabs);
    EXPECT_EQ(two.X, one.X);
    EXPECT_GE(two.Y, 2 * one.Y - 2) << "two lines";
    // SingleLine keeps the newline from breaking the text, so the height stays at one line.
    EXPECT_EQ(canvas.TextExtent("Hallo\nWelt", SingleLine).Y, one.Y);
    EXPECT_GT(canvas.TextExtent("a\tb", ExpandTabs).X, canvas.TextExtent("a b", ExpandTabs).X);

    canvas.Brush()->SetColor(clYellow);
    canvas.Font()->SetColor(clBlack);
    // TextRect fills the whole rectangle with the yellow brush, then draws the text starting at
    // (2, 2).
    canvas.TextRect(Rect(0, 0, 120, 60), 2, 2, "Hallo\r\nWelt", AlignLeft | ExpandTabs);
    painter.end();
    // inkIn reports whether any dark pixel lies in rows Top to Bottom−1, within the first line's
    // width from x = 2.
    auto inkIn = [&](int Top, int Bottom) {
        for (int y = Top; y < Bottom; ++y)
            for (int x = 2; x < 2 + one.X; ++x)
                if (image.pixelColor(x, y).lightness() < 100)
                    return true;
        return false;
    };
    EXPECT_EQ(image.pixelColor(110, 50), QColor(255, 255, 0)) << "the rectangle is filled";
    EXPECT_TRUE(inkIn(2, 2 + one.Y));
    EXPECT_TRUE(inkIn(2 + one.Y, 2 + 2 * one.Y)) << "the second line below the first";
}

TEST(Colors, SystemColorsFollowTheApplicationsPalette) {
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    // Each system colour is paired with the palette role that it must resolve to.
    const std::vector<std::pair<TColor, QPalette::ColorRole>> roles{
        {clHighlight, QPalette::Highlight}, {clHighlightedText, QPalette::HighlightedText},
        {clBase, QPalette::Base},           {clText, QPalette::Text},
        {clLight, QPalette::Light},         {clDark, QPalette::Dark},
        {clBtnFace, QPalette::Button}};
    int shade = 10;
    for (const auto& [color, role] : roles) {
        // The shades step by 20 (10, 30, … 130), so each role gets a distinct colour. The first is
        // (10, 190, 30).
        palette.setColor(role, QColor(shade, 200 - shade, 30));
        shade += 20;
    }
    QApplication::setPalette(palette);
    shade = 10;
    for (const auto& [color, role] : roles) {
        // ColorToRGB packs red in the low byte, then green, then blue. For the first role: 10 |
        // 190 << 8 | 30 << 16.
        EXPECT_EQ(ColorToRGB(color), shade | (200 - shade) << 8 | 30 << 16) << ColorToString(color);
        EXPECT_EQ(ColorToQColor(color), QColor(shade, 200 - shade, 30)) << ColorToString(color);
        shade += 20;
    }
    // The application palette is global, so the original is restored for the tests that follow.
    QApplication::setPalette(saved);
}

TEST(Screen, KnowsFontsSizeAndCursor) {
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_GT(Screen->Height(), 0);
    TStrings* fonts = Screen->Fonts();
    EXPECT_GT(fonts->Count(), 0);
    // The font list must contain DejaVu Sans and be sorted without regard to case, as
    // AnsiCompareText compares.
    EXPECT_GE(fonts->IndexOf("DejaVu Sans"), 0);
    for (Integer index = 1; index < fonts->Count(); ++index)
        EXPECT_LE(AnsiCompareText(fonts->Get(index - 1), fonts->Get(index)), 0)
            << fonts->Get(index);
    // Screen->SetCursor sets Qt's application override cursor.
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crHandPoint);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    // A single crDefault leaves no override cursor at all, so the second SetCursor replaced the
    // first instead of stacking on it.
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MirrorTest, AFormsFrameUpdatesAndShowingWithoutActivation) {
    Form->SetFrameStyle(0x23);
    // The form's widget is a QFrame, so the form's frame style goes straight to it, and 0 clears
    // it.
    auto* frame = qobject_cast<QFrame*>(Form->Handle());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameStyle(), QFrame::WinPanel | QFrame::Raised);
    Form->SetFrameStyle(0);
    EXPECT_EQ(frame->frameStyle(), 0);

    auto* edit = NewComponent<TEdit>(Form);
    edit->SetParent(Form);
    // The updates-enabled flag is set before the widget exists and must survive its creation at
    // Show.
    edit->SetUpdatesEnabled(false);
    Form->Show();
    EXPECT_FALSE(edit->Handle()->updatesEnabled());
    edit->SetUpdatesEnabled(true);
    EXPECT_TRUE(edit->Handle()->updatesEnabled());
    ASSERT_EQ(Screen->ActiveForm(), Form);

    // This second form belongs to this test and is freed at its end.
    auto* tooltip = NewForm<TForm>(Application);
    auto* inside = NewComponent<TEdit>(tooltip);
    inside->SetParent(tooltip);
    tooltip->SetActiveControl(inside);
    Integer shows = 0;
    tooltip->OnShow = [&](TObject*) { ++shows; };
    // ShowWithoutActivation shows the form and fires OnShow once, but leaves the fixture's form
    // active. The new form's active control gets no focus.
    tooltip->ShowWithoutActivation();
    EXPECT_TRUE(tooltip->Visible());
    EXPECT_TRUE(tooltip->Handle()->isVisible());
    EXPECT_TRUE(tooltip->Handle()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(Screen->ActiveForm(), Form) << "the active form stays";
    EXPECT_FALSE(inside->Focused());
    delete tooltip;
}

TEST_F(MirrorTest, AScreenshotOfASmallForm) {
    Form->SetCaption("Languages");
    Form->SetColor(clWhite);
    auto* label = NewComponent<TLabel>(Form);
    label->SetParent(Form);
    label->SetBounds(12, 16, 80, 20);
    label->SetCaption("&Language:");
    auto* edit = NewComponent<TEdit>(Form);
    edit->SetParent(Form);
    edit->SetBounds(100, 12, 180, 25);
    edit->SetText("English");
    label->SetFocusControl(edit);
    auto* ok = NewComponent<TButton>(Form);
    ok->SetParent(Form);
    ok->SetBounds(124, 160, 75, 28);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    auto* cancel = NewComponent<TButton>(Form);
    cancel->SetParent(Form);
    cancel->SetBounds(208, 160, 75, 28);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    Form->Show();
    Application->ProcessMessages();

    // The grab has exactly the form's 300×200 bounds. It is saved as a PNG under the test output
    // directory.
    QImage shot = Form->Handle()->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(300, 200));
    std::string path = zxtest::TestOutputDir() + "/clx_small_form.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(path)));
    EXPECT_TRUE(FileExists(path));
    // The form's white background and the darker text of the controls.
    EXPECT_EQ(shot.pixelColor(5, 100), QColor(255, 255, 255));
    // The scan looks for any dark pixel inside the label's bounds (x 12 to 91, y 16 to 35) to show
    // the caption was painted.
    bool inked = false;
    for (int x = 12; x < 92 && !inked; ++x)
        for (int y = 16; y < 36 && !inked; ++y)
            inked = shot.pixelColor(x, y).lightness() < 128;
    EXPECT_TRUE(inked);
}

} // namespace

namespace {

// A point inside a nested control lands where its widget lies on the screen.
TEST_F(MirrorTest, ClientToScreenFollowsTheShownWidgets) {
    auto* panel = NewComponent<TPanel>(Form);
    panel->SetParent(Form);
    panel->SetBounds(20, 30, 200, 100);
    auto* edit = NewComponent<TEdit>(Form);
    edit->SetParent(panel);
    edit->SetBounds(5, 7, 80, 24);
    Form->Show();
    Application->ProcessMessages();
    // The edit's local point (3, 4) sits at the panel offset plus the edit offset plus itself: 20
    // + 5 + 3 = 28 across and 30 + 7 + 4 = 41 down from the form's client origin. It also matches
    // Qt's own mapToGlobal.
    const TPoint formOrigin = Form->ClientToScreen(TPoint{0, 0});
    const TPoint inEdit = edit->ClientToScreen(TPoint{3, 4});
    EXPECT_EQ(inEdit.X - formOrigin.X, 20 + 5 + 3);
    EXPECT_EQ(inEdit.Y - formOrigin.Y, 30 + 7 + 4);
    const QPoint global = edit->Handle()->mapToGlobal(QPoint(3, 4));
    EXPECT_EQ(inEdit.X, global.x());
    EXPECT_EQ(inEdit.Y, global.y());
}

} // namespace
