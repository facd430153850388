/*
 * Runs a find or replace dialog that keeps its last texts and four options in stored settings.
 * FormCreate loads them and FormClose saves them. Both go through OpenSettings and the FindOptions
 * table, which pairs each setting name with a check box member, so loading and saving walk the
 * same list. SetReplaceMode shows or hides the replace text and the prompt option.
 */
#include "ide/Q_findfrm.h"

#include "clx/FormData.h"
#include "rtl/Filer.h"
#include "runtime/QRegistry.h"

std::string_view FormData_Q_findfrm();

namespace {

const char* const SettingsRoot = "Default_Section";
const char* const SettingsKey = "Software\\Borland\\TzxLang";

// A pointer to a member lets one table drive both reading and writing; a new option needs only one
// entry here.
struct TFindOption {
    const char* Key;
    TCheckBox* TfrmFind::*Box;
};
const TFindOption FindOptions[] = {{"FindCaseSensitive", &TfrmFind::ckbSensit},
                                   {"FindWholePhrase", &TfrmFind::ckbWhole},
                                   {"FindIdentifiers", &TfrmFind::ckbIdent},
                                   {"FindDoPrompt", &TfrmFind::ckbDoPrompt}};

// Load and save both open the settings here, so they always use the same place.
void OpenSettings(TRegistry& Settings) {
    Settings.SetRootKey(SettingsRoot);
    Settings.OpenKey(SettingsKey, true);
}

} // namespace

void TfrmFind::AfterConstruction() {
    RegisterClxClasses();
    if (!GetClass("TfrmFind")) {
        RegisterClass(TfrmFind::StaticClass());
        ZX_METHODS(TfrmFind, FormCreate, FormClose);
    }
    ReadFormData(FormData_Q_findfrm(), this);
    edFindText = FormControl<TEdit>(this, "edFindText");
    lbReplace = FormControl<TLabel>(this, "lbReplace");
    edReplace = FormControl<TEdit>(this, "edReplace");
    ckbSensit = FormControl<TCheckBox>(this, "ckbSensit");
    ckbWhole = FormControl<TCheckBox>(this, "ckbWhole");
    ckbIdent = FormControl<TCheckBox>(this, "ckbIdent");
    ckbDoPrompt = FormControl<TCheckBox>(this, "ckbDoPrompt");
    TForm::AfterConstruction();
}

void TfrmFind::SetReplaceMode(bool Replace) {
    // Outside replace mode the replace edit is also disabled, not only hidden.
    lbReplace->SetVisible(Replace);
    edReplace->SetVisible(Replace);
    edReplace->SetEnabled(Replace);
    ckbDoPrompt->SetVisible(Replace);
}

void TfrmFind::FormCreate(TObject*) {
    TRegistry settings(this);
    OpenSettings(settings);
    edFindText->SetText(settings.ReadString("FindLastFindText"));
    edReplace->SetText(settings.ReadString("FindLastReplaceText"));
    // A setting not yet stored keeps the check box's form-data state, as on the first run.
    for (const TFindOption& option : FindOptions)
        if (settings.ValueExists(option.Key))
            (this->*option.Box)->SetChecked(settings.ReadBool(option.Key));
}

void TfrmFind::FormClose(TObject*, TCloseAction&) {
    TRegistry settings(this);
    OpenSettings(settings);
    // A pasted line break cannot be kept in a settings line: the last text
    // that could stays.
    for (auto [key, edit] :
         {std::pair{"FindLastFindText", edFindText}, std::pair{"FindLastReplaceText", edReplace}})
        if (edit->Text().find_first_of("\r\n") == AnsiString::npos)
            settings.WriteString(key, edit->Text());
    // The options are written on every close, unlike the texts above.
    for (const TFindOption& option : FindOptions)
        settings.WriteBool(option.Key, (this->*option.Box)->Checked());
}
