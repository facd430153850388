// The translation lists in the form file: the content of "TranslationData",
// whole forms saved and read back in both form file formats, inherited
// forms, and the escape that lets any line travel.
#include "LangTestSupport.h"

#include "TestSupport.h"
#include "clx/Forms.h"
#include "rtl/Filer.h"
#include "runtime/DOriDaz.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace zxtest;

// Headers in kind order, stCaptions through stCharSets, so entry i names the list at Lists(...)[i]
// in failure messages. The test at 102 expects exactly one such header line per entry.
const char* const KindHeaders[] = {"stCaptions",    "stHints",        "stDisplayLabels",
                                   "stFonts",       "stMultiLines",   "stDlgsCaptions",
                                   "stStrings",     "stOtherStrings", "stLocales",
                                   "stCollections", "stCharSets"};

// Copies the whole buffer from Memory() for Size() bytes, whatever the current position is, so
// everything written so far is returned.
AnsiString Bytes(TMemoryStream& Stream) {
    return AnsiString(reinterpret_cast<const char*>(Stream.Memory()),
                      static_cast<std::size_t>(Stream.Size()));
}

// Serialises every list of Lang with WriteOurStrProps into a fresh memory stream and returns those
// raw bytes.
AnsiString Written(const TzxCustomLang& Lang) {
    TMemoryStream stream;
    Lang.WriteOurStrProps(stream);
    return Bytes(stream);
}

void ReadInto(TzxCustomLang& Lang, const AnsiString& Content) {
    TMemoryStream stream;
    stream.WriteBuffer(Content.data(), static_cast<Integer>(Content.size()));
    // WriteBuffer leaves the position at the end. Without rewinding, ReadOurStrProps would start
    // past the data and read nothing.
    stream.SetPosition(0);
    Lang.ReadOurStrProps(stream);
}

// Every list of TzxLang, in kind order.
std::vector<TStrings*> Lists(const TzxCustomLang& Lang) {
    std::vector<TStrings*> lists;
    // Relies on the kinds being consecutive values from stCaptions to stCharSets, giving the
    // eleven lists that the test at 118 compares.
    for (Integer kind = stCaptions; kind <= stCharSets; ++kind)
        lists.push_back(Lang.GetPropListByType(static_cast<TStringsType>(kind)));
    return lists;
}

TzxLang* LangOf(TComponent* Form) {
    // Searches only the components owned directly by Form and returns the first TzxLang found, or
    // nullptr when there is none.
    for (Integer index = 0; index < Form->ComponentCount(); ++index)
        if (auto* lang = dynamic_cast<TzxLang*>(Form->Components(index)))
            return lang;
    return nullptr;
}

class TranslationData : public TLangFormTest<TForm> {
protected:
    void SetUp() override {
        // Registration and initialisation run before the base SetUp. Form and Lang exist only
        // after it, so the names are set afterwards. The form-file test looks for "zxLang1", and
        // the inherited fixture gives its ancestor these same names.
        RegisterClxClasses();
        InitQzxComp();
        TLangFormTest::SetUp();
        Form->SetName("DataForm");
        Lang->SetName("zxLang1");
    }

    // Three languages with a line in every list, a line break in a caption
    // and an empty value in the middle of a string.
    void FillThreeLanguages() {
        TStringList names;
        names.SetText("English\nDeutsch\nSuomi\n");
        Lang->SetLangNames(&names);
        // Switched before the lines exist: applying would drop the lines of
        // components this form does not have.
        Lang->SetActLang(2);
        Lang->Captions()->Add(Line({"TDataForm", "Data", "Daten", "Tiedot"}));
        Lang->Captions()->Add(Line({"Button1", "Two\nlines", "Zwei\nZeilen", ""}));
        Lang->Hints()->Add(Line({"Button1", "Press", "Drücken", "Paina"}));
        Lang->DisplayLabels()->Add(Line({"Field1", "Name", "Name", "Nimi"}));
        Lang->Fonts()->Add(Line({"Button1", "Sans,10", "Sans,10", "Sans,11"}));
        Lang->MultiLines()->Add(Line({"Memo1.Lines", "a\nb", "c\nd", "e\nf"}));
        Lang->Strings()->Add(Line({"SID_HELLO", "Hello", "", "Hei"}));
        Lang->OtherStrings()->Add(Line({"Edit1.Text", "x", "y", "z"}));
        Lang->Locales()->Add(Line({"Decimal Separator", ".", ",", ","}));
        Lang->Collections()->Add(Line({"Grid1.Columns.0.Title", "T", "T", "O"}));
        Lang->CharSets()->Add(Line({"Button1", "ANSI_CHARSET", "ANSI_CHARSET", "ANSI_CHARSET"}));
    }

