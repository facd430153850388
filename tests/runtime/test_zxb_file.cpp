// The binary translation file: its exact layout, entries per owner form
// class, loading one form's entry, and damaged files refused cleanly with
// the component left as it was.
#include "LangTestSupport.h"

#include "TestSupport.h"
#include "clx/Forms.h"
#include "rtl/Filer.h"
#include "rtl/FormText.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace zxtest;

// Two form classes give two owner class names, so one file can hold an entry for each.
class TMainForm : public TForm {
    ZX_CLASS(TMainForm, TForm)
public:
    explicit TMainForm(TComponent* AOwner) : TForm(AOwner) {}
};

class TOtherForm : public TForm {
    ZX_CLASS(TOtherForm, TForm)
public:
    explicit TOtherForm(TComponent* AOwner) : TForm(AOwner) {}
};

// A form whose class name holds a "k", which the Kelvin sign folds to.
class TKeyForm : public TForm {
    ZX_CLASS(TKeyForm, TForm)
public:
    explicit TKeyForm(TComponent* AOwner) : TForm(AOwner) {}
};

// 41 characters of text plus the terminating NUL make the 42-byte signature that starts the
// header.
const std::string Signature("ZXB file: TzxLang binary translation data", 42);

// Returns two bytes, low byte first; any bits above 16 are dropped.
std::string Word16(std::size_t Value) {
    return {static_cast<char>(Value & 0xFF), static_cast<char>((Value >> 8) & 0xFF)};
}

// Returns four bytes, low word first and each word low byte first, so Word32(61) gives the bytes
// 61, 0, 0, 0.
std::string Word32(std::size_t Value) {
    return Word16(Value & 0xFFFF) + Word16(Value >> 16);
}

// Copies the stream's whole content, whatever its position.
std::string ContentOf(TMemoryStream& Stream) {
    return std::string(reinterpret_cast<const char*>(Stream.Memory()),
                       static_cast<std::size_t>(Stream.Size()));
}

std::string FileContent(const std::string& FileName) {
    TMemoryStream stream;
    stream.LoadFromFile(FileName);
    return ContentOf(stream);
}

void WriteFile(const std::string& FileName, const std::string& Content) {
    TMemoryStream stream;
    stream.WriteBuffer(Content.data(), static_cast<Integer>(Content.size()));
    stream.SaveToFile(FileName);
}

// Returns the component as WriteComponent writes it, which is what a file entry's record is
// expected to hold.
std::string RecordOf(TComponent* Component) {
    TMemoryStream stream;
    WriteComponent(stream, Component);
    return ContentOf(stream);
}

// Converts component text to its binary record, so records can be built by hand, including ones a
// component could not write itself.
std::string RecordOfText(const std::string& Text) {
    TStringStream input(Text);
    TMemoryStream output;
    ObjectTextToBinary(input, output);
    return ContentOf(output);
}

// A binary translation file built by hand from the layout: the header, the
// directory with the records' positions, then the records.
std::string BuiltFile(const std::vector<std::pair<std::string, std::string>>& Entries,
                      const std::string& FixedLanguages = "") {
    // The header is 46 bytes: the 42-byte signature, a 16-bit entry count and a 16-bit
    // fixed-languages length. The fixed-languages text follows, then one directory entry per
    // record: a 16-bit name length, the name, and a 32-bit record position.
    std::size_t position = 46 + FixedLanguages.size();
    for (const auto& [name, record] : Entries)
        position += 2 + name.size() + 4;
    std::string directory;
    std::string records;
    for (const auto& [name, record] : Entries) {
        // Positions count from the start of the file. For one entry "TMainForm" and no fixed
        // languages, the record sits at 46 + 2 + 9 + 4 = 61.
        directory += Word16(name.size()) + name + Word32(position + records.size());
        records += record;
    }
    // Header, fixed-languages text, directory, then the records back to back in directory order.
    return Signature + Word16(Entries.size()) + Word16(FixedLanguages.size()) + FixedLanguages +
           directory + records;
}

// Everything of a component that a load may change.
std::string StateOf(TzxCustomLang* Lang) {
    // Joins each list's text, the names, the language, the counts, the component count and each
    // extended item with "|", so any change a failed load made shows up as a different string.
    std::string state;
    // A kind for which GetPropListByType returns null is skipped.
    for (Integer kind = stCaptions; kind < StringsTypeCount; ++kind)
        if (TStrings* list = Lang->GetPropListByType(static_cast<TStringsType>(kind)))
            state += list->Text() + "|";
    state += Lang->LangNames()->Text() + UTF8Encode(Lang->Language()) + "|" +
             IntToStr(Lang->NumOfLanguages()) + IntToStr(Lang->ActiveLanguage()) + "|" +
             IntToStr(Lang->ComponentCount());
    // Each extended item adds its identifier and values.
    for (Integer index = 0; index < Lang->ExtendedTranslations()->Count(); ++index) {
        TzxExtendedItem* item = Lang->ExtendedTranslations()->Items(index);
        state += "|" + item->GetIdentifier() + "=" + item->Values();
    }
    return state;
}

class ZXBFile : public TLangFormTest<TMainForm> {
protected:
    void SetUp() override {
        InitQzxComp();
        TLangFormTest::SetUp();
        // The form class TMainForm names the entry, while the form and component names go into the
        // record.
        Form->SetName("MainForm");
        Lang->SetName("zxLang1");
        TStringList names;
        names.SetCommaText("English,Deutsch");
        Lang->SetLangNames(&names);
        // Two languages, a caption keyed by the form class, one for Label1 and one extended item,
        // so every part a load carries has content.
        Lang->Captions()->Add(Line({"TMainForm", "Main", "Haupt"}));
        Lang->Captions()->Add(Line({"Label1", "Name", "Name"}));
        TzxExtendedItem* item = Lang->ExtendedTranslations()->Add();
        item->SetIdentifier("Label1.Width");
        item->SetPropertyType(tkInteger);
        item->SetValues(Line({"40", "60"}));
    }
    void TearDown() override {
        // OtherForm stays null unless OtherLang ran; deleting the form also frees the component it
        // owns.
        delete OtherForm;
        TLangFormTest::TearDown();
    }

