// File sessions: the forms of a project saved one after the other into one
// translation file give the bytes that saving each straight into the file
// gives, the file is replaced once when the session commits, a form whose
// save fails half-way leaves its entries as the file held them, and reads
// share one reading of a file only while the file on disk is unchanged.
#include "LangTestSupport.h"

#include "TestSupport.h"
#include "clx/Forms.h"
#include "clx/StdCtrls.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using namespace zxtest;

class TOrderForm : public TForm {
    ZX_CLASS(TOrderForm, TForm)
public:
    explicit TOrderForm(TComponent* AOwner) : TForm(AOwner) {}
};

class TCustomerForm : public TForm {
    ZX_CLASS(TCustomerForm, TForm)
public:
    explicit TCustomerForm(TComponent* AOwner) : TForm(AOwner) {}
};

class TInvoiceForm : public TForm {
    ZX_CLASS(TInvoiceForm, TForm)
public:
    explicit TInvoiceForm(TComponent* AOwner) : TForm(AOwner) {}
};

class TArchiveForm : public TForm {
    ZX_CLASS(TArchiveForm, TForm)
public:
    explicit TArchiveForm(TComponent* AOwner) : TForm(AOwner) {}
};

std::string Bytes(const std::string& Name) {
    std::ifstream file(Name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& Name, const std::string& Bytes) {
    std::ofstream(Name, std::ios::binary | std::ios::trunc) << Bytes;
}

// A form named after its class, with a button, a label and a translation
// component whose lists, names and extended translations carry Word.
template <typename T> std::unique_ptr<TForm> NewProjectForm(const AnsiString& Word) {
    std::unique_ptr<TForm> form(NewForm<T>(nullptr));
    form->SetName(form->ClassName().substr(1));
    AddControl<TButton>(form.get(), "Button1");
    AddControl<TLabel>(form.get(), "Label1");
    auto* lang = NewComponent<TzxLang>(form.get());
    lang->SetName("zxLang1");
    lang->SetNumLang(2);
    TStringList names;
    names.SetCommaText("English,Deutsch");
    lang->SetLangNames(&names);
    lang->Captions()->Add(Line({form->ClassName(), Word, Word + " DE"}));
    lang->Captions()->Add(Line({"Button1", "OK " + Word, "Gut " + Word}));
    lang->Hints()->Add(Line({"Label1", "tip " + Word, ""}));
    lang->Strings()->Add(Line({"S" + Word, "text " + Word, "Text " + Word}));
    TzxExtendedItem* item = lang->ExtendedTranslations()->Add();
    item->SetIdentifier("Label1.Width");
    item->SetPropertyType(tkInteger);
    item->SetValues(Line({"40", "60"}));
    return form;
}

TzxLang& LangOf(TForm& Form) {
    return *dynamic_cast<TzxLang*>(Form.FindComponent("zxLang1"));
}

// The forms of a project and a file that other forms wrote before, in the
// text format and in the binary one.
class FileSession : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        InitQzxComp();
        Forms.push_back(NewProjectForm<TOrderForm>("order"));
        Forms.push_back(NewProjectForm<TCustomerForm>("customer"));
        Forms.push_back(NewProjectForm<TInvoiceForm>("invoice"));
        // The file as an earlier save left it: an older customer entry
        // first, a form this project lacks among them.
        LangOf(*Forms[1]).Captions()->Put(1, Line({"Button1", "old", "alt"}));
        std::unique_ptr<TForm> other = NewProjectForm<TArchiveForm>("archive");
        SaveEachStraight({Forms[1].get(), other.get()}, Dir.File("before") + GetParam());
        LangOf(*Forms[1]).Captions()->Put(1, Line({"Button1", "OK customer", "Gut customer"}));
        Previous = Bytes(Dir.File("before") + GetParam());
    }

    WideString Name(const std::string& Base) const {
        return UTF8Decode(Dir.File(Base) + GetParam());
    }

    // Each form saved straight into the file, one after the other, as
    // before file sessions; a form that raises is skipped.
    static void SaveEachStraight(const std::vector<TForm*>& Project, const std::string& File) {
        for (TForm* form : Project) {
            try {
                LangOf(*form).SaveAllToFile(UTF8Decode(File), u"~!@#");
            } catch (const Exception&) {
            }
        }
    }

    std::vector<TForm*> Project() const { return {Forms[0].get(), Forms[1].get(), Forms[2].get()}; }

    TTempDir Dir;
    std::vector<std::unique_ptr<TForm>> Forms;
    std::string Previous;
};

TEST_P(FileSession, FormByFormGivesTheBytesOfSavingEachStraightAndReplacesTheFileOnce) {
    const std::string straight = Dir.File("straight") + GetParam();
    const std::string session = Dir.File("session") + GetParam();
    WriteBytes(straight, Previous);
    WriteBytes(session, Previous);
    SaveEachStraight(Project(), straight);
    {
        TzxFileSession file(session);
        SaveEachStraight(Project(), session);
        // A form saved again replaces what it saved before.
        LangOf(*Forms[0]).Captions()->Add(Line({"Label1", "late", "spaet"}));
        SaveEachStraight({Forms[0].get()}, session);
        EXPECT_EQ(Bytes(session), Previous) << "nothing reaches the file before the commit";
        file.Commit();
    }
    SaveEachStraight({Forms[0].get()}, straight);
    ASSERT_NE(Bytes(straight), Previous);
    EXPECT_EQ(Bytes(session), Bytes(straight));

    // What the file holds reads back into every form.
    for (TForm* form : Project())
        LangOf(*form).Captions()->Clear();
    for (TForm* form : Project())
        LangOf(*form).LoadAllFromFile(UTF8Decode(session), true);
    EXPECT_EQ(LangOf(*Forms[1]).Captions()->Get(1),
              Line({"Button1", "OK customer", "Gut customer"}));
    EXPECT_EQ(LangOf(*Forms[0]).Captions()->Count(), 3);
}

