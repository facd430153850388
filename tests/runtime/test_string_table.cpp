// String tables: sorting, the binary searches by identifier and by text,
// and the component's table kept in step with its Strings list.
#include "LangTestSupport.h"

#include "clx/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using namespace zxtest;

// Each test gets a form with a translation component through TLangFormTest. These helpers feed
// that component's Strings list and read back the sorted table it builds from that list.
class StringTable : public TLangFormTest<TForm> {
protected:
    // The language count is set before the lines are loaded, so each item of the rebuilt table
    // gets that many values.
    void SetStrings(Integer Languages, std::initializer_list<AnsiString> Lines) {
        Lang->SetNumLang(Languages);
        TStringList lines;
        for (const AnsiString& line : Lines)
            lines.Add(line);
        Lang->SetStrings(&lines);
    }
    // The table is read without a null check; it exists, empty, even before any strings are set.
    const TzxStringsCollection& Table() const { return *Lang->StringTable(); }

    // Lists the identifiers in table order, so the whole sort order can be compared in one
    // assertion.
    std::vector<WideString> IDs() const {
        std::vector<WideString> ids;
        for (Integer index = 0; index < Table().Count(); ++index)
            ids.push_back(Table().Items(index)->ID());
        return ids;
    }
};

TEST_F(StringTable, IsSortedByIdentifierWithOneValuePerLanguage) {
    // The identifiers are given out of order and differ in case. The table sorts them ignoring
    // case, so "id0" stands before "ID1", and lookups match in any case.
    SetStrings(2, {Line({"ID1", "a", "b"}), Line({"id0", "c", "d"})});
    EXPECT_EQ(IDs(), (std::vector<WideString>{u"id0", u"ID1"}));
    // Values holds one line per language, in language order. GetTranslationByID numbers languages
    // from 1, so language 2 of "ID1" is "b".
    EXPECT_EQ(Table().Items(0)->Values()->Text(), "c\nd\n");
    EXPECT_EQ(Table().Items(1)->Values()->Text(), "a\nb\n");
    EXPECT_EQ(Table().GetTranslationByID(u"id1", 2), u"b");
    EXPECT_EQ(Table().GetTranslationByID(u"ID0", 1), u"c");
}

// Texts are kept in whichever form a lookup copies fastest: each reads back
// byte for byte, and looks up to the same text, in every script.
TEST_F(StringTable, EveryScriptReadsBackAsItWasGiven) {
    const AnsiString russian = "\xD0\x9E\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C %s";
    const AnsiString german = "Datei \xC3\xB6"
                              "ffnen";
    const AnsiString chinese = "\xE6\x89\x93\xE5\xBC\x80 \xF0\x9F\x93\x82";
    const AnsiString broken = "bad \xFF\xC3 bytes";
    SetStrings(4, {Line({"Open", "Open", russian, german, chinese}),
                   Line({"Broken", broken, "", "Broken", "x"}),
                   Line({"\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87", "key", russian, "", ""})});
    // The item is reached through FindID with its identifier in another case, the same search the
    // lookups use.
    const TzxStringsCollectionItem& open = *Table().Items(Table().FindID(u"OPEN"));
    EXPECT_EQ(open.Text(1), "Open") << "a text equal to its identifier";
    EXPECT_EQ(open.Text(2), russian);
    EXPECT_EQ(open.Text(3), german);
    EXPECT_EQ(open.Text(4), chinese);
    // For languages 1 to 4, the wide text of each language must be the UTF-8 decoding of its
    // stored bytes.
    for (Integer language = 1; language <= 4; ++language)
        EXPECT_EQ(open.WideText(language), UTF8Decode(open.Text(language))) << language;
    // This item's second language is empty and its third equals its identifier; both keep their
    // place.
    const TzxStringsCollectionItem& bad = *Table().Items(Table().FindID(u"broken"));
    EXPECT_EQ(bad.Text(1), broken) << "bytes that are no UTF-8 stay as they were";
    EXPECT_EQ(bad.Text(3), "Broken");
    EXPECT_EQ(Table().GetTranslationByID(u"\u043A\u043B\u044E\u0447", 2), UTF8Decode(russian))
        << "an identifier in another case, beyond ASCII";
    // GetText reads in the active language, here 2.
    Lang->SetActLang(2);
    EXPECT_EQ(Lang->GetText(u"open"), UTF8Decode(russian));
    // Values counts from 0 while Text and the lookups count languages from 1, so index 1 here is
    // language 2.
    EXPECT_EQ(Lang->StringTable()->Items(Table().FindID(u"Open"))->Values()->Get(1), russian)
        << "the values made from the block";
}

