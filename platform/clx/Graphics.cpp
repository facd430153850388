/*
 * Maps the program's colour, font, pen and brush values onto Qt and draws with them. A colour is a
 * 32-bit value that holds either $00BBGGRR or, for a system colour, a palette role; the role is
 * read from the running QGuiApplication, or from a built-in light palette when no application
 * exists, and a table converts colour names both ways. TFont, TBrush and TPen hold drawing
 * attributes, and their setters and Assign call Changed only when a field really differs. TCanvas
 * reads those objects afresh on each drawing call and turns them into QPen, QBrush and QFont on
 * the QPainter it receives through SetHandle. TBitmap keeps a QImage, opens a QPainter on it only
 * while its canvas is in use, and closes that painter whenever the image is read; TPicture owns
 * one copied TBitmap, passes on its changes, and streams it behind its class name.
 */
#include "clx/Graphics.h"
#include "clx/QtSupport_p.h"

#include "rtl/Filer.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtGui/QPalette>

#include <array>
#include <cmath>
#include <map>

static_assert(FontCharSetCount == 42, "the character sets are fixed by the files that name them");

// ---------------------------------------------------------------------------
// Colours

namespace {

// Where two names share a value, the first is the one written.
constexpr std::array<TIdentMapEntry, 51> ColorNames{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clBtnFace, "clBtnFace"},
    {clBtnText, "clBtnText"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clWindow, "clWindow"},
    {clWindowText, "clWindowText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clGrayText, "clGrayText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clForeground, "clForeground"},
    {clLight, "clLight"},
    {clMidlight, "clMidlight"},
    {clMid, "clMid"},
    {clBrightText, "clBrightText"},
    {clBackground, "clBackground"},
    {clShadow, "clShadow"},
    {clLink, "clLink"},
    {clLinkVisited, "clLinkVisited"},
    {clAlternateBase, "clAlternateBase"},
    {clPlaceholderText, "clPlaceholderText"},
    {clButton, "clButton"},
    {clButtonText, "clButtonText"},
    {clBase, "clBase"},
    {clText, "clText"},
    {clHighlightedText, "clHighlightedText"},
}};

// The light palette system colours resolve to before a QGuiApplication
// exists, by palette role ($00BBGGRR).
constexpr std::array<TColor, 21> FallbackPalette{
    0x000000, // WindowText
    0xEFEFEF, // Button
    0xFFFFFF, // Light
    0xCACACA, // Midlight
    0x9F9F9F, // Dark
    0xB8B8B8, // Mid
    0x000000, // Text
    0xFFFFFF, // BrightText
    0x000000, // ButtonText
    0xFFFFFF, // Base
    0xEFEFEF, // Window
    0x767676, // Shadow
    0xDA7730, // Highlight
    0xFFFFFF, // HighlightedText
    0xFF0000, // Link
    0xFF00FF, // LinkVisited
    0xF7F7F7, // AlternateBase
    0x000000, // NoRole
    0xDCFFFF, // ToolTipBase
    0x000000, // ToolTipText
    0x808080, // PlaceholderText
};

// System colours count down from -1, so -1 gives role 0 (WindowText), -2 gives role 1 and -11
// gives role 10 (Window); the same index reads the fallback table.
int PaletteRole(TColor Color) {
    return -1 - Color;
}

// Packs red into the low byte: red 0x12, green 0x34 and blue 0x56 give 0x563412. Alpha is dropped.
TColor RGBToColor(const QColor& Color) {
    return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}

} // namespace

bool ColorToIdent(TColor Color, AnsiString& Ident) {
    return IntToIdent(Color, Ident, ColorNames);
}

bool IdentToColor(const AnsiString& Ident, TColor& Color) {
    return IdentToInt(Ident, Color, ColorNames);
}

// A value with no name in the table is written as '$' and the hex of its bits read as unsigned, so
// a negative colour also appears as hex digits rather than with a minus sign.
AnsiString ColorToString(TColor Color) {
    AnsiString name;
    if (ColorToIdent(Color, name))
        return name;
    // Appended: a string put in front of a literal sets off a false overlap
    // warning of GCC 12 at -O3.
    return AnsiString(1, '$').append(IntToHex(static_cast<Cardinal>(Color), 8));
}

