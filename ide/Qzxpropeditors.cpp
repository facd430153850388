/*
 * Design-time editing of a translation component's string lists. TCollectedTexts copies each list
 * the component hands out through ForEachKeptList and then rebuilds the component's list, so a
 * caller can later ask whether any list differs from its copy, or put the copies back.
 * EditTranslations wraps the translation dialog in that snapshot and tells the designer of a
 * change when the dialog saved or when the rebuild alone altered a list. The component editor's
 * verbs and the string-list property editor reach the lists through these two pieces.
 */
#include "ide/Qzxpropeditors.h"

#include "editor/Q_zxComboPropEd.h"
#include "ide/QzxLangExp.h"
#include "rtl/Scopes.h"
#include "runtime/QzxLangCombo.h"

#include <algorithm>
#include <utility>

// The copies are taken before BuildList, so Changed and Restore work against the lists as they
// were; should BuildList fail, the rollback puts them back.
TCollectedTexts::TCollectedTexts(TzxCustomLang& Lang) : FLang(Lang) {
    FLang.ForEachKeptList([this](TStringsType Kind, TStrings& List) {
        auto copy = std::make_unique<TStringList>();
        copy->Assign(&List);
        FBefore.emplace_back(Kind, std::move(copy));
    });
    TRollback restore([this] { Restore(); });
    FLang.BuildList();
}

// Each copied kind is looked up afresh and compared by content; one differing list is enough, and
// a component that kept no lists never reports a change.
bool TCollectedTexts::Changed() const {
    return std::any_of(FBefore.begin(), FBefore.end(), [this](const auto& Before) {
        return !FLang.GetPropListByType(Before.first)->Equals(*Before.second);
    });
}

void TCollectedTexts::Restore() {
    for (const auto& [kind, lines] : FBefore)
        FLang.GetPropListByType(kind)->Assign(lines.get());
}

// The collector's BuildList runs before the dialog opens, so a cancelled dialog can still leave
// rebuilt lists behind; that is why Changed is asked as well as the dialog's result.
bool EditTranslations(TzxCustomLang& Lang, const _di_IDesigner& Designer, TStringsType Kind,
                      TShowFlags Flags, const TChangeStrIDEvent& OnChangeStrID) {
    TCollectedTexts collected(Lang);
    TEditedForm edited(&Lang);
    bool saved = false;
    {
        // The copies are restored when the dialog call fails, not after a normal return.
        TRollback restore([&collected] { collected.Restore(); });
        saved = TransEditorDlg(&Lang, Kind, 0, Flags, OnChangeStrID);
    }
    // With no designer nothing is reported, but a saved edit still switches the language.
    if (Designer && (saved || collected.Changed()))
        Designer->Modified();
    if (saved)
        Lang.ChangeLanguage();
    return saved;
}

// ---------------------------------------------------------------------------

Integer TTranslationsEditor::GetVerbCount() {
    // The separator entry "-" at index 3 counts as a verb.
    return 5;
}

AnsiString TTranslationsEditor::GetVerb(Integer Index) {
    static const AnsiString verbs[] = {"Translation Editor...", "Update Translations",
                                       "Ignore Removals", "-", "Translate source"};
    // An index outside 0 to 4 yields an empty caption instead of reading past the table.
    return Index >= 0 && Index < GetVerbCount() ? verbs[Index] : AnsiString();
}

void TTranslationsEditor::ExecuteVerb(Integer Index) {
    // Verb 0 goes straight to the dialog; every other verb first builds the list through the
    // collector, so the later comparison sees what that rebuild changed.
    auto& lang = CastComponent<TzxCustomLang>(Component());
    if (Index == 0) {
        EditTranslations(lang, Designer(), stCaptions, {sfFull, sfDesignTime}, ExpertChangeStrID());
        return;
    }
    TCollectedTexts collected(lang);
    if (Index == 1) {
        // Reported unconditionally, even when this second rebuild found nothing new.
        lang.BuildList();
        Designer()->Modified();
        return;
    }
    if (Index == 2)
        lang.SetIgnoreRemovals(!lang.IgnoreRemovals());
    if (collected.Changed())
        Designer()->Modified();
}

