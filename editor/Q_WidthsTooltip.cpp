/*
 * Shows a small window beside a grid cell that lists names with the pixel width and height of each
 * one's text, and how many times the smallest non-empty measurement each one is. ShowWidthTooltip
 * creates the one global window on first use, then sets its language, headers, rows, size and
 * position. UpdateLanguageWidthTooltip re-measures a single entry, and HideWidthTooltip deletes
 * the window, whose destructor clears the global. Entries live in three parallel vectors (texts,
 * widths, heights), and entry index i is grid row i + 1. SetEntryCount must size them before
 * SetEntry fills them, and UpdatePercentage then writes columns 1 and 2 from the stored
 * measurements.
 */
#include "editor/Q_WidthsTooltip.h"

#include "clx/FormData.h"

#include "rtl/Filer.h"

std::string_view FormData_Q_WidthsTooltip();

// Null whenever no window exists. Both ShowWidthTooltip and UpdateLanguageWidthTooltip test it.
TfrmWidthsTooltip* frmWidthsTooltip = nullptr;

namespace {

// The space the window's frame and the grid's border take below the rows.
constexpr Integer ExtraHeight = 24;
// Starting minimum that any positive measurement replaces. If it is still this after the scan, no
// entry had text.
constexpr Integer NoMeasure = 0x7FFFFFFF;

// The window's size on the screen: its client area and its frame. Until
// the window manager has framed the window, the frame of the form it
// belongs to stands in, as the frames of one manager hardly differ.
TPoint OuterSize(const TCustomForm& Window) {
    TRect frame = Window.FrameRect();
    // A frame exactly the size of the window means the window has not been framed yet.
    if (frame.Width() == Window.Width() && frame.Height() == Window.Height() &&
        Window.PopupParent()) {
        const TCustomForm& parent = *Window.PopupParent();
        const TRect parentFrame = parent.FrameRect();
        // For example, a parent framed at 808 x 630 around an 800 x 600 form adds 8 and 30, so a
        // 300 x 200 window counts as 308 x 230.
        frame = Bounds(0, 0, Window.Width() + parentFrame.Width() - parent.Width(),
                       Window.Height() + parentFrame.Height() - parent.Height());
    }
    return TPoint{frame.Width(), frame.Height()};
}

AnsiString Measured(Integer Value, Integer Smallest) {
    // For a value of 150 and a smallest value of 100, this gives "150 (x 1.50)".
    return Format("%d (x %.2f)", {Value, static_cast<double>(Value) / Smallest});
}

} // namespace

TfrmWidthsTooltip::~TfrmWidthsTooltip() {
    // The application frees a window never hidden; the global goes with it.
    if (frmWidthsTooltip == this)
        frmWidthsTooltip = nullptr;
}

void TfrmWidthsTooltip::AfterConstruction() {
    // Registers the class and its event methods once per run; later windows find the class already
    // registered.
    if (!GetClass("TfrmWidthsTooltip")) {
        RegisterClass(TfrmWidthsTooltip::StaticClass());
        ZX_METHODS(TfrmWidthsTooltip, FormCreate, sgInfoDrawCell);
    }
    // The form data must be read before the controls below can be looked up in it by name.
    ReadFormData(FormData_Q_WidthsTooltip(), this);
    sgInfo = FormControl<TStringGrid>(this, "sgInfo");
    zxLangLinked1 = FormControl<TzxLangLinked>(this, "zxLangLinked1");
    TForm::AfterConstruction();
}

AnsiString TfrmWidthsTooltip::Text(const char* ID) const {
    // The ID is converted to UTF-8 and back. A missing ID yields the component's default text.
    return UTF8Encode(zxLangLinked1->GetTextOrDefault(UTF8Decode(ID)));
}

void TfrmWidthsTooltip::FormCreate(TObject*) {
    // The row height is the height of "H" in the form's font plus 4 pixels of padding.
    sgInfo->SetDefaultRowHeight(Canvas()->TextHeight("H") + 4);
    ShowHeaders();
}

void TfrmWidthsTooltip::ShowHeaders() {
    sgInfo->SetCells(0, 0, Text("IDS_2"));
    sgInfo->SetCells(1, 0, Text("IDS_3"));
    sgInfo->SetCells(2, 0, Text("IDS_4"));
}

void TfrmWidthsTooltip::SetEntryCount(std::size_t Count) {
    // Resets every entry to no text and zero measurements. The grid gets one row per entry plus
    // the header row.
    FTexts.assign(Count, WideString());
    FWidths.assign(Count, 0);
    FHeights.assign(Count, 0);
    sgInfo->SetRowCount(static_cast<Integer>(Count) + 1);
}

void TfrmWidthsTooltip::SetEntry(std::size_t Index, const WideString& Text) {
    // An index beyond the count set by SetEntryCount is ignored.
    if (Index >= FTexts.size())
        return;
    const AnsiString text = UTF8Encode(Text);
    FTexts[Index] = Text;
    // Empty text measures 0, which UpdatePercentage treats as having no measurement.
    FWidths[Index] = text.empty() ? 0 : Canvas()->TextWidth(text);
    FHeights[Index] = text.empty() ? 0 : Canvas()->TextHeight(text);
}