TEST_P(FileSession, AFormThatFailsHalfWayLeavesItsEntriesAsTheFileHeldThem) {
    // The customer form's captions are written before its other strings
    // turn out to hold a key no file can hold.
    TzxLang& customer = LangOf(*Forms[1]);
    customer.Captions()->Put(1, Line({"Button1", "lost", "verloren"}));
    customer.OtherStrings()->Add(Line({"Button1.Hint\nx", "a", "b"}));
    const std::string straight = Dir.File("straight") + GetParam();
    const std::string session = Dir.File("session") + GetParam();
    WriteBytes(straight, Previous);
    WriteBytes(session, Previous);
    SaveEachStraight(Project(), straight);
    TzxFileSession file(session);
    for (TForm* form : Project()) {
        if (form == Forms[1].get() && !zxIsBinaryFile(session))
            EXPECT_THROW(LangOf(*form).SaveAllToFile(UTF8Decode(session), u"~!@#"), ELanguageError);
        else
            LangOf(*form).SaveAllToFile(UTF8Decode(session), u"~!@#");
    }
    file.Commit();
    EXPECT_EQ(Bytes(session), Bytes(straight));
    if (!zxIsBinaryFile(session)) {
        EXPECT_EQ(Bytes(session).find("lost"), std::string::npos);
        EXPECT_NE(Bytes(session).find("TCustomerForm.Button1=old~!@#alt~!@#"), std::string::npos);
    }
}

TEST_P(FileSession, ASessionEndedWithoutCommitLeavesTheFile) {
    const std::string file = Dir.File("kept") + GetParam();
    WriteBytes(file, Previous);
    {
        TzxFileSession session(file);
        SaveEachStraight(Project(), file);
    }
    EXPECT_EQ(Bytes(file), Previous);
    // The next save without a session reads the file afresh.
    SaveEachStraight({Forms[0].get()}, file);
    EXPECT_NE(Bytes(file), Previous);
}

TEST_P(FileSession, ReadsShareOneReadingOnlyWhileTheFileIsUnchanged) {
    const std::string file = Dir.File("shared") + GetParam();
    WriteBytes(file, Previous);
    TzxLang& customer = LangOf(*Forms[1]);
    customer.LoadAllFromFile(UTF8Decode(file), true);
    ASSERT_EQ(customer.Captions()->Get(1), Line({"Button1", "old", "alt"}));

    // Another program replaces the file: the next load reads it again.
    const std::string other = Dir.File("other") + GetParam();
    WriteBytes(other, Previous);
    customer.Captions()->Put(1, Line({"Button1", "OK customer", "Gut customer"}));
    customer.SaveAllToFile(UTF8Decode(other), u"~!@#");
    WriteBytes(file, Bytes(other));
    customer.LoadAllFromFile(UTF8Decode(file), true);
    EXPECT_EQ(customer.Captions()->Get(1), Line({"Button1", "OK customer", "Gut customer"}));

    // Within a session the file is read once, whatever happens to it.
    {
        TzxFileSession session(file);
        customer.LoadAllFromFile(UTF8Decode(file), true);
        WriteBytes(file, Previous);
        customer.Captions()->Clear();
        customer.LoadAllFromFile(UTF8Decode(file), true);
        EXPECT_EQ(customer.Captions()->Get(1), Line({"Button1", "OK customer", "Gut customer"}));
    }
    customer.LoadAllFromFile(UTF8Decode(file), true);
    EXPECT_EQ(customer.Captions()->Get(1), Line({"Button1", "old", "alt"}));
}

TEST_P(FileSession, ASameSizedRewriteWithAnotherTimeIsReadAgain) {
    const std::string file = Dir.File("sized") + GetParam();
    std::string bytes = Previous;
    WriteBytes(file, bytes);
    TzxLang& customer = LangOf(*Forms[1]);
    customer.LoadAllFromFile(UTF8Decode(file), true);
    ASSERT_EQ(customer.Captions()->Get(1), Line({"Button1", "old", "alt"}));
    // The same length, in place: only the time tells the texts apart.
    const auto at = bytes.find("alt");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 3, "neu");
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    {
        std::fstream inPlace(file, std::ios::binary | std::ios::in | std::ios::out);
        inPlace.seekp(static_cast<std::streamoff>(at));
        inPlace << "neu";
    }
    const utimbuf later{before.st_atime, before.st_mtime + 2};
    ASSERT_EQ(utime(file.c_str(), &later), 0);
    customer.LoadAllFromFile(UTF8Decode(file), true);
    EXPECT_EQ(customer.Captions()->Get(1), Line({"Button1", "old", "neu"}));
}

TEST_P(FileSession, AReadAfterWritesInASessionSeesTheWrites) {
    const std::string file = Dir.File("both") + GetParam();
    WriteBytes(file, Previous);
    TzxFileSession session(file);
    LangOf(*Forms[1]).SaveAllToFile(UTF8Decode(file), u"~!@#");
    std::unique_ptr<TForm> copy = NewProjectForm<TCustomerForm>("copy");
    LangOf(*copy).LoadAllFromFile(UTF8Decode(file), true);
    EXPECT_EQ(LangOf(*copy).Captions()->Get(1), Line({"Button1", "OK customer", "Gut customer"}));
    EXPECT_EQ(Bytes(file), Previous);
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, FileSession, testing::Values(".zxl", ".ZXB"),
                         [](const testing::TestParamInfo<const char*>& Info) {
                             return std::string(Info.param).substr(1);
                         });

} // namespace
