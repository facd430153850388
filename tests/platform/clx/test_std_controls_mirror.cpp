// The remaining standard controls with a real QApplication (offscreen):
// state set before and after the widget exists shows in it, the user's
// input reaches the component and fires its events, and owner-drawn combo
// boxes paint their items through DrawItem on the canvas.
#include "clx/Buttons.h"
#include "clx/CheckLst.h"
#include "clx/Dialogs.h"
#include "clx/ExtCtrls.h"
#include "clx/Forms.h"
#include "clx/StdCtrls.h"

#include "ClxTestSupport.h"
#include "TestSupport.h"

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace zxtest;

// Tests that each standard component mirrors its state into the Qt widget behind Handle(), and
// that input made on that widget comes back as component state and fires the component's events.
// Each test creates components on the fixture's form with Make, reaches the widget through Handle
// and qobject_cast, and then drives it either through component setters or through the widget's
// own API and hand-built events. The global environment is registered at static initialisation,
// before any test runs, and sets up the application the widgets need. StdMirrorTest installs a
// scripted dialog service for each test's lifetime. The owner-drawn fixture logs every OnDrawItem
// call so tests can check which items were drawn and in which state.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

// Whether the image has a pixel of clearly red ink (anti-aliased text is
// never exactly the pen's colour).
bool HasRedInk(const QImage& Image) {
    // Scans row by row and returns at the first match, so the whole image is read only when it has
    // no red. For example (200, 60, 60) counts as red ink, while white (255, 255, 255) fails the
    // green test.
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            QColor c = Image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}

class StdMirrorTest : public TFormTest {
protected:
    // Declared before Guard, so it is constructed before Guard refers to it and is destroyed after
    // Guard. Dialogs that components raise during a test are answered from here instead of being
    // shown.
    TScriptedDialogService Dialogs;
    TDialogServiceGuard Guard{Dialogs};
};

// ---------------------------------------------------------------------------
// Memo

TEST_F(StdMirrorTest, MemoLinesReachTheWidgetAndUserEditsComeBack) {
    auto* memo = Make<TMemo>();
    // The comma text splits into two lines, which the widget shows joined by a newline.
    memo->Lines()->SetCommaText("one,two");
    auto* edit = qobject_cast<QPlainTextEdit*>(memo->Handle());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText(), Q("one\ntwo"));
    // Word wrap is on by default, and the widget shows this as wrapping at its own width.
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    memo->Lines()->Add("three");
    EXPECT_EQ(edit->toPlainText(), Q("one\ntwo\nthree"));
    memo->SetWordWrap(false);
    memo->SetScrollBars(ssBoth);
    memo->SetReadOnly(true);
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(edit->isReadOnly());

    // Read-only is cleared first; a read-only QPlainTextEdit ignores typed keys.
    memo->SetReadOnly(false);
    Integer changes = 0;
    // The handler is attached only after all the setup calls, so the one typed character accounts
    // for the single change counted below.
    memo->OnChange = [&](TObject*) { ++changes; };
    edit->moveCursor(QTextCursor::End);
    TypeInto(edit, Q("!"));
    EXPECT_EQ(memo->Lines()->Get(2), "three!");
    EXPECT_TRUE(memo->Modified());
    EXPECT_EQ(changes, 1);
    // Inserting a newline at the end adds an empty fourth line. The widget text keeps the trailing
    // break instead of being rebuilt without it.
    edit->insertPlainText(Q("\n"));
    EXPECT_EQ(memo->Lines()->Count(), 4);
    EXPECT_EQ(edit->toPlainText(), Q("one\ntwo\nthree!\n")) << "the user's line break stays";

    // With MaxLength 5, eight characters set on the widget come back cut to "abcde" in both the
    // component and the widget.
    memo->SetMaxLength(5);
    edit->setPlainText(Q("abcdefgh"));
    EXPECT_EQ(memo->Text(), "abcde");
    EXPECT_EQ(edit->toPlainText(), Q("abcde"));
}

