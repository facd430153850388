// The default fonts per language: their settings file, what a damaged one
// gives, a failing write at shut-down, and the "Default Fonts" dialog
// driven through its controls.
#include "EditorTestSupport.h"

#include "editor/Q_deffonts.h"

#include "runtime/DOriDaz.h"

#include <QtWidgets/QComboBox>

#include <fstream>

namespace {

using namespace zxtest;

// Tests TDefFontsList, which loads its entries from an ini file in the settings directory when it
// is built, and DefFontsDlg, which edits such a list. The tests rely on a list's destruction to
// write the file, so scoped blocks end one list before the next one reads. SetUp deletes the file,
// so every test starts with no entries. Damaged files are written by hand under the list's own
// section. The dialog is driven by a scripted dialog service that runs a callback while the form
// is modal.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TEditorEnvironment);

// The ini section the list reads and writes; entries in a hand-written file are seen only under
// this section.
const char* const Section = "\\Software\\Talvenko\\TzxLang\\EditorForm";

AnsiString FontsFile() {
    return TEditorEnvironment::SettingsDir().File("TDefFontsList.ini");
}

// Replaces the whole settings file with the section header followed by Text, which must bring its
// own key=value lines and newlines.
void WriteFontsFile(const std::string& Text) {
    std::ofstream(FontsFile()) << "[" << Section << "]\n" << Text;
}

class DefFonts : public testing::Test {
protected:
    // Deleting the file keeps one test's list from seeing entries that an earlier test's list
    // wrote when it was destroyed.
    void SetUp() override { std::remove(FontsFile().c_str()); }
};

TEST_F(DefFonts, TheSettingsFileRoundTripsTheListWithItsKeysAndLosesStaleEntries) {
    {
        // The first lifetime writes five entries, so the shorter list written later has to delete
        // the keys numbered 2 to 4.
        TDefFontsList list;
        for (const char* name : {"A", "B", "C", "D", "E"})
            list.AddDefFontItem(name, "DejaVu Sans", GREEK_CHARSET);
    }
    {
        // The second lifetime reads the five entries back and is not modified after loading. Clear
        // and two adds then leave two entries.
        TDefFontsList list;
        EXPECT_EQ(list.Count(), 5);
        EXPECT_FALSE(list.Modified());
        list.Clear();
        list.AddDefFontItem("Russian", "DejaVu Serif", RUSSIAN_CHARSET);
        // A name of 40 characters is stored cut to its first 32.
        list.AddDefFontItem(AnsiString(40, 'x'), "Noto Mono", UNICODE_CHARSET);
    }
    TMemIniFile file(FontsFile());
    EXPECT_EQ(file.ReadInteger(Section, "FontInfoCount", -1), 2);
    EXPECT_EQ(file.ReadString(Section, "FontInfoLang0", ""), "Russian");
    EXPECT_EQ(file.ReadString(Section, "FontInfoFont0", ""), "DejaVu Serif");
    EXPECT_EQ(file.ReadInteger(Section, "FontInfoCharset0", -1), Integer(RUSSIAN_CHARSET));
    EXPECT_EQ(file.ReadString(Section, "FontInfoLang1", ""), AnsiString(32, 'x'));
    // Keys past the new count, left over from the five-entry file, must be gone and not merely
    // ignored because of the count.
    for (const char* stale : {"FontInfoLang2", "FontInfoFont3", "FontInfoCharset4"})
        EXPECT_FALSE(file.ValueExists(Section, stale)) << stale;

    TDefFontsList again;
    // Lookups ignore case. A language that is not listed gives an empty font name and
    // UNICODE_CHARSET.
    EXPECT_EQ(again.GetLangFontName("RUSSIAN"), "DejaVu Serif");
    EXPECT_EQ(again.GetLangCharset("russian"), RUSSIAN_CHARSET);
    EXPECT_EQ(again.GetLangFontName("Greek"), "");
    EXPECT_EQ(again.GetLangCharset("Greek"), UNICODE_CHARSET);
}

TEST_F(DefFonts, AnUnknownCharsetTakesTheDefaultAndAHugeCountStopsAtTheFirstMissingEntry) {
    // The count is two billion, but only entries 0 and 1 exist, so loading stops at the first
    // missing entry and gives 2. Charsets 99 and -3 both fall back to UNICODE_CHARSET.
    WriteFontsFile("FontInfoCount=2000000000\n"
                   "FontInfoLang0=Russian\nFontInfoFont0=DejaVu Serif\nFontInfoCharset0=99\n"
                   "FontInfoLang1=Greek\nFontInfoFont1=DejaVu Sans\nFontInfoCharset1=-3\n");
    TDefFontsList list;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetLangCharset("Russian"), UNICODE_CHARSET);
    EXPECT_EQ(list.GetLangCharset("Greek"), UNICODE_CHARSET);
    EXPECT_EQ(list.GetLangFontName("Greek"), "DejaVu Sans");
}

