// Arbitrary bytes as a text translation file loaded into the demo's main
// form: the form switches to each of its languages in turn, and the file is
// saved again. A refused file leaves the translation component as it was;
// an accepted one switches without error, saves to a file that loads back
// to the same component (or is refused a save, with the library's error,
// for a text that would not read back), and the translated form writes out
// and reads back (unless reading it upgrades an older version's list).
#include "runtime/ZxLangRuntime.h"

#include "FuzzCheck.h"
#include "FuzzLangState.h"
#include "FuzzScratchDir.h"
#include "clx/Forms.h"
#include "rtl/Filer.h"
#include "rtl/FormText.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

std::string_view FormData_MainForm();

namespace {

// The demo's main form, its handlers left unbound.
class TMainForm : public TForm {
    ZX_CLASS(TMainForm, TForm)
public:
    using TForm::TForm;
};

// The demo's form file with a plain translation component in place of the
// run-time editor's descendant, and without the references to the demo's
// data module, which is not there: as a component stream.
const AnsiString& FormStream() {
    static const AnsiString binary = [] {
        TStringList lines;
        lines.SetText(StringReplace(AnsiString(FormData_MainForm()), ": TzxLangRT", ": TzxLang",
                                    TReplaceFlags{rfReplaceAll}));
        for (Integer index = lines.Count() - 1; index >= 0; --index)
            if (lines[index].find("DemoData.") != AnsiString::npos)
                lines.Delete(index);
        TStringStream text(lines.Text());
        TStringStream stream;
        ObjectTextToBinary(text, stream);
        return stream.DataString();
    }();
    return binary;
}

void ReadForm(TMainForm& Form, const AnsiString& Bytes) {
    TStringStream stream(Bytes);
    TReader reader(stream);
    reader.OnFindMethod = [](TReader&, const AnsiString&, std::any&, bool& Error) {
        Error = false;
    };
    // The run-time editor's own properties.
    reader.OnError = [](TReader&, const AnsiString&, bool& Handled) { Handled = true; };
    reader.ReadRootComponent(&Form);
}

std::unique_ptr<TMainForm> OpenForm(const AnsiString& Bytes) {
    std::unique_ptr<TMainForm> form(NewComponent<TMainForm>(nullptr));
    ReadForm(*form, Bytes);
    form->AfterConstruction();
    return form;
}

TzxCustomLang& LangOf(TForm& Form) {
    auto* lang = dynamic_cast<TzxCustomLang*>(Form.FindComponent("Lang"));
    Check(lang != nullptr);
    return *lang;
}

bool Load(TzxCustomLang& Lang, const AnsiString& File) {
    const std::string before = LangStateOf(&Lang);
    TStringStream input(File);
    try {
        Lang.LoadAllFromStream(input, true);
    } catch (const Exception&) {
        Check(LangStateOf(&Lang) == before);
        return false;
    }
    return true;
}

// The component's file; empty when the component refuses to write a value
// that would not read back.
AnsiString Saved(TzxCustomLang& Lang) {
    TStringStream output;
    try {
        Lang.SaveAllToStream(output, u"~!@#");
    } catch (const ELanguageError&) {
        return AnsiString();
    }
    return output.DataString();
}

AnsiString Written(TComponent& Form) {
    TStringStream output;
    WriteComponent(output, &Form);
    return output.DataString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static const bool registered = (RegisterClxClasses(), InitZxLangRuntime(), true);
    (void)registered;
    CleanScratchDir();
    GetFormatSettings();
    std::unique_ptr<TMainForm> form = OpenForm(FormStream());
    TzxCustomLang& lang = LangOf(*form);
    if (!Load(lang, AnsiString(reinterpret_cast<const char*>(Data), Size)))
        return 0;
    for (Integer language = 1; language <= lang.NumOfLanguages(); ++language)
        lang.SetActLang(language);

    const std::string switched = LangStateOf(&lang, true);
    if (const AnsiString saved = Saved(lang); !saved.empty()) {
        Check(Load(lang, saved));
        Check(LangStateOf(&lang, true) == switched);
    }

    // Eleven Locales lines are an older version's list, which reading the
    // form completes with the names of months and days: no round trip then.
    const bool upgradedOnRead = lang.Locales()->Count() == 11;
    const AnsiString written = Written(*form);
    form.reset();
    Check(upgradedOnRead || Written(*OpenForm(written)) == written);
    return 0;
}