    // A form of another class with a translation component of its own.
    TzxLang* OtherLang() {
        // Each call makes a new form and a new component, and keeps the form in OtherForm.
        OtherForm = NewForm<TOtherForm>(nullptr);
        auto* lang = NewComponent<TzxLang>(OtherForm);
        lang->SetName("zxLangOther");
        lang->Hints()->Add(Line({"Edit1", "type here"}));
        return lang;
    }

    std::string SavedFile() {
        // A manager whose only entry is this test's component, written to memory.
        TZXBFileManager manager;
        manager.Add(Lang);
        TMemoryStream stream;
        manager.SaveToStream(stream);
        return ContentOf(stream);
    }

    // A fresh component on a fresh form of the main class, filled from File.
    bool LoadInto(TzxLang* Target, const std::string& File, const AnsiString& Name = "TMainForm") {
        // Loads Name's entry into Target. The result is false when the file has no entry of
        // exactly that name.
        TZXBFileManager manager;
        TStringStream stream(File);
        return manager.LoadFromStream(Target, Name, stream);
    }

    // Temporary directory for the files the tests write.
    TTempDir Dir;
    TOtherForm* OtherForm = nullptr;
};

// ---------------------------------------------------------------------------
// Layout

TEST_F(ZXBFile, OneFormGivesHeaderDirectoryAndRecordAtTheirPlaces) {
    const std::string file = SavedFile();
    const std::string record = RecordOf(Lang);
    // 61 bytes of header and directory come before the record.
    ASSERT_EQ(file.size(), 61 + record.size());
    EXPECT_EQ(file.substr(0, 42), Signature);
    // The signature's last byte is its NUL.
    EXPECT_EQ(file[41], '\0');
    EXPECT_EQ(file.substr(42, 2), Word16(1)) << "one entry";
    EXPECT_EQ(file.substr(44, 2), Word16(0)) << "no fixed languages";
    // The first directory entry: length 9, "TMainForm", then record position 61.
    EXPECT_EQ(file.substr(46, 2), Word16(9));
    EXPECT_EQ(file.substr(48, 9), "TMainForm");
    EXPECT_EQ(file.substr(57, 4), Word32(61));
    // The record begins with the four bytes WriteComponent puts first.
    EXPECT_EQ(file.substr(61, 4), "TPF0");
    EXPECT_EQ(file.substr(61), record);
    EXPECT_EQ(file, BuiltFile({{"TMainForm", record}}));

    TZXBFileManager manager;
    // A fresh manager with the same entry reads the record size without saving.
    manager.Add(Lang);
    // GetComponentSize gives the length in bytes of the record that saving would write.
    EXPECT_EQ(manager.GetComponentSize(0), static_cast<Integer>(record.size()));
}

TEST_F(ZXBFile, FixedLanguagesTextStandsBeforeTheDirectory) {
    TZXBFileManager manager;
    TStringList fixed;
    fixed.SetCommaText("English,Deutsch");
    // The source list is cleared after it is set, to show that the manager took a copy.
    manager.SetFixedLanguages(&fixed);
    fixed.Clear();
    EXPECT_EQ(manager.FixedLanguages()->Count(), 2) << "the manager keeps its own copy";
    manager.Add(Lang);
    manager.Add(OtherLang());
    TMemoryStream stream;
    manager.SaveToStream(stream);
    EXPECT_EQ(stream.Position(), stream.Size()) << "a caller may go on writing after the file";
    // "English\nDeutsch\n" is 16 bytes, so the header holds 16 and the directory starts at 62.
    EXPECT_EQ(ContentOf(stream), BuiltFile({{"TMainForm", RecordOf(Lang)},
                                            {"TOtherForm", RecordOf(OtherForm->Components(0))}},
                                           "English\nDeutsch\n"));

    TZXBFileManager read;
    stream.SetPosition(0);
    // ReadStreamContent reads the whole file into the manager: fixed languages, names, and one
    // component per entry.
    read.ReadStreamContent(stream);
    EXPECT_EQ(read.FixedLanguages()->CommaText(), "English,Deutsch");
    ASSERT_EQ(read.GetCompCount(), 2);
    EXPECT_EQ(read.GetOwnerNames(1), "TOtherForm");
    // The second entry's component comes back under the name it was saved with, and has no owner.
    EXPECT_EQ(read.GetzxComponents(1)->Name(), "zxLangOther");
    EXPECT_EQ(read.GetzxComponents(1)->Owner(), nullptr);
}

TEST_F(ZXBFile, RecordsAreAbsolutePositionsInTheStreamWritten) {
    TMemoryStream stream;
    // Six bytes before the file shift every record position by 6, so the position field at 6 + 57
    // holds 6 + 61.
    stream.WriteBuffer("prefix", 6);
    TZXBFileManager manager;
    manager.Add(Lang);
    manager.SaveToStream(stream);
    EXPECT_EQ(ContentOf(stream).substr(6 + 57, 4), Word32(6 + 61));
    // Loading starts at the stream's position, where the file begins.
    stream.SetPosition(6);
    TzxLang* copy = NewComponent<TzxLang>(NewForm<TMainForm>(nullptr));
    // The unique_ptr frees the form, and with it the component.
    std::unique_ptr<TComponent> form(copy->Owner());
    EXPECT_TRUE(TZXBFileManager().LoadFromStream(copy, "TMainForm", stream));
    EXPECT_EQ(copy->LangNames()->CommaText(), "English,Deutsch");
    EXPECT_EQ(copy->Captions()->Text(), Lang->Captions()->Text());
}

