/*
 * Implements labels, buttons, single- and multi-line edits, check boxes, radio buttons and group
 * boxes, each keeping its state in fields and mirroring it onto a Qt widget. Setters return early
 * on an unchanged value, store it, and push it through a Push or Update helper; the Push helpers
 * do nothing while WidgetAs yields no widget, and UpdateWidget pushes every stored value once
 * CreateWidget has made the widget, so values set before or after the widget exists both reach it.
 * ConnectWidget wires the widget's Qt signals, wrapped in EventBoundary, back into component
 * methods, through which user actions reach the stored state. Helpers that dereference the widget
 * unchecked (UpdateWidgetText, UpdateWidgetEditing) are called only behind a HandleAllocated or
 * widget check, or from UpdateWidget.
 */
#include "clx/StdCtrls.h"
#include "clx/QtSupport_p.h"

#include "clx/Forms.h"

#include <QtCore/QTimer>
#include <QtGui/QFocusEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QStyledItemDelegate>

namespace {

// Anything other than taRightJustify or taCenter falls back to left, anything other than tlBottom
// or tlCenter to top; for example, taCenter with tlBottom gives AlignHCenter | AlignBottom.
Qt::Alignment QtAlignment(TAlignment Alignment, TTextLayout Layout) {
    Qt::Alignment result = Alignment == taRightJustify ? Qt::AlignRight
                           : Alignment == taCenter     ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
    return result | (Layout == tlBottom   ? Qt::AlignBottom
                     : Layout == tlCenter ? Qt::AlignVCenter
                                          : Qt::AlignTop);
}

} // namespace

// ---------------------------------------------------------------------------
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TControl(AOwner) {
    // csSetCaption is added to the style TControl already set; 65 by 17 is only the starting size
    // until AutoSize measures the text.
    SetControlStyle(ControlStyle() + TControlStyle{csSetCaption});
    SetBounds(0, 0, 65, 17);
}

// Like the other setters, an equal value returns before any push; the new value is stored first,
// so UpdateWidget can apply it if the widget is made later.
void TCustomLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    PushAlignment();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value)
        return;
    FLayout = Value;
    PushAlignment();
}

// Turning AutoSize on measures at once; turning it off keeps the current size, because
// AdjustBounds returns early without it.
void TCustomLabel::SetAutoSize(bool Value) {
    if (FAutoSize == Value)
        return;
    FAutoSize = Value;
    AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value)
        return;
    FWordWrap = Value;
    // Wrapping changes how the height is measured, so the bounds are measured again after it.
    if (auto* label = WidgetAs<QLabel>())
        label->setWordWrap(Value);
    AdjustBounds();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (FShowAccelChar == Value)
        return;
    FShowAccelChar = Value;
    // UpdateWidgetText dereferences the widget unchecked, hence the HandleAllocated guard.
    if (HandleAllocated())
        UpdateWidgetText();
    AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
    // The buddy and text are rebuilt only when ReplaceComponentReference reports that the
    // reference changed.
    if (ReplaceComponentReference(this, FFocusControl, Value))
        PushBuddy();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TControl::Notification(AComponent, Operation);
    // When the focus control is removed, the pointer is cleared so the label keeps no dangling
    // reference, and the text is rebuilt because without a buddy the "&" markers are stripped.
    if (Operation == opRemove && AComponent == FFocusControl) {
        FFocusControl = nullptr;
        PushBuddy();
    }
}

void TCustomLabel::SetText(const AnsiString& Value) {
    // An unchanged text returns early, sparing a new measurement.
    if (Value == Text())
        return;
    TControl::SetText(Value);
    AdjustBounds();
}

void TCustomLabel::FontChanged() {
    TControl::FontChanged();
    AdjustBounds();
}

