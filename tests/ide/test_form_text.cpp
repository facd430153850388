// The expert's reading of a closed form's text: the stored properties of its
// translation component and the text with some of them taken out.
#include "ide/QzxFormText.h"

#include "rtl/FormText.h"

#include <gtest/gtest.h>

namespace {

// StorageFile is one value written as three quoted pieces joined by +, so its stored extent has to
// run from the name line to the last continuation line: with "object Form1" at index 0, that is
// indexes 3 to 5.
const AnsiString LongStringForm = "object Form1: TForm1\n"
                                  "  object zxLang1: TzxLangRT\n"
                                  "    NumOfLanguages = 2\n"
                                  "    StorageFile = 'aaaaaaaaaaaaaaaa' +\n"
                                  "      'bbbbbbbbbbbbbbbb' +\n"
                                  "      'cccc.zxl'\n"
                                  "    Language = 'English'\n"
                                  "  end\n"
                                  "end\n";

// The text counts as loadable when ObjectTextToBinary writes at least one byte of the binary form
// into the memory stream.
bool Loads(const AnsiString& Text) {
    TStringStream text(Text);
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    return binary.Size() > 0;
}

} // namespace

TEST(FormText, AStringWrittenInPiecesIsOnePropertyOverAllItsLines) {
    TStringList lines;
    lines.SetText(LongStringForm);
    // DeclarationLine gives the zero-based index of the object line whose class is the one asked
    // for; here that is the zxLang1 line at index 1.
    const Integer declaration = DeclarationLine(lines, "TzxLangRT");
    ASSERT_EQ(declaration, 1);
    // The three stored properties are NumOfLanguages, StorageFile and Language, in text order; the
    // properties are read from the declaration line on.
    const std::vector<TStoredProperty> stored = StoredProperties(lines, declaration);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1].Name, "StorageFile");
    EXPECT_EQ(stored[1].First, 3);
    EXPECT_EQ(stored[1].Last, 5);
    EXPECT_EQ(stored[2].Name, "Language");

    // Renaming the class and dropping StorageFile must take out all three of its lines; a leftover
    // + piece would leave text that no longer converts.
    const AnsiString changed = ClassChangedText(lines, declaration, {stored[1]}, "TzxLang");
    EXPECT_EQ(changed, "object Form1: TForm1\n"
                       "  object zxLang1: TzxLang\n"
                       "    NumOfLanguages = 2\n"
                       "    Language = 'English'\n"
                       "  end\n"
                       "end\n");
    EXPECT_TRUE(Loads(changed));
}

TEST(FormText, AListWhoseItemsStartOnItsFirstLineEndsWithItsCloser) {
    TStringList lines;
    lines.SetText("object Form1: TForm1\n"
                  "  object zxLang1: TzxLangRT\n"
                  "    StorageFile = 'a.zxl'\n"
                  "    SmartExcludeProps.Strings = ('Edit1.Text'\n"
                  "      'Memo1.Lines')\n"
                  "    Data = {0A0B}\n"
                  "    Language = 'English'\n"
                  "  end\n"
                  "end\n");
    // The list opens with its first item on the name line and closes with ")" at index 4; the
    // one-line binary Data at index 5 follows, so the four properties are StorageFile, the list,
    // Data and Language.
    const std::vector<TStoredProperty> stored = StoredProperties(lines, 1);
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[1].Name, "SmartExcludeProps.Strings");
    EXPECT_EQ(stored[1].Last, 4);
    EXPECT_EQ(stored[2].First, 5);
    EXPECT_EQ(stored[2].Last, 5);
    // Removing the list yields loadable text only if its closing line goes with it.
    EXPECT_TRUE(Loads(ClassChangedText(lines, 1, {stored[1]}, "TzxLang")));
}