// ---------------------------------------------------------------------------
// Entries per owner form class

TEST_F(ZXBFile, ASecondFormIsAppendedAndTheFirstReplacedInPlace) {
    const std::string fileName = Dir.File("project.zxb");
    {
        // A manager made with a file name reads that file; when the file is missing it starts with
        // no entries.
        TZXBFileManager manager(fileName);
        EXPECT_EQ(manager.GetCompCount(), 0) << "a missing file starts empty";
        manager.Add(Lang);
        manager.SaveToFile(fileName);
    }
    {
        TZXBFileManager manager(fileName);
        // The second class has no entry yet, so it is appended after the first.
        manager.Add(OtherLang());
        manager.SaveToFile(fileName);
    }
    Lang->SetName("zxLangRenamed");
    {
        TZXBFileManager manager(fileName);
        ASSERT_EQ(manager.GetCompCount(), 2);
        // The first entry is found by class name and replaced at index 0, although the component's
        // name changed.
        manager.Add(Lang);
        EXPECT_EQ(manager.GetzxComponents(0), Lang);
        manager.SaveToFile(fileName);
    }
    TZXBFileManager manager(fileName);
    ASSERT_EQ(manager.GetCompCount(), 2);
    EXPECT_EQ(manager.OwnerNames()->CommaText(), "TMainForm,TOtherForm");
    EXPECT_EQ(manager.GetzxComponents(0)->Name(), "zxLangRenamed");
    EXPECT_EQ(manager.GetzxComponents(1)->Name(), "zxLangOther");
    EXPECT_EQ(manager.GetzxComponents(1)->Hints()->Text(), Line({"Edit1", "type here"}) + "\n");
    // The file equals the hand-built layout, with entries in the order they were first added.
    EXPECT_EQ(FileContent(fileName),
              BuiltFile({{"TMainForm", RecordOf(Lang)},
                         {"TOtherForm", RecordOf(OtherForm->Components(0))}}));
}

TEST_F(ZXBFile, EntriesAddedStayTheirFormsAndEntriesReadBelongToTheManager) {
    {
        TZXBFileManager manager;
        // Remove and Clear drop the manager's entries without freeing the form's component.
        manager.Add(Lang);
        manager.Remove(0);
        manager.Add(Lang);
        manager.Clear();
    }
    EXPECT_EQ(Lang->Owner(), Form) << "the form's component outlives the manager";
    EXPECT_EQ(Form->ComponentCount(), 1);

    TZXBFileManager manager;
    // Entries read from a file are new components without owner, not the form's own component.
    TStringStream stream(SavedFile());
    manager.ReadStreamContent(stream);
    TzxCustomLang* read = manager.GetzxComponents(0);
    EXPECT_NE(read, Lang);
    EXPECT_EQ(read->Owner(), nullptr);
    manager.Add(Lang) /* replaces, and frees, the component read */;
    EXPECT_EQ(manager.GetzxComponents(0), Lang);
    EXPECT_EQ(manager.GetCompCount(), 1);
}

TEST_F(ZXBFile, MovingAndRenamingKeepNamesAndComponentsInStep) {
    TZXBFileManager manager;
    manager.Add(Lang);
    TzxLang* other = OtherLang();
    manager.Add(other);
    // Move reorders names and components together.
    manager.Move(1, 0);
    EXPECT_EQ(manager.OwnerNames()->CommaText(), "TOtherForm,TMainForm");
    EXPECT_EQ(manager.GetzxComponents(0), other);
    // SetOwnerNames and SetzxComponents each change one side of an entry only.
    manager.SetOwnerNames(1, "TRenamedForm");
    manager.SetzxComponents(0, Lang);
    EXPECT_EQ(manager.GetzxComponents(0), Lang);
    EXPECT_EQ(manager.GetOwnerNames(1), "TRenamedForm");
    // An index past the end or below 0 raises EListError when reading, moving or removing.
    EXPECT_THROW(manager.GetzxComponents(2), EListError);
    EXPECT_THROW(manager.Move(0, 2), EListError);
    EXPECT_THROW(manager.Remove(-1), EListError);
}

TEST_F(ZXBFile, AFormsEntryIsTheFirstNamedLikeItsClassAfterEveryChangeOfTheNames) {
    TZXBFileManager manager;
    TzxLang* other = OtherLang();
    manager.Add(other);
    manager.Add(Lang);
    // After the Move the entries are TMainForm holding Lang and TOtherForm holding other. Renaming
    // the second to "TMAINFORM" then gives two names that are equal ignoring case.
    manager.Move(1, 0);
    manager.SetOwnerNames(1, "TMAINFORM");
    // Add replaces the component of the first name equal to the owner's class ignoring case, here
    // index 0, so the count stays 2.
    manager.Add(Lang);
    EXPECT_EQ(manager.GetCompCount(), 2);
    EXPECT_EQ(manager.GetzxComponents(0), Lang);
    EXPECT_EQ(manager.GetzxComponents(1), other) << "the first of equal names is the entry";

    manager.Remove(0);
    // The one remaining entry is "TMAINFORM" holding other. Adding Lang replaces the component and
    // keeps the stored name with its case.
    manager.SetzxComponents(0, other);
    manager.Add(Lang);
    EXPECT_EQ(manager.OwnerNames()->CommaText(), "TMAINFORM");
    EXPECT_EQ(manager.GetzxComponents(0), Lang) << "a name differing in case is the entry";

    std::unique_ptr<TKeyForm> keyForm(NewForm<TKeyForm>(nullptr));
    auto* keyLang = NewComponent<TzxLang>(keyForm.get());
    // The name is stored as UTF-8 and still matches the class TKeyForm ignoring case, so adding
    // keyLang replaces the entry instead of appending one.
    manager.OwnerNames()->Put(0, "T\u212AEYFORM");
    manager.Add(keyLang);
    EXPECT_EQ(manager.GetCompCount(), 1) << "the Kelvin sign folds to k";
    EXPECT_EQ(manager.GetzxComponents(0), keyLang);
    // Lang and other are appended. The last Add of Lang then replaces its own entry at index 1.
    manager.Add(Lang);
    manager.Add(other);
    manager.Add(Lang);
    EXPECT_EQ(manager.OwnerNames()->CommaText(), "T\u212AEYFORM,TMainForm,TOtherForm");
    EXPECT_EQ(manager.GetzxComponents(1), Lang);
}

