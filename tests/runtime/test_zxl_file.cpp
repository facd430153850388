// The text translation file: the bytes written, round trips of every kind
// and of extended translations, merges, single language columns, and
// damaged texts that must leave the component as it was.
#include "LangTestSupport.h"

#include "TestSupport.h"
#include "clx/ComCtrls.h"
#include "clx/Forms.h"
#include "clx/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using namespace zxtest;

// A form whose name "MainForm" differs from its class name. Tests can therefore tell keys prefixed
// with the class name ("TMainForm.") from keys prefixed with the component name ("MainForm."). The
// constructor gives it a button and two labels that translation lines can name. It also adds a
// status bar whose three panels make Status.Panels[1] and Status.Panels[2] real paths.
class TMainForm : public TForm {
    ZX_CLASS(TMainForm, TForm)
public:
    explicit TMainForm(TComponent* AOwner) : TForm(AOwner) {
        SetName("MainForm");
        SetCaption("Main");
        Button1 = AddControl<TButton>(this, "Button1");
        Button1->SetCaption("OK");
        Label1 = AddControl<TLabel>(this, "Label1");
        Label1->SetCaption("Hello");
        Label2 = AddControl<TLabel>(this, "Label2");
        Status = AddControl<TStatusBar>(this, "Status");
        // Each Add appends one panel, so the panels get the indexes 0, 1 and 2 in the order Name,
        // Size, Date.
        for (const char* text : {"Name", "Size", "Date"})
            Status->Panels()->Add()->SetText(text);
    }
    TButton* Button1;
    TLabel* Label1;
    TLabel* Label2;
    TStatusBar* Status;
};

// A second form class with a Label1 of its own. Its keys share file sections with TMainForm's
// keys, so only the class prefix of a key tells which form a line belongs to.
class TOtherForm : public TForm {
    ZX_CLASS(TOtherForm, TForm)
public:
    explicit TOtherForm(TComponent* AOwner) : TForm(AOwner) {
        SetName("OtherForm");
        Label1 = AddControl<TLabel>(this, "Label1");
    }
    TLabel* Label1;
};

// Sets the language count to the number of names given, then the names themselves. SetUp and
// FreshLang both pass two names, so every component in these tests starts with two value columns.
void SetNames(TzxCustomLang& Lang, std::initializer_list<AnsiString> Names) {
    TStringList names;
    for (const AnsiString& name : Names)
        names.Add(name);
    Lang.SetNumLang(static_cast<Integer>(names.Count()));
    Lang.SetLangNames(&names);
}

// Returns a string stream holding Text. The tests load or merge from it and, in several tests,
// save back into the same stream afterwards.
TStringStream TextStream(const AnsiString& Text) {
    return TStringStream(Text);
}

// Everything a load may change, to show that a failed one changed nothing.
// The file keeps its keys sorted, so the lines are compared in that order.
AnsiString StateOf(const TzxCustomLang& Lang) {
    // Built as one string so that a single EXPECT_EQ compares the lists, the names, the count, the
    // fixed languages and the extended items all at once.
    AnsiString state;
    // Walks every kind number; a kind for which GetPropListByType gives no list adds nothing to
    // the state.
    for (Integer kind = stCaptions; kind < StringsTypeCount; ++kind)
        if (TStrings* list = Lang.GetPropListByType(static_cast<TStringsType>(kind))) {
            TStringList sorted;
            sorted.Assign(list);
            sorted.Sort();
            // The kind number heads each block, so two kinds holding equal text still give
            // different states.
            state += "[" + IntToStr(kind) + "]" + sorted.Text();
        }
    // Holds both the names and the count, because a load could change one without the other.
    state += "names:" + Lang.LangNames()->Text() + IntToStr(Lang.NumOfLanguages());
    state += "fixed:" + Lang.FixedLanguages()->Text();
    // Extended items are compared in list order and unsorted, by identifier and values; their
    // property type is left out, so tests check it on its own.
    for (Integer index = 0; index < Lang.ExtendedTranslations()->Count(); ++index) {
        const TzxExtendedItem* item = Lang.ExtendedTranslations()->Items(index);
        state += "ext:" + item->GetIdentifier() + "=" + item->Values();
    }
    return state;
}

// The fixture's form and its component Lang come from TLangFormTest. SetUp gives Lang two
// languages. Other holds a second form only for tests that call FreshLang.
class ZxlFile : public TLangFormTest<TMainForm> {
protected:
    void SetUp() override {
        TLangFormTest::SetUp();
        SetNames(*Lang, {"English", "Deutsch"});
    }
    // A second form of the same class with its own component, as another
    // run of the application would have it.
    TzxLang* FreshLang() {
        Other = NewForm<TMainForm>(nullptr);
        auto* lang = NewComponent<TzxLang>(Other);
        SetNames(*lang, {"English", "Deutsch"});
        return lang;
    }
    void TearDown() override {
        // Other is nullptr unless FreshLang was called, and deleting a null pointer does nothing.
        delete Other;
        TLangFormTest::TearDown();
    }
    TMainForm* Other = nullptr;
};

// ---------------------------------------------------------------------------
// The bytes of the file