// ---------------------------------------------------------------------------
// Check boxes, radio buttons, group boxes

TEST_F(StdMirrorTest, CheckBoxClicksCycleThroughTheComponent) {
    auto* check = Make<TCheckBox>();
    check->SetCaption("&Remember");
    check->SetChecked(true);
    auto* box = qobject_cast<QCheckBox*>(check->Handle());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), Q("&Remember"));
    EXPECT_TRUE(box->isChecked());
    Integer clicks = 0;
    check->OnClick = [&](TObject*) { ++clicks; };
    // AllowGrayed enables the third state. Starting from checked, the clicks go Checked, then
    // Grayed, then Unchecked, and each click fires OnClick once.
    check->SetAllowGrayed(true);
    box->click();
    EXPECT_EQ(check->State(), cbGrayed);
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    box->click();
    EXPECT_EQ(check->State(), cbUnchecked);
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_EQ(clicks, 2);
}

TEST_F(StdMirrorTest, RadioButtonsStayExclusiveInTheWidgets) {
    auto* first = Make<TRadioButton>();
    auto* second = Make<TRadioButton>();
    first->SetChecked(true);
    auto* firstButton = qobject_cast<QRadioButton*>(first->Handle());
    auto* secondButton = qobject_cast<QRadioButton*>(second->Handle());
    EXPECT_TRUE(firstButton->isChecked());
    // A click on the second button must uncheck the first button in both the component and its
    // widget.
    secondButton->click();
    EXPECT_TRUE(second->Checked());
    EXPECT_FALSE(first->Checked());
    EXPECT_FALSE(firstButton->isChecked());
    // Clicking a radio button that is already checked leaves it checked.
    secondButton->click();
    EXPECT_TRUE(secondButton->isChecked()) << "a click never unchecks";

    auto* group = Make<TGroupBox>();
    group->SetCaption("Options");
    EXPECT_EQ(qobject_cast<QGroupBox*>(group->Handle())->title(), Q("Options"));
    group->SetCaption("Choices");
    EXPECT_EQ(qobject_cast<QGroupBox*>(group->Handle())->title(), Q("Choices"));
}

// ---------------------------------------------------------------------------
// Combo boxes

TEST_F(StdMirrorTest, ComboItemsAndSelection) {
    auto* combo = Make<TComboBox>();
    // csDropDownList maps to a combo box that cannot be edited.
    combo->SetStyle(csDropDownList);
    combo->Items()->SetCommaText("English,German");
    combo->SetItemIndex(1);
    auto* box = qobject_cast<QComboBox*>(combo->Handle());
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isEditable());
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentIndex(), 1);
    // Adding an item must not move the current selection away from index 1.
    combo->Items()->Add("French");
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentIndex(), 1);
    combo->SetDropDownCount(4);
    EXPECT_EQ(box->maxVisibleItems(), 4);

    std::vector<AnsiString> events;
    combo->OnChange = [&](TObject*) { events.push_back("change " + combo->Text()); };
    combo->OnSelect = [&](TObject*) { events.push_back("select"); };
    // The index is changed first and the user's choice is then signalled by hand. The expected log
    // shows OnChange firing before OnSelect, with Text already reading "French".
    box->setCurrentIndex(2);
    Q_EMIT box->activated(2);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(events, (std::vector<AnsiString>{"change French", "select"}));

    // Changing the style reuses the same QComboBox and makes it editable, so box is still the
    // widget to check.
    combo->SetStyle(csDropDown);
    ASSERT_TRUE(box->isEditable());
    box->lineEdit()->clear();
    events.clear();
    // The clear happens before the log is emptied, so only the typing is counted: five entries for
    // the five characters of "Dutch".
    TypeInto(box->lineEdit(), Q("Dutch"));
    EXPECT_EQ(combo->Text(), "Dutch");
    // Text that matches no item leaves no item selected, so the index is -1.
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(events.size(), 5u);
    // Setting the text to an existing item selects that item, here index 1.
    combo->SetText("German");
    EXPECT_EQ(box->currentText(), Q("German"));
    EXPECT_EQ(combo->ItemIndex(), 1);
}