TEST_F(ZXBFile, AssignGivesAnotherManagerCopiesOfItsOwn) {
    TZXBFileManager source;
    source.Add(Lang);
    TStringList fixed;
    fixed.Add("English");
    source.SetFixedLanguages(&fixed);
    TZXBFileManager copy;
    TStringStream other(SavedFile());
    copy.ReadStreamContent(other);
    // Assign drops the entry read before and gives the copy new components without owner, with the
    // same names, fixed languages and record bytes.
    copy.Assign(&source);
    ASSERT_EQ(copy.GetCompCount(), 1);
    EXPECT_NE(copy.GetzxComponents(0), Lang);
    EXPECT_EQ(copy.GetzxComponents(0)->Owner(), nullptr);
    EXPECT_EQ(copy.GetOwnerNames(0), "TMainForm");
    EXPECT_EQ(copy.FixedLanguages()->Text(), "English\n");
    EXPECT_EQ(RecordOf(copy.GetzxComponents(0)), RecordOf(Lang));

    TStringList list;
    // A string list cannot take a manager's content, so its Assign raises EConvertError.
    EXPECT_THROW(list.Assign(&source), EConvertError);
}

TEST_F(ZXBFile, ComponentsTheTranslationComponentOwnsStayOutOfItsRecord) {
    // The translation component owns this component, yet its name must not appear in the written
    // file.
    NewComponent<TComponent>(Lang)->SetName("InnerPart");
    const std::string file = SavedFile();
    EXPECT_EQ(file.find("InnerPart"), std::string::npos);
    TZXBFileManager manager;
    TStringStream stream(file);
    manager.ReadStreamContent(stream);
    // The component read back owns nothing.
    EXPECT_EQ(manager.GetzxComponents(0)->ComponentCount(), 0);
}

TEST_F(ZXBFile, AComponentWithoutOwnerHasNoEntry) {
    std::unique_ptr<TzxLang> loose(NewComponent<TzxLang>(nullptr));
    TZXBFileManager manager;
    // The entry name comes from the owner's class, so a component without owner is refused with
    // ELanguageError and nothing is added.
    EXPECT_THROW(manager.Add(loose.get()), ELanguageError);
    EXPECT_EQ(manager.GetCompCount(), 0);
}

// ---------------------------------------------------------------------------
// Loading one form's entry

TEST_F(ZXBFile, LoadingTakesListsNamesAndExtendedItemsOfTheOwnersEntry) {
    // The main form's entry comes second, so the load must find it by name rather than take the
    // first.
    const std::string file =
        BuiltFile({{"TOtherForm", RecordOfText("object zxLangOther: TzxLang\n"
                                               "  LangNames.Strings = ('X')\nend\n")},
                   {"TMainForm", RecordOfText("object zxLang1: TzxLang\n"
                                              "  NumOfLanguages = 3\n"
                                              "  LangDelim = 1\n"
                                              "  LangNames.Strings = ('en' 'de' 'fr')\n"
                                              "  ExtendedTranslations = <\n"
                                              "    item\n"
                                              "      Identifier = 'Edit1.MaxLength'\n"
                                              "      PropertyType = tkInteger\n"
                                              "      Values = '5'#1'6'#1'7'#1\n"
                                              "    end>\n"
                                              "end\n")}});
    // The active language 2, set before the load, lies within the entry's three languages and is
    // kept; Language becomes the second name, "de".
    Lang->SetActLang(2);
    ASSERT_TRUE(LoadInto(Lang, file));
    EXPECT_EQ(Lang->LangNames()->CommaText(), "en,de,fr");
    EXPECT_EQ(Lang->NumOfLanguages(), 3);
    EXPECT_EQ(Lang->Language(), u"de");
    EXPECT_EQ(Lang->ActiveLanguage(), 2);
    // The entry has no captions, so the component's two caption lines are gone after the load.
    EXPECT_EQ(Lang->Captions()->Count(), 0) << "the entry's lists replace the component's";
    ASSERT_EQ(Lang->ExtendedTranslations()->Count(), 1);
    TzxExtendedItem* item = Lang->ExtendedTranslations()->Items(0);
    EXPECT_EQ(item->GetIdentifier(), "Edit1.MaxLength");
    EXPECT_EQ(item->PropertyType(), tkInteger);
    EXPECT_EQ(item->Values(), Line({"5", "6", "7"}));
    EXPECT_EQ(Lang->ComponentCount(), 0) << "nothing of the load stays behind";
}

TEST_F(ZXBFile, AnOwnerNameDifferingInCaseFindsNothingAndChangesNothing) {
    const std::string file = SavedFile();
    Lang->ExtendedTranslations()->Clear();
    const std::string cleared = StateOf(Lang);
    // Loading matches owner names exactly, though Add ignores case. The failed load leaves the
    // cleared state as it was.
    EXPECT_FALSE(LoadInto(Lang, file, "TMAINFORM"));
    EXPECT_EQ(StateOf(Lang), cleared);
    EXPECT_TRUE(LoadInto(Lang, file));
    EXPECT_EQ(Lang->ExtendedTranslations()->Count(), 1);
}