TEST_F(ZxlFile, TwoFormsAndTwoLanguagesGiveTheExpectedText) {
    // A line whose key equals the form's class name is the owner's line; the file writes it as
    // TMainForm.TMainForm.
    Lang->Captions()->Add(Line({"TMainForm", "Main", "Haupt"}));
    Lang->Captions()->Add(Line({"Button1", "OK", "Gut"}));
    Lang->Hints()->Add(Line({"Button1", "Press", "Drücken"}));
    auto* otherForm = NewForm<TOtherForm>(nullptr);
    auto* otherLang = NewComponent<TzxLang>(otherForm);
    SetNames(*otherLang, {"English", "Deutsch"});
    otherLang->Captions()->Add(Line({"Label1", "Hello", "Hallo"}));

    // All three saves write into one stream, and each save merges its own section with what the
    // stream already holds. The return value counts the keys written for that form and kind: 2
    // captions, 1 hint and 1 caption of TOtherForm.
    TStringStream file;
    EXPECT_EQ(Lang->SaveToStream(stCaptions, file, u"~!@#"), 2);
    EXPECT_EQ(Lang->SaveToStream(stHints, file, u"~!@#"), 1);
    EXPECT_EQ(otherLang->SaveToStream(stCaptions, file, u"~!@#"), 1);
    delete otherForm;

    // Keys within a section are sorted, so Button1 comes before TMainForm and TOtherForm.Label1
    // follows both. Every value, the last included, ends with the delimiter. Sections come in the
    // order Captions, Hints, Language names, OPTIONS, and an empty line follows each one.
    EXPECT_EQ(file.DataString(), "[Captions]\n"
                                 "TMainForm.Button1=OK~!@#Gut~!@#\n"
                                 "TMainForm.TMainForm=Main~!@#Haupt~!@#\n"
                                 "TOtherForm.Label1=Hello~!@#Hallo~!@#\n"
                                 "\n"
                                 "[Hints]\n"
                                 "TMainForm.Button1=Press~!@#Drücken~!@#\n"
                                 "\n"
                                 "[Language names - for internal use only!]\n"
                                 "Language_1=English\n"
                                 "Language_2=Deutsch\n"
                                 "\n"
                                 "[OPTIONS]\n"
                                 "DELIMITER=~!@#\n"
                                 "\n");
}

// This input holds a comment, a names section with a different header, a section after it and no
// empty lines. The save keeps TOtherForm's line exactly as it was, delimiter included, although
// the new delimiter is "|". It drops the comment and that names section, and writes Zebra after
// OPTIONS.
TEST_F(ZxlFile, WritingOneFormKeepsOtherSectionsAndDropsCommentsAndTheOlderNames) {
    TStringStream file("; a comment\n"
                       "[Captions]\n"
                       "TOtherForm.Label1=Hi~!@#\n"
                       "[Language names - for intenal use only!]\n"
                       "Language_1=Old\n"
                       "[Zebra]\n"
                       "Z=1\n");
    Lang->Captions()->Add(Line({"Label1", "Hello", "Hallo"}));
    Lang->SaveToStream(stCaptions, file, u"|");
    EXPECT_EQ(file.DataString(), "[Captions]\n"
                                 "TMainForm.Label1=Hello|Hallo|\n"
                                 "TOtherForm.Label1=Hi~!@#\n"
                                 "\n"
                                 "[Language names - for internal use only!]\n"
                                 "Language_1=English\n"
                                 "Language_2=Deutsch\n"
                                 "\n"
                                 "[OPTIONS]\n"
                                 "DELIMITER=|\n"
                                 "\n"
                                 "[Zebra]\n"
                                 "Z=1\n"
                                 "\n");
}

// With the second name emptied, the save writes "Language N2" in its place, as the last check
// shows.
TEST_F(ZxlFile, IndexMarksLineBreaksAndMissingNamesAreWrittenAsTheFormatWants) {
    Lang->LangNames()->Put(1, "");
    Lang->Collections()->Add(Line({"Status.Panels[1].Text", "Size", "Größe"}));
    Lang->MultiLines()->Add(Line({"Memo1.Lines", "one\r\ntwo", "eins\nzwei"}));
    TStringStream file;
    Lang->SaveToStream(stCollections, file, u"~!@#");
    Lang->SaveToStream(stMultiLines, file, u"~!@#");
    // A bracketed index such as [1] is written as -1+ inside the key.
    EXPECT_NE(file.DataString().find("TMainForm.Status.Panels-1+.Text=Size~!@#Größe~!@#\n"),
              AnsiString::npos);
    // The test expects CR LF to become \x19\x1a and a lone LF to become \x1a, so every value stays
    // on one line of the file.
    EXPECT_NE(file.DataString().find("TMainForm.Memo1.Lines=one\x19\x1atwo~!@#eins\x1azwei~!@#\n"),
              AnsiString::npos);
    EXPECT_NE(file.DataString().find("Language_2=Language N2\n"), AnsiString::npos);
}

// "MainForm." is the form's component name. Saving Captions removes this form's keys with that
// prefix from Captions only, and the Hints key with the same name stays.
TEST_F(ZxlFile, SavingDropsTheOlderFormsKeysOfThatSectionOnly) {
    TStringStream file("[Captions]\n"
                       "MainForm.Label2=old\n"
                       "[Hints]\n"
                       "MainForm.Label2=old hint\n");
    Lang->Captions()->Add(Line({"Label1", "Hello", "Hallo"}));
    Lang->SaveToStream(stCaptions, file, u"~!@#");
    EXPECT_EQ(file.DataString().find("MainForm.Label2=old\n"), AnsiString::npos);
    EXPECT_NE(file.DataString().find("MainForm.Label2=old hint\n"), AnsiString::npos);
}