// The owner-drawn language list: each item's text in red on white.
class OwnerDrawnComboTest : public StdMirrorTest {
protected:
    void SetUp() override {
        StdMirrorTest::SetUp();
        Combo = Make<TComboBox>();
        // The box is 28 pixels high and each item is 24 pixels high.
        Combo->SetBounds(10, 10, 200, 28);
        Combo->SetStyle(csOwnerDrawFixed);
        Combo->SetItemHeight(24);
        Combo->Items()->SetCommaText("English,German,French");
        Combo->SetItemIndex(1);
        // Each call is logged before any drawing, so it is recorded even if drawing fails. The
        // handler fills the rect white and writes the item's text in bold 14-point red, offset by
        // 4 and 1 pixels inside the rect. The bool& argument is ignored.
        Combo->OnDrawItem = [this](TObject* Sender, Integer Index, TRect Rect,
                                   TOwnerDrawState State, bool&) {
            auto* combo = static_cast<TComboBox*>(Sender);
            Calls.push_back({Index, State});
            TCanvas* canvas = combo->Canvas();
            canvas->Brush()->SetColor(clWhite);
            canvas->FillRect(Rect);
            canvas->Font()->SetColor(clRed);
            canvas->Font()->SetSize(14);
            canvas->Font()->SetStyle({fsBold});
            canvas->TextOut(Rect.Left + 4, Rect.Top + 1, combo->Items()->Get(Index));
        };
    }

    // One logged OnDrawItem call: the item's index and the owner-draw state it was drawn with.
    struct TCall {
        Integer Index;
        TOwnerDrawState State;
    };
    // Returns the first logged call for Index, or nullptr if that item was never drawn. It is used
    // where the number and order of paints are not fixed.
    const TCall* CallOf(Integer Index) const {
        for (const TCall& call : Calls)
            if (call.Index == Index)
                return &call;
        return nullptr;
    }

    TComboBox* Combo = nullptr;
    std::vector<TCall> Calls;
};

TEST_F(OwnerDrawnComboTest, TheDelegatePaintsItemsThroughDrawItem) {
    auto* box = qobject_cast<QComboBox*>(Combo->Handle());
    ASSERT_NE(box, nullptr);
    QAbstractItemView* view = box->view();
    // Three 24-pixel rows, 200 wide. The black fill makes any white pixel proof that the handler's
    // FillRect ran.
    QImage image(200, 24 * 3, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        for (int row = 0; row < 3; ++row) {
            QStyleOptionViewItem option;
            // Builds each row's style option the way the list view would. Only the row equal to
            // ItemIndex (1) is marked selected, and the delegate is expected to pass each row on
            // to OnDrawItem.
            option.initFrom(view);
            option.rect = QRect(0, 24 * row, 200, 24);
            option.state = QStyle::State_Enabled;
            if (row == Combo->ItemIndex())
                option.state |= QStyle::State_Selected;
            view->itemDelegate()->paint(&painter, option, box->model()->index(row, 0));
        }
    }
    ASSERT_EQ(Calls.size(), 3u);
    for (Integer index = 0; index < 3; ++index) {
        EXPECT_EQ(Calls[index].Index, index);
        // Only item 1 may carry odSelected, because only its option had State_Selected.
        EXPECT_EQ(Calls[index].State.Contains(odSelected), index == 1) << index;
        EXPECT_TRUE(HasRedInk(image.copy(0, 24 * index, 200, 24))) << index;
    }
    // Pixel (199, 23) is the bottom-right corner of row 0. Because of the black fill, white there
    // can only come from the handler.
    EXPECT_EQ(image.pixelColor(199, 23), QColor(Qt::white)) << "the handler filled the rect";
    // The canvas has a handle only while an item is being drawn.
    EXPECT_FALSE(Combo->Canvas()->HandleAllocated()) << "the painter is gone after drawing";
    // In csOwnerDrawFixed the size hint is the ItemHeight of 24.
    EXPECT_EQ(
        view->itemDelegate()->sizeHint(QStyleOptionViewItem(), box->model()->index(0, 0)).height(),
        24);
}