TEST_F(StringTable, AnEmptyValueKeepsItsLanguagesPlace) {
    // "NODELIM" has no delimiter, so it becomes an item with an empty identifier, which sorts
    // before every other item.
    SetStrings(3, {Line({"ID", "", "x", ""}), Line({"MID", "m", "", "z"}), "NODELIM"});
    // The empty first and third values still take a line each, giving three lines of which only
    // the second has text.
    EXPECT_EQ(Table().Items(Table().FindID(u"id"))->Values()->Text(), "\nx\n\n");
    EXPECT_EQ(Table().GetTranslationByID(u"MID", 3), u"z");
    EXPECT_EQ(Table().GetTranslationByID(u"MID", 2), u"");
    EXPECT_EQ(Table().Items(0)->ID(), u"") << "a line without delimiter has no identifier";
    // A language past the count gives an empty string, not an error.
    EXPECT_EQ(Table().GetTranslationByID(u"ID", 4), u"") << "beyond the languages";
}

TEST_F(StringTable, MissesAreEmptyAtBothEndsAndInTheMiddle) {
    // A lookup in the empty table, before any strings are set, gives an empty string.
    EXPECT_EQ(Table().GetTranslationByID(u"any", 1), u"") << "empty table";
    SetStrings(1, {Line({"one", "1"})});
    EXPECT_EQ(Table().GetTranslationByID(u"ONE", 1), u"1");
    // With one item, the search must end empty on either side and on near misses: "a" and "on"
    // sort before "one", while "one0" and "zzz" sort after it.
    for (const char16_t* missing : {u"a", u"one0", u"zzz", u"on"})
        EXPECT_EQ(Table().FindID(missing), -1) << UTF8Encode(missing);
    SetStrings(1, {Line({"b", "B"}), Line({"d", "D"})});
    EXPECT_EQ(Table().GetTranslationByID(u"b", 1), u"B");
    EXPECT_EQ(Table().GetTranslationByID(u"d", 1), u"D");
    // With two items, "a" misses before the first, "c" between the two and "e" after the last.
    for (const char16_t* missing : {u"a", u"c", u"e"})
        EXPECT_EQ(Table().GetTranslationByID(missing, 1), u"") << UTF8Encode(missing);
}

TEST_F(StringTable, FindsEveryIdentifierOfALargeShuffledTable) {
    std::vector<AnsiString> ids;
    // The identifiers are "Sid0", "Sid3" and so on up to "Sid2988", all multiples of 3.
    for (Integer number = 0; number < 997; ++number)
        ids.push_back("Sid" + IntToStr(number * 3));
    // A fixed seed gives the same shuffle on every run, so a failure can be repeated.
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    TStringList lines;
    for (const AnsiString& id : ids)
        lines.Add(Line({id, "text of " + id}));
    Lang->SetStrings(&lines);
    // Each neighbouring pair must compare strictly less, ignoring case. The order is by text, not
    // by number, so "Sid102" stands before "Sid21", and no duplicates remain.
    for (Integer index = 1; index < Table().Count(); ++index)
        EXPECT_LT(WideCompareText(Table().Items(index - 1)->ID(), Table().Items(index)->ID()), 0);
    // Each identifier is looked up in lower case, so the search is run to every item.
    for (const AnsiString& id : ids)
        ASSERT_EQ(UTF8Encode(Table().GetTranslationByID(UTF8Decode(LowerCase(id)), 1)),
                  "text of " + id);
    // Numbers 3n+1 and 3n+2 are never multiples of 3, so every one of these must miss, through
    // both FindID and GetIDIndex.
    for (Integer number = 0; number < 997; ++number) {
        ASSERT_EQ(Table().FindID(UTF8Decode("Sid" + IntToStr(number * 3 + 1))), -1);
        ASSERT_EQ(Table().GetIDIndex(UTF8Decode("sid" + IntToStr(number * 3 + 2))), -1);
    }
    // GetIDIndex gives the index; the item there keeps the case it was given in, "Sid42".
    EXPECT_EQ(Table().Items(Table().GetIDIndex(u"SID42"))->ID(), u"Sid42");
}