TEST_F(ZXBFile, ARecordsReferencesAndEventNamesAreIgnored) {
    const std::string file =
        BuiltFile({{"TMainForm", RecordOfText("object zxLang1: TzxLang\n"
                                              "  LangDispatcher = Dispatcher1\n"
                                              "  OnChangeLanguage = LangChanged\n"
                                              "  LangNames.Strings = ('a' 'b')\n"
                                              "end\n")}});
    ASSERT_TRUE(LoadInto(Lang, file));
    EXPECT_EQ(Lang->LangNames()->CommaText(), "a,b");
    EXPECT_EQ(Lang->LangDispatcher(), nullptr);
    EXPECT_FALSE(Lang->OnChangeLanguage);

    TZXBFileManager manager;
    TStringStream stream(file);
    manager.ReadStreamContent(stream);
    EXPECT_EQ(manager.GetzxComponents(0)->LangDispatcher(), nullptr);
    EXPECT_EQ(manager.GetzxComponents(0)->OnChangeLanguage.HandlerName(), "");
}

TEST_F(ZXBFile, AFileWithFewerLanguagesThanTheActiveOneIsRefused) {
    // The file holds two languages, fewer than the active language 3, so the load raises
    // EReadError and the state taken before it is unchanged.
    const std::string file = SavedFile();
    Lang->SetNumLang(3);
    Lang->SetActLang(3);
    const std::string before = StateOf(Lang);
    EXPECT_THROW(LoadInto(Lang, file), EReadError);
    EXPECT_EQ(StateOf(Lang), before);
}

TEST_F(ZXBFile, AnEntryWithMoreLanguagesThanAComponentHoldsIsRefused) {
    const std::string before = StateOf(Lang);
    // Each case goes one past MaxNumOfLanguages, once as language names and once as the count.
    // Each is refused and leaves the component as it was.
    for (const AnsiString& property :
         {"LangNames.Strings = (" + Numbered(MaxNumOfLanguages + 1, " 'L%0:d'") + ")",
          "NumOfLanguages = " + IntToStr(MaxNumOfLanguages + 1)}) {
        const std::string file = BuiltFile(
            {{"TMainForm", RecordOfText("object zxLang1: TzxLang\n  " + property + "\nend\n")}});
        EXPECT_THROW(LoadInto(Lang, file), EReadError) << property;
        EXPECT_EQ(StateOf(Lang), before);
    }
}

TEST_F(ZXBFile, LoadingOneListTakesOnlyThatList) {
    const std::string fileName = Dir.File("one.ZXB");
    TZXBFileManager saver;
    saver.Add(Lang);
    saver.SaveToFile(fileName);
    TStringList names;
    names.Add("only");
    Lang->SetLangNames(&names);
    Lang->Captions()->Clear();
    // A changed dialog caption, used below to show that a load which finds no entry leaves it
    // alone.
    Lang->DlgsCaptions()->Put(0, Line({"Information", "Auskunft"}));
    TZXBFileManager manager;
    // LoadPropFromFile copies only the captions; the language names, set to "only", and the
    // extended item stay as they were.
    EXPECT_TRUE(manager.LoadPropFromFile(stCaptions, fileName, Lang, "TMainForm"));
    EXPECT_EQ(Lang->Captions()->Text(), Line({"TMainForm", "Main", "Haupt"}) + "\n" +
                                            Line({"Label1", "Name", "Name"}) + "\n");
    EXPECT_EQ(Lang->LangNames()->CommaText(), "only");
    EXPECT_EQ(Lang->ExtendedTranslations()->Count(), 1);
    // With no entry for the class, the result is false.
    EXPECT_FALSE(manager.LoadPropFromFile(stDlgsCaptions, fileName, Lang, "TNoSuchForm"));
    EXPECT_EQ(Lang->DlgsCaptions()->Get(0), Line({"Information", "Auskunft"}))
        << "a file without the form's entry leaves the list alone";
}

// ---------------------------------------------------------------------------
// Through the translation component

// Every list of the component with a line of its own, delimiters, line
// breaks and empty values included.
void FillEveryKind(TzxCustomLang* Lang) {
    // Keys made of "Key" plus the kind number keep each list's lines apart. In the first line the
    // first value holds a CR LF and the second is empty; the second line reverses that.
    for (Integer kind = stCaptions; kind < StringsTypeCount; ++kind)
        if (TStrings* list = Lang->GetPropListByType(static_cast<TStringsType>(kind))) {
            const AnsiString key = "Key" + IntToStr(kind);
            list->Add(Line({key, "first\r\nline", ""}));
            list->Add(Line({key + ".More", "", "second " + IntToStr(kind)}));
        }
}

TEST_F(ZXBFile, EveryKindAndTheExtendedItemsTravelThroughTheFile) {
    FillEveryKind(Lang);
    const std::string fileName = Dir.File("all.zxb");
    // SaveAllToBinaryFile writes the component's entry under its owner's class.
    Lang->SaveAllToBinaryFile(fileName);
    const std::string saved = StateOf(Lang);

    std::unique_ptr<TMainForm> copyForm(NewForm<TMainForm>(nullptr));
    auto* copy = NewComponent<TzxLang>(copyForm.get());
    ASSERT_TRUE(TZXBFileManager().LoadFromFile(copy, "TMainForm", fileName));
    // Every list, the names, the counts and the extended items match those saved.
    EXPECT_EQ(StateOf(copy), saved);
    // Strings holds the two lines FillEveryKind added to it.
    EXPECT_EQ(copy->Strings()->Count(), 2);
    ASSERT_EQ(copy->ExtendedTranslations()->Count(), 1);
    EXPECT_EQ(copy->ExtendedTranslations()->Items(0)->PropertyType(), tkInteger);
}