TEST_F(OwnerDrawnComboTest, TheOpenListShowsTheOwnerDrawnItems) {
    // Showing the form and processing events makes the widget ready before the popup opens.
    Form->Show();
    Application->ProcessMessages();
    auto* box = qobject_cast<QComboBox*>(Combo->Handle());
    box->showPopup();
    Application->ProcessMessages();
    // Calls made while the popup opened are dropped, so only the draws caused by the grab are
    // checked.
    Calls.clear();
    QImage shot = box->view()->grab().toImage();
    // The popup is closed right after the grab, before any assertion can end the test.
    box->hidePopup();
    ASSERT_NE(CallOf(0), nullptr);
    ASSERT_NE(CallOf(1), nullptr);
    ASSERT_NE(CallOf(2), nullptr);
    EXPECT_TRUE(CallOf(1)->State.Contains(odSelected));
    EXPECT_FALSE(CallOf(0)->State.Contains(odSelected));
    EXPECT_TRUE(HasRedInk(shot));
}

TEST_F(OwnerDrawnComboTest, TheClosedBoxDrawsTheSelectedItemAsTheEditPart) {
    Form->Show();
    Application->ProcessMessages();
    Calls.clear();
    QImage shot = Combo->Handle()->grab().toImage();
    // Grabbing the closed box draws exactly one item: the selected item 1, flagged odComboBoxEdit.
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Index, 1);
    EXPECT_TRUE(Calls[0].State.Contains(odComboBoxEdit));
    EXPECT_TRUE(HasRedInk(shot));
}

TEST_F(OwnerDrawnComboTest, VariableItemsTakeTheirMeasuredHeights) {
    Combo->SetStyle(csOwnerDrawVariable);
    Combo->OnMeasureItem = [](TWinControl*, Integer Index, Integer& Height) {
        // Each item is given a different height: index 0 gets 20 and index 2 gets 20 + 10 * 2 =
        // 40, which the size hints below must report.
        Height = 20 + 10 * Index;
    };
    auto* box = qobject_cast<QComboBox*>(Combo->Handle());
    QAbstractItemDelegate* delegate = box->view()->itemDelegate();
    EXPECT_EQ(delegate->sizeHint(QStyleOptionViewItem(), box->model()->index(2, 0)).height(), 40);
    EXPECT_EQ(delegate->sizeHint(QStyleOptionViewItem(), box->model()->index(0, 0)).height(), 20);
}

TEST_F(OwnerDrawnComboTest, AFailingHandlerIsReportedNotThrownIntoQt) {
    Form->Show();
    Application->ProcessMessages();
    // The handler that throws is set after the form is shown, so the grab below is the paint that
    // runs it.
    Combo->OnDrawItem = [](TObject*, Integer, TRect, TOwnerDrawState, bool&) {
        throw Exception("cannot draw");
    };
    // One answer is queued. A pending count of 0 afterwards, together with exactly one request,
    // means the exception was turned into one dialog carrying its message.
    Dialogs.Answer(mrOk);
    Combo->Handle()->grab();
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
    ASSERT_EQ(Dialogs.Requests().size(), 1u);
    EXPECT_NE(Dialogs.LastRequest().Text.find("cannot draw"), AnsiString::npos);
    // The canvas handle is released even when the handler threw.
    EXPECT_FALSE(Combo->Canvas()->HandleAllocated());
}

// ---------------------------------------------------------------------------
// List boxes

