/*
 * Runs the platform's message boxes, input queries, file and find dialogs, modal forms and
 * clipboard through a replaceable dialog service. The public routines build a request, for example
 * MessageDlgRequest turning a button set into ordered buttons with default and escape indexes, and
 * hand it to DialogService(). That is the service a TDialogServiceGuard installed, else a Qt one.
 * TQtDialogService shows real Qt windows, parented to the active or main form, and gives the
 * keyboard back when they close. TScriptedDialogService records each request and answers it from a
 * queue filled beforehand, throwing EDialogScriptError when the queue is empty or holds the wrong
 * kind of answer.
 */
#include "clx/Dialogs.h"
#include "clx/QtSupport_p.h"

#include "clx/Forms.h"
#include "rtl/Scopes.h"

#include <QtCore/QEventLoop>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <map>

namespace {

// Null means DialogService falls back to the Qt service; each guard saves the value it replaces,
// so guards nest.
TDialogService* InstalledService = nullptr;

// Tries Preferred in its own order and returns the index of the first one present in Buttons, or
// -1 when none is.
Integer FirstButtonOf(const std::vector<TMessageBoxButton>& Buttons,
                      std::initializer_list<TMsgDlgBtn> Preferred) {
    for (TMsgDlgBtn button : Preferred) {
        Integer index = IndexOfButton(Buttons, button);
        if (index >= 0)
            return index;
    }
    return -1;
}

// The window a dialog belongs to: the active form, else the main form,
// when their widgets exist.
QWidget* DialogParent() {
    // Null when neither form has a widget, so the dialog becomes a top-level window of its own.
    for (TCustomForm* form : {Screen->ActiveForm(), Application->MainForm()})
        if (form && form->HandleAllocated())
            return form->Handle();
    return nullptr;
}

QMessageBox::Icon IconOf(TMsgDlgType DlgType) {
    switch (DlgType) {
    case mtInformation:
        return QMessageBox::Information;
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtConfirmation:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

// Cancel and Abort reject; every button other than Yes and No, including Retry and Ignore, counts
// as accepting.
QMessageBox::ButtonRole RoleOf(TMsgDlgBtn Button) {
    switch (Button) {
    case mbYes:
        return QMessageBox::YesRole;
    case mbNo:
        return QMessageBox::NoRole;
    case mbCancel:
    case mbAbort:
        return QMessageBox::RejectRole;
    default:
        return QMessageBox::AcceptRole;
    }
}

// Painting into an image needs no QGuiApplication, so the scripted service
// can record pictures too.
QImage ImageOf(const TGraphic& Graphic) {
    // Transparent fill keeps whatever the graphic does not paint clear; the painter is wrapped in
    // a canvas so the graphic draws with its own Draw code.
    QImage image(Graphic.Width(), Graphic.Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.SetHandle(&painter);
    Graphic.Draw(canvas, Rect(0, 0, Graphic.Width(), Graphic.Height()));
    return image;
}

QPixmap PictureOf(const TGraphic& Graphic) {
    return QPixmap::fromImage(ImageOf(Graphic));
}

// Tells the application a modal window runs, for as long as it lives.
class TModalScope {
public:
    TModalScope() { Application->ModalStarted(); }
    ~TModalScope() { Application->ModalFinished(); }
    TModalScope(const TModalScope&) = delete;
    TModalScope& operator=(const TModalScope&) = delete;
};

// Gives the keyboard back, when a window closes, to the window that was
// active before it and to the control that had the focus there: without a
// window manager nobody else does, and keys would reach no window.
void GiveFocusBack(QWidget* Window, QWidget* Focused) {
    // Nothing happens when the earlier window is gone or hidden; the focus goes back only to a
    // widget still visible inside that same window.
    if (!Window || !Window->isVisible())
        return;
    Window->activateWindow();
    if (Focused && Focused->window() == Window && Focused->isVisible())
        Focused->setFocus(Qt::ActiveWindowFocusReason);
}

// GiveFocusBack when a modal window's session ends.
class TFocusReturn {
public:
    // Captures the active window and focus widget at construction, before the dialog shows; the
    // QPointers become null if those widgets are destroyed meanwhile, and GiveFocusBack then does
    // nothing.
    TFocusReturn() : FWindow(QApplication::activeWindow()), FFocused(QApplication::focusWidget()) {}
    ~TFocusReturn() { GiveFocusBack(FWindow, FFocused); }
    TFocusReturn(const TFocusReturn&) = delete;
    TFocusReturn& operator=(const TFocusReturn&) = delete;

private:
    QPointer<QWidget> FWindow;
    QPointer<QWidget> FFocused;
};

AnsiString ApplicationCaption() {
    return Application->Title();
}

// A box as wide as its title needs beside the window manager's icon and
// buttons: Qt sizes message and input boxes by their text alone, and the
// title bar elides what does not fit.
int TitleWidth(const QString& Title) {
    // A fixed allowance in pixels for the icon and buttons; the bold application font stands in
    // for the title bar's font.
    constexpr int TitleBarRoom = 150;
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(Title) + TitleBarRoom;
}

void WidenForTitle(QMessageBox& Box) {
    auto* grid = qobject_cast<QGridLayout*>(Box.layout());
    if (!grid)
        return;
    // The spacer goes in a new row spanning every column, so the grid cannot shrink below the
    // title's width; a title 200 pixels wide gives a box at least 350 wide.
    grid->addItem(new QSpacerItem(TitleWidth(Box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

// ---------------------------------------------------------------------------
// The request of a message box

const char* const STooManyMessageBoxButtons = "Too many buttons specified for message box";

const TMsgDlgTexts& DefaultMsgDlgTexts() {
    // The entries are indexed by TMsgDlgType and TMsgDlgBtn values respectively.
    static const TMsgDlgTexts texts{
        {"", "Information", "Warning", "Error", "Confirm"},
        {"", "OK", "Cancel", "&Yes", "&No", "&Abort", "&Retry", "&Ignore"},
    };
    return texts;
}

TMessageBoxRequest MessageDlgRequest(const AnsiString& Caption, const AnsiString& Msg,
                                     TMsgDlgType DlgType, const TMsgDlgButtons& Buttons,
                                     TMsgDlgBtn DefaultButton, const TMsgDlgTexts& Texts) {
    TMessageBoxRequest request;
    // mtCustom keeps the caller's caption; every other type takes its caption from Texts.
    request.Caption = DlgType == mtCustom ? Caption : Texts.Captions[DlgType];
    request.Text = Msg;
    request.DlgType = DlgType;
    // mbNone is dropped, and an empty set becomes a lone OK, so the request always has at least
    // one button.
    TMsgDlgButtons offered = Buttons - TMsgDlgButtons{mbNone};
    if (offered.Empty())
        offered.Include(mbOk);
    // Buttons appear in MsgDlgButtonOrder, whatever order the caller listed them in.
    for (TMsgDlgBtn button : MsgDlgButtonOrder)
        if (offered.Contains(button))
            request.Buttons.push_back(
                {button, Texts.ButtonCaptions[button], ModalResultOf(button)});
    // A default that is not offered falls back to OK, then Yes, then the first button: {mbYes,
    // mbNo} with default mbCancel gives the index of Yes.
    request.DefaultButton = IndexOfButton(request.Buttons, DefaultButton);
    if (request.DefaultButton < 0)
        request.DefaultButton = std::max(FirstButtonOf(request.Buttons, {mbOk, mbYes}), 0);
    request.EscapeButton = EscapeButtonOf(request.Buttons);
    return request;
}

Integer IndexOfButton(const std::vector<TMessageBoxButton>& Buttons, TMsgDlgBtn Button) {
    for (std::size_t index = 0; index < Buttons.size(); ++index)
        if (Buttons[index].Button == Button)
            return static_cast<Integer>(index);
    return -1;
}

Integer EscapeButtonOf(const std::vector<TMessageBoxButton>& Buttons) {
    // A single button is also the escape button; otherwise Cancel, then No, then OK, and -1 when
    // none is offered, as with Abort, Retry and Ignore.
    return Buttons.size() == 1 ? 0 : FirstButtonOf(Buttons, {mbCancel, mbNo, mbOk});
}

// ---------------------------------------------------------------------------
// Installing a service

TDialogService& DialogService() {
    if (InstalledService)
        return *InstalledService;
    // Created on first use when no service is installed and kept for the rest of the program.
    static TQtDialogService* const qtService = new TQtDialogService;
    return *qtService;
}

// The destructor restores the saved service, so nested guards unwind in reverse order.
TDialogServiceGuard::TDialogServiceGuard(TDialogService& Service) : FPrevious(InstalledService) {
    InstalledService = &Service;
}

TDialogServiceGuard::~TDialogServiceGuard() {
    InstalledService = FPrevious;
}

// ---------------------------------------------------------------------------
// Qt dialogs

TModalResult TQtDialogService::MessageBox(const TMessageBoxRequest& Request) {
    // Initialize runs before any widget is made, as in the other Qt methods that create windows or
    // use the clipboard.
    Application->Initialize();
    QMessageBox box(IconOf(Request.DlgType), ToQString(Request.Caption), ToQString(Request.Text),
                    QMessageBox::NoButton, DialogParent());
    // Maps each added Qt button back to the modal result its request button gives.
    std::map<QAbstractButton*, TModalResult> results;
    for (std::size_t index = 0; index < Request.Buttons.size(); ++index) {
        const TMessageBoxButton& button = Request.Buttons[index];
        QPushButton* pushButton = box.addButton(ToQString(button.Caption), RoleOf(button.Button));
        results[pushButton] = button.Result;
        if (static_cast<Integer>(index) == Request.DefaultButton)
            box.setDefaultButton(pushButton);
        if (static_cast<Integer>(index) == Request.EscapeButton)
            box.setEscapeButton(pushButton);
    }
    // A non-empty custom icon replaces the standard one chosen from DlgType.
    if (Request.Icon && !Request.Icon->Empty())
        box.setIconPixmap(PictureOf(*Request.Icon));
    WidenForTitle(box);
    // The box moves only when both coordinates are non-negative; MessageDlg passes -1, -1 and
    // leaves placement to Qt.
    if (Request.X >= 0 && Request.Y >= 0)
        box.move(Request.X, Request.Y);
    // Declared before modal, so it is destroyed after it: ModalFinished runs first, then the
    // keyboard returns.
    TFocusReturn focusReturn;
    TModalScope modal;
    box.exec();
    auto pressed = results.find(box.clickedButton());
    // Closing the box without a mapped button being clicked gives mrCancel.
    return pressed == results.end() ? mrCancel : pressed->second;
}

bool TQtDialogService::InputQuery(const AnsiString& Caption, const AnsiString& Prompt,
                                  AnsiString& Value) {
    Application->Initialize();
    QInputDialog dialog(DialogParent());
    dialog.setWindowTitle(ToQString(Caption));
    dialog.setLabelText(ToQString(Prompt));
    dialog.setTextValue(ToQString(Value));
    // Its layout keeps the minimum width at what the text needs.
    dialog.resize(std::max(TitleWidth(dialog.windowTitle()), dialog.sizeHint().width()),
                  dialog.sizeHint().height());
    TFocusReturn focusReturn;
    TModalScope modal;
    // Value is left unchanged when the query is cancelled.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Value = FromQString(dialog.textValue());
    return true;
}

// The local event loop runs until the form has a modal result that its
// close protocol accepts, or the application terminates.
AnsiString TQtDialogService::ClipboardText() {
    Application->Initialize();
    return FromQString(QGuiApplication::clipboard()->text());
}

void TQtDialogService::SetClipboardText(const AnsiString& Value) {
    Application->Initialize();
    QGuiApplication::clipboard()->setText(ToQString(Value));
}

bool TQtDialogService::ClipboardHasFormat(const AnsiString& MimeType) {
    Application->Initialize();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A clipboard without MIME data has no format.
    return data && data->hasFormat(ToQString(MimeType));
}

void TQtDialogService::ClearClipboard() {
    Application->Initialize();
    QGuiApplication::clipboard()->clear();
}

bool TQtDialogService::FileDialog(TFileDialogRequest& Request) {
    Application->Initialize();
    QFileDialog dialog(DialogParent(), ToQString(Request.Title), ToQString(Request.InitialDir));
    dialog.setAcceptMode(Request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // ExistingFile only when opening with ofFileMustExist; a save dialog always allows any name.
    // Qt confirms overwriting only with ofOverwritePrompt.
    dialog.setFileMode(!Request.Save && Request.Options.Contains(ofFileMustExist)
                           ? QFileDialog::ExistingFile
                           : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite,
                     !Request.Options.Contains(ofOverwritePrompt));
    QStringList filters;
    for (const AnsiString& filter : FileDialogFilters(Request.Filter))
        filters << ToQString(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex is 1-based; an index outside the filters leaves the selection to Qt.
        if (Request.FilterIndex >= 1 && Request.FilterIndex <= filters.size())
            dialog.selectNameFilter(filters[Request.FilterIndex - 1]);
    }
    if (!Request.FileName.empty())
        dialog.selectFile(ToQString(Request.FileName));
    TFocusReturn focusReturn;
    // On rejection or an empty selection Request is left untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    Request.FileName = FromQString(dialog.selectedFiles().first());
    // The chosen filter maps back to a 1-based index, so the second filter gives 2; a filter not
    // found leaves FilterIndex as it was.
    if (Integer index = static_cast<Integer>(filters.indexOf(dialog.selectedNameFilter()));
        index >= 0)
        Request.FilterIndex = index + 1;
    return true;
}

namespace {

// The find windows shown, by their component.
std::map<TFindDialog*, QPointer<QDialog>>& FindWindows() {
    // The QPointer becomes null once a closed window deletes itself, so ShowFindDialog builds a
    // new one.
    static std::map<TFindDialog*, QPointer<QDialog>> windows;
    return windows;
}

// Built from the component's current Options: each of the three groups can be checked, hidden or
// disabled by its flags.
QDialog* MakeFindWindow(TFindDialog& Dialog) {
    TFindOptions options = Dialog.Options();
    auto* window = new QDialog(DialogParent());
    window->setWindowTitle(QStringLiteral("Find"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QGridLayout(window);
    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), window);
    auto* text = new QLineEdit(ToQString(Dialog.FindText()), window);
    label->setBuddy(text);
    auto* matchCase = new QCheckBox(QStringLiteral("Match &case"), window);
    matchCase->setChecked(options.Contains(frMatchCase));
    matchCase->setVisible(!options.Contains(frHideMatchCase));
    matchCase->setEnabled(!options.Contains(frDisableMatchCase));
    auto* wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), window);
    wholeWord->setChecked(options.Contains(frWholeWord));
    wholeWord->setVisible(!options.Contains(frHideWholeWord));
    wholeWord->setEnabled(!options.Contains(frDisableWholeWord));
    auto* up = new QRadioButton(QStringLiteral("&Up"), window);
    auto* down = new QRadioButton(QStringLiteral("&Down"), window);
    down->setChecked(options.Contains(frDown));
    // Up is checked exactly when frDown is absent, so one direction is always chosen.
    up->setChecked(!options.Contains(frDown));
    for (QRadioButton* direction : {up, down}) {
        direction->setVisible(!options.Contains(frHideUpDown));
        direction->setEnabled(!options.Contains(frDisableUpDown));
    }
    auto* findNext = new QPushButton(QStringLiteral("&Find Next"), window);
    findNext->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), window);
    layout->addWidget(label, 0, 0);
    layout->addWidget(text, 0, 1, 1, 2);
    layout->addWidget(findNext, 0, 3);
    layout->addWidget(matchCase, 1, 0, 1, 2);
    layout->addWidget(up, 1, 2);
    layout->addWidget(cancel, 1, 3);
    layout->addWidget(wholeWord, 2, 0, 1, 2);
    layout->addWidget(down, 2, 2);
    TFindDialog* component = &Dialog;
    // The window is the connection's context, so the handler goes away with the window.
    QObject::connect(findNext, &QPushButton::clicked, window, [=] {
        TFindOptions chosen = component->Options();
        // Starts from the component's options to keep the hide and disable flags, resets the three
        // the window decides, and marks frFindNext.
        chosen.Exclude(frMatchCase).Exclude(frWholeWord).Exclude(frDown).Include(frFindNext);
        if (matchCase->isChecked())
            chosen.Include(frMatchCase);
        if (wholeWord->isChecked())
            chosen.Include(frWholeWord);
        if (down->isChecked())
            chosen.Include(frDown);
        EventBoundary(component, [&] { component->UserFind(FromQString(text->text()), chosen); });
    });
    QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::reject);
    // Fires on Cancel or any close; the map entry is removed before UserClose, so an OnClose that
    // shows the dialog again gets a fresh window.
    QObject::connect(window, &QDialog::finished, window, [component] {
        FindWindows().erase(component);
        EventBoundary(component, [component] { component->UserClose(); });
    });
    // The window stays open beside its owner; when it goes, the keys return.
    QObject::connect(window, &QObject::destroyed,
                     [owner = QPointer<QWidget>(QApplication::activeWindow()),
                      focused = QPointer<QWidget>(QApplication::focusWidget())] {
                         GiveFocusBack(owner, focused);
                     });
    return window;
}

} // namespace

void TQtDialogService::ShowFindDialog(TFindDialog& Dialog) {
    Application->Initialize();
    // A reference into the map: an absent component gets a new empty entry, filled here, and a
    // live window is reused.
    QPointer<QDialog>& window = FindWindows()[&Dialog];
    if (!window)
        window = MakeFindWindow(Dialog);
    window->show();
    window->raise();
    window->activateWindow();
    // The text searched last comes selected: typing replaces it.
    auto* text = window->findChild<QLineEdit*>();
    text->setFocus(Qt::ActiveWindowFocusReason);
    text->selectAll();
}

// The finished connection is cut before closing, so closing from here never calls UserClose;
// TFindDialog::CloseDialog calls it itself.
void TQtDialogService::CloseFindDialog(TFindDialog& Dialog) {
    auto found = FindWindows().find(&Dialog);
    if (found == FindWindows().end())
        return;
    QPointer<QDialog> window = found->second;
    FindWindows().erase(found);
    if (window) {
        QObject::disconnect(window, &QDialog::finished, nullptr, nullptr);
        window->close();
    }
}

TModalResult TQtDialogService::ShowModal(TCustomForm& Form) {
    Application->Initialize();
    TFocusReturn focusReturn;
    Form.BeginModal();
    {
        // TFinally makes EndModal run even if an event handler throws.
        TFinally endModal([&Form] { Form.EndModal(); });
        do {
            while (Form.ModalResult() == mrNone && !Application->Terminated())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // A terminated application with no result yet closes the form as cancelled.
            if (Application->Terminated() && Form.ModalResult() == mrNone)
                Form.SetModalResult(mrCancel);
        } while (!Form.CloseModal() && !Application->Terminated());
    }
    return Form.ModalResult();
}

// ---------------------------------------------------------------------------
// Scripted answers

void TScriptedDialogService::Answer(TModalResult Result) {
    // Each Answer call appends one answer; NextAnswer takes them first in, first out. This kind
    // serves message boxes and modal forms.
    FAnswers.push_back({.Result = Result});
}

void TScriptedDialogService::AnswerInput(const AnsiString& Text) {
    FAnswers.push_back({.Input = true, .Result = mrOk, .Text = Text});
}

void TScriptedDialogService::CancelInput() {
    FAnswers.push_back({.Input = true, .Accepted = false, .Result = mrCancel});
}

void TScriptedDialogService::AnswerModal(TModalResult Result,
                                         std::function<void(TCustomForm& Form)> Action) {
    FAnswers.push_back({.Result = Result, .Action = std::move(Action)});
}

void TScriptedDialogService::AnswerFile(const AnsiString& FileName, Integer FilterIndex) {
    FAnswers.push_back(
        {.File = true, .Result = mrOk, .Text = FileName, .FilterIndex = FilterIndex});
}

void TScriptedDialogService::CancelFile() {
    FAnswers.push_back({.File = true, .Accepted = false, .Result = mrCancel});
}

// The request is recorded before the answer is taken, so LastRequest shows it even when NextAnswer
// throws.
bool TScriptedDialogService::FileDialog(TFileDialogRequest& Request) {
    TDialogRecord record{.Kind = Request.Save ? dkSaveDialog : dkOpenDialog,
                         .Caption = Request.Title,
                         .Text = Request.Filter,
                         .Value = Request.FileName,
                         .File = Request};
    FRequests.push_back(record);
    TAnswer answer = NextAnswer(false, record, true);
    if (!answer.Accepted)
        return false;
    Request.FileName = answer.Text;
    // A FilterIndex of zero or less in the answer keeps the request's own.
    if (answer.FilterIndex > 0)
        Request.FilterIndex = answer.FilterIndex;
    return true;
}

void TScriptedDialogService::ShowFindDialog(TFindDialog& Dialog) {
    FFindDialog = &Dialog;
}

void TScriptedDialogService::CloseFindDialog(TFindDialog& Dialog) {
    if (FFindDialog == &Dialog)
        FFindDialog = nullptr;
}

// Stands in for the user pressing Find Next; it needs a find dialog shown by Execute and not
// closed since.
void TScriptedDialogService::PressFindNext(const AnsiString& Text, TFindOptions Options) {
    if (!FFindDialog)
        throw EDialogScriptError("No find dialog is shown");
    FFindDialog->UserFind(Text, Options);
}

// Throws rather than returning a record when nothing was asked.
const TDialogRecord& TScriptedDialogService::LastRequest() const {
    if (FRequests.empty())
        throw EDialogScriptError("No dialog was requested");
    return FRequests.back();
}

TScriptedDialogService::TAnswer
TScriptedDialogService::NextAnswer(bool Input, const TDialogRecord& Request, bool File) {
    // The answer is removed from the queue before its kind is checked, so a mismatched one is used
    // up by the throw. Input answers serve only InputQuery, file answers only FileDialog, and the
    // rest serve message boxes and modal forms.
    if (FAnswers.empty())
        throw EDialogScriptError(
            Format("No answer for the dialog \"%s\": %s", {Request.Caption, Request.Text}));
    TAnswer answer = FAnswers.front();
    FAnswers.pop_front();
    if (answer.Input != Input || answer.File != File)
        throw EDialogScriptError(
            Format("The answer for the dialog \"%s\" is of another kind", {Request.Caption}));
    return answer;
}

TModalResult TScriptedDialogService::MessageBox(const TMessageBoxRequest& Request) {
    TDialogRecord record{.Kind = dkMessageBox,
                         .Caption = Request.Caption,
                         .Text = Request.Text,
                         .DlgType = Request.DlgType,
                         .X = Request.X,
                         .Y = Request.Y};
    for (const TMessageBoxButton& button : Request.Buttons) {
        record.Buttons.Include(button.Button);
        record.ButtonCaptions.push_back(button.Caption);
    }
    // The default index becomes the button's kind; an index out of range leaves the record's
    // default as it was.
    if (Request.DefaultButton >= 0 &&
        Request.DefaultButton < static_cast<Integer>(Request.Buttons.size()))
        record.DefaultButton = Request.Buttons[Request.DefaultButton].Button;
    if (Request.Icon && !Request.Icon->Empty()) {
        // The record gets a bitmap painted from the request's icon through ImageOf, which needs no
        // running Qt application.
        record.Icon = std::make_shared<TBitmap>();
        record.Icon->SetImage(ImageOf(*Request.Icon));
    }
    FRequests.push_back(record);
    TAnswer answer = NextAnswer(false, record);
    // The answer must be a result one of the box's buttons gives: Answer(mrYes) for an OK-only box
    // throws.
    for (const TMessageBoxButton& button : Request.Buttons)
        if (button.Result == answer.Result)
            return answer.Result;
    throw EDialogScriptError(
        Format("No button of the box \"%s\" gives %d", {Request.Caption, answer.Result}));
}

bool TScriptedDialogService::InputQuery(const AnsiString& Caption, const AnsiString& Prompt,
                                        AnsiString& Value) {
    // Value is recorded as the caller passed it, before the answer replaces it.
    TDialogRecord record{.Kind = dkInputQuery, .Caption = Caption, .Text = Prompt, .Value = Value};
    FRequests.push_back(record);
    TAnswer answer = NextAnswer(true, record);
    if (!answer.Accepted)
        return false;
    Value = answer.Text;
    return true;
}

AnsiString TScriptedDialogService::ClipboardText() {
    // An empty optional means cleared; ClipboardHasFormat then reports nothing, while a text that
    // was set, even an empty one, is text/plain.
    return FClipboardText.value_or("");
}

void TScriptedDialogService::SetClipboardText(const AnsiString& Value) {
    FClipboardText = Value;
}

bool TScriptedDialogService::ClipboardHasFormat(const AnsiString& MimeType) {
    return FClipboardText && MimeType == "text/plain";
}

void TScriptedDialogService::ClearClipboard() {
    FClipboardText.reset();
}

// Each round runs the answer's Action on the form, then sets its Result unless that is mrNone. The
// form must end up with a result, and when CloseModal refuses, the next queued answer is used for
// another round. TFinally keeps EndModal running when a round throws.
TModalResult TScriptedDialogService::ShowModal(TCustomForm& Form) {
    TDialogRecord record{.Kind = dkShowModal, .Caption = Form.Caption(), .Text = Form.ClassName()};
    FRequests.push_back(record);
    TAnswer answer = NextAnswer(false, record);
    Form.BeginModal();
    {
        TFinally endModal([&Form] { Form.EndModal(); });
        while (true) {
            if (answer.Action)
                answer.Action(Form);
            if (answer.Result != mrNone)
                Form.SetModalResult(answer.Result);
            if (Form.ModalResult() == mrNone)
                throw EDialogScriptError(Format(
                    "The answer left the form \"%s\" without a modal result", {Form.Caption()}));
            if (Form.CloseModal())
                break;
            answer = NextAnswer(false, record);
        }
    }
    return Form.ModalResult();
}

// ---------------------------------------------------------------------------
// The platform's routines

Integer MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, const TMsgDlgButtons& Buttons,
                   Integer HelpCtx, TMsgDlgBtn DefaultButton) {
    // The caption becomes the application title, and -1, -1 leaves the position to the service.
    return MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1, DefaultButton);
}

// The help context is ignored.
Integer MessageDlg(const AnsiString& Caption, const AnsiString& Msg, TMsgDlgType DlgType,
                   const TMsgDlgButtons& Buttons, Integer, TMsgDlgBtn DefaultButton) {
    return DialogService().MessageBox(
        MessageDlgRequest(Caption, Msg, DlgType, Buttons, DefaultButton));
}

Integer MessageDlgPos(const AnsiString& Msg, TMsgDlgType DlgType, const TMsgDlgButtons& Buttons,
                      Integer, Integer X, Integer Y, TMsgDlgBtn DefaultButton) {
    TMessageBoxRequest request =
        MessageDlgRequest(ApplicationCaption(), Msg, DlgType, Buttons, DefaultButton);
    request.X = X;
    request.Y = Y;
    return DialogService().MessageBox(request);
}

void ShowMessage(const AnsiString& Msg) {
    // mtCustom keeps the application title as caption instead of a type caption.
    MessageDlg(ApplicationCaption(), Msg, mtCustom, {mbOk}, 0);
}

void ShowMessageFmt(const AnsiString& Msg, std::initializer_list<TVarRec> Params) {
    ShowMessage(Format(Msg, Params));
}

void ShowMessagePos(const AnsiString& Msg, Integer X, Integer Y) {
    MessageDlgPos(Msg, mtCustom, {mbOk}, 0, X, Y);
}

bool InputQuery(const AnsiString& ACaption, const AnsiString& APrompt, AnsiString& Value) {
    return DialogService().InputQuery(ACaption, APrompt, Value);
}

AnsiString InputBox(const AnsiString& ACaption, const AnsiString& APrompt,
                    const AnsiString& ADefault) {
    AnsiString value = ADefault;
    // A cancelled query leaves value at ADefault, which is then returned.
    InputQuery(ACaption, APrompt, value);
    return value;
}

// ---------------------------------------------------------------------------
// File and find dialogs

namespace {

struct TFilterPair {
    AnsiString Description;
    AnsiString Patterns;
};

// The filter's pairs: "Text files|*.txt;*.text|All|*.*" gives two.
std::vector<TFilterPair> FilterPairs(const AnsiString& Filter) {
    // Splits on every bar and pairs the parts in order; an empty filter gives no pairs, and a last
    // part without a partner is dropped, so "A|*.a|B" gives one pair.
    std::vector<AnsiString> parts;
    size_t start = 0;
    // Allowing start to equal the size keeps the empty part after a final bar.
    while (start <= Filter.size() && !Filter.empty()) {
        size_t bar = Filter.find('|', start);
        parts.push_back(
            Filter.substr(start, bar == AnsiString::npos ? AnsiString::npos : bar - start));
        if (bar == AnsiString::npos)
            break;
        start = bar + 1;
    }
    std::vector<TFilterPair> pairs;
    for (size_t index = 0; index + 1 < parts.size(); index += 2)
        pairs.push_back({parts[index], parts[index + 1]});
    return pairs;
}

// The extension of the pair's first pattern when it names one ("*.zxl"
// gives "zxl"), else "".
AnsiString PatternExtension(const AnsiString& Patterns) {
    const AnsiString first = Patterns.substr(0, Patterns.find(';'));
    // Only a plain "*." pattern counts: "*.txt;*.text" gives "txt", while "*.*" and "readme.*"
    // give "".
    if (!first.starts_with("*.") || first.find_first_of("*?", 2) != AnsiString::npos)
        return "";
    return first.substr(2);
}

} // namespace

// A description that shows its patterns already ("Text files (*.txt)", as
// the Pascal filters are usually written) gets the real ones in their
// place, so that they are shown once and are what Qt filters by.
std::vector<AnsiString> FileDialogFilters(const AnsiString& Filter) {
    std::vector<AnsiString> filters;
    for (const TFilterPair& pair : FilterPairs(Filter)) {
        AnsiString patterns = pair.Patterns;
        // Qt name filters separate patterns by spaces, not semicolons.
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        AnsiString description = pair.Description;
        // "Text files (*.txt)" with patterns "*.txt;*.text" becomes "Text files (*.txt *.text)"; a
        // description without a trailing parenthesis keeps its text and gains the patterns.
        if (description.ends_with(")")) {
            const size_t open = description.rfind('(');
            if (open != AnsiString::npos)
                description = TrimRight(description.substr(0, open));
        }
        filters.push_back(description + " (" + patterns + ")");
    }
    return filters;
}

void TOpenDialog::PublishedProperties(TPropertyBuilder<TOpenDialog>& P) {
    P.Property("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
    P.Property("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
    P.Property("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
    P.Property("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
    P.Property("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
    P.Property("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions)
        .Default(TOpenOptions{ofHideReadOnly});
    P.Property("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
}

bool TOpenDialog::Execute() {
    // The service may change FileName and FilterIndex; the other fields only set up the dialog.
    TFileDialogRequest request{.Save = IsSaveDialog(),
                               .Title = FTitle,
                               .Filter = FFilter,
                               .FilterIndex = FFilterIndex,
                               .InitialDir = FInitialDir,
                               .FileName = FFileName,
                               .Options = FOptions};
    if (!DialogService().FileDialog(request))
        return false;
    FFileName = request.FileName;
    FFilterIndex = request.FilterIndex;
    // An extension is added only when DefaultExt is set and the chosen name is non-empty and has
    // none.
    if (FDefaultExt.empty() || FFileName.empty() || !ExtractFileExt(FFileName).empty())
        return true;
    // The filter chosen names the kind of file wanted: its extension goes
    // before the default one.
    const std::vector<TFilterPair> pairs = FilterPairs(FFilter);
    AnsiString extension;
    // With Filter "Text|*.txt|All|*.*", DefaultExt "dat" and name "notes", FilterIndex 1 gives
    // "notes.txt", while 2 finds no extension in "*.*" and gives "notes.dat".
    if (FFilterIndex >= 1 && FFilterIndex <= static_cast<Integer>(pairs.size()))
        extension = PatternExtension(pairs[static_cast<size_t>(FFilterIndex - 1)].Patterns);
    FFileName += "." + (extension.empty() ? FDefaultExt : extension);
    return true;
}

TFindDialog::~TFindDialog() {
    // The window closes without UserClose, so OnClose does not run during destruction.
    if (FShown)
        DialogService().CloseFindDialog(*this);
}

void TFindDialog::PublishedProperties(TPropertyBuilder<TFindDialog>& P) {
    P.Property("FindText", &TFindDialog::FindText, &TFindDialog::SetFindText);
    P.Property("Options", &TFindDialog::Options, &TFindDialog::SetOptions)
        .Default(TFindOptions{frDown});
    P.Property("OnClose", &TFindDialog::OnClose);
    P.Property("OnFind", &TFindDialog::OnFind);
}

bool TFindDialog::Execute() {
    // Execute returns true at once: the window is modeless and searches arrive later through
    // UserFind and OnFind.
    FShown = true;
    DialogService().ShowFindDialog(*this);
    return true;
}

void TFindDialog::CloseDialog() {
    if (!FShown)
        return;
    // The window closes first with its finished handler cut, then UserClose runs, so OnClose runs
    // once.
    DialogService().CloseFindDialog(*this);
    UserClose();
}

// Stores the text and options before OnFind, so the handler reads them through FindText and
// Options.
void TFindDialog::UserFind(const AnsiString& Text, TFindOptions Options) {
    FFindText = Text;
    FOptions = Options;
    if (OnFind)
        OnFind(this);
}

void TFindDialog::UserClose() {
    // FShown is cleared before OnClose, so a handler that calls Execute leaves the dialog marked
    // shown.
    FShown = false;
    if (OnClose)
        OnClose(this);
}