TEST_F(ZXBFile, SavingIntoAMissingFileGivesOneEntryForTheOwnersClass) {
    const std::string fileName = Dir.File("missing.ZXB");
    // The file does not exist yet, so it is created with one entry, exactly as the layout gives
    // it.
    Lang->SaveAllToBinaryFile(fileName);
    const std::string file = FileContent(fileName);
    EXPECT_EQ(file, BuiltFile({{"TMainForm", RecordOf(Lang)}}));
    EXPECT_EQ(file.substr(61, 4), "TPF0");

    // The other form's save appends an entry. The main form's second save replaces its own entry,
    // now with the added caption, and keeps the order.
    OtherLang()->SaveAllToBinaryFile(fileName);
    Lang->Captions()->Add(Line({"Label2", "Second", "Zweite"}));
    Lang->SaveAllToBinaryFile(fileName);
    EXPECT_EQ(FileContent(fileName),
              BuiltFile({{"TMainForm", RecordOf(Lang)},
                         {"TOtherForm", RecordOf(OtherForm->Components(0))}}));
}

TEST_F(ZXBFile, LoadingAppliesTheActiveLanguage) {
    const std::string fileName = Dir.File("apply.zxb");
    Lang->SaveAllToBinaryFile(fileName);
    std::unique_ptr<TMainForm> form(NewForm<TMainForm>(nullptr));
    // "Main" is language 1 of the form's caption line in the saved file.
    form->SetCaption("Main");
    auto* lang = NewComponent<TzxLang>(form.get());
    TStringList names;
    names.SetCommaText("one,two");
    lang->SetLangNames(&names);
    // The loading component's active language 2 is kept and applied. The caption becomes language
    // 2's "Haupt", and Language takes the second name from the file.
    lang->SetActLang(2);
    lang->LoadAllFromBinaryFile(fileName);
    EXPECT_EQ(form->Caption(), "Haupt");
    EXPECT_EQ(lang->Language(), u"Deutsch");
}

TEST_F(ZXBFile, AfterLoadingTheFormsOwnLineStandsFirst) {
    // The form's caption line is moved to second place before saving.
    Lang->Captions()->Move(0, 1);
    Lang->Hints()->Add(Line({"Label1", "h1", "h2"}));
    Lang->Hints()->Add(Line({"TMainFormX", "not", "mine"}));
    Lang->Hints()->Add(Line({"TMainForm", "form", "hint"}));
    Lang->MultiLines()->Add(Line({"Memo1.Lines", "a", "b"}));
    Lang->MultiLines()->Add(Line({"TMainForm", "stays", "put"}));
    const std::string file = SavedFile();
    // After the load, the line keyed by the form class stands first in captions and hints.
    // "TMainFormX" has another key, so it keeps its place after "Label1".
    ASSERT_TRUE(LoadInto(Lang, file));
    EXPECT_EQ(Lang->Captions()->Get(0), Line({"TMainForm", "Main", "Haupt"}));
    EXPECT_EQ(Lang->Hints()->Get(0), Line({"TMainForm", "form", "hint"}));
    EXPECT_EQ(Lang->Hints()->Get(1), Line({"Label1", "h1", "h2"}));
    EXPECT_EQ(Lang->Hints()->Get(2), Line({"TMainFormX", "not", "mine"}));
    // In MultiLines the form's line stays in second place.
    EXPECT_EQ(Lang->MultiLines()->Get(1), Line({"TMainForm", "stays", "put"}));
}

TEST_F(ZXBFile, AStreamIsReadFromItsPositionAndAComponentWithoutOwnerLoadsNothing) {
    FillEveryKind(Lang);
    TMemoryStream stream;
    stream.WriteBuffer("head", 4);
    TZXBFileManager manager;
    manager.Add(Lang);
    manager.SaveToStream(stream);

    // A component without owner has no class to find an entry for, so loading leaves it as it was.
    std::unique_ptr<TzxLang> loose(NewComponent<TzxLang>(nullptr));
    const std::string looseState = StateOf(loose.get());
    stream.SetPosition(4);
    loose->LoadAllFromBinaryStream(stream);
    EXPECT_EQ(StateOf(loose.get()), looseState);

    std::unique_ptr<TMainForm> form(NewForm<TMainForm>(nullptr));
    auto* lang = NewComponent<TzxLang>(form.get());
    // The stream is set back to 4 before each load, where the file begins after the 4-byte prefix.
    stream.SetPosition(4);
    lang->LoadAllFromBinaryStream(stream);
    EXPECT_EQ(lang->Strings()->Text(), Lang->Strings()->Text());
    EXPECT_EQ(lang->LangNames()->Text(), Lang->LangNames()->Text());
    EXPECT_EQ(lang->ExtendedTranslations()->Count(), 1);
}

TEST_F(ZXBFile, LoadingOneListRebuildsTheStringTableForStrings) {
    Lang->Strings()->Add(Line({"Greeting", "Hello", "Hallo"}));
    const std::string fileName = Dir.File("strings.zxb");
    Lang->SaveAllToBinaryFile(fileName);
    // UpdateStrCollections empties the table here, so only the load can fill it again.
    Lang->Strings()->Clear();
    Lang->UpdateStrCollections();
    Lang->Captions()->Clear();
    // Loading the Strings list alone also rebuilds the table from that list.
    Lang->LoadPropFromBinaryFile(stStrings, fileName);
    EXPECT_EQ(Lang->Strings()->Text(), Line({"Greeting", "Hello", "Hallo"}) + "\n");
    EXPECT_EQ(Lang->Captions()->Count(), 0) << "other lists are left alone";
    ASSERT_EQ(Lang->StringTable()->Count(), 1);
    EXPECT_EQ(Lang->StringTable()->Items(0)->ID(), u"Greeting");
}