TEST_F(StdMirrorTest, ListBoxSelectionBothWays) {
    auto* list = Make<TListBox>();
    list->Items()->SetCommaText("a,b,c");
    // Selecting index 1 on the component must show as both the current row and the selected row in
    // the view.
    list->SetItemIndex(1);
    auto* widget = qobject_cast<QAbstractItemView*>(list->Handle());
    ASSERT_NE(widget, nullptr);
    QAbstractItemModel* model = widget->model();
    QItemSelectionModel* selection = widget->selectionModel();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(widget->currentIndex().row(), 1);
    EXPECT_TRUE(selection->isRowSelected(1, QModelIndex()));
    Integer clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    // Moving the current row in the view updates ItemIndex and fires OnClick at least once.
    widget->setCurrentIndex(model->index(2, 0));
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_GE(clicks, 1);

    // Row 1 stopped being selected when the current row moved to 2, so after selecting 0 and 2 it
    // stays unselected. Selecting it in the view then brings SelCount to 3.
    list->SetMultiSelect(true);
    list->SetSelected(0, true);
    list->SetSelected(2, true);
    EXPECT_TRUE(selection->isRowSelected(0, QModelIndex()));
    EXPECT_FALSE(selection->isRowSelected(1, QModelIndex()));
    selection->select(model->index(1, 0), QItemSelectionModel::Select);
    EXPECT_EQ(list->SelCount(), 3);
}

TEST_F(StdMirrorTest, CheckListBoxChecksBothWays) {
    auto* list = Make<TCheckListBox>();
    list->Items()->SetCommaText("a,b");
    list->SetChecked(1, true);
    QAbstractItemModel* model = qobject_cast<QAbstractItemView*>(list->Handle())->model();
    // Reads a row's check state as an int, for comparison with the Qt::CheckState values.
    auto state = [&](int Row) { return model->index(Row, 0).data(Qt::CheckStateRole).toInt(); };
    EXPECT_EQ(state(1), Qt::Checked);
    EXPECT_EQ(state(0), Qt::Unchecked);
    Integer checks = 0;
    list->OnClickCheck = [&](TObject*) { ++checks; };
    // A check set through the model, as a user toggle would be, fires OnClickCheck. SetChecked
    // from code does not fire it, so the count stays at 1 below.
    model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(list->Checked(0));
    EXPECT_EQ(checks, 1);
    list->SetChecked(0, false);
    EXPECT_EQ(state(0), Qt::Unchecked);
    EXPECT_EQ(checks, 1);
    // After inserting "first" and deleting "a", the rows are "first" and "b". The checks must move
    // with their items instead of staying on row positions.
    list->Items()->Insert(0, "first");
    list->Items()->Delete(1);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(state(0), Qt::Unchecked);
    EXPECT_EQ(state(1), Qt::Checked) << "b keeps its check when a goes";
}

// ---------------------------------------------------------------------------
// Buttons

TEST_F(StdMirrorTest, BitBtnShowsItsKindAndGlyphAndSetsTheModalResult) {
    auto* ok = Make<TBitBtn>();
    // bkOK supplies the caption "OK". There is no icon until a glyph is set.
    ok->SetKind(bkOK);
    auto* button = qobject_cast<QPushButton*>(ok->Handle());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), Q("OK"));
    EXPECT_TRUE(button->icon().isNull());
    TBitmap glyph(16, 16);
    ok->SetGlyph(&glyph);
    EXPECT_FALSE(button->icon().isNull());
    // A glyph on the right is mirrored by giving the button a right-to-left layout.
    ok->SetLayout(blGlyphRight);
    EXPECT_EQ(button->layoutDirection(), Qt::RightToLeft);
    // Clicking a bkOK button sets the form's ModalResult to mrOk.
    button->click();
    EXPECT_EQ(Form->ModalResult(), mrOk);
}