// The lookup keeps what it learnt about the table between calls; every way
// of changing the table must reach it.
TEST_F(StringTable, LookupsFollowStringsAddedAndReplaced) {
    // "a" is read once before the changes, so the lookup has already been used on this table.
    SetStrings(2, {Line({"A", "a1", "a2"}), Line({"C", "c1", "c2"})});
    EXPECT_EQ(Lang->GetText(u"a"), u"a1");
    // AddString with an identifier already present overwrites its values instead of adding a
    // second item.
    Lang->AddString(u"A", {u"new a1", u"new a2"});
    EXPECT_EQ(Lang->GetText(u"a"), u"new a1") << "values replaced in place";
    // "B" sorts between "A" and "C", so "C" moves up one place; both the new identifier and the
    // moved one must still be found.
    Lang->AddString(u"B", {u"b1", u"b2"});
    Lang->SetActLang(2);
    EXPECT_EQ(Lang->GetText(u"b"), u"b2") << "an identifier inserted in the middle";
    EXPECT_EQ(Lang->GetText(u"c"), u"c2");
}

TEST(StringsCollection, SearchesFollowEveryChangeOfTheItems) {
    // This table has no owner and is built item by item. A and C are added already in order, so
    // the first search runs without a Sort.
    TzxStringsCollection table(TzxStringsCollectionItem::StaticClass(), nullptr);
    for (const char16_t* id : {u"A", u"C"}) {
        TzxStringsCollectionItem* item = table.Add();
        item->SetID(id);
        // Language 1 of each item is its identifier plus "1", giving "A1" and "C1".
        item->Values()->Add(UTF8Encode(id) + "1");
    }
    EXPECT_EQ(table.GetTranslationByID(u"c", 1), u"C1");
    // Renaming the second item to "D" keeps the order A, D.
    table.Items(1)->SetID(u"D");
    EXPECT_EQ(table.FindID(u"c"), -1) << "the old identifier is gone";
    EXPECT_EQ(table.GetTranslationByID(u"d", 1), u"C1");
    table.Items(1)->Values()->Put(0, "changed");
    EXPECT_EQ(table.GetTranslationByID(u"d", 1), u"changed") << "a value edited in place";

    // "B" is added after "D", out of order, until Sort gives A, B, D.
    TzxStringsCollectionItem* added = table.Add();
    added->SetID(u"B");
    table.Sort();
    EXPECT_EQ(table.FindID(u"b"), 1);
    EXPECT_EQ(table.FindID(u"d"), 2) << "moved by the sort";
    // Deleting "A" leaves B, D, so "d" moves from index 2 to index 1.
    table.Delete(0);
    EXPECT_EQ(table.FindID(u"a"), -1);
    EXPECT_EQ(table.FindID(u"d"), 1);

    // "Z" sorts last, so it is found at index 2 both inside the batch and after EndUpdate.
    table.BeginUpdate();
    table.Add()->SetID(u"Z");
    EXPECT_EQ(table.FindID(u"z"), 2) << "inside a batch of changes";
    table.EndUpdate();
    EXPECT_EQ(table.FindID(u"z"), 2);
}

TEST_F(StringTable, IdentifiersMatchInAnyCaseBeyondASCII) {
    // The first two identifiers start with letters beyond ASCII, given as UTF-8 bytes and looked
    // up below in another case. "Dup" and "DUP" are equal ignoring case.
    SetStrings(1, {Line({"\xC3\x84PFEL", "apple"}), Line({"\xF0\x90\x90\x80X", "deseret"}),
                   Line({"Dup", "first"}), Line({"DUP", "second"})});
    EXPECT_EQ(Lang->GetText(u"\u00E4pfel"), u"apple");
    EXPECT_EQ(Lang->GetText(u"\U00010428x"), u"deseret") << "a letter outside the BMP";
    // The test leaves open which of the two equal identifiers a lookup finds; it only requires one
    // of their texts.
    const AnsiString duplicate = UTF8Encode(Lang->GetText(u"dup"));
    EXPECT_TRUE(duplicate == "first" || duplicate == "second") << duplicate;
}