// AdjustBounds does nothing while csLoading is set, so Loaded measures once after every property
// has been read.
void TCustomLabel::Loaded() {
    TControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::AdjustBounds() {
    // QFontMetrics needs a QGuiApplication, so without qGuiApp the size stays as it is.
    if (!FAutoSize || !qGuiApp || ComponentState().Contains(csLoading))
        return;
    QFontMetrics metrics(FontToQFont(*Font()));
    // With ShowAccelChar the text measured is what StripHotkey leaves of the caption, matching
    // what the label shows without a buddy.
    QString text = ToQString(FShowAccelChar ? StripHotkey(Caption()) : Caption());
    // With word wrap the width is kept and the text is laid out in a box Width() wide and 1 << 20
    // pixels tall, so only the height varies; without wrap an empty text is measured as "W" to get
    // one line's height.
    QRect bounds = FWordWrap
                       ? metrics.boundingRect(QRect(0, 0, Width(), 1 << 20), Qt::TextWordWrap, text)
                       : metrics.boundingRect(QRect(), 0, text.isEmpty() ? "W" : text);
    // An empty caption without wrap gets width 0 but still one line's height, since the height
    // comes from measuring "W".
    Integer width = FWordWrap ? Width() : (text.isEmpty() ? 0 : bounds.width());
    // The height never drops below metrics.height(), so an empty wrapped label still keeps one
    // line's height.
    SetBounds(Left(), Top(), width, std::max(bounds.height(), metrics.height()));
}

QWidget* TCustomLabel::CreateWidget(QWidget* ParentWidget) {
    auto* label = new QLabel(ParentWidget);
    // Plain text format makes characters such as "<" show literally instead of being read as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void TCustomLabel::UpdateWidget() {
    TControl::UpdateWidget();
    // Pushes every stored property into the new widget; PushBuddy also sets the text, because the
    // buddy decides how "&" is shown.
    WidgetAs<QLabel>()->setWordWrap(FWordWrap);
    PushAlignment();
    PushBuddy();
}

// The label shows the access key only when it has a control to focus; its
// text otherwise is the caption without "&" markers (or, without
// ShowAccelChar, the caption as it is).
void TCustomLabel::UpdateWidgetText() {
    auto* label = WidgetAs<QLabel>();
    // The control's widget may have been made since the buddy was last set.
    label->setBuddy(FFocusControl && FFocusControl->HandleAllocated() ? FFocusControl->Handle()
                                                                      : nullptr);
    // Four cases: ShowAccelChar with a buddy keeps the caption so QLabel turns "&" into a
    // mnemonic; ShowAccelChar without a buddy strips the markers; a buddy without ShowAccelChar
    // doubles each "&" ("A&B" becomes "A&&B") so QLabel shows it literally; neither leaves the
    // caption as it is.
    bool buddy = label->buddy() != nullptr;
    AnsiString shown = Caption();
    if (FShowAccelChar && !buddy)
        shown = StripHotkey(shown);
    else if (!FShowAccelChar && buddy)
        shown = StringReplace(shown, "&", "&&", TReplaceFlags{rfReplaceAll});
    label->setText(ToQString(shown));
}

// A form makes its controls' widgets in order, so a focus control after the
// label had none yet when the label's text was first set.
void TCustomLabel::ControlWidgetsMade() {
    // The text is rebuilt only when a focus control is set, the label has a widget and no buddy
    // was attached yet.
    if (FFocusControl && HandleAllocated() && !WidgetAs<QLabel>()->buddy())
        UpdateWidgetText();
}

void TCustomLabel::PushAlignment() {
    if (auto* label = WidgetAs<QLabel>())
        label->setAlignment(QtAlignment(FAlignment, FLayout));
}

void TCustomLabel::PushBuddy() {
    // Goes through UpdateWidgetText because the buddy and the shown text are set together.
    if (WidgetAs<QLabel>())
        UpdateWidgetText();
}

// Each Default matches the field's initial value in the header.
void TLabel::PublishedProperties(TPropertyBuilder<TLabel>& P) {
    P.Property("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment)
        .Default(taLeftJustify);
    P.Property("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize).Default(true);
    P.Property("Caption", &TControl::Caption, &TControl::SetCaption).TypeName("TCaption");
    P.Property("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
    P.Property("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout).Default(tlTop);
    P.Property("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar)
        .Default(true);
    P.Property("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(false);
}

// ---------------------------------------------------------------------------
// TButton

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    // Replaces the style outright rather than adding to it, so a button has only these two flags.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    SetParentColor(false);
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

void TButton::PublishedProperties(TPropertyBuilder<TButton>& P) {
    P.Property("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
    P.Property("Caption", &TControl::Caption, &TControl::SetCaption).TypeName("TCaption");
    P.Property("Default", &TButton::Default, &TButton::SetDefault).Default(false);
    P.Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult)
        .TypeName("TModalResult")
        .Default(mrNone);
    P.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
}

void TButton::SetDefault(bool Value) {
    if (FDefault == Value)
        return;
    FDefault = Value;
    PushKeys();
}

void TButton::SetCancel(bool Value) {
    if (FCancel == Value)
        return;
    FCancel = Value;
    PushKeys();
}

// The form's ModalResult is set before the inherited Click runs, so an OnClick handler already
// sees it; a button without a parent form just clicks.
void TButton::Click() {
    if (FModalResult != mrNone)
        if (TCustomForm* form = GetParentForm(this))
            form->SetModalResult(FModalResult);
    TWinControl::Click();
}

QWidget* TButton::CreateWidget(QWidget* ParentWidget) {
    auto* button = new QPushButton(ParentWidget);
    // With autoDefault off, Qt does not make a focused button the default one; only the Default
    // property decides.
    button->setAutoDefault(false);
    return button;
}

void TButton::UpdateWidget() {
    TWinControl::UpdateWidget();
    PushKeys();
}

void TButton::UpdateWidgetText() {
    WidgetAs<QPushButton>()->setText(ToQString(Caption()));
}

void TButton::ConnectWidget() {
    TWinControl::ConnectWidget();
    auto* button = WidgetAs<QPushButton>();
    // The button is the connection's context, so the connection ends when the widget is destroyed.
    QObject::connect(button, &QPushButton::clicked, button,
                     [this] { EventBoundary(this, [this] { Click(); }); });
}

// Enter and Escape are shortcuts of the whole window that click the button.
void TButton::PushKeys() {
    // Without a widget nothing happens; UpdateWidget calls this again once the button exists.
    auto* button = WidgetAs<QPushButton>();
    if (!button)
        return;
    button->setDefault(FDefault);
    // The shortcuts made by an earlier call are deleted first, so toggling Default or Cancel never
    // leaves duplicate keys behind.
    qDeleteAll(button->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly));
    std::vector<Qt::Key> keys;
    // Both the main Return key and the keypad Enter key trigger the default button.
    if (FDefault)
        keys.insert(keys.end(), {Qt::Key_Return, Qt::Key_Enter});
    if (FCancel)
        keys.push_back(Qt::Key_Escape);
    for (Qt::Key key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), button);
        shortcut->setContext(Qt::WindowShortcut);
        // A disabled or hidden button ignores its key; click() emits clicked, which reaches Click
        // through the connection in ConnectWidget.
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled() && button->isVisible())
                button->click();
        });
    }
}

// ---------------------------------------------------------------------------
// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    // Unlike TButton, the edit keeps TWinControl's style and adds csSetCaption to it.
    SetControlStyle(ControlStyle() + TControlStyle{csSetCaption});
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    SetBounds(0, 0, 121, 25);
}

