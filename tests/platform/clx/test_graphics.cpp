// Colours, character sets, fonts, brushes and pens as plain models: no
// QApplication exists in this program.
#include "clx/Graphics.h"
#include "clx/QtSupport_p.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// TColor keeps red in the low byte and blue in the third, so clRed is 0x0000FF and clBlue
// 0xFF0000, and ColorToString gives a colour's identifier rather than its number.
TEST(Colors, NamedColorsHaveThePlatformValuesAndNames) {
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clBlue, 0xFF0000);
    EXPECT_EQ(ColorToString(clRed), "clRed");
    EXPECT_EQ(ColorToString(clBlack), "clBlack");
    EXPECT_EQ(ColorToString(clWhite), "clWhite");
    // Aliases write the name programs know.
    EXPECT_EQ(ColorToString(clButton), "clBtnFace");
    // clText shares its value with clWindowText, so the name written is the latter's.
    EXPECT_EQ(ColorToString(clText), "clWindowText");
    EXPECT_EQ(ColorToString(clSilver), "clSilver");
}

// The selection colours are the negative numbers -13 and -14; IsSystemColor tells such platform
// colours from plain RGB values such as clBlack.
TEST(Colors, SelectionColorsAreTheOnesOwnerDrawnItemsUse) {
    EXPECT_EQ(clHighlight, -13);
    EXPECT_EQ(clHighlightText, -14);
    EXPECT_TRUE(IsSystemColor(clBtnFace));
    EXPECT_FALSE(IsSystemColor(clBlack));
}

TEST(Colors, UnnamedColorsAreWrittenAsHex) {
    // A colour with no name becomes "$" and eight hex digits; -100 is written as its 32-bit two's
    // complement, 0xFFFFFF9C.
    EXPECT_EQ(ColorToString(0x123456), "$00123456");
    EXPECT_EQ(ColorToString(-100), "$FFFFFF9C");
}

// Names are matched without regard to case and aliases are accepted; "$00FF00" reads as hex
// (green, clLime), "255" as decimal (clRed), and "$FFFFFF9C" reads back as the signed value -100;
// an unknown name or an empty string throws EConvertError.
TEST(Colors, StringToColorReadsNamesAndNumbers) {
    EXPECT_EQ(StringToColor("clred"), clRed);
    EXPECT_EQ(StringToColor("CLBTNFACE"), clBtnFace);
    EXPECT_EQ(StringToColor("clButton"), clBtnFace);
    EXPECT_EQ(StringToColor("$00FF00"), clLime);
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_EQ(StringToColor("-13"), clHighlight);
    EXPECT_EQ(StringToColor("$FFFFFF9C"), -100);
    EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
    EXPECT_THROW(StringToColor(""), EConvertError);
}

TEST(Colors, EveryNameRoundTrips) {
    for (TColor color :
         {clBlack,    clMaroon,     clGreen,       clOlive,         clNavy,       clPurple,
          clTeal,     clGray,       clSilver,      clRed,           clLime,       clYellow,
          clBlue,     clFuchsia,    clAqua,        clWhite,         clMoneyGreen, clSkyBlue,
          clCream,    clMedGray,    clNone,        clDefault,       clBtnFace,    clBtnText,
          clWindow,   clWindowText, clHighlight,   clHighlightText, clInfoBk,     clInfoText,
          clGrayText, clBtnShadow,  clBtnHighlight}) {
        // Each listed colour must have an identifier, and reading that identifier back must give
        // the same value.
        AnsiString name;
        ASSERT_TRUE(ColorToIdent(color, name)) << color;
        TColor back = 0;
        ASSERT_TRUE(IdentToColor(name, back)) << name;
        EXPECT_EQ(back, color) << name;
    }
}

// Plain colours pass through unchanged, and system colours resolve to fixed RGB values even though
// no QApplication exists; the selection colour resolves to a non-negative RGB value that differs
// from its text colour.
TEST(Colors, ColorToRGBResolvesSystemColorsWithoutAnApplication) {
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
    EXPECT_EQ(ColorToRGB(clWindowText), 0x000000);
    TColor selection = ColorToRGB(clHighlight);
    EXPECT_GE(selection, 0);
    EXPECT_NE(selection, ColorToRGB(clHighlightText));
}

// ---------------------------------------------------------------------------

TEST(FontCharSets, FortyTwoDistinctNamesWithTheDefaultsInPlace) {
    // The type info comes from a TFontCharSet value; MaxValue 41 means ordinals 0 to 41, 42 in
    // all.
    PTypeInfo info = TypeInfoOf(TFontCharSet{});
    EXPECT_EQ(info->Name, "TFontCharSet");
    EXPECT_EQ(info->MaxValue, 41);
    std::set<AnsiString> names;
    for (Integer ordinal = 0; ordinal < FontCharSetCount; ++ordinal) {
        AnsiString name = GetEnumName(info, ordinal);
        EXPECT_TRUE(name.ends_with("_CHARSET")) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 42U);
    // One past the last ordinal, GetEnumName returns an empty name rather than throwing.
    EXPECT_EQ(GetEnumName(info, 42), "");
    EXPECT_EQ(GetEnumName(info, 1), "DEFAULT_CHARSET");
    EXPECT_EQ(GetEnumName(info, 0), "ANSI_CHARSET");
    EXPECT_EQ(GetEnumName(info, 23), "ISO8859_1_CHARSET");
    EXPECT_EQ(GetEnumName(info, 25), "UNICODE_CHARSET");
    // GetEnumValue matches the name without regard to case.
    EXPECT_EQ(GetEnumValue(info, "russian_charset"), RUSSIAN_CHARSET);
}