// ---------------------------------------------------------------------------
// Damaged files

// A file whose bytes were changed by Damage, with what reading it raises.
struct TDamage {
    // Label shown through SCOPED_TRACE.
    const char* What;
    std::function<std::string(std::string File)> Damage;
    // The expected message; a "*" matches any text, as ExpectMessage applies it.
    const char* Message;
};

// Overwrites bytes at At in a copy of the file, keeping its length.
std::string Patch(std::string File, std::size_t At, const std::string& Bytes) {
    return File.replace(At, Bytes.size(), Bytes);
}

const std::vector<TDamage>& Damages() {
    // Each case damages the one-entry file that SavedFile writes: header at bytes 0 to 45, name
    // length at 46, record position at 57, record at 61. Cutting the file to 45 bytes leaves it
    // one short of the header. The cases with a "*" depend on the file size or on the reader's own
    // wording.
    static const std::vector<TDamage> damages = {
        {"empty", [](std::string) { return std::string(); }, "Unrecognized stream format!"},
        {"header cut short", [](std::string File) { return File.substr(0, 45); },
         "Unrecognized stream format!"},
        {"signature's first byte", [](std::string File) { return Patch(File, 0, "z"); },
         "Unrecognized stream format!"},
        {"signature's NUL", [](std::string File) { return Patch(File, 41, "!"); },
         "Unrecognized stream format!"},
        {"entry count past the end",
         [](std::string File) { return Patch(File, 42, Word16(40000)); },
         "Damaged binary translation data: 40000 directory entries run past the end at position "
         "42"},
        {"fixed-languages length past the end",
         [](std::string File) { return Patch(File, 44, Word16(65535)); },
         "Damaged binary translation data: the length 65535 of fixed-languages text runs past the "
         "end at position 44"},
        {"name length past the end",
         [](std::string File) { return Patch(File, 46, Word16(50000)); },
         "Damaged binary translation data: the length 50000 of an owner name runs past the end at "
         "position 46"},
        {"record position past the end",
         [](std::string File) { return Patch(File, 57, Word32(File.size())); },
         "Damaged binary translation data: record position * lies outside the records at position "
         "57"},
        {"record position inside the header",
         [](std::string File) { return Patch(File, 57, Word32(0)); },
         "Damaged binary translation data: record position 0 lies outside the records at "
         "position 57"},
        {"huge record position",
         [](std::string File) { return Patch(File, 57, Word32(0xFFFFFFFF)); },
         "Damaged binary translation data: record position 4294967295 lies outside the records "
         "at position 57"},
        {"record cut short", [](std::string File) { return File.substr(0, File.size() - 3); },
         "*(record of TMainForm at position 61)"},
        {"record of a foreign class",
         [](std::string File) {
             // Keeps the header and directory but puts, at position 61, a record whose class is no
             // TzxCustomLang.
             return File.substr(0, 61) + RecordOfText("object Form1: TComponent\nend\n");
         },
         "Invalid class type: TComponent is not a TzxCustomLang (record of TMainForm at position "
         "61)"},
        {"record with a child",
         [](std::string File) {
             // A record whose component holds a child component is refused as invalid.
             return File.substr(0, 61) +
                    RecordOfText("object zxLang1: TzxLang\n  object Inner: TzxLang\n  end\nend\n");
         },
         "Invalid stream format (record of TMainForm at position 61)"},
        {"huge string length in the record",
         [](std::string File) {
             // A hand-built record: "TPF0", then class name, component name and property name,
             // each after a length byte of 7, then a value tag and a 32-bit length of 0x7FFFFFFF
             // followed by a single byte.
             return File.substr(0, 61) + "TPF0" + "\x07TzxLang\x07zxLang1" + "\x07Version" +
                    "\x12" + Word32(0x7FFFFFFF) + "x";
         },
         "*(record of TMainForm at position 61)"},
    };
    return damages;
}

// Messages match exactly, or from the first "*" on the rest must end them.
void ExpectMessage(const std::string& Actual, const std::string& Expected) {
    // For "*(record of TMainForm at position 61)" the star is at 0, so nothing must match before
    // it and the message must end with the rest.
    const std::size_t star = Expected.find('*');
    if (star == std::string::npos) {
        EXPECT_EQ(Actual, Expected);
        return;
    }
    EXPECT_EQ(Actual.substr(0, star), Expected.substr(0, star));
    const std::string tail = Expected.substr(star + 1);
    // Without the size check, a message shorter than the tail would make the start offset wrap
    // around and compare throw.
    EXPECT_TRUE(Actual.size() >= tail.size() &&
                Actual.compare(Actual.size() - tail.size(), tail.size(), tail) == 0)
        << Actual;
}

TEST_F(ZXBFile, EveryDamagedFileFailsCleanlyAndTheComponentStaysAsItWas) {
    const std::string good = SavedFile();
    // A caption is added after the save, so a load that changed anything would show in the state.
    Lang->Captions()->Add(Line({"Extra", "x", "y"}));
    const std::string before = StateOf(Lang);
    for (const TDamage& damage : Damages()) {
        SCOPED_TRACE(damage.What);
        const std::string file = damage.Damage(good);
        // Every damage must really change the bytes.
        ASSERT_NE(file, good);
        ExpectMessage(MessageOf<Exception>([&] { LoadInto(Lang, file); }), damage.Message);
        EXPECT_EQ(StateOf(Lang), before);

        // A manager already holding an entry reads the damaged file. After the failure it still
        // holds that one entry with the same component.
        TZXBFileManager manager;
        manager.Add(Lang);
        TStringStream stream(file);
        ExpectMessage(MessageOf<Exception>([&] { manager.ReadStreamContent(stream); }),
                      damage.Message);
        ASSERT_EQ(manager.GetCompCount(), 1) << "the manager keeps its entries";
        EXPECT_EQ(manager.GetzxComponents(0), Lang);
    }
}