void TCustomEdit::SetMaxLength(Integer Value) {
    if (FMaxLength == Value)
        return;
    FMaxLength = Value;
    // UpdateWidgetEditing dereferences the widget unchecked, hence the guard.
    if (HandleAllocated())
        UpdateWidgetEditing();
}

void TCustomEdit::SetReadOnly(bool Value) {
    if (FReadOnly == Value)
        return;
    FReadOnly = Value;
    if (HandleAllocated())
        UpdateWidgetEditing();
}

// Every actual change fires Change, whether it comes from code or from the user; setting the same
// text fires nothing.
void TCustomEdit::SetText(const AnsiString& Value) {
    if (Value == Text())
        return;
    TWinControl::SetText(Value);
    Change();
}

// Modified is set before SetText, so an OnChange handler already sees it; an edit that leaves the
// text equal sets Modified but fires no OnChange.
void TCustomEdit::TextEdited(const AnsiString& Value) {
    FModified = true;
    SetText(Value);
}

void TCustomEdit::Change() {
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------
// TEdit

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

// Each Default matches the field initialiser or the value the TCustomEdit constructor sets.
void TEdit::PublishedProperties(TPropertyBuilder<TEdit>& P) {
    P.Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
    P.Property("Color", &TControl::Color, &TControl::SetColor).TypeName("TColor").Default(clWindow);
    P.Property("EchoMode", &TEdit::EchoMode, &TEdit::SetEchoMode).Default(emNormal);
    P.Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
    P.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    P.Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
    P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    P.Property("Text", &TControl::Text, &TControl::SetText).TypeName("TCaption");
    P.Property("OnChange", &TCustomEdit::OnChange);
}

void TEdit::SetEchoMode(TEchoMode Value) {
    if (FEchoMode == Value)
        return;
    FEchoMode = Value;
    if (HandleAllocated())
        UpdateWidgetEditing();
}

QWidget* TEdit::CreateWidget(QWidget* ParentWidget) {
    return new QLineEdit(ParentWidget);
}

void TEdit::UpdateWidget() {
    TCustomEdit::UpdateWidget();
    // The editing state is pushed after the base has pushed its own state.
    UpdateWidgetEditing();
}

// Only a text that differs is pushed, so that writing back a user's edit
// leaves the cursor where it is. A text set by the program puts the cursor
// at its start, so a long text shows its beginning.
void TEdit::UpdateWidgetText() {
    auto* edit = WidgetAs<QLineEdit>();
    QString text = ToQString(Text());
    if (edit->text() == text)
        return;
    edit->setText(text);
    edit->setCursorPosition(0);
}

void TEdit::UpdateWidgetEditing() {
    auto* edit = WidgetAs<QLineEdit>();
    // A MaxLength of 0 or less pushes 32767 in place of a limit.
    edit->setMaxLength(MaxLength() > 0 ? MaxLength() : 32767);
    edit->setReadOnly(ReadOnly());
    // The line edit picks its own cursor for its read-only state.
    if (Cursor() != crDefault)
        edit->setCursor(CursorToQtShape(Cursor()));
    edit->setEchoMode(FEchoMode == emPassword ? QLineEdit::Password
                      : FEchoMode == emNone   ? QLineEdit::NoEcho
                                              : QLineEdit::Normal);
}

void TEdit::ConnectWidget() {
    TCustomEdit::ConnectWidget();
    auto* edit = WidgetAs<QLineEdit>();
    // textEdited fires only for the user's edits, not for setText, so the text pushed by
    // UpdateWidgetText does not come back as a user edit.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& Value) {
        EventBoundary(this, [&] { TextEdited(FromQString(Value)); });
    });
}