// A key holding "=" could not be split again on reading. The test also refuses an empty delimiter
// and a delimiter with a line break. Every refusal throws before anything is written, so the
// stream still holds its first text.
TEST_F(ZxlFile, KeysAndTextsThatWouldBreakTheFileAreRefusedAndTheStreamIsKept) {
    const AnsiString before = "[Captions]\nTOtherForm.Label1=Hi~!@#\n";
    TStringStream file(before);
    Lang->OtherStrings()->Add(Line({"Label1.Hint=x", "a", "b"}));
    // MessageOf runs the lambda and returns the message of the ELanguageError it throws, which
    // lets the test check the exact wording.
    EXPECT_EQ(MessageOf<ELanguageError>([&] { Lang->SaveToStream(stOtherStrings, file, u"~"); }),
              "The key \"Label1.Hint=x\" cannot be written to a translation file!");
    EXPECT_THROW(Lang->SaveToStream(stCaptions, file, u""), ELanguageError);
    EXPECT_THROW(Lang->SaveToStream(stCaptions, file, u"a\nb"), ELanguageError);
    EXPECT_EQ(file.DataString(), before);
}

TEST_F(ZxlFile, AValueThatWouldReadBackOtherwiseIsRefusedAndTheStreamIsKept) {
    const AnsiString before = "[Captions]\nTOtherForm.Label1=Hi~!@#\n";
    TStringStream file(before);
    // The file's delimiter inside a text, one that runs into the delimiter
    // after it, and the codes that stand for line breaks in the file.
    Lang->Captions()->Add(Line({"Label1", "50~!@#", "60"}));
    EXPECT_EQ(MessageOf<ELanguageError>([&] { Lang->SaveToStream(stCaptions, file, u"~!@#"); }),
              "The value of \"Label1\" cannot be written to a translation file with the "
              "delimiter \"~!@#\"!");
    Lang->Captions()->Clear();
    // "a~" followed by the delimiter "~~" gives "a~~~", which reads back as "a" followed by a
    // value starting with "~", so this save is refused.
    Lang->Captions()->Add(Line({"Label1", "a~", "b"}));
    EXPECT_THROW(Lang->SaveToStream(stCaptions, file, u"~~"), ELanguageError);
    // Only stHints is saved here, so the Captions line left over from the previous step plays no
    // part in this refusal.
    Lang->Hints()->Add(Line({"Label1", "a\x19", "b"}));
    EXPECT_THROW(Lang->SaveToStream(stHints, file, u"|"), ELanguageError);
    EXPECT_EQ(file.DataString(), before);

    // The extended writer checks its values in the same way: here the first value holds the save's
    // delimiter "|".
    Lang->ExtendedTranslations()->Clear();
    TzxExtendedItem* item = Lang->ExtendedTranslations()->Add();
    item->SetIdentifier("Label1.Caption");
    item->SetValues(AnsiString("x|y") + D + "z" + D);
    EXPECT_THROW(Lang->SaveExtendedToStream(file, u"|"), ELanguageError);
    EXPECT_EQ(file.DataString(), before);
}

TEST_F(ZxlFile, AStreamThatIsNoTranslationTextIsNotOverwritten) {
    // The explicit length makes the string take the null byte and the bytes after it; without it
    // the text would end at "Hi".
    const AnsiString before = AnsiString("[Captions]\nTOtherForm.Label1=Hi\0there\n", 37);
    TStringStream file(before);
    Lang->Captions()->Add(Line({"Label1", "Hello", "Hallo"}));
    // The save reads the stream's text before writing and throws EReadError, so a stream that is
    // not translation text stays as it was.
    EXPECT_THROW(Lang->SaveToStream(stCaptions, file, u"~!@#"), EReadError);
    EXPECT_EQ(file.DataString(), before);
}

// For a kind the class does not keep, a save returns -1 and leaves the stream alone, a load
// returns -1 and a merge returns false.
TEST_F(ZxlFile, AKindTheClassDoesNotKeepIsNeitherWrittenNorRead) {
    TStringStream file("[ListView_TreeView_Items]\nTMainForm.LV.Items-0+=a~!@#\n");
    EXPECT_EQ(Lang->SaveToStream(stListView_TreeView_Items, file, u"~!@#"), -1);
    EXPECT_EQ(file.DataString(), "[ListView_TreeView_Items]\nTMainForm.LV.Items-0+=a~!@#\n");
    EXPECT_EQ(Lang->LoadFromStream(stListView_TreeView_Items, file, true), -1);
    EXPECT_FALSE(Lang->MergeFromStream(stListView_TreeView_Items, file));
}

// ---------------------------------------------------------------------------
// Reading one kind

TEST_F(ZxlFile, LoadingTakesThisFormsKeysAndPutsTheOwnersLineFirst) {
    auto file = TextStream("[Captions]\n"
                           "TMainForm.Button1=OK~!@#Gut~!@#\n"
                           "TMainForm.TMainForm=Main~!@#Haupt~!@#\n"
                           "TOtherForm.Label1=Hi~!@#Hallo~!@#\n");
    // The count covers every key of the section, TOtherForm's too, although only TMainForm's keys
    // become lines.
    EXPECT_EQ(Lang->LoadFromStream(stCaptions, file, true), 3) << "every key of the section";
    // The owner's line comes first, although the file sorts it after Button1.
    EXPECT_EQ(Lang->Captions()->Text(),
              Line({"TMainForm", "Main", "Haupt"}) + "\n" + Line({"Button1", "OK", "Gut"}) + "\n");
}

