// A line without a delimiter holds no translation: collecting, applying
// and both file formats pass the same odd lines by, and each keeps its
// bytes.
#include "LangTestSupport.h"

#include "TestSupport.h"
#include "clx/Forms.h"
#include "clx/StdCtrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace zxtest;

// A form whose class name is TOddForm and whose name is OddForm, with Button1 captioned "OK" and
// Label1 captioned "Hello". The odd lines name the class and Button1, while Label1 gets a real
// translation line, so the two kinds can be told apart.
class TOddForm : public TForm {
    ZX_CLASS(TOddForm, TForm)
public:
    explicit TOddForm(TComponent* AOwner) : TForm(AOwner) {
        SetName("OddForm");
        SetCaption("Main");
        Button1 = AddControl<TButton>(this, "Button1");
        Button1->SetCaption("OK");
        Label1 = AddControl<TLabel>(this, "Label1");
        Label1->SetCaption("Hello");
    }
    TButton* Button1;
    TLabel* Label1;
};

// The form's class name, a component's name and a name of nothing, each
// alone on its line.
const std::vector<AnsiString> OddLines{"TOddForm", "Button1", "Gone"};

// Keeps the lines of List that hold no D, in their list order. The order matters because the
// result is compared as a whole with OddLines, so a moved odd line fails the check just as a lost
// one does.
std::vector<AnsiString> LinesWithoutDelimiter(const TStrings* List) {
    std::vector<AnsiString> lines;
    for (Integer index = 0; index < List->Count(); ++index)
        if (List->Get(index).find(D) == AnsiString::npos)
            lines.push_back(List->Get(index));
    return lines;
}

class KeylessLines : public TLangFormTest<TOddForm> {
protected:
    // InitQzxComp runs before the base SetUp. Two languages give each real line a key and two
    // values. FillCaptions then replaces whatever the base left in Captions.
    void SetUp() override {
        InitQzxComp();
        TLangFormTest::SetUp();
        Lang->SetNumLang(2);
        FillCaptions(Lang);
    }

    // Clears first, so Captions holds exactly four lines: the Label1 line sits at index 1 between
    // the odd lines, and any reordering or dropping of them shows up.
    static void FillCaptions(TzxCustomLang* Target) {
        TStrings* captions = Target->Captions();
        captions->Clear();
        captions->Add(OddLines[0]);
        captions->Add(Line({"Label1", "Hello", "Hallo"}));
        captions->Add(OddLines[1]);
        captions->Add(OddLines[2]);
    }

    // Goes from UTF-8 to a wide key and back, so tests can compare against plain narrow literals;
    // a missing key yields an empty string.
    AnsiString Value(const AnsiString& Key, Integer Language) {
        return UTF8Encode(Lang->GetStringValue(*Lang->Captions(), UTF8Decode(Key), Language));
    }

    // A temporary directory that holds the binary file one test writes and reads back.
    TTempDir Dir;
};

// Design mode lets BuildList refresh language 1 from the live controls. Button1 and the form get
// keyed lines of their own, and the three bare lines stay where they were.
TEST_F(KeylessLines, CollectingGivesTheComponentsLinesOfTheirOwnAndKeepsTheOddOnes) {
    Form->SetDesigning(true);
    Lang->BuildList();
    EXPECT_EQ(LinesWithoutDelimiter(Lang->Captions()), OddLines);
    EXPECT_EQ(Value("Button1", 1), "OK");
    EXPECT_EQ(Value("TOddForm", 1), "Main");
    EXPECT_EQ(Value("Label1", 2), "Hallo");
}

// Applying language 2 sets Label1 from its keyed line. Button1 and the form keep their own texts
// because their only lines are bare. The unchanged count of 4 shows no line was added or removed.
TEST_F(KeylessLines, ApplyingTakesNothingFromThemAndKeepsThem) {
    Lang->SetActLang(2);
    EXPECT_EQ(Form->Label1->Caption(), "Hallo");
    EXPECT_EQ(Form->Button1->Caption(), "OK");
    EXPECT_EQ(Form->Caption(), "Main") << "a line holding the class name alone is no caption";
    EXPECT_EQ(LinesWithoutDelimiter(Lang->Captions()), OddLines);
    EXPECT_EQ(Lang->Captions()->Count(), 4);
}

// Each odd line is written under the form's class name with an empty value, as "TOddForm.<line>=".
// The file read back comes from a second form whose only line is a real Button1 line; loading it
// must skip the odd lines and still take Button1's values.
TEST_F(KeylessLines, ATextFileIsWrittenWithThemUnderTheirTextAndReadPastThem) {
    TStringStream written;
    Lang->SaveToStream(stCaptions, written, u"~");
    const AnsiString text = written.DataString();
    for (const AnsiString& odd : OddLines)
        EXPECT_NE(text.find("TOddForm." + odd + "=\n"), AnsiString::npos) << odd;

    // The other form is owned by the unique_ptr, and its TzxLang is owned by that form, so both go
    // when the test ends.
    std::unique_ptr<TOddForm> otherForm(NewForm<TOddForm>(nullptr));
    auto* other = NewComponent<TzxLang>(otherForm.get());
    other->SetNumLang(2);
    other->Captions()->Add(Line({"Button1", "Yes", "Ja"}));
    TStringStream file;
    other->SaveToStream(stCaptions, file, u"~");
    file.SetPosition(0);
    // The false argument is passed as the test needs, and a negative result counts as a failed
    // load. After loading, the active language 1 shows Button1 as "Yes".
    ASSERT_GE(Lang->LoadFromStream(stCaptions, file, false), 0);
    EXPECT_EQ(LinesWithoutDelimiter(Lang->Captions()), OddLines);
    EXPECT_EQ(Value("Button1", 2), "Ja");
    EXPECT_EQ(Form->Button1->Caption(), "Yes");
}

// SaveAllToBinaryFile and TZXBFileManager must reproduce Captions exactly, odd lines included,
// when read into a fresh form's component under the class name "TOddForm".
TEST_F(KeylessLines, ABinaryFileBringsThemBackByteForByte) {
    const std::string fileName = Dir.File("odd.zxb");
    Lang->SaveAllToBinaryFile(fileName);
    std::unique_ptr<TOddForm> copyForm(NewForm<TOddForm>(nullptr));
    auto* copy = NewComponent<TzxLang>(copyForm.get());
    ASSERT_TRUE(TZXBFileManager().LoadFromFile(copy, "TOddForm", fileName));
    EXPECT_EQ(copy->Captions()->Text(), Lang->Captions()->Text());
    EXPECT_EQ(LinesWithoutDelimiter(copy->Captions()), OddLines);
}

// The bare "Orphan" line at index 0 has no identifier to match, so "Orphan" gives -1. The empty
// identifier belongs to the keyed line at index 1, while GetStringID of the bare line returns an
// empty string.
TEST_F(KeylessLines, NoIdentifierFindsThemAmongTheStrings) {
    Lang->Strings()->Add("Orphan");
    Lang->Strings()->Add(Line({"", "unnamed", ""}));
    EXPECT_EQ(Lang->GetIDIndex(u""), 1) << "the empty identifier is the second line's";
    EXPECT_EQ(Lang->GetIDIndex(u"Orphan"), -1);
    EXPECT_EQ(Lang->GetStringID(0), u"");
}

} // namespace
