/*
 * Registers the translation components on the component palette, along with their design-time
 * editors. These are a component editor for the language components, the dispatcher and the combo,
 * a dialog editor per string-list property, an exclusion editor per name in ExcludePropertyNames,
 * a language value list and a filtered container list. TCommonContainerProperty filters the base
 * enumeration: GetValues keeps the caller's callback in FStrProc, and CheckComponent passes each
 * name on only if it is not a linked language.
 */
#include "ide/Qzxreg.h"

#include "editor/QzxLangRT.h"
#include "ide/Q_exttransleditprop.h"
#include "ide/Qexcludepropertyeditor.h"
#include "ide/QzxLangExp.h"
#include "ide/Qzxpropeditors.h"
#include "runtime/QzxActns.h"
#include "runtime/QzxComp.h"
#include "runtime/QzxLangCombo.h"
#include "runtime/QzxLngLnk.h"
#include "runtime/QzxLngTLV.h"

void Register() {
    RegisterComponents("talvenko",
                       {TzxLang::StaticClass(), TzxLangRT::StaticClass(),
                        TzxLangLinked::StaticClass(), TzxLangTLV::StaticClass(),
                        TzxLangDispatcher::StaticClass(), TzxFormStorage::StaticClass()});
    RegisterComponentEditor(TzxCustomLang::StaticClass(), ComponentEditorOf<TTranslationsEditor>());
    // Captions has no entry in KindOfListProperty and reaches the editor as its default kind.
    for (const char* name : {"Captions", "Hints", "DisplayLabels", "Strings", "Fonts", "MultiLines",
                             "DlgsCaptions", "OtherStrings", "Locales", "CharSets", "Collections"})
        RegisterPropertyEditor(TypeInfo<TStrings*>(), TzxCustomLang::StaticClass(), name,
                               PropertyEditorOf<TzxStringsProperty>());
    // Only the TLV component has this list, so it is registered for that class alone.
    RegisterPropertyEditor(TypeInfo<TStrings*>(), TzxLangTLV::StaticClass(),
                           "ListView_TreeView_Items", PropertyEditorOf<TzxStringsProperty>());
    ExpRegister();
    RegisterPropertyEditor(TypeInfo<TzxCustomLang*>(), TzxLangLinked::StaticClass(),
                           "CommonContainer", PropertyEditorOf<TCommonContainerProperty>());
    RegisterActions("zxLang", {TzxLangChangeLanguage::StaticClass()}, nullptr);
    RegisterComponentEditor(TzxLangDispatcher::StaticClass(),
                            ComponentEditorOf<TDispatcherEditor>());
    RegisterPropertyEditor(TypeInfo<TCollection*>(), TzxCustomLang::StaticClass(),
                           "ExtendedTranslations",
                           PropertyEditorOf<TExtendedTranslationsProperty>());
    for (const AnsiString& name : ExcludePropertyNames)
        RegisterPropertyEditor(TypeInfo<TStrings*>(), TzxCustomLang::StaticClass(), name,
                               PropertyEditorOf<TExcludePropertyEditor>());
    // Both classes share one editor, whose GetValues tells a language component from a dispatcher.
    RegisterPropertyEditor(TypeInfo<AnsiString>(), TzxCustomLang::StaticClass(), "Language",
                           PropertyEditorOf<TActiveLanguageProperty>());
    RegisterPropertyEditor(TypeInfo<AnsiString>(), TzxLangDispatcher::StaticClass(), "Language",
                           PropertyEditorOf<TActiveLanguageProperty>());
    RegisterComponents("Talvenko", {TzxLangCombo::StaticClass()});
    RegisterPropertyEditor(TypeInfo<TLanguageInfos*>(), TzxLangCombo::StaticClass(),
                           "LanguageInfos", PropertyEditorOf<TComboConfigurationProperty>());
    // The combo reuses the dispatcher's editor, which opens LanguageInfos for a combo.
    RegisterComponentEditor(TzxLangCombo::StaticClass(), ComponentEditorOf<TDispatcherEditor>());
}

void TCommonContainerProperty::GetValues(const TGetStrProc& Proc) {
    // FStrProc is set before the base enumeration starts, because CheckComponent calls it for each
    // name.
    FStrProc = Proc;
    TComponentProperty::GetValues([this](const AnsiString& Name) { CheckComponent(Name); });
}

void TCommonContainerProperty::CheckComponent(const AnsiString& Name) {
    // The name is resolved through the designer, and linked languages are dropped, so they are
    // never offered as a common container.
    if (!dynamic_cast<TzxLangLinked*>(Designer()->GetComponent(Name)))
        FStrProc(Name);
}