TEST_F(StdMirrorTest, SpeedButtonClicksKeepItsGroupDown) {
    auto* left = Make<TSpeedButton>();
    auto* right = Make<TSpeedButton>();
    // The shared GroupIndex 1 makes the two buttons exclusive. SetFlat shows as autoRaise on the
    // tool button.
    left->SetGroupIndex(1);
    right->SetGroupIndex(1);
    left->SetDown(true);
    left->SetFlat(true);
    auto* leftButton = qobject_cast<QToolButton*>(left->Handle());
    auto* rightButton = qobject_cast<QToolButton*>(right->Handle());
    EXPECT_TRUE(leftButton->isChecked());
    EXPECT_TRUE(leftButton->autoRaise());
    Integer clicks = 0;
    right->OnClick = [&](TObject*) { ++clicks; };
    rightButton->click();
    EXPECT_TRUE(right->Down());
    EXPECT_FALSE(left->Down());
    EXPECT_FALSE(leftButton->isChecked());
    // Clicking the button that is already down leaves it down, but still fires OnClick, for two
    // clicks in all.
    rightButton->click();
    EXPECT_TRUE(rightButton->isChecked()) << "the last one down stays down";
    EXPECT_EQ(clicks, 2);
}

// ---------------------------------------------------------------------------
// Panels, radio groups, images, splitters

TEST_F(StdMirrorTest, PanelShowsItsCaptionAndBevel) {
    auto* panel = Make<TPanel>();
    panel->SetCaption("Status");
    // The panel is a QLabel, and its default bevel shows as a raised frame.
    auto* label = qobject_cast<QLabel*>(panel->Handle());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), Q("Status"));
    EXPECT_EQ(label->frameShadow(), QFrame::Raised);
    // Outer lowered with inner raised gives a sunken frame of line width 2. Setting both bevels to
    // bvNone removes the frame.
    panel->SetBevelOuter(bvLowered);
    panel->SetBevelInner(bvRaised);
    EXPECT_EQ(label->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(label->lineWidth(), 2);
    panel->SetBevelOuter(bvNone);
    panel->SetBevelInner(bvNone);
    EXPECT_EQ(label->frameShape(), QFrame::NoFrame);
}

TEST_F(StdMirrorTest, RadioGroupButtonsFollowItemsAndClicks) {
    auto* group = Make<TRadioGroup>();
    group->SetCaption("Size");
    group->Items()->SetCommaText("Small,Medium");
    auto* box = qobject_cast<QGroupBox*>(group->Handle());
    // There is one radio button child per item, and adding an item adds a button.
    EXPECT_EQ(box->findChildren<QRadioButton*>().size(), 2);
    group->Items()->Add("Large");
    QList<QRadioButton*> buttons = box->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 3);
    group->SetItemIndex(2);
    EXPECT_TRUE(buttons[2]->isChecked());
    Integer clicks = 0;
    group->OnClick = [&](TObject*) { ++clicks; };
    // Clicking the first button moves ItemIndex to 0, unchecks the third button and fires OnClick
    // once.
    buttons[0]->click();
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_FALSE(buttons[2]->isChecked());
    EXPECT_EQ(clicks, 1);
}

TEST_F(StdMirrorTest, ImageShowsItsPicture) {
    auto* image = Make<TImage>();
    auto* label = qobject_cast<QLabel*>(image->Handle());
    // The label has no pixmap until the bitmap is given a size. It then shows the 20x10 picture.
    EXPECT_TRUE(label->pixmap().isNull());
    image->Picture()->Bitmap()->SetSize(20, 10);
    EXPECT_EQ(label->pixmap().size(), QSize(20, 10));
    image->SetStretch(true);
    EXPECT_TRUE(label->hasScaledContents());
    // AutoSize sets the component's width to the picture's width of 20.
    image->SetAutoSize(true);
    EXPECT_EQ(image->Width(), 20);
}