// The line edit selects its text when the keyboard brings the focus; without
// AutoSelect that selection is taken back once the edit has handled it.
bool TEdit::WidgetEvent(QEvent* Event) {
    if (Event->type() == QEvent::FocusIn && !AutoSelect()) {
        auto* edit = WidgetAs<QLineEdit>();
        // The zero-delay timer runs after the current event has been handled, and since it is tied
        // to the edit it is dropped if the edit is destroyed first.
        QTimer::singleShot(0, edit, [edit] { edit->deselect(); });
    }
    return TCustomEdit::WidgetEvent(Event);
}

namespace {

// A text splits into lines at CR LF, CR or LF; a final line break leaves an
// empty last line, and an empty text has no lines.
std::vector<AnsiString> SplitLines(const AnsiString& Text) {
    // Examples: "a\r\nb" gives {"a", "b"}, "a\n" gives {"a", ""}, and "\r\r" gives three empty
    // lines.
    std::vector<AnsiString> lines;
    if (Text.empty())
        return lines;
    AnsiString line;
    for (std::size_t index = 0; index < Text.size(); ++index) {
        char c = Text[index];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        // A CR followed by LF counts as one break: the LF is skipped here.
        if (c == '\r' && index + 1 < Text.size() && Text[index + 1] == '\n')
            ++index;
        lines.push_back(line);
        line.clear();
    }
    // The last line is always added, even when empty, which is what gives a trailing break its
    // empty last line.
    lines.push_back(line);
    return lines;
}

// Lines are joined with LF alone, so "a\r\nb" read through SplitLines comes back as "a\nb"; no
// lines and a single empty line both join to "".
AnsiString JoinLines(const TStrings& Lines) {
    AnsiString text;
    for (Integer index = 0; index < Lines.Count(); ++index) {
        if (index > 0)
            text += '\n';
        text += Lines[index];
    }
    return text;
}

// ssBoth and ssAutoBoth apply to either bar; for example, ssVertical asked about the horizontal
// bar matches neither Always nor Auto and yields AlwaysOff.
Qt::ScrollBarPolicy ScrollPolicy(TScrollStyle Style, TScrollStyle Always, TScrollStyle Auto) {
    if (Style == Always || Style == ssBoth)
        return Qt::ScrollBarAlwaysOn;
    if (Style == Auto || Style == ssAutoBoth)
        return Qt::ScrollBarAsNeeded;
    return Qt::ScrollBarAlwaysOff;
}

} // namespace