TEST_F(ZxlFile, AnOwnersKeyTheFileRepeatsGivesOneLineThatReadsBackAfterASave) {
    // The same owner key appears twice under [Other], once with the value "=" and once with an
    // empty value; it must still give exactly one line.
    auto file = TextStream("[Other]\nTMainForm.TMainForm==\nTMainForm.TMainForm=");
    Lang->LoadAllFromStream(file, true);
    TStrings& other = *Lang->GetPropListByType(stOtherStrings);
    ASSERT_EQ(other.Count(), 1) << other.Text();
    // Comparing the first ten characters checks only that the one line starts with the owner key
    // as Line writes it, whichever of the two values was kept.
    EXPECT_EQ(other.Get(0).substr(0, 10), Line({"TMainForm"}));
    const AnsiString loaded = other.Text();
    TStringStream saved;
    Lang->SaveAllToStream(saved, u"~!@#");
    saved.SetPosition(0);
    // Saving and loading again must give the same text, so the value kept on the first load
    // survives a round trip.
    Lang->LoadAllFromStream(saved, true);
    EXPECT_EQ(other.Text(), loaded);
}

// Language_4 is missing, so Language_5 after the gap is ignored and the count becomes 3. The
// options are read whatever the case of their section and key, so values split at "|".
TEST_F(ZxlFile, LoadingReadsTheLanguageNamesAndTheirCount) {
    auto file = TextStream("[Captions]\n"
                           "TMainForm.Button1=OK|Gut|Bien|\n"
                           "[Language names - for internal use only!]\n"
                           "Language_1=English\n"
                           "Language_2=Deutsch\n"
                           "Language_3=Français\n"
                           "Language_5=Skipped\n"
                           "[Options]\n"
                           "Delimiter=|\n");
    Lang->LoadFromStream(stCaptions, file, true);
    EXPECT_EQ(Lang->LangNames()->CommaText(), "English,Deutsch,Français");
    EXPECT_EQ(Lang->NumOfLanguages(), 3);
    EXPECT_EQ(Lang->Captions()->Get(0), Line({"Button1", "OK", "Gut", "Bien"}));
}

TEST_F(ZxlFile, LoadedNamesKeepTheLanguageNamedSoThatTheComponentReadsBack) {
    // The component is set to the second language before a file renames all the languages.
    Lang->SetActLang(2);
    auto renamed = TextStream("[Language names - for internal use only!]\n"
                              "Language_1=Fran\xC3\xA7"
                              "ais\nLanguage_2=Espa\xC3\xB1ol\nLanguage_3=Suomi\n");
    Lang->LoadAllFromStream(renamed, true);
    // The file has three names, which still include index 2, so the active index stays 2 and
    // Language() gives the new second name.
    EXPECT_EQ(Lang->ActiveLanguage(), 2);
    EXPECT_EQ(UTF8Encode(Lang->Language()), "Espa\xC3\xB1ol");

    // Fewer languages than the active one: back to the first.
    auto fewer = TextStream("[Language names - for internal use only!]\nLanguage_1=Suomi\n");
    Lang->LoadAllFromStream(fewer, true);
    // With only one name left, index 2 no longer exists and the active language falls back to 1.
    EXPECT_EQ(Lang->ActiveLanguage(), 1);
    EXPECT_EQ(UTF8Encode(Lang->Language()), "Suomi");
    TzxLang* copy = FreshLang();
    // Writing Lang as form text and reading it into a fresh component shows that the stored data
    // keeps the name "Suomi".
    ReadFormText(FormText(Lang), copy);
    EXPECT_EQ(UTF8Encode(copy->Language()), "Suomi");
}

TEST_F(ZxlFile, AFileNamingMoreLanguagesThanAComponentHoldsIsRefused) {
    Lang->Captions()->Add(Line({"Button1", "OK", "Gut"}));
    const AnsiString before = StateOf(*Lang);
    const AnsiString text = "[Captions]\nTMainForm.Button1=a~!@#b~!@#\n"
                            "[Language names - for internal use only!]\n" +
                            Numbered(MaxNumOfLanguages, "Language_%0:d=L%0:d\n");
    // One more name than the limit makes the file fail, as a single load (-1) and as a whole load
    // (EReadError), and nothing changes.
    auto tooMany = TextStream(text + "Language_256=L256\n");
    EXPECT_EQ(Lang->LoadFromStream(stCaptions, tooMany, true), -1);
    EXPECT_THROW(Lang->LoadAllFromStream(tooMany, true), EReadError);
    EXPECT_EQ(StateOf(*Lang), before);

    // A name after a gap is ignored, as Language_5 was before, so this file fits and the count
    // stays at the limit.
    auto fits = TextStream(text + "Language_257=after a gap\n");
    Lang->LoadAllFromStream(fits, true);
    EXPECT_EQ(Lang->NumOfLanguages(), MaxNumOfLanguages);
    EXPECT_EQ(Lang->Captions()->Get(0), Line({"Button1", "a", "b"}));
}

TEST_F(ZxlFile, AByteOrderMarkHidesNeitherTheOptionsNorTheFirstSection) {
    const AnsiString options = "[OPTIONS]\nDELIMITER=|\n";
    const AnsiString captions = "[Captions]\nTMainForm.Button1=OK|Gut|\n";
    // Both orders are tried, so a byte order mark in front of OPTIONS and a mark in front of
    // Captions are each covered.
    for (const AnsiString& text : {options + captions, captions + options}) {
        // The file's first line names the case in any failure message.
        const AnsiString first = text.substr(0, text.find('\n'));
        auto file = TextStream("\xEF\xBB\xBF" + text);
        EXPECT_EQ(Lang->LoadFromStream(stCaptions, file, true), 1) << first;
        EXPECT_EQ(Lang->Captions()->Text(), Line({"Button1", "OK", "Gut"}) + "\n") << first;
        Lang->SaveToStream(stCaptions, file, u"|");
        // The save rewrites the stream starting with the Captions section, without the byte order
        // mark.
        EXPECT_TRUE(file.DataString().starts_with("[Captions]\n")) << first;
    }
}