TEST_F(StdMirrorTest, DraggingTheSplitterResizesItsNeighbour) {
    auto* left = Make<TPanel>();
    left->SetAlign(alLeft);
    left->SetWidth(100);
    auto* splitter = Make<TSplitter>();
    splitter->SetLeft(200);
    Form->Show();
    Application->ProcessMessages();
    QWidget* bar = splitter->Handle();
    auto send = [bar](QEvent::Type Type, int X, Qt::MouseButtons Buttons) {
        // Press and release carry the left button as the event's button, while a move carries
        // none. The held-buttons state is passed separately, and the global position is mapped
        // from the bar.
        QMouseEvent event(Type, QPointF(X, 5), bar->mapToGlobal(QPointF(X, 5)),
                          Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    // A drag from x 1 to x 41 moves 40 pixels. The panel grows from 100 to 140, and the splitter
    // and its bar end up at the panel's new right edge, 140.
    send(QEvent::MouseButtonPress, 1, Qt::LeftButton);
    send(QEvent::MouseMove, 41, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 41, Qt::NoButton);
    EXPECT_EQ(left->Width(), 140);
    EXPECT_EQ(splitter->Left(), 140);
    EXPECT_EQ(bar->x(), 140);
}

TEST_F(StdMirrorTest, BevelsDrawInShadowAndHighlight) {
    auto* bevel = Make<TBevel>();
    bevel->SetBounds(0, 0, 40, 20);
    QRgb shadow = ColorToQColor(clBtnShadow).rgb();
    QRgb highlight = ColorToQColor(clBtnHighlight).rgb();
    // If the two colours were equal, the pixel checks below could not tell the edges apart.
    ASSERT_NE(shadow, highlight);
    QImage box = bevel->Handle()->grab().toImage();
    // The default box on the 20-high bevel has a shadow top row (0) and a highlight bottom row
    // (19).
    EXPECT_EQ(box.pixel(10, 0), shadow);
    EXPECT_EQ(box.pixel(10, 19), highlight);
    // A raised bottom line draws highlight on row 18 above shadow on row 19, and paints no
    // highlight on the top row.
    bevel->SetShape(bsBottomLine);
    bevel->SetStyle(bsRaised);
    QImage line = bevel->Handle()->grab().toImage();
    EXPECT_EQ(line.pixel(10, 18), highlight);
    EXPECT_EQ(line.pixel(10, 19), shadow);
    EXPECT_NE(line.pixel(10, 0), highlight);
}

TEST_F(StdMirrorTest, AFormWithTheControlsShowsOffscreen) {
    Form->SetColor(clWhite);
    auto* memo = Make<TMemo>();
    memo->SetBounds(8, 8, 180, 80);
    memo->Lines()->SetCommaText("Hello,World");
    auto* check = Make<TCheckBox>();
    check->SetBounds(200, 8, 150, 20);
    check->SetCaption("Check me");
    auto* combo = Make<TComboBox>();
    combo->SetBounds(200, 40, 150, 25);
    combo->Items()->SetCommaText("One,Two");
    combo->SetItemIndex(0);
    auto* group = Make<TRadioGroup>();
    group->SetBounds(8, 100, 180, 100);
    group->SetCaption("Size");
    group->Items()->SetCommaText("Small,Large");
    auto* list = Make<TCheckListBox>();
    list->SetBounds(200, 100, 150, 100);
    list->Items()->SetCommaText("Red,Green");
    auto* panel = Make<TPanel>();
    panel->SetAlign(alBottom);
    panel->SetCaption("Ready");
    Form->Show();
    Application->ProcessMessages();
    QImage shot = Form->Handle()->grab().toImage();
    // The form's client area is 400x300. The shot is saved to the test output directory so it can
    // be looked at.
    ASSERT_EQ(shot.size(), QSize(400, 300));
    std::string path = zxtest::TestOutputDir() + "/clx_standard_controls.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(path)));
    // Pixel (395, 90) lies right of every control, which end at x 350, and above the bottom panel,
    // so it shows the form's white colour.
    EXPECT_EQ(shot.pixelColor(395, 90), QColor(255, 255, 255));
}

} // namespace