// ---------------------------------------------------------------------------
// TCustomMemo

TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TCustomEdit(AOwner), FLines(std::make_unique<TControlStrings>([this] { LinesChanged(); })) {
    // The memo drops csSetCaption because its text lives in FLines, which was made with
    // LinesChanged as its observer, so every change of Lines rewrites Text.
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption});
    SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::LinesChanged() {
    // Calls the base SetText directly: the memo's own SetText would rebuild Lines and call back in
    // here; the base still fires Change when the joined text differs.
    TCustomEdit::SetText(JoinLines(*FLines));
}

// Text reaches Lines by splitting and one Assign, whose change notice then sets Text to the joined
// lines; for example, "a\r\nb" becomes Lines {"a", "b"} and Text "a\nb".
void TCustomMemo::SetText(const AnsiString& Value) {
    TStringList lines;
    for (const AnsiString& line : SplitLines(Value))
        lines.Add(line);
    FLines->Assign(&lines);
}

void TCustomMemo::SetWordWrap(bool Value) {
    if (FWordWrap == Value)
        return;
    FWordWrap = Value;
    // All four layout setters share PushLayout, which reapplies every layout setting at once.
    PushLayout();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
    if (FScrollBars == Value)
        return;
    FScrollBars = Value;
    PushLayout();
}

void TCustomMemo::SetAlignment(TAlignment Value) {
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    PushLayout();
}

void TCustomMemo::SetWantTabs(bool Value) {
    if (FWantTabs == Value)
        return;
    FWantTabs = Value;
    PushLayout();
}

QWidget* TCustomMemo::CreateWidget(QWidget* ParentWidget) {
    return new QPlainTextEdit(ParentWidget);
}

void TCustomMemo::UpdateWidget() {
    TCustomEdit::UpdateWidget();
    UpdateWidgetEditing();
    // The layout is pushed last, after the text and editing state.
    PushLayout();
}

// Only a text that differs is pushed, so that writing back a user's edit
// leaves the cursor where it is.
void TCustomMemo::UpdateWidgetText() {
    auto* edit = WidgetAs<QPlainTextEdit>();
    QString text = ToQString(Text());
    if (edit->toPlainText() == text)
        return;
    // Blocking signals keeps textChanged from reaching WidgetTextChanged, which would take the
    // program's text as a user edit and set Modified.
    QSignalBlocker blocker(edit);
    edit->setPlainText(text);
}

void TCustomMemo::UpdateWidgetEditing() {
    WidgetAs<QPlainTextEdit>()->setReadOnly(ReadOnly());
}