TEST_F(ZxlFile, AValueWithoutTheDelimiterIsTakenForTheFirstTwoLanguages) {
    auto file = TextStream("[Captions]\nTMainForm.Button1=OK\n");
    Lang->LoadFromStream(stCaptions, file, true);
    // With the fixture's two languages, a value holding no delimiter fills both columns with the
    // same text.
    EXPECT_EQ(Lang->Captions()->Get(0), Line({"Button1", "OK", "OK"}));
}

TEST_F(ZxlFile, TheCodesOfLineBreaksReadBackAsTheBreaksAloneOrTogether) {
    auto file = TextStream("[Multilines]\n"
                           "TMainForm.Memo1.Lines=one\x19two~!@#plain~!@#\n"
                           "TMainForm.Memo2.Lines=plain~!@#eins\x1azwei~!@#\n"
                           "TMainForm.Memo3.Lines=a\x19\x1a"
                           "b~!@#c~!@#\n");
    // A component is created for each memo key, so that each key names a component of the form.
    for (const char* memo : {"Memo1", "Memo2", "Memo3"})
        NewComponent<TComponent>(Form)->SetName(memo);
    EXPECT_TRUE(Lang->MergeAllFromStreamDNC(file));
    // The test expects \x19 alone to read back as CR, \x1a alone as LF and the two together as CR
    // LF.
    EXPECT_EQ(Lang->MultiLines()->Text(), Line({"Memo1.Lines", "one\rtwo", "plain"}) + "\n" +
                                              Line({"Memo2.Lines", "plain", "eins\nzwei"}) + "\n" +
                                              Line({"Memo3.Lines", "a\r\nb", "c"}) + "\n");
}

TEST_F(ZxlFile, IndexMarksMapBackToBracketsEveryOne) {
    auto file = TextStream("[Collections]\n"
                           "TMainForm.Status.Panels-1+.Text=Size~!@#Größe~!@#\n"
                           "TMainForm.Status.Panels-2+.Items-3+.Text=a~!@#b~!@#\n");
    // Applying the language would drop the path no panel has.
    EXPECT_TRUE(Lang->MergeAllFromStreamDNC(file));
    // Every -N+ mark in a key turns back into [N], nested ones included.
    EXPECT_EQ(Lang->Collections()->Text(), Line({"Status.Panels[1].Text", "Size", "Größe"}) + "\n" +
                                               Line({"Status.Panels[2].Items[3].Text", "a", "b"}) +
                                               "\n");
}

// Keys prefixed with the form's component name are matched case-insensitively, and the lines are
// named by the rest of the key.
TEST_F(ZxlFile, OlderFormKeysLoadWhateverTheCaseOfTheComponentName) {
    auto file = TextStream("[Captions]\n"
                           "mainform.Button1=OK~!@#Gut~!@#\n"
                           "MAINFORM.Label1=Hi~!@#Hallo~!@#\n");
    Lang->LoadFromStream(stCaptions, file, true);
    EXPECT_EQ(Lang->Captions()->Text(),
              Line({"Button1", "OK", "Gut"}) + "\n" + Line({"Label1", "Hi", "Hallo"}) + "\n");
}

// Reading the form drops the lines of excluded properties too, so a file
// must not bring them back.
TEST_F(ZxlFile, ExcludedComponentsAndPropertiesAndSkippedValuesAreNotLoaded) {
    // The lowercase entry still excludes Label1, so names on this list are matched without regard
    // to case.
    Lang->DoNotTranslate()->Add("label1");
    Lang->SmartExcludeProps()->Add("Status.Hint");
    auto file = TextStream("[Captions]\n"
                           "TMainForm.Button1=\xff\n"
                           "TMainForm.Label1=Hi~!@#\n"
                           "TMainForm.Label2=Yo~!@#\n"
                           "[Other]\n"
                           "TMainForm.Status.Hint=typed~!@#\n"
                           "TMainForm.Status.Panels[1].Text=Size~!@#\n");
    Lang->LoadAllFromStream(file, true);
    // Button1 (the value \xff) and Label1 (excluded) give no line. Label2's single value followed
    // by a delimiter fills only one column, while a value with no delimiter fills both.
    EXPECT_EQ(Lang->Captions()->Text(), Line({"Label2", "Yo"}) + "\n");
    // Status.Hint is dropped because of the excluded property, while a key written with brackets
    // is read as it stands.
    EXPECT_EQ(Lang->GetPropListByType(stOtherStrings)->Text(),
              Line({"Status.Panels[1].Text", "Size"}) + "\n");
}

TEST_F(ZxlFile, LoadingWithoutClearingReplacesTheLinesOfTheFilesKeys) {
    Lang->Captions()->Add(Line({"Label1", "Hi", "Hallo"}));
    Lang->Captions()->Add(Line({"Button1", "old", "alt"}));
    auto file =
        TextStream("[Captions]\nTMainForm.BUTTON1=OK~!@#Gut~!@#\nTMainForm.Label2=x~!@#y~!@#\n");
    Lang->LoadFromStream(stCaptions, file, false);
    // Without clearing, BUTTON1 replaces the Button1 line in its place, matched case-insensitively
    // and kept in the file's spelling. Label1, which the file lacks, stays, and the new Label2
    // line is appended.
    EXPECT_EQ(Lang->Captions()->Text(), Line({"Label1", "Hi", "Hallo"}) + "\n" +
                                            Line({"BUTTON1", "OK", "Gut"}) + "\n" +
                                            Line({"Label2", "x", "y"}) + "\n");
}