TEST_F(StringTable, KeepsEveryTextThroughLanguageChangesReloadsAndEdits) {
    // A 300-character text and a 202-character identifier.
    const AnsiString longText(300, 'x');
    const AnsiString longID = "Id" + AnsiString(200, 'q');
    // Language 3 of "Greet" is empty.
    SetStrings(3, {Line({"Greet", "Hello",
                         "Gr\xC3\xBC\xC3\x9F"
                         "e",
                         ""}),
                   Line({longID, "l1", longText, "l3"})});
    Lang->SetActLang(2);
    EXPECT_EQ(Lang->GetText(u"GREET"), u"Gr\u00FC\u00DFe");
    EXPECT_EQ(UTF8Encode(Lang->GetText(UTF8Decode(UpperCase(longID)))), longText) << "long fields";
    Lang->SetActLang(3);
    // GetTextOrDefault falls back to language 1 when the active language's text is empty, so the
    // empty third value gives "Hello".
    EXPECT_EQ(Lang->GetTextOrDefault(u"greet"), u"Hello") << "an empty text keeps its place";
    EXPECT_EQ(Lang->GetText(UTF8Decode(longID)), u"l3");

    // Loading new strings replaces the whole table, so the long identifier is dropped rather than
    // kept beside the new line.
    SetStrings(3, {Line({"Greet", "Hi", "Hallo", "Salut"})});
    EXPECT_EQ(Lang->GetText(u"greet"), u"Salut") << "reloaded";
    EXPECT_EQ(Lang->GetText(UTF8Decode(longID)), u"") << "the old identifier is gone";

    // Item 0 is the only item, "Greet". It is renamed and edited directly, not through the Strings
    // list.
    TzxStringsCollectionItem* item = Lang->StringTable()->Items(0);
    item->SetID(u"Welcome");
    EXPECT_EQ(Lang->GetText(u"WELCOME"), u"Salut") << "a new identifier keeps the texts";
    EXPECT_EQ(item->Values()->Text(), "Hi\nHallo\nSalut\n");
    // Put(2) writes language 3, the active one, because Values counts from 0.
    item->Values()->Put(2, "Bonjour");
    EXPECT_EQ(Lang->GetText(u"welcome"), u"Bonjour") << "edited through Values";
    item->SetID(u"Again");
    EXPECT_EQ(Lang->GetText(u"again"), u"Bonjour");
}

TEST_F(StringTable, FollowsTheStringsListAtRunTimeOnly) {
    SetStrings(1, {Line({"A", "a"})});
    // Adding to the Strings list itself leaves the table alone; UpdateStrCollections rebuilds it.
    Lang->Strings()->Add(Line({"B", "b"}));
    EXPECT_EQ(Table().Count(), 1) << "editing the list directly waits for the next rebuild";
    Lang->UpdateStrCollections();
    EXPECT_EQ(Table().GetTranslationByID(u"B", 1), u"b");
    // Changing the language count resizes each item's values to the new count, here 2.
    Lang->SetNumLang(2);
    EXPECT_EQ(Table().Items(0)->Values()->Count(), 2);

    // At design time UpdateStrCollections does not rebuild the table, so its two items remain
    // although the list is now empty.
    Form->SetDesigning(true);
    Lang->Strings()->Clear();
    Lang->UpdateStrCollections();
    EXPECT_EQ(Table().Count(), 2) << "at design time the table is left as it is";
}