    // Compares each kind's text against the fixture's Lang, then the language count, the active
    // index and the names. An active index of 2 yielding "Deutsch" shows that the index counts
    // from one.
    void ExpectSameTranslations(TzxLang* Read) {
        ASSERT_NE(Read, nullptr);
        std::vector<TStrings*> expected = Lists(*Lang), read = Lists(*Read);
        for (std::size_t kind = 0; kind < expected.size(); ++kind)
            EXPECT_EQ(read[kind]->Text(), expected[kind]->Text()) << KindHeaders[kind];
        EXPECT_EQ(Read->NumOfLanguages(), 3);
        EXPECT_EQ(Read->ActiveLanguage(), 2);
        EXPECT_EQ(Read->LangNames()->Text(), "English\nDeutsch\nSuomi\n");
        EXPECT_EQ(Read->Language(), u"Deutsch");
    }
};

TEST_F(TranslationData, WritesAHeaderPerKeptKindThenItsLinesWithLineBreaksAs25And26) {
    // DlgsCaptions starts with eleven lines (see the test at 130). Clearing it leaves only the two
    // lists filled below in the expected text.
    Lang->DlgsCaptions()->Clear();
    Lang->Captions()->Add(Line({"Button1", "Two\nlines"}));
    Lang->Captions()->Add("");
    Lang->Strings()->Add(Line({"S1", "x"}));
    AnsiString expected;
    // Every header is written, each ending in CRLF, even for kinds with no lines. Fields are
    // separated by \1 with a trailing \1.
    for (const char* header : KindHeaders) {
        expected += AnsiString(header) + "\r\n";
        if (AnsiString(header) == "stCaptions")
            expected += "Button1\1Two\x19\x1Alines\1\r\n\r\n";
        if (AnsiString(header) == "stStrings")
            expected += "S1\1x\1\r\n";
    }
    EXPECT_EQ(Written(*Lang), expected);
}

TEST_F(TranslationData, ReadsBackIntoTheListsItNames) {
    FillThreeLanguages();
    TForm* other = NewForm<TForm>(nullptr);
    auto* copy = NewComponent<TzxLang>(other);
    // This line is in copy's OtherStrings before the read, yet afterwards the list equals Lang's.
    // Reading a named kind replaces its lines instead of appending to them.
    copy->OtherStrings()->Add("kept? no");
    ReadInto(*copy, Written(*Lang));
    for (std::size_t kind = 0; kind < 11; ++kind)
        EXPECT_EQ(Lists(*copy)[kind]->Text(), Lists(*Lang)[kind]->Text()) << KindHeaders[kind];
    // The 25/26 pair comes back as "\n", and the empty fourth field survives.
    EXPECT_EQ(copy->Captions()->Get(1), Line({"Button1", "Two\nlines", "Zwei\nZeilen", ""}));
    delete other;
}

TEST_F(TranslationData, KindsTheContentLeavesOutKeepTheirLinesAndUnknownListsAreSkipped) {
    Lang->Hints()->Add(Line({"Old", "hint"}));
    Lang->Captions()->Add(Line({"Old", "caption"}));
    // Text before the first header is ignored. "stListView_TreeView_Items" is no kind here, so its
    // line is skipped. "STCAPTIONS" matches stCaptions regardless of case and replaces the old
    // caption. The literal is split after "\x1A" so that "B" is not read as part of the hex
    // escape.
    ReadInto(*Lang, "ignored before any kind\r\n"
                    "stListView_TreeView_Items\r\n"
                    "Item0\1node\1\r\n"
                    "STCAPTIONS\r\n"
                    "Button1\1A\x19\x1A"
                    "B\1\r\n");
    EXPECT_EQ(Lang->Captions()->Text(), Line({"Button1", "A\nB"}) + "\n");
    // Hints is not named in the content, so it keeps its line. DlgsCaptions likewise keeps its
    // eleven lines.
    EXPECT_EQ(Lang->Hints()->Text(), Line({"Old", "hint"}) + "\n");
    EXPECT_EQ(Lang->DlgsCaptions()->Count(), 11);
}