// ---------------------------------------------------------------------------

TStringsType KindOfListProperty(const AnsiString& Name) {
    // An unlisted name falls to stCaptions, so "Captions" needs no entry: "Hints" gives stHints,
    // while "Captions" gives stCaptions.
    static const std::pair<const char*, TStringsType> kinds[] = {
        {"Hints", stHints},
        {"DisplayLabels", stDisplayLabels},
        {"OtherStrings", stOtherStrings},
        {"Strings", stStrings},
        {"Fonts", stFonts},
        {"CharSets", stCharSets},
        {"MultiLines", stMultiLines},
        {"DlgsCaptions", stDlgsCaptions},
        {"Locales", stLocales},
        {"Collections", stCollections},
        {"ListView_TreeView_Items", stListView_TreeView_Items}};
    for (const auto& [name, kind] : kinds)
        if (Name == name)
            return kind;
    return stCaptions;
}

TPropertyAttributes DialogClassAttributes(TClassProperty& Editor) {
    // The base class is called explicitly, a non-virtual call, so an editor whose GetAttributes
    // calls this does not recurse; the property then opens a dialog and is not expanded into
    // sub-properties.
    return Editor.TClassProperty::GetAttributes() + TPropertyAttributes{paDialog} -
           TPropertyAttributes{paSubProperties};
}

void TzxStringsProperty::Edit() {
    // Only the first selected component is edited, and the kind of list comes from the property's
    // name.
    EditTranslations(CastComponent<TzxCustomLang>(GetComponent(0)), Designer(),
                     KindOfListProperty(GetName()), {sfSelected, sfDesignTime},
                     ExpertChangeStrID());
}

TPropertyAttributes TzxStringsProperty::GetAttributes() {
    return DialogClassAttributes(*this);
}

// ---------------------------------------------------------------------------

void TDispatcherEditor::EditProperty(const DelphiInterface<IProperty>& Prop, bool& Continue) {
    // Names compare case-insensitively; a property that matches neither case leaves Continue as
    // the caller set it.
    const bool isLangNames =
        dynamic_cast<TzxLangDispatcher*>(Component()) && AnsiSameText(Prop->GetName(), "LANGNAMES");
    const bool isLanguageInfos =
        dynamic_cast<TzxLangCombo*>(Component()) && AnsiSameText(Prop->GetName(), "LanguageInfos");
    if (isLangNames || isLanguageInfos) {
        Prop->Edit();
        Continue = false;
    }
}

// ---------------------------------------------------------------------------

TPropertyAttributes TActiveLanguageProperty::GetAttributes() {
    return TPropertyEditor::GetAttributes() +
           TPropertyAttributes{paValueList, paMultiSelect, paRevertable};
}

void TActiveLanguageProperty::GetValues(const TGetStrProc& Proc) {
    TStrings* names = nullptr;
    Integer count = 0;
    // Any component that is not a language component is treated as a dispatcher.
    if (auto* lang = dynamic_cast<TzxCustomLang*>(GetComponent(0))) {
        names = lang->LangNames();
        count = lang->NumOfLanguages();
    } else {
        auto& dispatcher = CastComponent<TzxLangDispatcher>(GetComponent(0));
        names = dispatcher.LangNames();
        count = dispatcher.NumOfLanguages();
    }
    // The component keeps the names in step with the count; a shorter list
    // is still never read past its end.
    for (Integer index = 0; index < std::min(count, names->Count()); ++index)
        Proc(names->Get(index));
}

// ---------------------------------------------------------------------------

void TComboConfigurationProperty::Edit() {
    // The property counts as modified only when the settings dialog closes with mrOk.
    if (EditComboSettings(&CastComponent<TzxLangCombo>(GetComponent(0))) == mrOk)
        Modified();
}

TPropertyAttributes TComboConfigurationProperty::GetAttributes() {
    return DialogClassAttributes(*this);
}