void TCustomMemo::PushLayout() {
    auto* edit = WidgetAs<QPlainTextEdit>();
    if (!edit)
        return;
    edit->setLineWrapMode(FWordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(ScrollPolicy(FScrollBars, ssHorizontal, ssAutoHorizontal));
    edit->setVerticalScrollBarPolicy(ScrollPolicy(FScrollBars, ssVertical, ssAutoVertical));
    // Without WantTabs the Tab key moves focus instead of inserting a tab.
    edit->setTabChangesFocus(!FWantTabs);
    QTextOption option = edit->document()->defaultTextOption();
    // Only the horizontal part is kept, since the document's text option takes no vertical
    // alignment.
    option.setAlignment(QtAlignment(FAlignment, tlTop) & Qt::AlignHorizontal_Mask);
    edit->document()->setDefaultTextOption(option);
}

void TCustomMemo::ConnectWidget() {
    TCustomEdit::ConnectWidget();
    auto* edit = WidgetAs<QPlainTextEdit>();
    // textChanged also fires for program changes, but those are blocked in UpdateWidgetText.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                     [this] { EventBoundary(this, [this] { WidgetTextChanged(); }); });
}

// The plain text edit has no length limit of its own: a user's edit beyond
// MaxLength is cut back before it is taken.
void TCustomMemo::WidgetTextChanged() {
    auto* edit = WidgetAs<QPlainTextEdit>();
    QString text = edit->toPlainText();
    // Lengths count Qt characters; for example, with MaxLength 5, a paste that makes "abcdefg" is
    // cut to "abcde", written back with signals blocked and the cursor at the end, and only
    // "abcde" is taken.
    if (MaxLength() > 0 && text.size() > MaxLength()) {
        text.truncate(MaxLength());
        QSignalBlocker blocker(edit);
        edit->setPlainText(text);
        edit->moveCursor(QTextCursor::End);
    }
    TextEdited(FromQString(text));
}

bool TCustomMemo::WidgetEvent(QEvent* Event) {
    // Without WantReturns, Return or Enter without Ctrl is marked ignored and true is returned
    // instead of being passed on to the base; Ctrl+Return still goes to the base.
    if (Event->type() == QEvent::KeyPress && !FWantReturns) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ControlModifier)) {
            key->ignore();
            return true;
        }
    }
    return TCustomEdit::WidgetEvent(Event);
}

// Each Default matches the field initialiser, including WordWrap true.
void TMemo::PublishedProperties(TPropertyBuilder<TMemo>& P) {
    P.Property("Alignment", &TCustomMemo::Alignment, &TCustomMemo::SetAlignment)
        .Default(taLeftJustify);
    P.Property("Color", &TControl::Color, &TControl::SetColor).TypeName("TColor").Default(clWindow);
    P.Property("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
    P.Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
    P.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    P.Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
    P.Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone);
    P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    P.Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns)
        .Default(true);
    P.Property("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false);
    P.Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
    P.Property("OnChange", &TCustomEdit::OnChange);
}

// ---------------------------------------------------------------------------
// TButtonControl, TCheckBox, TRadioButton

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
    // Replaces the style outright; the size is left to the check box and radio button
    // constructors.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    SetTabStop(true);
}

void TButtonControl::UpdateWidgetText() {
    WidgetAs<QAbstractButton>()->setText(ToQString(Caption()));
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 97, 17);
}

// Every actual change fires Click, from code as from the user, except while csLoading is set, so
// reading a form file fires no OnClick.
void TCustomCheckBox::SetState(TCheckBoxState Value) {
    if (FState == Value)
        return;
    FState = Value;
    // The widget shows the new state before Click runs its handler.
    PushState();
    if (!ComponentState().Contains(csLoading))
        Click();
}

void TCustomCheckBox::SetAllowGrayed(bool Value) {
    if (FAllowGrayed == Value)
        return;
    FAllowGrayed = Value;
    PushState();
}

// Each branch picks a state other than the current one, so SetState always changes and clicks;
// without AllowGrayed the cycle is unchecked, checked, unchecked.
void TCustomCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked:
        SetState(cbChecked);
        break;
    case cbChecked:
        SetState(FAllowGrayed ? cbGrayed : cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbUnchecked);
        break;
    }
}

QWidget* TCustomCheckBox::CreateWidget(QWidget* ParentWidget) {
    return new QCheckBox(ParentWidget);
}

void TCustomCheckBox::UpdateWidget() {
    TButtonControl::UpdateWidget();
    PushState();
}

