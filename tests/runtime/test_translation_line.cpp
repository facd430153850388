// A translation line split into its key and positional values and joined
// again.
#include "runtime/QzxTranslationLine.h"

#include <gtest/gtest.h>

namespace {

// Tab is the delimiter for every line here.
constexpr char D = '\t';

TEST(TranslationLine, GivesBackEveryLineByteForByte) {
    // The cases cover empty lines, lines with and without a trailing delimiter, runs of empty
    // fields and control bytes. Each must come back unchanged from Text.
    for (const AnsiString text :
         {"", "Key", "Key\t", "Key\tOne\tTwo\t", "Key\tOne\tTwo", "Key\t\t\tThree\t\t\t\t", "\t\t",
          "Key\tA\x19\x1a"
          "B\t"}) {
        const TzxTranslationLine line(text, D);
        EXPECT_EQ(line.Text(), text);
    }
}

TEST(TranslationLine, ReadsValuesByPosition) {
    // Values are numbered from 1, after the key. An empty field, the field past the last delimiter
    // and a far position all read as empty.
    const TzxTranslationLine line("Key\t\tTwo\t", D);
    EXPECT_EQ(line.Key(), "Key");
    EXPECT_TRUE(line.HasValues());
    EXPECT_EQ(line.Value(1), "");
    EXPECT_EQ(line.Value(2), "Two");
    EXPECT_EQ(line.Value(3), "");
    EXPECT_EQ(line.Value(9), "");
    EXPECT_FALSE(TzxTranslationLine("Key", D).HasValues());
    EXPECT_EQ(TzxTranslationLine("Key\tOne", D).Value(1), "One");
}

TEST(TranslationLine, ALineIsFoundByTheTextBeforeItsFirstDelimiterAndOneWithoutByNoKey) {
    EXPECT_EQ(TzxTranslationLine::KeyOf("Key\tOne\tTwo\t", D), "Key");
    EXPECT_EQ(TzxTranslationLine::KeyOf("\tOne\t", D), "");
    EXPECT_EQ(TzxTranslationLine::KeyOf("Key", D), std::nullopt);
    EXPECT_EQ(TzxTranslationLine::KeyOf("", D), std::nullopt);
    EXPECT_EQ(TzxTranslationLine("Key", D).Key(), "Key") << "its text stays its first field";
}

TEST(TranslationLine, WritingAValuePadsAShortLineAndKeepsTheOthers) {
    TzxTranslationLine line("Key\tOne", D);
    // Writing value 3 into a line with one value adds an empty value 2 and ends the line with a
    // delimiter.
    line.SetValue(3, "Three");
    EXPECT_EQ(line.Text(), "Key\tOne\t\tThree\t");
    line.SetValue(1, "Uno");
    line.SetKey("Other");
    EXPECT_EQ(line.Text(), "Other\tUno\t\tThree\t");
    TzxTranslationLine surplus("Key\tA\tB\tC\tD\t", D);
    surplus.SetValue(2, "b");
    EXPECT_EQ(surplus.Text(), "Key\tA\tb\tC\tD\t");
    // A line made with a count of 3 holds the key and three empty values, each followed by the
    // delimiter.
    TzxTranslationLine fresh("Key", 3, D);
    EXPECT_EQ(fresh.Text(), "Key\t\t\t\t");
    fresh.SetValue(1, "Text");
    EXPECT_EQ(fresh.Text(), "Key\tText\t\t\t");
}

} // namespace