TEST(FontCharSets, EachMapsOntoAWritingSystem) {
    // Charsets that name no script map to Any, and several charsets can share one writing system,
    // as RUSSIAN and KOI8U both give Cyrillic.
    EXPECT_EQ(CharsetToWritingSystem(DEFAULT_CHARSET), QFontDatabase::Any);
    EXPECT_EQ(CharsetToWritingSystem(UNICODE_CHARSET), QFontDatabase::Any);
    EXPECT_EQ(CharsetToWritingSystem(ISO8859_1_CHARSET), QFontDatabase::Latin);
    EXPECT_EQ(CharsetToWritingSystem(RUSSIAN_CHARSET), QFontDatabase::Cyrillic);
    EXPECT_EQ(CharsetToWritingSystem(KOI8U_CHARSET), QFontDatabase::Cyrillic);
    EXPECT_EQ(CharsetToWritingSystem(SHIFTJIS_CHARSET), QFontDatabase::Japanese);
    EXPECT_EQ(CharsetToWritingSystem(GB2312_CHARSET), QFontDatabase::SimplifiedChinese);
    EXPECT_EQ(CharsetToWritingSystem(CHINESEBIG5_CHARSET), QFontDatabase::TraditionalChinese);
    EXPECT_EQ(CharsetToWritingSystem(ISO8859_7_CHARSET), QFontDatabase::Greek);
    EXPECT_EQ(CharsetToWritingSystem(HEBREW_CHARSET), QFontDatabase::Hebrew);
    EXPECT_EQ(CharsetToWritingSystem(TSCII_CHARSET), QFontDatabase::Tamil);
    EXPECT_EQ(CharsetToWritingSystem(SYMBOL_CHARSET), QFontDatabase::Symbol);
}

// ---------------------------------------------------------------------------

struct TChangeCounter {
    Integer Count = 0;
    // The handler captures this, so the counter must stay alive for as long as the object holding
    // the handler can fire it.
    TNotifyEvent Handler() {
        return [this](TObject*) { ++Count; };
    }
};