void TfrmWidthsTooltip::UpdatePercentage() {
    Integer minWidth = NoMeasure;
    Integer minHeight = NoMeasure;
    for (std::size_t index = 0; index < FWidths.size(); ++index) {
        if (FWidths[index] > 0)
            minWidth = std::min(minWidth, FWidths[index]);
        if (FHeights[index] > 0)
            minHeight = std::min(minHeight, FHeights[index]);
    }
    for (std::size_t index = 0; index < FWidths.size(); ++index) {
        const Integer row = static_cast<Integer>(index) + 1;
        const Integer width = FWidths[index];
        // For example, widths 0, 100 and 150 give row 1 the IDS_0 text, row 2 the IDS_7 text
        // formatted with 100, and row 3 "150 (x 1.50)".
        if (minWidth == NoMeasure || width == 0)
            sgInfo->SetCells(1, row, Text("IDS_0"));
        else if (width == minWidth)
            sgInfo->SetCells(1, row, Format(Text("IDS_7"), {width}));
        else
            sgInfo->SetCells(1, row, Measured(width, minWidth));
        // No text at all leaves the heights as they stood.
        if (minWidth != NoMeasure)
            sgInfo->SetCells(2, row, Measured(FHeights[index], minHeight));
    }
}

void TfrmWidthsTooltip::sgInfoDrawCell(TObject*, Integer ACol, Integer ARow, TRect Rect,
                                       TGridDrawState) {
    TCanvas* canvas = sgInfo->Canvas();
    const bool header = ARow == 0;
    // The header row is painted in the button colour and bold; other rows use the base colour.
    canvas->Brush()->SetColor(header ? clButton : clBase);
    canvas->FillRect(Rect);
    canvas->Font()->SetColor(sgInfo->Font()->Color());
    canvas->Font()->SetStyle(header ? TFontStyles{fsBold} : TFontStyles{});
    canvas->TextOut(Rect.Left + 4, Rect.Top + 2, sgInfo->Cells(ACol, ARow));
}

void ShowWidthTooltip(const std::vector<AnsiString>& Names, const std::vector<WideString>& Texts,
                      const TRect& CellRect, Integer Lang) {
    RegisterClxClasses();
    // The window is reused while it exists; only the first call, or the first after
    // HideWidthTooltip, creates it.
    if (!frmWidthsTooltip)
        frmWidthsTooltip = NewForm<TfrmWidthsTooltip>(Application);
    TfrmWidthsTooltip& window = *frmWidthsTooltip;
    // A tool window of the form being edited in: above it, never behind it.
    window.SetPopupParent(Screen->ActiveForm());
    // The language is set before the headers are written, so the headers appear in that language.
    window.zxLangLinked1->SetActLang(Lang);
    window.ShowHeaders();
    window.SetEntryCount(Names.size());
    for (std::size_t index = 0; index < Names.size(); ++index) {
        // A name with no matching text gets an empty entry, which shows as unmeasured.
        window.SetEntry(index, index < Texts.size() ? Texts[index] : WideString());
        window.sgInfo->SetCells(0, static_cast<Integer>(index) + 1, Names[index]);
    }
    // The height fits every row, including the header, plus room for the frame and border.
    window.SetClientHeight(window.sgInfo->RowCount() * window.sgInfo->DefaultRowHeight() +
                           ExtraHeight);
    // The window beside the cell, frame and all, so that it never covers
    // the cell.
    const TPoint outer = OuterSize(window);
    // For example, with a 1920-pixel screen, a cell ending at 1800 and a window 308 pixels wide,
    // 2108 does not fit, so the window goes left of the cell at CellRect.Left - 308. The top is
    // chosen the same way.
    window.SetLeft(Screen->Width() > CellRect.Right + outer.X ? CellRect.Right
                                                              : CellRect.Left - outer.X);
    window.SetTop(Screen->Height() > CellRect.Bottom + outer.Y ? CellRect.Bottom
                                                               : CellRect.Top - outer.Y);
    // Runs after all entries are set, because the smallest measurement depends on every entry.
    window.UpdatePercentage();
    // Shown without taking focus from the form being edited.
    window.ShowWithoutActivation();
}

void UpdateLanguageWidthTooltip(Integer Index, const WideString& Text) {
    // Without a window, or with a negative index, nothing happens. An index past the entries is
    // ignored by SetEntry.
    if (!frmWidthsTooltip || Index < 0)
        return;
    frmWidthsTooltip->SetEntry(static_cast<std::size_t>(Index), Text);
    frmWidthsTooltip->UpdatePercentage();
}

void HideWidthTooltip() {
    // Deleting null does nothing. The destructor resets the global, so the next ShowWidthTooltip
    // creates a new window.
    delete frmWidthsTooltip;
}