// A single load applies the active language, so Button1 takes the second column "Gut". It also
// drops the line for Gone, because the form has no such component.
TEST_F(ZxlFile, ASingleLoadAppliesTheLanguageAndDropsLinesOfMissingComponents) {
    Lang->SetActLang(2);
    auto file = TextStream("[Captions]\n"
                           "TMainForm.Button1=OK~!@#Gut~!@#\n"
                           "TMainForm.Gone=x~!@#y~!@#\n");
    Lang->LoadFromStream(stCaptions, file, true);
    EXPECT_EQ(Form->Button1->Caption(), "Gut");
    EXPECT_EQ(Lang->Captions()->Text(), Line({"Button1", "OK", "Gut"}) + "\n");
}

// ---------------------------------------------------------------------------
// Round trips

void FillEveryKind(TzxLang& Lang) {
    Lang.Captions()->Add(Line({"TMainForm", "Main", "Haupt"}));
    Lang.Captions()->Add(Line({"Button1", "OK", "Gut"}));
    Lang.Hints()->Add(Line({"Button1", "Press", ""}));
    Lang.DisplayLabels()->Add(Line({"Label1", "Name", "Name"}));
    Lang.Fonts()->Add(Line({"Label1", "Sans,10", "Serif,12"}));
    Lang.MultiLines()->Add(Line({"Label1.Caption", "one\r\ntwo", "eins\nzwei"}));
    Lang.DlgsCaptions()->Add(Line({"Extra", "Extra", "Zusatz"}));
    Lang.Strings()->Add(Line({"SHello", "Hello", "Hallo"}));
    Lang.Strings()->Add(Line({"SEmpty", "", "nur deutsch"}));
    Lang.OtherStrings()->Add(Line({"Label2.Hint", "tip", "Tipp"}));
    Lang.Locales()->Add(Line({"Decimal Separator", ".", ","}));
    Lang.Collections()->Add(Line({"Status.Panels[2].Text", "Date", "Datum"}));
    Lang.CharSets()->Add(Line({"Label1", "ANSI_CHARSET", "ANSI_CHARSET"}));
    TzxExtendedItem* item = Lang.ExtendedTranslations()->Add();
    item->SetIdentifier("Label2.Caption");
    item->SetValues(Line({"first\r\nline", "erste"}));
    item->SetPropertyType(tkLString);
}

TEST_F(ZxlFile, EveryKindAndTheExtendedTranslationsSurviveAWholeFile) {
    FillEveryKind(*Lang);
    const AnsiString saved = StateOf(*Lang);
    TStringStream file;
    Lang->SaveAllToStream(file, u"~!@#");

    TzxLang* fresh = FreshLang();
    fresh->LoadAllFromStream(file, true);
    EXPECT_EQ(StateOf(*fresh), saved);
    // StateOf leaves out the property type, so this line checks it after the round trip.
    EXPECT_EQ(fresh->ExtendedTranslations()->Items(0)->PropertyType(), tkLString);
}

TEST_F(ZxlFile, SavingAllAppendsAtTheStreamsPosition) {
    Lang->Captions()->Add(Line({"Button1", "OK", "Gut"}));
    TStringStream file("HEAD");
    // The position sits after the four bytes of HEAD, so the save must add its text there and keep
    // HEAD in front of it.
    file.SetPosition(4);
    Lang->SaveAllToStream(file, u"~!@#");
    EXPECT_TRUE(file.DataString().starts_with("HEAD[Captions]\nTMainForm.Button1=OK~!@#Gut~!@#\n"));
    EXPECT_TRUE(file.DataString().ends_with("[OPTIONS]\nDelimiter=~!@#\n\n"))
        << "the extended writer writes the key last, in its own spelling";
}

TEST_F(ZxlFile, ExtendedEntriesWriteTheirTypeKindAndReadWithTheirOwnDelimiterKey) {
    TzxExtendedItem* item = Lang->ExtendedTranslations()->Add();
    item->SetIdentifier("Button1.Caption");
    item->SetValues(Line({"OK", "Gut"}));
    item->SetPropertyType(tkWString);
    // The stream already holds an OPTIONS delimiter that differs from the one this save uses.
    TStringStream file("[OPTIONS]\nDELIMITER=~!@#\n");
    Lang->SaveExtendedToStream(file, u"#");
    // The property type is written as an extra key: the identifier followed by _TypeKind.
    EXPECT_NE(file.DataString().find("[Extended]\nTMainForm.Button1.Caption=OK#Gut#\n"
                                     "TMainForm.Button1.Caption_TypeKind=tkWString\n"),
              AnsiString::npos);
    // The old delimiter entry is replaced by "#", so a later load splits the values at "#".
    EXPECT_NE(file.DataString().find("[OPTIONS]\nDelimiter=#\n"), AnsiString::npos);

    TzxLang* fresh = FreshLang();
    fresh->LoadExtendedFromStream(file, true);
    ASSERT_EQ(fresh->ExtendedTranslations()->Count(), 1);
    EXPECT_EQ(fresh->ExtendedTranslations()->Items(0)->Values(), Line({"OK", "Gut"}));
    EXPECT_EQ(fresh->ExtendedTranslations()->Items(0)->PropertyType(), tkWString);
}