void TCustomCheckBox::PushState() {
    auto* box = WidgetAs<QCheckBox>();
    if (!box)
        return;
    // The box is tristate when AllowGrayed is set or the state already is cbGrayed, so a grayed
    // state set from code shows even without AllowGrayed.
    box->setTristate(FAllowGrayed || FState == cbGrayed);
    box->setCheckState(FState == cbChecked  ? Qt::Checked
                       : FState == cbGrayed ? Qt::PartiallyChecked
                                            : Qt::Unchecked);
}

// The check box's own cycle differs from the platform's: the component
// decides the next state and shows it.
void TCustomCheckBox::ConnectWidget() {
    TButtonControl::ConnectWidget();
    auto* box = WidgetAs<QCheckBox>();
    // By the time clicked fires, the widget has already moved to a state of its own; PushState
    // after Toggle overwrites it with the component's state.
    QObject::connect(box, &QCheckBox::clicked, box, [this] {
        EventBoundary(this, [this] {
            Toggle();
            PushState();
        });
    });
}

void TCheckBox::PublishedProperties(TPropertyBuilder<TCheckBox>& P) {
    P.Property("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed)
        .Default(false);
    P.Property("Caption", &TControl::Caption, &TControl::SetCaption).TypeName("TCaption");
    P.Property("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked).Default(false);
    P.Property("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState).Default(cbUnchecked);
    P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::PublishedProperties(TPropertyBuilder<TRadioButton>& P) {
    P.Property("Caption", &TControl::Caption, &TControl::SetCaption).TypeName("TCaption");
    P.Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false);
    P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
}

// Unchecking a sibling runs its SetChecked(false), which returns right after PushChecked, so
// siblings never recurse and fire no Click.
void TRadioButton::SetChecked(bool Value) {
    if (FChecked == Value)
        return;
    FChecked = Value;
    PushChecked();
    if (!Value)
        return;
    // Only TRadioButton siblings under the same parent are unchecked; a button without a parent
    // unchecks nothing.
    if (TWinControl* parent = Parent())
        for (Integer index = 0; index < parent->ControlCount(); ++index)
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(index));
                sibling && sibling != this)
                sibling->SetChecked(false);
    // Click fires only on checking, never on unchecking, and not while loading.
    if (!ComponentState().Contains(csLoading))
        Click();
}

QWidget* TRadioButton::CreateWidget(QWidget* ParentWidget) {
    auto* button = new QRadioButton(ParentWidget);
    // The component keeps its siblings exclusive itself.
    button->setAutoExclusive(false);
    return button;
}

void TRadioButton::UpdateWidget() {
    TButtonControl::UpdateWidget();
    PushChecked();
}

void TRadioButton::PushChecked() {
    if (auto* button = WidgetAs<QRadioButton>())
        button->setChecked(FChecked);
}

// A click checks the button; clicking a checked one leaves it checked.
void TRadioButton::ConnectWidget() {
    TButtonControl::ConnectWidget();
    auto* button = WidgetAs<QRadioButton>();
    QObject::connect(button, &QRadioButton::clicked, button, [this] {
        EventBoundary(this, [this] {
            // For a checked button, the widget's click unchecks it, SetChecked(true) returns early
            // because nothing changed, and PushChecked checks the widget again.
            SetChecked(true);
            PushChecked();
        });
    });
}

// ---------------------------------------------------------------------------
// TCustomGroupBox

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    // csAcceptsControls lets the group box hold child controls.
    SetControlStyle(TControlStyle{csAcceptsControls, csSetCaption, csClickEvents, csDoubleClicks});
    SetBounds(0, 0, 185, 105);
}

QWidget* TCustomGroupBox::CreateWidget(QWidget* ParentWidget) {
    return new QGroupBox(ParentWidget);
}

void TCustomGroupBox::UpdateWidgetText() {
    // The caption becomes the group box's title rather than widget text.
    WidgetAs<QGroupBox>()->setTitle(ToQString(Caption()));
}

void TGroupBox::PublishedProperties(TPropertyBuilder<TGroupBox>& P) {
    P.Property("Caption", &TControl::Caption, &TControl::SetCaption).TypeName("TCaption");
}