TColor StringToColor(const AnsiString& S) {
    TColor color = 0;
    if (IdentToColor(S, color))
        return color;
    Int64 value = 0;
    // Values from the signed minimum up to the unsigned maximum are accepted, so both the signed
    // and the unsigned spellings of the same 32 bits parse. Anything else, or text that is neither
    // a name nor a number, throws EConvertError.
    if (!TryStrToInt64(S, value) || value < std::numeric_limits<Integer>::min() ||
        value > std::numeric_limits<Cardinal>::max())
        throw EConvertError(Format("'%s' is not a valid colour value", {S}));
    // Masking keeps the low 32 bits, so "-1" and "4294967295" produce the same colour.
    return static_cast<TColor>(static_cast<Cardinal>(value & 0xFFFFFFFF));
}

void GetColorValues(const std::function<void(const AnsiString&)>& Proc) {
    GetIdentNames(ColorNames, Proc);
}

TColor ColorToRGB(TColor Color) {
    // For an ordinary colour the top byte is cleared and the $00BBGGRR value is returned
    // unchanged.
    if (!IsSystemColor(Color))
        return Color & 0xFFFFFF;
    int role = PaletteRole(Color);
    // A role past Qt's last role has no palette entry, so it falls back to black both with and
    // without an application.
    if (role >= QPalette::NColorRoles)
        return clBlack;
    if (qGuiApp)
        return RGBToColor(QGuiApplication::palette().color(static_cast<QPalette::ColorRole>(role)));
    return role < static_cast<int>(FallbackPalette.size()) ? FallbackPalette[role] : clBlack;
}