TEST_F(TranslationData, LinesTheOldFormatLosesSurviveEscaped) {
    // Each entry is one that the plain format cannot carry as it stands: a lone CR, a line
    // spelling a header in any case, a literal 0x19 0x1A pair that would decode as a line break, a
    // lone 0x19, and lines opening with ';' or '['.
    const std::vector<AnsiString> awkward = {
        Line({"Button1", "carriage\rreturn"}),
        "stHints",
        "STCAPTIONS",
        Line({"Literal", AnsiString("twenty-five\x19\x1Atwenty-six")}),
        Line({"Lone", AnsiString("\x19")}),
        "\x19-",
        Line({"Both", "cr\r\nlf"}),
        "",
        ";not a comment",
        "[not a section]"};
    for (const AnsiString& line : awkward)
        Lang->Captions()->Add(line);
    // A Strings line that spells a header must come back as a line and must not start a new kind.
    Lang->Strings()->Add("stStrings");
    const AnsiString content = Written(*Lang);
    // rfind with position 0 is a starts-with check. Once any line needs escaping, "EscapedLines"
    // precedes the first header.
    EXPECT_EQ(content.rfind("EscapedLines\r\nstCaptions\r\n", 0), 0u) << content;

    TForm* other = NewForm<TForm>(nullptr);
    auto* copy = NewComponent<TzxLang>(other);
    ReadInto(*copy, content);
    EXPECT_EQ(copy->Captions()->Count(), static_cast<Integer>(awkward.size()));
    for (std::size_t index = 0; index < awkward.size(); ++index)
        EXPECT_EQ(copy->Captions()->Get(static_cast<Integer>(index)), awkward[index]) << index;
    EXPECT_EQ(copy->Strings()->Text(), "stStrings\n");
    // Hints stays empty, so the "stHints" caption line did not open the Hints kind.
    EXPECT_EQ(copy->Hints()->Count(), 0);
    delete other;
}

TEST_F(TranslationData, AFormSavedAndReadBackInBothFormatsHasTheSameLists) {
    FillThreeLanguages();
    TTempDir directory;
    const AnsiString binaryFile = directory.File("data.xfm");
    const AnsiString textFile = directory.File("data.txt");
    // The same form is saved once as a binary resource and once as text. Each file is then loaded
    // and checked the same way.
    WriteComponentResFile(binaryFile, Form);
    SaveComponentToTextFile(textFile, Form);
    for (const AnsiString& file : {binaryFile, textFile}) {
        std::unique_ptr<TComponent> read(LoadComponentFromFile(file));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->ClassName(), "TForm");
        TzxLang* readLang = LangOf(read.get());
        ExpectSameTranslations(readLang);
        // "sid_hello" finds the "SID_HELLO" line, and column 3 is the third language's value,
        // "Hei".
        EXPECT_EQ(readLang->StringTable()->GetTranslationByID(u"sid_hello", 3), u"Hei") << file;
    }
    TStringList text;
    text.LoadFromFile(textFile);
    // In the text file the lists appear as one "TranslationData" binary property nested under
    // zxLang1. No list is written as its own property.
    EXPECT_NE(text.Text().find("  object zxLang1: TzxLang\n"), AnsiString::npos);
    EXPECT_NE(text.Text().find("    TranslationData = {\n"), AnsiString::npos) << text.Text();
    for (const char* list : {"Captions", "Hints", "Strings", "DlgsCaptions"})
        EXPECT_EQ(text.Text().find("    " + AnsiString(list) + " ="), AnsiString::npos) << list;
}

class InheritedTranslationData : public TranslationData {
protected:
    void SetUp() override {
        TranslationData::SetUp();
        // The ancestor repeats the descendant's names and its single caption line, so an unchanged
        // descendant has nothing of its own to write.
        Ancestor = NewForm<TForm>(nullptr);
        Ancestor->SetName("DataForm");
        AncestorLang = NewComponent<TzxLang>(Ancestor);
        AncestorLang->SetName("zxLang1");
        Lang->Captions()->Add(Line({"Button1", "OK"}));
        AncestorLang->Captions()->Add(Line({"Button1", "OK"}));
    }
    void TearDown() override {
        // The ancestor was created without an owner, so it is deleted here, before the base
        // teardown.
        delete Ancestor;
        TranslationData::TearDown();
    }