// Two items exist before the load: one the file lacks, and one the file names in lowercase.
TEST_F(ZxlFile, LoadingExtendedUpdatesItemsItFindsAndKeepsTheOthersUnlessCleared) {
    TzxExtendedItem* kept = Lang->ExtendedTranslations()->Add();
    kept->SetIdentifier("Label1.Caption");
    kept->SetValues(Line({"a", "b"}));
    TzxExtendedItem* updated = Lang->ExtendedTranslations()->Add();
    updated->SetIdentifier("Button1.Caption");
    updated->SetValues(Line({"old", "alt"}));
    auto file = TextStream("[Extended]\n"
                           "TMainForm.button1.caption=OK~!@#Gut~!@#\n"
                           "TOtherForm.Label1.Caption=no~!@#\n");
    // Without clearing, the Button1 item is found case-insensitively and updated in place. The
    // TOtherForm key adds no item.
    Lang->LoadExtendedFromStream(file, false);
    ASSERT_EQ(Lang->ExtendedTranslations()->Count(), 2);
    EXPECT_EQ(updated->Values(), Line({"OK", "Gut"}));
    // The file has no _TypeKind key for this item, so its type comes back as tkUnknown.
    EXPECT_EQ(updated->PropertyType(), tkUnknown) << "no type kind entry";
    EXPECT_EQ(kept->Values(), Line({"a", "b"}));

    // Clearing first leaves only the file's item, named as the file spells it without the form
    // prefix.
    Lang->LoadExtendedFromStream(file, true);
    ASSERT_EQ(Lang->ExtendedTranslations()->Count(), 1);
    EXPECT_EQ(Lang->ExtendedTranslations()->Items(0)->GetIdentifier(), "button1.caption");
}

TEST_F(ZxlFile, FixedLanguagesStayUnlessTheFileMarksSome) {
    TStringList fixed;
    fixed.Add("Deutsch");
    Lang->SetFixedLanguages(&fixed);
    Lang->Captions()->Add(Line({"Button1", "OK", "Gut"}));
    TStringStream file;
    Lang->SaveAllToStream(file, u"~!@#");
    // After a save and a reload of the whole file, then a single load and a merge, the fixed list
    // must still read Deutsch.
    Lang->LoadAllFromStream(file, true);
    EXPECT_EQ(Lang->FixedLanguages()->Text(), "Deutsch\n");
    Lang->LoadFromStream(stCaptions, file, true);
    EXPECT_TRUE(Lang->MergeFromStream(stCaptions, file));
    EXPECT_EQ(Lang->FixedLanguages()->Text(), "Deutsch\n");

    auto marked = TextStream("[Language names - for internal use only!]\n"
                             "Language_1=English\nLanguage_2=Deutsch\n"
                             "[OPTIONS]\nLanguage_Fixed1=1\nLanguage_Fixed2=0\n");
    // This file has no Captions section, yet the single load still reads the marks: 1 fixes
    // English and 0 leaves Deutsch unfixed.
    Lang->LoadFromStream(stCaptions, marked, false);
    EXPECT_EQ(Lang->FixedLanguages()->Text(), "English\n");
}

// ---------------------------------------------------------------------------
// Merging

TEST_F(ZxlFile, MergingTakesTheFilesValuesAndKeepsTheLinesTheFileLacks) {
    Lang->Captions()->Add(Line({"Label1", "Hi", "Hallo"}));
    Lang->Captions()->Add(Line({"Button1", "old", "alt"}));
    auto file = TextStream("[Captions]\n"
                           "TMainForm.button1=OK~!@#Gut~!@#\n"
                           "TMainForm.Label2=x~!@#y~!@#\n");
    EXPECT_TRUE(Lang->MergeFromStream(stCaptions, file));
    // The file's lines come first, in file order and in the file's spelling (button1). Then come
    // the kept lines the file lacks.
    EXPECT_EQ(Lang->Captions()->Text(), Line({"button1", "OK", "Gut"}) + "\n" +
                                            Line({"Label2", "x", "y"}) + "\n" +
                                            Line({"Label1", "Hi", "Hallo"}) + "\n");
}

TEST_F(ZxlFile, AMergedOwnersLineStandsFirstOnceAndKeptLinesKeepTheirOrder) {
    Lang->Captions()->Add(Line({"tmainform", "old", "alt"}));
    Lang->Captions()->Add(Line({"Label2", "two", "zwei"}));
    Lang->Captions()->Add(Line({"Button1", "old", "alt"}));
    Lang->Captions()->Add(Line({"Label1", "one", "eins"}));
    // LABEL2 repeats Label2 apart from case; the merge keeps only the first of the two.
    Lang->Captions()->Add(Line({"LABEL2", "twice", "zweimal"}));
    auto file = TextStream("[Captions]\n"
                           "TMainForm.Button1=OK~!@#Gut~!@#\n"
                           "TMainForm.TMainForm=Main~!@#Haupt~!@#\n");
    EXPECT_TRUE(Lang->MergeFromStream(stCaptions, file));
    // The owner's line replaces "tmainform" and stands first, once. The file's Button1 line
    // follows, then the kept Label2 and Label1 in their old order.
    EXPECT_EQ(Lang->Captions()->Text(),
              Line({"TMainForm", "Main", "Haupt"}) + "\n" + Line({"Button1", "OK", "Gut"}) + "\n" +
                  Line({"Label2", "two", "zwei"}) + "\n" + Line({"Label1", "one", "eins"}) + "\n");
}