TEST(Font, PublishesItsValuesByName) {
    TFont font;
    EXPECT_EQ(GetStrProp(&font, "Name"), TFont::DefaultName);
    // The default 10 pt at 96 pixels per inch is 10 × 96 / 72 = 13.3 pixels, rounded to 13 and
    // kept negative.
    EXPECT_EQ(GetOrdProp(&font, "Height"), -13);
    EXPECT_EQ(GetOrdProp(&font, "Size"), 10);
    EXPECT_EQ(GetEnumProp(&font, "Charset"), "DEFAULT_CHARSET");
    EXPECT_EQ(GetOrdProp(&font, "Color"), clWindowText);
    // An empty style reads as "" without brackets; passing true below asks for the bracketed form.
    EXPECT_EQ(GetSetProp(&font, "Style"), "");

    SetEnumProp(&font, "Charset", "RUSSIAN_CHARSET");
    SetSetProp(&font, "Style", "[fsBold,fsUnderline]");
    SetStrProp(&font, "Name", "DejaVu Serif");
    EXPECT_EQ(font.Charset(), RUSSIAN_CHARSET);
    EXPECT_EQ(font.Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(font.Name(), "DejaVu Serif");
    EXPECT_EQ(GetSetProp(&font, "Style", true), "[fsBold,fsUnderline]");
}

// Color is published as an integer-kind property whose type is named TColor; Charset is an
// enumeration with DEFAULT_CHARSET as its default.
TEST(Font, PropertyTypesAndStorageFollowThePlatform) {
    TFont font;
    PPropInfo color = GetPropInfo(&font, "Color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->PropType->Kind, tkInteger);
    EXPECT_EQ(color->PropType->Name, "TColor");
    EXPECT_EQ(GetPropInfo(&font, "Name")->PropType->Name, "TFontName");
    EXPECT_EQ(GetPropInfo(&font, "Charset")->PropType->Kind, tkEnumeration);
    EXPECT_EQ(GetPropInfo(&font, "Charset")->Default, DEFAULT_CHARSET);
    // Files keep the height; the size follows from it.
    EXPECT_FALSE(IsStoredProp(&font, GetPropInfo(&font, "Size")));
    EXPECT_TRUE(IsStoredProp(&font, GetPropInfo(&font, "Height")));
    // Height has no default, so it is always stored.
    EXPECT_FALSE(GetPropInfo(&font, "Height")->Default.has_value());
}

TEST(Font, SizeAndHeightConvertAtNinetySixPixelsPerInch) {
    TFont font;
    font.SetSize(12);
    // 12 × 96 / 72 is exactly 16; going back, 11 × 72 / 96 = 8.25 gives 8.
    EXPECT_EQ(font.Height(), -16);
    font.SetHeight(-11);
    EXPECT_EQ(font.Size(), 8);
    // Every size from 6 to 72 must survive the trip through the height without rounding moving it
    // by one.
    for (Integer size = 6; size <= 72; ++size) {
        font.SetSize(size);
        EXPECT_EQ(font.Size(), size);
    }
}

TEST(Font, EveryRealChangeFiresOnChangeOnce) {
    TFont font;
    TChangeCounter changes;
    font.OnChange = changes.Handler();
    // Setting a value the font already holds fires nothing; each of the five real changes below
    // fires exactly once.
    font.SetName(font.Name());
    font.SetHeight(font.Height());
    font.SetStyle(font.Style());
    EXPECT_EQ(changes.Count, 0);
    font.SetName("Serif");
    font.SetSize(14);
    font.SetColor(clRed);
    font.SetStyle({fsItalic});
    font.SetCharset(GREEK_CHARSET);
    EXPECT_EQ(changes.Count, 5);
}

TEST(Font, AssignCopiesEverythingWithOneChange) {
    TFont source;
    source.SetName("Serif");
    source.SetHeight(-20);
    source.SetColor(clBlue);
    source.SetStyle({fsBold, fsStrikeOut});
    source.SetCharset(THAI_CHARSET);
    TFont target;
    TChangeCounter changes;
    target.OnChange = changes.Handler();
    // Five differing values are copied with a single OnChange, and a second Assign of equal values
    // fires none.
    target.Assign(&source);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_TRUE(target.Equals(source));
    target.Assign(&source);
    EXPECT_EQ(changes.Count, 1);
    TBrush brush;
    // A brush is not a font, so Assign refuses it with EConvertError.
    EXPECT_THROW(target.Assign(&brush), EConvertError);
}

TEST(BrushAndPen, DefaultsAndAssign) {
    TBrush brush;
    EXPECT_EQ(brush.Color(), clWhite);
    EXPECT_EQ(GetEnumProp(&brush, "Style"), "bsSolid");
    TPen pen;
    EXPECT_EQ(pen.Color(), clBlack);
    EXPECT_EQ(pen.Width(), 1);
    // After SetWidth(0) the width still reads 1.
    pen.SetWidth(0);
    EXPECT_EQ(pen.Width(), 1);
    TPen other;
    other.SetColor(clRed);
    other.SetWidth(3);
    other.SetStyle(psDot);
    TChangeCounter changes;
    pen.OnChange = changes.Handler();
    // As with fonts, copying colour, width and style fires one change in all.
    pen.Assign(&other);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(pen.Color(), clRed);
    EXPECT_EQ(pen.Width(), 3);
    EXPECT_EQ(pen.Style(), psDot);
}

TEST(Geometry, RectanglesExcludeTheirRightAndBottomEdges) {
    // Bounds takes a width and a height, so Right = 10 + 30 = 40 and Bottom = 20 + 40 = 60; those
    // edges lie outside, as the points (40, 30) and (20, 60) show, while (39, 59) is inside.
    TRect rect = Bounds(10, 20, 30, 40);
    EXPECT_EQ(rect, Rect(10, 20, 40, 60));
    EXPECT_EQ(rect.Width(), 30);
    EXPECT_EQ(rect.Height(), 40);
    EXPECT_TRUE(PtInRect(rect, Point(10, 20)));
    EXPECT_TRUE(PtInRect(rect, Point(39, 59)));
    EXPECT_FALSE(PtInRect(rect, Point(40, 30)));
    EXPECT_FALSE(PtInRect(rect, Point(20, 60)));
}

TEST(Canvas, DrawingWithoutAPainterIsRefused) {
    // With no painter attached, drawing and text measuring throw EInvalidOperation, but MoveTo
    // only records the pen position and succeeds.
    TCanvas canvas;
    EXPECT_FALSE(canvas.HandleAllocated());
    EXPECT_THROW(canvas.FillRect(Rect(0, 0, 10, 10)), EInvalidOperation);
    EXPECT_THROW(canvas.TextOut(0, 0, "x"), EInvalidOperation);
    EXPECT_THROW(canvas.LineTo(5, 5), EInvalidOperation);
    EXPECT_THROW(canvas.TextWidth("x"), EInvalidOperation);
    canvas.MoveTo(3, 4);
    EXPECT_EQ(canvas.PenPos(), Point(3, 4));
}

TEST(Canvas, ToolsAreCopiedNotShared) {
    TCanvas canvas;
    TFont font;
    font.SetName("Serif");
    // The canvas keeps its own copy of the font's values, so later changes to the passed font do
    // not reach it.
    canvas.SetFont(&font);
    font.SetName("Other");
    EXPECT_EQ(canvas.Font()->Name(), "Serif");
}

} // namespace