    bool DescendantWritesTranslationData() {
        TMemoryStream stream;
        // True when writing Form against Ancestor emits a TranslationData property, meaning the
        // lists were judged to differ.
        WriteDescendent(stream, Form, Ancestor);
        return Bytes(stream).find("TranslationData") != AnsiString::npos;
    }

    TForm* Ancestor = nullptr;
    TzxLang* AncestorLang = nullptr;
};

TEST_F(InheritedTranslationData, WritesOnlyWhatDiffersFromTheAncestor) {
    EXPECT_FALSE(DescendantWritesTranslationData());
    // Only the case of "OK" changes, yet the descendant now writes its lists, so the comparison is
    // case-sensitive.
    Lang->Captions()->Put(0, Line({"Button1", "ok"}));
    EXPECT_TRUE(DescendantWritesTranslationData()) << "the case of a text counts";
}

TEST_F(InheritedTranslationData, UseInheritedDataWritesNone) {
    Lang->UseInheritedData = true;
    // With UseInheritedData set, even a Strings line the ancestor lacks is not written. Clearing
    // the flag writes it.
    Lang->Strings()->Add(Line({"S1", "own"}));
    EXPECT_FALSE(DescendantWritesTranslationData());
    Lang->UseInheritedData = false;
    EXPECT_TRUE(DescendantWritesTranslationData());
}

TEST(TranslationLineEscape, ReadsBackEveryLineAndLeavesPlainLinesAlone) {
    // "stCaption" is not a header because the header is "stCaptions". "a=b" and the empty line
    // also pass through unchanged.
    for (const AnsiString& plain : {AnsiString("Button1\1OK\1"), AnsiString(""), AnsiString("a=b"),
                                    AnsiString("stCaption")}) {
        EXPECT_FALSE(TranslationLineNeedsEscape(plain)) << plain;
        EXPECT_EQ(EscapeTranslationLine(plain), plain);
    }
    for (const AnsiString& awkward :
         {AnsiString("a\rb"), AnsiString("stFonts"), AnsiString("StListView_TreeView_Items"),
          AnsiString(";x"), AnsiString("[a=b]"), AnsiString("\x19\x19\x1A"), AnsiString("\x19")}) {
        EXPECT_TRUE(TranslationLineNeedsEscape(awkward)) << awkward;
        AnsiString escaped = EscapeTranslationLine(awkward);
        EXPECT_EQ(escaped.find_first_of("\r\n"), AnsiString::npos);
        TStringsType kind;
        EXPECT_FALSE(IsKindHeader(escaped, kind));
        EXPECT_NE(escaped.front(), ';');
        EXPECT_NE(escaped.front(), '[');
        EXPECT_EQ(UnescapeTranslationLine(escaped), awkward);
    }
    // A 0x19 followed by an unrecognised character, and a trailing 0x19, pass through unescaping
    // unchanged.
    EXPECT_EQ(UnescapeTranslationLine("a\x19q\x19"), "a\x19q\x19") << "unknown pairs stay";
}

TEST(TranslationLineEscape, KeysAndValuesSurviveTheIniEngine) {
    TMemIniFile ini("");
    // Unescaped, "[a" would read as a section, ";note" as a comment, and "two\r\nlines" would
    // split across INI lines.
    const std::vector<std::pair<AnsiString, AnsiString>> entries = {
        {"[a", "b]"}, {";note", "two\r\nlines"}, {"plain", "text"}};
    for (const auto& [key, value] : entries)
        ini.WriteString("Captions", EscapeTranslationLine(key), EscapeTranslationLine(value));
    TStringList text;
    ini.GetStrings(text);
    TMemIniFile reread("");
    reread.SetStrings(text);
    TStringList keys;
    reread.ReadSection("Captions", keys);
    ASSERT_EQ(keys.Count(), 3) << text.Text();
    for (const auto& [key, value] : entries)
        EXPECT_EQ(UnescapeTranslationLine(
                      reread.ReadString("Captions", EscapeTranslationLine(key), "missing")),
                  value)
            << key;
    TStringList sections;
    reread.ReadSections(sections);
    // Only one section survives the round trip, so no escaped key became a section header.
    EXPECT_EQ(sections.Text(), "Captions\n");
}

} // namespace