TEST_F(ZxlFile, MergingEveryKindSkipsTheKindsTheClassLacksAndReportsSuccess) {
    Lang->Strings()->Add(Line({"SMine", "mine", "meins"}));
    Lang->SetActLang(2);
    auto file = TextStream("[Captions]\nTMainForm.Button1=OK~!@#Gut~!@#\n"
                           "[Strings]\nTMainForm.SFile=file~!@#Datei~!@#\n");
    // The DNC merge takes the file's values without applying the language, so the caption stays
    // "OK" while the active language is 2.
    EXPECT_TRUE(Lang->MergeAllFromStreamDNC(file));
    EXPECT_EQ(Form->Button1->Caption(), "OK") << "the language is not applied";
    EXPECT_EQ(Lang->Strings()->Text(),
              Line({"SFile", "file", "Datei"}) + "\n" + Line({"SMine", "mine", "meins"}) + "\n");
    // The same text merged with MergeAllFromStream applies language 2, and the caption becomes
    // "Gut".
    EXPECT_TRUE(Lang->MergeAllFromStream(file));
    EXPECT_EQ(Form->Button1->Caption(), "Gut");
}

TEST_F(ZxlFile, AFailedMergeReportsFalseAndKeepsEveryList) {
    Lang->Captions()->Add(Line({"Button1", "old", "alt"}));
    const AnsiString before = StateOf(*Lang);
    // The text ends in a key without "=", which makes the whole text fail.
    auto file = TextStream("[Captions]\nTMainForm.Button1=OK~!@#Gut~!@#\nTMainForm.Lab");
    EXPECT_FALSE(Lang->MergeFromStream(stCaptions, file));
    // The failure shows in each merge entry point, and StateOf proves that none of them changed
    // anything.
    EXPECT_FALSE(Lang->MergeAllFromStreamDNC(file));
    EXPECT_FALSE(Lang->MergeAllFromStream(file));
    EXPECT_EQ(StateOf(*Lang), before);
}

TEST_F(ZxlFile, AfterAWholeMergeASingleMergeFinishesItsOwnWork) {
    auto file = TextStream("[Captions]\nTMainForm.Button1=OK~!@#Gut~!@#\nTMainForm.Gone=a~!@#\n");
    // The DNC merge does not apply the language, so the file's Gone line can stay in Captions.
    Lang->MergeAllFromStreamDNC(file);
    Lang->SetActLang(2);
    Lang->Captions()->Add(Line({"Gone2", "x", "y"}));
    // The single merge applies language 2 and drops the lines of missing components. This removes
    // Gone from the earlier merge and Gone2 added by hand, leaving only Button1.
    EXPECT_TRUE(Lang->MergeFromStream(stCaptions, file));
    EXPECT_EQ(Lang->Captions()->Text(), Line({"Button1", "OK", "Gut"}) + "\n");
    EXPECT_EQ(Form->Button1->Caption(), "Gut");
}

// ---------------------------------------------------------------------------
// Damaged texts

class DamagedZxl : public ZxlFile, public testing::WithParamInterface<AnsiString> {};

// Every entry point must fail on each damaged text without changing the component, and the save
// must throw before writing. Fixed languages are set so that StateOf also compares a non-empty
// fixed list.
TEST_P(DamagedZxl, FailsCleanlyAndLeavesTheComponentAsItWas) {
    FillEveryKind(*Lang);
    TStringList fixed;
    fixed.Add("English");
    Lang->SetFixedLanguages(&fixed);
    const AnsiString before = StateOf(*Lang);
    const AnsiString text = GetParam();

    auto file = TextStream(text);
    EXPECT_EQ(Lang->LoadFromStream(stCaptions, file, true), -1);
    EXPECT_FALSE(Lang->MergeFromStream(stCaptions, file));
    EXPECT_THROW(Lang->LoadAllFromStream(file, true), EReadError);
    EXPECT_THROW(Lang->LoadExtendedFromStream(file, true), EReadError);
    EXPECT_FALSE(Lang->MergeAllFromStream(file));
    EXPECT_EQ(StateOf(*Lang), before);
    EXPECT_THROW(Lang->SaveToStream(stCaptions, file, u"~!@#"), EReadError);
    EXPECT_EQ(file.DataString(), text) << "a damaged file is not overwritten";
}

// A well-formed start, so each damaged case puts its damage after readable sections and names.
const AnsiString GoodStart = "[Captions]\nTMainForm.Button1=OK~!@#Gut~!@#\n"
                             "[Language names - for internal use only!]\nLanguage_1=A\n";

// The cases are: a value of 10 * 1024 * 1024 = 10485760 bytes, a null byte in a value, a repeated
// Captions section ending in a key without "=", a cut-off section header, and an empty delimiter.
// They go on with names that start at Language_2, a type kind no kind matches, a _TypeKind key in
// other case with a value holding "~", and text that is not in sections.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedZxl,
    testing::Values(GoodStart + "TMainForm.Label1=" + AnsiString(10 * 1024 * 1024, 'x') + "\n",
                    GoodStart + AnsiString("TMainForm.Label1=a\0b\n", 21),
                    GoodStart + "[Captions]\nTMainForm.Lab", GoodStart + "[Capt",
                    GoodStart + "[OPTIONS]\nDELIMITER=\n",
                    "[Language names - for internal use only!]\nLanguage_2=B\n",
                    GoodStart + "[Extended]\nTMainForm.X=a\nTMainForm.X_TypeKind=tkBogus\n",
                    GoodStart + "[Extended]\nTMainForm.Label1.Width=40~!@#60~!@#\n"
                                "TMainForm.Label1.Width_TypeKiNd=tkI~teger\n",
                    AnsiString("ZXB file: TzxLang binary translation data\0\1\0\0\0", 47)));

} // namespace