TEST_F(DefFonts, AnEntryIsRemovedByItsOwnNameAndLongNamesAreCutTheSameWayForLookups) {
    TDefFontsList list;
    list.AddDefFontItem("Russian", "DejaVu Serif", RUSSIAN_CHARSET);
    list.AddDefFontItem("Greek", "DejaVu Sans", GREEK_CHARSET);
    // This name differs from the first entry only in case, so it replaces that entry instead of
    // adding a third one. After one removal, only Greek is left.
    list.AddDefFontItem("RUSSIAN", "Noto Serif", RUSSIAN_CHARSET);
    // The name handed over is the record's own, which the removal frees.
    list.RemoveDefFontItem(list.Items(0)->LangName);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->LangName, "Greek");

    const AnsiString longName = "Serbo-Croatian (Latin script, former Yugoslavia)";
    // This name is longer than 32 characters and is stored cut to 32. Lookup, uppercase lookup and
    // removal by the full name cut it the same way, so all three find the entry stored at index 1
    // after Greek.
    list.AddDefFontItem(longName, "DejaVu Sans Mono", EASTEUROPE_CHARSET);
    EXPECT_EQ(list.Items(1)->LangName, longName.substr(0, 32));
    EXPECT_EQ(list.GetLangFontName(longName), "DejaVu Sans Mono");
    EXPECT_EQ(list.GetLangCharset(AnsiUpperCase(longName)), EASTEUROPE_CHARSET);
    list.RemoveDefFontItem(longName);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetLangFontName(longName), "");
}

TEST_F(DefFonts, AFailedWriteAtShutDownIsReportedAndNotThrown) {
    // The executable name points into a directory that does not exist, so the write at destruction
    // fails. The exception handler is swapped for one that records its calls, and both are
    // restored before the final check.
    const AnsiString exeName = Application->ExeName();
    Application->SetExeName("/nonexistent-directory/zxeditor_test");
    std::vector<AnsiString> reports;
    TApplicationHandleException previous = ApplicationHandleException;
    ApplicationHandleException = [&](TObject*) { reports.push_back("report"); };
    auto* list = new TDefFontsList;
    list->AddDefFontItem("Russian", "DejaVu Serif", RUSSIAN_CHARSET);
    // The write failure must go to ApplicationHandleException and must not escape the destructor.
    EXPECT_NO_THROW(delete list);
    ApplicationHandleException = previous;
    Application->SetExeName(exeName);
    EXPECT_FALSE(reports.empty());
}

// The dialog through its controls: the user's picks in the combo boxes.
void Pick(TComboBox& Combo, const AnsiString& Text) {
    // Qt emits activated only for a user's pick, not for setCurrentIndex, so the signal is emitted
    // by hand after setting the index. The dialog reacts to it as it would to a click.
    auto* box = qobject_cast<QComboBox*>(Combo.Handle());
    const int index = Combo.Items()->IndexOf(Text);
    ASSERT_GE(index, 0) << Text;
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

TEST_F(DefFonts, TheDialogAddsOnlyNewLanguagesAndReplacesFontsOfSeveralRowsOnOK) {
    TDefFontsList list;
    list.AddDefFontItem("Russian", "DejaVu Serif", RUSSIAN_CHARSET);
    list.AddDefFontItem("Greek", "DejaVu Sans", GREEK_CHARSET);
    TScriptedDialogService dialogs;
    TDialogServiceGuard guard(dialogs);
    // The callback runs while the dialog is modal. Its edits reach the list only because the
    // dialog returns mrOk.
    dialogs.AnswerModal(mrOk, [&](TCustomForm& Form) {
        auto& dialog = dynamic_cast<TfrmDefFonts&>(Form);
        // GREEK matches the existing Greek entry regardless of case, so Add stays disabled until a
        // new name is typed.
        dialog.edLanguage->SetText("GREEK");
        Pick(*dialog.cbFontName, Screen->Fonts()->Get(0));
        Pick(*dialog.cbCharset, "GREEK_CHARSET");
        EXPECT_FALSE(dialog.btnAdd->Enabled());
        dialog.edLanguage->SetText("Hebrew");
        ASSERT_TRUE(dialog.btnAdd->Enabled());
        dialog.btnAdd->Click();
        EXPECT_FALSE(dialog.btnAdd->Enabled());

        // Selecting two rows puts a disabled placeholder in the language box. Replace then sets
        // the picked font on both rows, and each row keeps its own charset.
        dialog.ListView1->Items()->Item(0)->SetSelected(true);
        dialog.ListView1->Items()->Item(1)->SetSelected(true);
        EXPECT_EQ(dialog.edLanguage->Text(), "<multiple values>");
        EXPECT_FALSE(dialog.edLanguage->Enabled());
        Pick(*dialog.cbFontName, "DejaVu Sans Mono");
        dialog.btnReplace->Click();
    });
    EXPECT_EQ(DefFontsDlg(&list), mrOk);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0)->LangName, "Russian");
    EXPECT_EQ(list.Items(0)->FontName, "DejaVu Sans Mono");
    EXPECT_EQ(list.Items(0)->Charset, RUSSIAN_CHARSET);
    EXPECT_EQ(list.Items(1)->FontName, "DejaVu Sans Mono");
    // The new language is appended last with the charset picked in the combo.
    EXPECT_EQ(list.Items(2)->LangName, "Hebrew");
    EXPECT_EQ(list.Items(2)->Charset, GREEK_CHARSET);

    // The mrYes confirms the Clear, which empties the view. The list still keeps its three entries
    // because the dialog ends with mrCancel.
    dialogs.AnswerModal(mrCancel, [&](TCustomForm& Form) {
        auto& dialog = dynamic_cast<TfrmDefFonts&>(Form);
        dialogs.Answer(mrYes);
        dialog.btnClear->Click();
        EXPECT_EQ(dialog.ListView1->Items()->Count(), 0);
    });
    EXPECT_EQ(DefFontsDlg(&list), mrCancel);
    EXPECT_EQ(list.Count(), 3);
}

} // namespace