QColor ColorToQColor(TColor Color) {
    if (Color == clNone)
        return QColor(Qt::transparent);
    // Inside an application a system colour comes straight from the palette as a QColor, keeping
    // its alpha. clNone is tested first, so it always becomes transparent.
    if (IsSystemColor(Color) && qGuiApp && PaletteRole(Color) < QPalette::NColorRoles)
        return QGuiApplication::palette().color(
            static_cast<QPalette::ColorRole>(PaletteRole(Color)));
    // clDefault is drawn as black; every other colour goes through the $00BBGGRR channels.
    TColor rgb = ColorToRGB(Color == clDefault ? clBlack : Color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// ---------------------------------------------------------------------------
// Character sets

QFontDatabase::WritingSystem CharsetToWritingSystem(TFontCharSet Charset) {
    using WS = QFontDatabase;
    // Several charsets map to one writing system, and any charset not listed here falls to Latin.
    switch (Charset) {
    case DEFAULT_CHARSET:
    case UNICODE_CHARSET:
        return WS::Any;
    case SYMBOL_CHARSET:
        return WS::Symbol;
    case SHIFTJIS_CHARSET:
    case EUCJP_CHARSET:
        return WS::Japanese;
    case HANGEUL_CHARSET:
    case JOHAB_CHARSET:
    case EUCKR_CHARSET:
        return WS::Korean;
    case GB2312_CHARSET:
    case GBK_CHARSET:
        return WS::SimplifiedChinese;
    case CHINESEBIG5_CHARSET:
        return WS::TraditionalChinese;
    case GREEK_CHARSET:
    case ISO8859_7_CHARSET:
        return WS::Greek;
    case VIETNAMESE_CHARSET:
        return WS::Vietnamese;
    case HEBREW_CHARSET:
    case ISO8859_8_CHARSET:
        return WS::Hebrew;
    case ARABIC_CHARSET:
    case ISO8859_6_CHARSET:
        return WS::Arabic;
    case RUSSIAN_CHARSET:
    case KOI8R_CHARSET:
    case KOI8U_CHARSET:
    case CP1251_CHARSET:
    case PT154_CHARSET:
    case ISO8859_5_CHARSET:
        return WS::Cyrillic;
    case THAI_CHARSET:
    case TIS620_CHARSET:
        return WS::Thai;
    case TSCII_CHARSET:
        return WS::Tamil;
    default:
        return WS::Latin;
    }
}

// ---------------------------------------------------------------------------
// Graphics objects

void TGraphicsObject::Changed() {
    // Called by the setters only after a field has actually changed, so a handler never sees a
    // change that altered nothing.
    if (OnChange)
        OnChange(this);
}

void TFont::PublishedProperties(TPropertyBuilder<TFont>& P) {
    P.Property("Charset", &TFont::Charset, &TFont::SetCharset).Default(DEFAULT_CHARSET);
    P.Property("Color", &TFont::Color, &TFont::SetColor).TypeName("TColor").Default(clWindowText);
    P.Property("Height", &TFont::Height, &TFont::SetHeight);
    P.Property("Name", &TFont::Name, &TFont::SetName).TypeName("TFontName");
    // Size is derived from Height and is not stored, so Height alone carries the value in stored
    // properties.
    P.Property("Size", &TFont::Size, &TFont::SetSize).Stored(false);
    P.Property("Style", &TFont::Style, &TFont::SetStyle)
        .TypeName("TFontStyles")
        .Default(TFontStyles{});
}

void TFont::SetName(const TFontName& Value) {
    if (FName == Value)
        return;
    FName = Value;
    Changed();
}

void TFont::SetHeight(Integer Value) {
    if (FHeight == Value)
        return;
    FHeight = Value;
    Changed();
}

// A negative Height is a pixel height; at 96 pixels per inch, Height -16 gives 16 * 72 / 96 = 12
// points.
Integer TFont::Size() const {
    return static_cast<Integer>(
        std::lround(-FHeight * 72.0 / static_cast<double>(ScreenPixelsPerInch)));
}

void TFont::SetSize(Integer Value) {
    // The reverse rounding can move a value: at 96 ppi Size 11 gives -14.67, which rounds to -15,
    // and -15 reads back as 11.25, which rounds to 11.
    SetHeight(static_cast<Integer>(
        std::lround(-Value * static_cast<double>(ScreenPixelsPerInch) / 72.0)));
}

void TFont::SetColor(TColor Value) {
    if (FColor == Value)
        return;
    FColor = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value) {
    if (FStyle == Value)
        return;
    FStyle = Value;
    Changed();
}

void TFont::SetCharset(TFontCharSet Value) {
    if (FCharset == Value)
        return;
    FCharset = Value;
    Changed();
}

void TFont::Assign(const TPersistent* Source) {
    const auto* font = dynamic_cast<const TFont*>(Source);
    if (!font) {
        TGraphicsObject::Assign(Source);
        return;
    }
    // Equal fonts return early so that Assign raises no change; otherwise all five fields are
    // copied and Changed fires once, not once per field.
    if (Equals(*font))
        return;
    FName = font->FName;
    FHeight = font->FHeight;
    FColor = font->FColor;
    FStyle = font->FStyle;
    FCharset = font->FCharset;
    Changed();
}

bool TFont::Equals(const TFont& Other) const {
    return FName == Other.FName && FHeight == Other.FHeight && FColor == Other.FColor &&
           FStyle == Other.FStyle && FCharset == Other.FCharset;
}

QFont FontToQFont(const TFont& Font) {
    QFont font(QString::fromStdString(Font.Name()));
    // The sign of Height is ignored and the size is at least 1 pixel, so Height 0 becomes 1 pixel.
    // Charset and Color are not part of the QFont; the canvas applies the colour as the pen.
    font.setPixelSize(std::max(1, std::abs(Font.Height())));
    font.setBold(Font.Style().Contains(fsBold));
    font.setItalic(Font.Style().Contains(fsItalic));
    font.setUnderline(Font.Style().Contains(fsUnderline));
    font.setStrikeOut(Font.Style().Contains(fsStrikeOut));
    return font;
}

void TBrush::PublishedProperties(TPropertyBuilder<TBrush>& P) {
    P.Property("Color", &TBrush::Color, &TBrush::SetColor).TypeName("TColor").Default(clWhite);
    P.Property("Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

void TBrush::SetColor(TColor Value) {
    if (FColor == Value)
        return;
    FColor = Value;
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
    if (FStyle == Value)
        return;
    FStyle = Value;
    Changed();
}

void TBrush::Assign(const TPersistent* Source) {
    const auto* brush = dynamic_cast<const TBrush*>(Source);
    if (!brush) {
        TGraphicsObject::Assign(Source);
        return;
    }
    // Assign fires Changed only when colour or style differ, as the setters do.
    if (FColor == brush->FColor && FStyle == brush->FStyle)
        return;
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    Changed();
}

void TPen::PublishedProperties(TPropertyBuilder<TPen>& P) {
    P.Property("Color", &TPen::Color, &TPen::SetColor).TypeName("TColor").Default(clBlack);
    P.Property("Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
    P.Property("Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

void TPen::SetColor(TColor Value) {
    if (FColor == Value)
        return;
    FColor = Value;
    Changed();
}

void TPen::SetWidth(Integer Value) {
    // Widths below 1, such as 0 or -3, are clamped to 1 before they are compared, so setting 0 on
    // a 1-pixel pen raises no change.
    Value = std::max(Value, 1);
    if (FWidth == Value)
        return;
    FWidth = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value) {
    if (FStyle == Value)
        return;
    FStyle = Value;
    Changed();
}

void TPen::Assign(const TPersistent* Source) {
    const auto* pen = dynamic_cast<const TPen*>(Source);
    if (!pen) {
        TGraphicsObject::Assign(Source);
        return;
    }
    // As with the brush, Changed fires only when some field differs.
    if (FColor == pen->FColor && FWidth == pen->FWidth && FStyle == pen->FStyle)
        return;
    FColor = pen->FColor;
    FWidth = pen->FWidth;
    FStyle = pen->FStyle;
    Changed();
}

// ---------------------------------------------------------------------------
// Canvas

namespace {

// bsSolid and any style not listed map to a solid fill.
Qt::BrushStyle QtBrushStyle(TBrushStyle Style) {
    switch (Style) {
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

// psSolid and any style not listed map to a solid line.
Qt::PenStyle QtPenStyle(TPenStyle Style) {
    switch (Style) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

// The canvas owns its brush, pen and font from the start. It has no painter until SetHandle gives
// it one.
TCanvas::TCanvas()
    : FBrush(std::make_unique<TBrush>()), FPen(std::make_unique<TPen>()),
      FFont(std::make_unique<TFont>()) {}

TCanvas::~TCanvas() = default;

QPainter& TCanvas::Painter() const {
    // Every drawing call reaches the painter through here, so a canvas without a handle throws
    // instead of drawing.
    if (!FPainter)
        throw EInvalidOperation("Canvas does not allow drawing");
    return *FPainter;
}

void TCanvas::ApplyPen() const {
    // Pen and brush are turned into Qt state again on each call because the TPen and TBrush may
    // change between calls and the painter keeps no link to them.
    QPen pen(ColorToQColor(FPen->Color()));
    pen.setWidth(FPen->Width());
    pen.setStyle(QtPenStyle(FPen->Style()));
    Painter().setPen(pen);
}

void TCanvas::ApplyBrush() const {
    Painter().setBrush(QBrush(ColorToQColor(FBrush->Color()), QtBrushStyle(FBrush->Style())));
}

void TCanvas::MoveTo(Integer X, Integer Y) {
    FPenPos = {X, Y};
}

void TCanvas::LineTo(Integer X, Integer Y) {
    ApplyPen();
    Painter().drawLine(FPenPos.X, FPenPos.Y, X, Y);
    FPenPos = {X, Y};
}

void TCanvas::FillRect(const TRect& Rect) {
    // A clear brush fills nothing, and because it returns before Painter() it also does not throw
    // on a canvas without a handle.
    if (FBrush->Style() == bsClear)
        return;
    // fillRect takes its own brush and leaves the painter's current brush and pen as they were.
    Painter().fillRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
                       QBrush(ColorToQColor(FBrush->Color()), QtBrushStyle(FBrush->Style())));
}

// The pen draws on the rectangle's inside edge, as the platform does: the
// outline of (0, 0, 10, 10) covers pixels 0 to 9.
void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2) {
    FillRect(Rect(X1, Y1, X2, Y2));
    if (FPen->Style() == psClear)
        return;
    ApplyPen();
    // The brush is switched off because FillRect has already filled the inside; otherwise drawRect
    // would fill it a second time.
    Painter().setBrush(Qt::NoBrush);
    // With width 1 the inset is 0 and the rect (0, 0, 9, 9) is drawn. With width 3 the inset is 1
    // and the rect (1, 1, 7, 7) is drawn; its 3-pixel stroke centred on 1 and on 8 covers pixels 0
    // to 9.
    Integer inset = FPen->Width() / 2;
    Painter().drawRect(X1 + inset, Y1 + inset, X2 - X1 - FPen->Width(), Y2 - Y1 - FPen->Width());
}

void TCanvas::DrawFocusRect(const TRect& Rect) {
    QPainter& painter = Painter();
    // save and restore leave the caller's pen and brush in place. The dotted line takes the font
    // colour, and the size less one keeps it inside Rect.
    painter.save();
    QPen pen(ColorToQColor(FFont->Color()));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(Rect.Left, Rect.Top, Rect.Width() - 1, Rect.Height() - 1);
    painter.restore();
}

void TCanvas::TextOut(Integer X, Integer Y, const AnsiString& Text) {
    QPainter& painter = Painter();
    // The font is set before measuring so that the fill and the ascent below come from the same
    // font.
    painter.setFont(FontToQFont(*FFont));
    TPoint extent = TextExtent(Text);
    // The text background is filled with the brush over the measured extent only, and not at all
    // when the brush is clear.
    FillRect(Bounds(X, Y, extent.X, extent.Y));
    painter.setPen(ColorToQColor(FFont->Color()));
    // Y is the top of the text; drawText takes a baseline, so the ascent is added.
    painter.drawText(X, Y + painter.fontMetrics().ascent(), ToQString(Text));
    // The pen position moves to the right end of the text, on the same Y, so that a following
    // TextOut continues the line.
    FPenPos = {X + extent.X, Y};
}

QPainter& TCanvas::BeginTextRect(const TRect& Rect) {
    QPainter& painter = Painter();
    // The state saved here is undone by the caller's restore; every caller must call restore after
    // drawing.
    painter.save();
    // The clip keeps text that runs past Rect from showing, and the fill covers the whole Rect,
    // not just the text.
    painter.setClipRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    FillRect(Rect);
    painter.setFont(FontToQFont(*FFont));
    painter.setPen(ColorToQColor(FFont->Color()));
    return painter;
}

void TCanvas::TextRect(const TRect& Rect, Integer X, Integer Y, const AnsiString& Text) {
    QPainter& painter = BeginTextRect(Rect);
    painter.drawText(X, Y + painter.fontMetrics().ascent(), ToQString(Text));
    painter.restore();
}

namespace {

// The platform's text flags are Qt's alignment and text flags.
constexpr int QtTextFlags(Integer TextFlags) {
    // Bits outside these flags are dropped. The static_asserts below show that the kept bits
    // already have Qt's values, so no translation is needed.
    return TextFlags & (AlignLeft | AlignRight | AlignHCenter | AlignTop | AlignBottom |
                        AlignVCenter | SingleLine | ExpandTabs | ShowPrefix | WordBreak);
}
static_assert(QtTextFlags(ExpandTabs | SingleLine | WordBreak | ShowPrefix) ==
              (Qt::TextExpandTabs | Qt::TextSingleLine | Qt::TextWordWrap | Qt::TextShowMnemonic));
static_assert(QtTextFlags(AlignLeft | AlignHCenter | AlignVCenter | AlignBottom) ==
              (Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom));

// Text with its CR LF line ends as Qt breaks lines: at LF.
QString LinesForQt(const AnsiString& Text) {
    // "a\r\nb" becomes "a\nb"; a lone CR is left as it is.
    return ToQString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

void TCanvas::TextRect(const TRect& Rect, Integer X, Integer Y, const AnsiString& Text,
                       Integer TextFlags) {
    // With no flags the call behaves exactly like the four-argument TextRect.
    if (TextFlags == 0) {
        TextRect(Rect, X, Y, Text);
        return;
    }
    QPainter& painter = BeginTextRect(Rect);
    // The layout box runs from (X, Y) to Rect's right and bottom: Rect (0, 0, 100, 20) with X 4
    // and Y 2 gives QRect(4, 2, 96, 18).
    painter.drawText(QRect(X, Y, Rect.Right - X, Rect.Bottom - Y), QtTextFlags(TextFlags),
                     LinesForQt(Text));
    painter.restore();
}

TPoint TCanvas::TextExtent(const AnsiString& Text, Integer TextFlags) const {
    // QFontMetrics needs a QGuiApplication. A canvas with a painter is taken as already running
    // inside one.
    if (!FPainter && !qGuiApp)
        throw EInvalidOperation("Measuring text needs a QGuiApplication");
    QFontMetrics metrics(FontToQFont(*FFont));
    // metrics.size takes line breaks and wrapping flags into account, so multi-line text gives the
    // height of all its lines.
    QSize size = metrics.size(QtTextFlags(TextFlags), LinesForQt(Text));
    return {size.width(), size.height()};
}

TPoint TCanvas::TextExtent(const AnsiString& Text) const {
    if (!FPainter && !qGuiApp)
        throw EInvalidOperation("Measuring text needs a QGuiApplication");
    QFontMetrics metrics(FontToQFont(*FFont));
    // The width is the advance of the text as one line, and the height is one line of the font
    // whatever the text holds.
    return {metrics.horizontalAdvance(ToQString(Text)), metrics.height()};
}

// Uses the single-line extent, so CR LF is not treated as a line break here.
Integer TCanvas::TextWidth(const AnsiString& Text) const {
    return TextExtent(Text).X;
}

Integer TCanvas::TextHeight(const AnsiString& Text) const {
    return TextExtent(Text).Y;
}

void TCanvas::Draw(Integer X, Integer Y, const TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty())
        return;
    // Called only so that a canvas without a handle throws before the graphic is asked to draw.
    Painter();
    // The graphic is drawn at its own size, with its top-left corner at (X, Y).
    Graphic->Draw(*this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
}

// ---------------------------------------------------------------------------
// Graphics

void TGraphic::SetTransparent(bool Value) {
    // Changed fires only when the flag really changes.
    if (FTransparent == Value)
        return;
    FTransparent = Value;
    Changed();
}

// TPicture sets this handler on the graphic it holds, so changes to the graphic reach the picture.
void TGraphic::Changed() {
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------
// TBitmap

namespace {

// Every stored image is kept in this format; SetImage and SetSize convert to it.
constexpr QImage::Format BitmapFormat = QImage::Format_ARGB32_Premultiplied;

QByteArray PngBytes(const QImage& Image) {
    QByteArray bytes;
    // A null image produces no bytes, so its stored length is 0.
    if (Image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "PNG");
    return bytes;
}

void WriteLength(TStream& Stream, Integer Length) {
    Byte bytes[4];
    for (int index = 0; index < 4; ++index)
        bytes[index] = static_cast<Byte>(static_cast<Cardinal>(Length) >> (8 * index));
    Stream.WriteBuffer(bytes, 4);
}

Integer ReadLength(TStream& Stream) {
    Byte bytes[4];
    Stream.ReadBuffer(bytes, 4);
    Cardinal length = 0;
    for (int index = 0; index < 4; ++index)
        length |= static_cast<Cardinal>(bytes[index]) << (8 * index);
    // A length greater than the bytes left in the stream is rejected before a buffer of that size
    // is made.
    if (length > static_cast<Cardinal>(Stream.Size() - Stream.Position()))
        throw EInvalidGraphic("Bitmap image is not valid");
    return static_cast<Integer>(length);
}

} // namespace

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()) {}

TBitmap::TBitmap(Integer AWidth, Integer AHeight) : TBitmap() {
    SetSize(AWidth, AHeight);
}

TBitmap::~TBitmap() {
    // Closing here ends the painter while the image it paints on still exists.
    CloseCanvas();
}

Integer TBitmap::Width() const {
    return FImage->width();
}

Integer TBitmap::Height() const {
    return FImage->height();
}

void TBitmap::SetSize(Integer AWidth, Integer AHeight) {
    // Negative sizes are clamped to 0, and an unchanged size returns without closing the canvas or
    // firing Changed.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == Width() && AHeight == Height())
        return;
    // The painter has to be closed because the image it paints on is about to be replaced.
    CloseCanvas();
    QImage resized;
    // The old content is kept at the top-left, cropped or padded with white: 10x10 resized to 20x5
    // keeps the top 5 rows and is white on the right. A zero width or height leaves a null image.
    if (AWidth > 0 && AHeight > 0) {
        resized = QImage(AWidth, AHeight, BitmapFormat);
        resized.fill(Qt::white);
        QPainter painter(&resized);
        painter.drawImage(0, 0, *FImage);
    }
    *FImage = resized;
    Changed();
}

// A transparent bitmap is drawn with its transparent colour made fully
// transparent.
void TBitmap::Draw(TCanvas& ACanvas, const TRect& Rect) const {
    // Ends any open painter so that drawing done through the canvas is in the image before it is
    // read.
    CloseCanvas();
    QRect target(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    if (!Transparent()) {
        ACanvas.Handle()->drawImage(target, *FImage);
        return;
    }
    // The work is done on a non-premultiplied copy, so FImage stays unchanged and channel values
    // compare directly.
    QImage masked = FImage->convertToFormat(QImage::Format_ARGB32);
    // The key is opaque. ORing in full alpha below matches pixels on RGB alone, and each match is
    // set to 0, which is fully transparent.
    QRgb key = ColorToQColor(TransparentColor()).rgb();
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    ACanvas.Handle()->drawImage(target, masked);
}

TCanvas* TBitmap::Canvas() {
    // The canvas is created once and then kept. Its painter is reopened after each CloseCanvas.
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>();
    // A null image gets no painter, so drawing on the canvas of an empty bitmap throws. Image,
    // Pixel and Draw close the painter, and only a later call to Canvas() gives the canvas its
    // handle back.
    if (!FPainter && !FImage->isNull()) {
        FPainter = std::make_unique<QPainter>(FImage.get());
        FCanvas->SetHandle(FPainter.get());
    }
    return FCanvas.get();
}

// It is const so that const readers such as Image and Pixel can end painting. The canvas object
// stays, but without a handle.
void TBitmap::CloseCanvas() const {
    if (!FPainter)
        return;
    FCanvas->SetHandle(nullptr);
    FPainter.reset();
}

TColor TBitmap::TransparentColor() const {
    // The bottom-left pixel is the key: a 16x16 bitmap uses Pixel(0, 15). An empty bitmap gives
    // clNone.
    return Empty() ? clNone : Pixel(0, Height() - 1);
}

TColor TBitmap::Pixel(Integer X, Integer Y) const {
    CloseCanvas();
    // Coordinates outside the image throw instead of reading out of bounds. The returned colour
    // has no alpha.
    if (X < 0 || Y < 0 || X >= Width() || Y >= Height())
        throw EInvalidGraphic("Pixel " + IntToStr(X) + ", " + IntToStr(Y) +
                              " is outside the bitmap");
    return RGBToColor(FImage->pixelColor(X, Y));
}

void TBitmap::Assign(const TPersistent* Source) {
    // A null source empties the bitmap and fires Changed.
    if (!Source) {
        SetImage(QImage());
        return;
    }
    const auto* bitmap = dynamic_cast<const TBitmap*>(Source);
    if (!bitmap) {
        TGraphic::Assign(Source);
        return;
    }
    // SetImage fires Changed, and SetTransparent fires again only if the flag differs. The
    // source's flag is read before either runs.
    bool transparent = bitmap->Transparent();
    SetImage(bitmap->Image());
    SetTransparent(transparent);
}

bool TBitmap::Equals(const TBitmap& Other) const {
    // Only pixels and format are compared; the Transparent flag is ignored.
    return Image() == Other.Image();
}

const QImage& TBitmap::Image() const {
    // Closing first means painting still in progress through the canvas is in the returned image.
    CloseCanvas();
    return *FImage;
}

void TBitmap::SetImage(const QImage& Value) {
    CloseCanvas();
    *FImage = Value.isNull() ? QImage() : Value.convertToFormat(BitmapFormat);
    Changed();
}

void TBitmap::SaveToStream(TStream& Stream) const {
    // Format: a 4-byte little-endian length, then that many PNG bytes. An empty bitmap writes just
    // four zero bytes.
    QByteArray bytes = PngBytes(Image());
    WriteLength(Stream, static_cast<Integer>(bytes.size()));
    if (!bytes.isEmpty())
        Stream.WriteBuffer(bytes.constData(), static_cast<Integer>(bytes.size()));
}

void TBitmap::LoadFromStream(TStream& Stream) {
    Integer length = ReadLength(Stream);
    QImage image;
    // A length of 0 loads an empty image. Bad PNG data throws before SetImage, so the bitmap keeps
    // its old image.
    if (length > 0) {
        QByteArray bytes(length, '\0');
        Stream.ReadBuffer(bytes.data(), length);
        if (!image.loadFromData(bytes, "PNG"))
            throw EInvalidGraphic("Bitmap image is not valid");
    }
    SetImage(image);
}

namespace {

std::map<AnsiString, std::vector<Byte>>& BitmapResources() {
    // A function-local static is created on first use, so registration from other files' static
    // initialisers finds it ready.
    static std::map<AnsiString, std::vector<Byte>> resources;
    return resources;
}

} // namespace

void RegisterBitmapResource(const AnsiString& ResName, std::span<const Byte> PngData) {
    // Names are stored upper-cased, so lookup ignores case, and registering a name again replaces
    // its data.
    BitmapResources()[UpperCase(ResName)].assign(PngData.begin(), PngData.end());
}

void TBitmap::LoadFromResourceName(const AnsiString& ResName) {
    auto found = BitmapResources().find(UpperCase(ResName));
    if (found == BitmapResources().end())
        throw EResNotFound(Format("Resource %s not found", {ResName}));
    QImage image;
    if (!image.loadFromData(found->second.data(), static_cast<int>(found->second.size()), "PNG"))
        throw EInvalidGraphic("Bitmap image is not valid");
    SetImage(image);
}

void TBitmap::LoadFromFile(const AnsiString& FileName) {
    QImage image;
    // Qt picks the file format. On failure the exception leaves the bitmap unchanged.
    if (!image.load(ToQString(FileName)))
        throw EInvalidGraphic("Cannot read the image file " + FileName);
    SetImage(image);
}

void TBitmap::SaveToFile(const AnsiString& FileName) const {
    QString name = ToQString(FileName);
    // If Qt can write the format named by the suffix, nullptr lets Qt choose it from the name.
    // Otherwise PNG is forced: "a.bmp" is written as BMP when supported, "a.dat" as PNG.
    bool known = QImageWriter::supportedImageFormats().contains(
        QFileInfo(name).suffix().toLower().toLatin1());
    if (Empty() || !Image().save(name, known ? nullptr : "PNG"))
        throw EInvalidGraphic("Cannot write the image file " + FileName);
}

void TBitmap::DefineProperties(TFiler* Filer) {
    TGraphic::DefineProperties(Filer);
    // The same length-plus-PNG format as SaveToStream is used. The last argument is false for an
    // empty bitmap.
    Filer->DefineBinaryProperty(
        "Data", [this](TStream& Stream) { LoadFromStream(Stream); },
        [this](TStream& Stream) { SaveToStream(Stream); }, !Empty());
}

// ---------------------------------------------------------------------------
// TPicture

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::TakeGraphic(std::unique_ptr<TGraphic> Value) {
    // The picture owns the graphic and replaces any OnChange it had, so edits made through
    // Bitmap() reach the picture's handler. Changed fires even for nullptr.
    FGraphic = std::move(Value);
    if (FGraphic)
        FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::SetGraphic(const TGraphic* Value) {
    if (!Value) {
        TakeGraphic(nullptr);
        return;
    }
    const auto* bitmap = dynamic_cast<const TBitmap*>(Value);
    // Only bitmaps can be held; any other graphic throws.
    if (!bitmap)
        throw EInvalidGraphic("A picture cannot hold a " + Value->ClassName());
    // The picture keeps a copy, so the caller's graphic stays its own and later changes to it are
    // not seen here.
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(bitmap);
    TakeGraphic(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
    // With no graphic, or one that is not a TBitmap, an empty bitmap is created, which fires
    // Changed. Calling Bitmap() can therefore change the picture.
    if (!dynamic_cast<TBitmap*>(FGraphic.get()))
        TakeGraphic(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const AnsiString& FileName) {
    // The file is loaded into a new bitmap first, so a failed load leaves the current graphic in
    // place.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromFile(FileName);
    TakeGraphic(std::move(bitmap));
}

void TPicture::SaveToFile(const AnsiString& FileName) const {
    const auto* bitmap = dynamic_cast<const TBitmap*>(FGraphic.get());
    if (!bitmap)
        throw EInvalidGraphic("The picture is empty");
    bitmap->SaveToFile(FileName);
}

void TPicture::Assign(const TPersistent* Source) {
    if (!Source) {
        SetGraphic(nullptr);
        return;
    }
    if (const auto* picture = dynamic_cast<const TPicture*>(Source)) {
        // A source picture with no graphic clears this picture.
        SetGraphic(picture->Graphic());
        return;
    }
    if (const auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
        // A graphic that is not a bitmap makes SetGraphic throw.
        SetGraphic(graphic);
        return;
    }
    TPersistent::Assign(Source);
}

void TPicture::Changed() {
    if (OnChange)
        OnChange(this);
}

// The stored data is one length byte, the class name, then the bitmap's length-plus-PNG stream.
void TPicture::DefineProperties(TFiler* Filer) {
    TPersistent::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Data",
        [this](TStream& Stream) {
            Byte length = 0;
            Stream.ReadBuffer(&length, 1);
            AnsiString className(length, '\0');
            Stream.ReadBuffer(className.data(), length);
            // Any class name other than the bitmap's is rejected before any bitmap data is read.
            if (className != TBitmap::StaticClass()->Name)
                throw EInvalidGraphic("Unknown picture class " + className);
            auto bitmap = std::make_unique<TBitmap>();
            bitmap->LoadFromStream(Stream);
            TakeGraphic(std::move(bitmap));
        },
        [this](TStream& Stream) {
            AnsiString className = FGraphic->ClassName();
            // The name's length must fit in the single length byte that the reader reads back.
            auto length = static_cast<Byte>(className.size());
            Stream.WriteBuffer(&length, 1);
            Stream.WriteBuffer(className.data(), length);
            // The last argument below is true only when the graphic is a non-empty TBitmap.
            static_cast<const TBitmap&>(*FGraphic).SaveToStream(Stream);
        },
        dynamic_cast<TBitmap*>(FGraphic.get()) && !FGraphic->Empty());
}