TEST_F(ZXBFile, EverySignatureByteCountsAndEveryTruncationFails) {
    const std::string good = SavedFile();
    const std::string before = StateOf(Lang);
    for (std::size_t at = 0; at < 42; ++at) {
        std::string file = good;
        // XOR with 0x20 changes each byte, the NUL at 41 included, so all 42 bytes are checked one
        // at a time.
        file[at] = static_cast<char>(file[at] ^ 0x20);
        EXPECT_EQ(MessageOf<Exception>([&] { LoadInto(Lang, file); }),
                  "Unrecognized stream format!")
            << at;
    }
    // Every prefix shorter than the file, from empty to one byte short, must throw.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_NE(MessageOf<Exception>([&] { LoadInto(Lang, good.substr(0, length)); }),
                  "no exception")
            << length;
    EXPECT_EQ(StateOf(Lang), before);
}

TEST_F(ZXBFile, ReadErrorsNameTheFile) {
    const std::string fileName = Dir.File("bad.zxb");
    // Record position 0 lies inside the header.
    WriteFile(fileName, Patch(SavedFile(), 57, Word32(0)));
    const std::string message =
        MessageOf<EReadError>([&] { TZXBFileManager().LoadFromFile(Lang, "TMainForm", fileName); });
    // The message carries the file name in the form (file "name").
    EXPECT_NE(message.find("(file \"" + fileName + "\")"), std::string::npos) << message;
    // The constructor with a file name raises EReadError for a damaged file. For a missing file,
    // LoadFromFile raises EFOpenError, while the constructor starts empty.
    EXPECT_NE(MessageOf<EReadError>([&] { TZXBFileManager manager(fileName); }), "no exception");
    EXPECT_NE(MessageOf<EFOpenError>(
                  [&] { TZXBFileManager().LoadFromFile(Lang, "TMainForm", Dir.File("none.zxb")); }),
              "no exception");
}

// ---------------------------------------------------------------------------
// Values that do not fit the layout

TEST_F(ZXBFile, TheWriterRefusesWhatItsFieldsCannotHoldAndKeepsTheFile) {
    const std::string fileName = Dir.File("keep.zxb");
    TZXBFileManager manager;
    manager.Add(Lang);
    manager.SaveToFile(fileName);
    const std::string saved = FileContent(fileName);

    // Name lengths are stored in 16 bits, so 65536 is refused, while 65535, the largest, is
    // written.
    manager.SetOwnerNames(0, AnsiString(65536, 'T'));
    EXPECT_EQ(MessageOf<EWriteError>([&] { manager.SaveToFile(fileName); }),
              "Cannot write the binary translation file: the length of owner name 0 (65536) "
              "exceeds 65535");
    manager.SetOwnerNames(0, AnsiString(65535, 'T'));
    TMemoryStream longest;
    manager.SaveToStream(longest);
    EXPECT_EQ(ContentOf(longest).substr(46, 2), Word16(65535));
    manager.SetOwnerNames(0, "TMainForm");

    TStringList fixed;
    // The fixed-languages text gets a line break, so 65535 characters become 65536 bytes.
    fixed.Add(AnsiString(65535, 'x'));
    manager.SetFixedLanguages(&fixed);
    EXPECT_EQ(MessageOf<EWriteError>([&] { manager.SaveToFile(fileName); }),
              "Cannot write the binary translation file: the length of the fixed-languages text "
              "(65536) exceeds 65535");
    // A refused save leaves the file from the first save untouched.
    EXPECT_EQ(FileContent(fileName), saved);
}

} // namespace

// ---------------------------------------------------------------------------
// Forms of different language counts in one file

TEST_F(ZXBFile, EachFormKeepsItsOwnLanguagesThroughASharedFile) {
    // Four languages for the main form and two for the other, so their entries differ in language
    // count.
    TStringList four;
    four.SetCommaText("English,Deutsch,Francais,Italiano");
    Lang->SetLangNames(&four);
    Lang->Captions()->Add(Line({"Label2", "Two", "Zwei", "Deux", "Due"}));
    TzxLang* other = OtherLang();
    TStringList two;
    two.SetCommaText("English,Deutsch");
    other->SetLangNames(&two);
    const std::string fileName = Dir.File("forms.ZXB");
    // Saved one after the other: the first form's record is read back and
    // written again with the second.
    Lang->SaveAllToBinaryFile(fileName);
    other->SaveAllToBinaryFile(fileName);

    std::unique_ptr<TMainForm> mainCopy(NewForm<TMainForm>(nullptr));
    auto* mainLang = NewComponent<TzxLang>(mainCopy.get());
    // Each form's entry keeps its own count and lines; the main form's four languages survive the
    // other form's save.
    ASSERT_TRUE(TZXBFileManager().LoadFromFile(mainLang, "TMainForm", fileName));
    EXPECT_EQ(mainLang->NumOfLanguages(), 4);
    EXPECT_EQ(mainLang->LangNames()->CommaText(), "English,Deutsch,Francais,Italiano");
    EXPECT_EQ(mainLang->Captions()->Get(2), Line({"Label2", "Two", "Zwei", "Deux", "Due"}));

    std::unique_ptr<TOtherForm> otherCopy(NewForm<TOtherForm>(nullptr));
    auto* otherLang = NewComponent<TzxLang>(otherCopy.get());
    ASSERT_TRUE(TZXBFileManager().LoadFromFile(otherLang, "TOtherForm", fileName));
    EXPECT_EQ(otherLang->NumOfLanguages(), 2);
    EXPECT_EQ(otherLang->Hints()->Text(), Line({"Edit1", "type here"}) + "\n");
}
