/*
 * Shows a module's source buffer in a Scintilla editor with Pascal highlighting and keeps the two
 * in step both ways. Typing reaches the buffer through TakeEditText; a change made to the buffer
 * elsewhere arrives through the buffer's OnChange and is merged in by ShowBufferText. FShowing
 * marks text the editor is writing itself, so that such a change is not sent back into the buffer.
 */
#include "SourceEditor.h"

#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

TSourceEditor::TSourceEditor(_di_TDesignModule Module, QWidget* Parent)
    : QWidget(Parent), FModule(std::move(Module)), FEdit(new QsciScintilla(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FEdit);
    auto* lexer = new QsciLexerPascal(FEdit);
    lexer->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lexer->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FEdit->setLexer(lexer);
    FEdit->setUtf8(true);
    FEdit->setMarginType(0, QsciScintilla::NumberMargin);
    FEdit->setMarginWidth(0, QStringLiteral("00000"));
    FEdit->setAutoIndent(true);
    FEdit->setTabWidth(2);
    FEdit->setIndentationsUseTabs(false);
    const AnsiString& text = FModule->Source().Text();
    FShowing = true;
    FEdit->SendScintilla(QsciScintillaBase::SCI_SETTEXT, static_cast<uintptr_t>(0), text.c_str());
    // Loading the text is not undoable, so Undo never empties the window.
    FEdit->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    FShowing = false;
    QObject::connect(FEdit, &QsciScintilla::textChanged, this, [this] { TakeEditText(); });
    FModule->Source().OnChange = [this] { ShowBufferText(); };
}

TSourceEditor::~TSourceEditor() {
    // The buffer outlives the editor, so its callback must not keep pointing at a destroyed
    // editor.
    FModule->Source().OnChange = nullptr;
}

AnsiString TSourceEditor::Text() const {
    auto length = static_cast<std::size_t>(FEdit->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    // SCI_GETTEXT writes a terminating zero, hence one byte more than the length, trimmed off
    // afterwards.
    AnsiString text(length + 1, '\0');
    FEdit->SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(length + 1),
                         static_cast<void*>(text.data()));
    text.resize(length);
    return text;
}

void TSourceEditor::GoToLine(Integer Line) {
    Integer line = std::clamp(Line, 1, std::max(1, LineCount())) - 1;
    FEdit->setCursorPosition(line, 0);
    FEdit->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0UL);
    FEdit->ensureLineVisible(line);
    FEdit->setFocus();
}

Integer TSourceEditor::CurrentLine() const {
    int line = 0;
    int index = 0;
    FEdit->getCursorPosition(&line, &index);
    return line + 1;
}

Integer TSourceEditor::LineCount() const {
    return FEdit->lines();
}

// Replaces only the span where the texts differ, as one undo step, so the
// cursor and the rest of the window stay where they were.
void TSourceEditor::ShowBufferText() {
    const AnsiString shown = Text();
    const AnsiString& wanted = FModule->Source().Text();
    if (shown == wanted)
        return;
    // Example: shown "abcXdef", wanted "abcYZdef": prefix 3; the suffix is capped at 7 - 3 = 4 and
    // stops at 3 ("def"); so "YZ" replaces the range from 3 to 4, the "X".
    std::size_t prefix = 0;
    std::size_t limit = std::min(shown.size(), wanted.size());
    while (prefix < limit && shown[prefix] == wanted[prefix])
        ++prefix;
    std::size_t suffix = 0;
    // The cap keeps prefix and suffix from overlapping: shown "aa", wanted "aaa" gives prefix 2,
    // suffix 0, and one "a" inserted at 2.
    while (suffix < limit - prefix &&
           shown[shown.size() - 1 - suffix] == wanted[wanted.size() - 1 - suffix])
        ++suffix;
    const AnsiString inserted = wanted.substr(prefix, wanted.size() - prefix - suffix);
    FShowing = true;
    FEdit->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    FEdit->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(prefix),
                         static_cast<long>(shown.size() - suffix));
    FEdit->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                         static_cast<unsigned long>(inserted.size()),
                         static_cast<void*>(const_cast<char*>(inserted.data())));
    FEdit->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    FShowing = false;
    if (OnChange)
        OnChange();
}

void TSourceEditor::TakeEditText() {
    if (FShowing)
        return;
    FModule->Source().SetText(Text());
    if (OnChange)
        OnChange();
}