TEST_F(StringTable, SortsByTheTextOfOneLanguageAndSearchesByText) {
    // S2 has an empty second value.
    SetStrings(2, {Line({"S1", "Yes", "Ja"}), Line({"S2", "no", ""}),
                   Line({"S3", "Cancel", "Abbrechen"})});
    // This table is owned by the component. LoadStringsColl fills it and sorts it by the texts of
    // language 1 instead of by identifier.
    TzxStringsCollection table(TzxStringsCollectionItem::StaticClass(), Lang);
    Lang->LoadStringsColl(table, 1);
    EXPECT_EQ(table.SortLanguage(), 1);
    ASSERT_EQ(table.Count(), 3);
    // Sorted ignoring case, "Cancel", "no", "Yes" gives S3, S2, S1.
    EXPECT_EQ(table.Items(0)->ID(), u"S3");
    EXPECT_EQ(table.Items(1)->ID(), u"S2");
    EXPECT_EQ(table.Items(2)->ID(), u"S1");
    // GetTranslationByLang finds an item by its language-1 text, in any case, and returns its text
    // in the language given.
    EXPECT_EQ(table.GetTranslationByLang(u"yes", 2), u"Ja");
    // On a miss, GetTranslationByLang gives back the text it was passed. A hit with an empty
    // translation gives an empty string.
    EXPECT_EQ(table.GetTranslationByLang(u"Maybe", 2), u"Maybe");
    EXPECT_EQ(table.GetTranslationByLang(u"No", 2), u"");
    // GetTranslationByLang2, unlike GetTranslationByLang, gives an empty string on a miss.
    EXPECT_EQ(table.GetTranslationByLang2(u"Maybe", 2), u"");
    EXPECT_EQ(table.GetTranslationByLang2(u"CANCEL", 2), u"Abbrechen");
    // By language 1, "Cancel" sorts before "Yes", so the comparison gives -1.
    EXPECT_EQ(table.SortByLang(table.Items(0), table.Items(2)), -1);
    // With sort language 0 the comparison calls every pair equal, and Sort then puts S1 first, as
    // in identifier order.
    table.SetSortLanguage(0);
    EXPECT_EQ(table.SortByLang(table.Items(0), table.Items(2)), 0);
    table.Sort();
    EXPECT_EQ(table.Items(0)->ID(), u"S1");
    EXPECT_EQ(table.GetOwner(), Lang);
}

TEST(SortCollection, QuickSortOrdersAnyRangeByTheCompareGiven) {
    TzxStringsCollection table(TzxStringsCollectionItem::StaticClass(), nullptr);
    // Sorting an empty table must do nothing.
    table.Sort();
    // Six identifiers with "b" twice, so a duplicate must be sorted too.
    const char16_t* ids[] = {u"e", u"b", u"a", u"d", u"c", u"b"};
    for (const char16_t* id : ids)
        table.Add()->SetID(id);
    auto descending = [](TCollectionItem* Item1, TCollectionItem* Item2) {
        return -WideCompareStr(static_cast<TzxStringsCollectionItem*>(Item1)->ID(),
                               static_cast<TzxStringsCollectionItem*>(Item2)->ID());
    };
    // QuickSort sorts only indices 1 to 4, turning "b a d c" into "d c b a". The "e" at index 0
    // and the "b" at index 5 stay put, giving "edcbab".
    table.QuickSort(1, 4, descending);
    std::u16string order;
    for (Integer index = 0; index < table.Count(); ++index)
        order += table.Items(index)->ID();
    EXPECT_EQ(order, u"edcbab");
    // The qualified call reaches the base-class Sort that takes a compare function, which the
    // table's own Sort hides; it sorts the whole table descending.
    table.TzxSortCollection::Sort(descending);
    order.clear();
    for (Integer index = 0; index < table.Count(); ++index)
        order += table.Items(index)->ID();
    EXPECT_EQ(order, u"edcbba");
}

TEST(SortCollection, ItemsTakeCopiesOfTheirValues) {
    TzxStringsCollection table(TzxStringsCollectionItem::StaticClass(), nullptr);
    TzxStringsCollectionItem* item = table.Add();
    TStringList values;
    values.SetText("one\ntwo\n");
    // SetValues copies the lines, so clearing the source list afterwards leaves the item's values
    // intact.
    item->SetValues(&values);
    values.Clear();
    EXPECT_EQ(item->Values()->Text(), "one\ntwo\n");
    EXPECT_EQ(item->Text(2), "two");
    // Text counts languages from 1; both 0 and a number past the values give an empty string.
    EXPECT_EQ(item->Text(0), "");
    EXPECT_EQ(item->Text(3), "");
}

} // namespace
