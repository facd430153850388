// The translation component: its lists and settings, creation, loading,
// the language setters and the reaction to removed and renamed components.
#include "runtime/QzxComp_Engine_p.h"
#include "runtime/QzxConsts.h"

#include "clx/Forms.h"
#include "rtl/Scopes.h"

#include <algorithm>

namespace {

const char* const OnlyOneLangPerForm =
    "Only one TzxCustomLang component per Form/DataModule allowed!";

// These are the property names placed in ExcludedProperties when the component is created.
const std::array<const char*, 20> DefaultExcludedProperties = {"Category",
                                                               "SecondaryShortCuts",
                                                               "HelpKeyword",
                                                               "InitialDir",
                                                               "HelpKeyword",
                                                               "ActivePage",
                                                               "ImeName",
                                                               "DefaultExt",
                                                               "FileName",
                                                               "FieldName",
                                                               "PickList",
                                                               "DisplayFormat",
                                                               "EditMask",
                                                               "KeyList",
                                                               "LookupDisplayFields",
                                                               "DropDownSpecRow",
                                                               "TableName",
                                                               "DatabaseName",
                                                               "IndexName",
                                                               "MasterFields"};

// This is the delimiter of lines written by older versions. Loaded converts it to the current one.
constexpr char OldDelim = '\t';

// This runs before the TComponent base is constructed, so the owner's list does not yet hold this
// component. Any existing TzxCustomLang among the owner's components aborts construction with an
// exception. A null owner passes.
TComponent* RefuseSecondLang(TComponent* AOwner) {
    if (AOwner)
        for (Integer index = 0; index < AOwner->ComponentCount(); ++index)
            if (dynamic_cast<TzxCustomLang*>(AOwner->Components(index)))
                throw Exception(OnlyOneLangPerForm);
    return AOwner;
}

std::unique_ptr<TStringList> NewList() {
    return std::make_unique<TStringList>();
}

Integer CountChar(const AnsiString& S, char Ch) {
    return static_cast<Integer>(std::count(S.begin(), S.end(), Ch));
}

// The position (1-based) of the N-th Ch in S, 0 when S has fewer.
Integer NthCharPosition(const AnsiString& S, char Ch, Integer N) {
    Integer seen = 0;
    for (std::size_t index = 0; index < S.size(); ++index)
        if (S[index] == Ch && ++seen == N)
            return static_cast<Integer>(index) + 1;
    return 0;
}

} // namespace

// The message has two parts joined by a carriage return: the rejected value, then the range
// 1..Count.
ELanguageError InvalidActiveLanguage(Integer Value, Integer Count) {
    return ELanguageError(Format("%d - is not a valid property value!", {Value}) + "\r" +
                          Format("Value must be within [1..%d]!", {Count}));
}

// A value above the maximum reuses the range message with 1..MaxNumOfLanguages. Zero or a negative
// value gets the "more than zero" message.
ELanguageError InvalidNumOfLanguages(Integer Value) {
    if (Value > MaxNumOfLanguages)
        return InvalidActiveLanguage(Value, MaxNumOfLanguages);
    return ELanguageError(IntToStr(Value) + " - is not a valid property value !\r" +
                          "Value must be more than ZERO !");
}

// This check is used after loading, when the names were read straight into the list.
void CheckLanguageNameCount(Integer Count) {
    if (Count > MaxNumOfLanguages)
        throw InvalidNumOfLanguages(Count);
}

ELanguageError LanguageNotListed() {
    return ELanguageError("Language name shall be included in LangNames property!");
}

// ---------------------------------------------------------------------------
// Creation and destruction

TzxCustomLang::TzxCustomLang(TComponent* AOwner) : TComponent(RefuseSecondLang(AOwner)) {
    // The lists are created before anything reads them. FLangNames needs its first entry before
    // FLanguage takes it, and FillDialogs needs FDlgsCaptions.
    SetVersion(WideString());
    FCaptions = NewList();
    FHints = NewList();
    FDisplayLabels = NewList();
    FStrings = NewList();
    FFonts = NewList();
    FMultiLines = NewList();
    FDlgsCaptions = NewList();
    FOtherStrings = NewList();
    FLocales = NewList();
    FCharSets = NewList();
    FCollections = NewList();
    FDoNotTranslate = NewList();
    FExcludedProperties = NewList();
    FSmartExcludeProps = NewList();
    FLangNames = NewList();
    FLangNames->Add("Language N1");
    FLanguage = UTF8Decode(FLangNames->Get(0));
    FillDialogs();
    // The snapshot keeps the locale settings as they are at creation. AddMissingLocaleNames later
    // uses them as the values of locale lines an older form lacks.
    TEngine::TakeLocaleSnapshot(*this);
    FStringsTypes = NewList();
    // These type names are kept upper-case.
    FStringsTypes->Add("TIB_STRINGLIST");
    FStringsTypes->Add("TSTRINGLIST");
    FFixedLanguages = NewList();
    FStringTable =
        std::make_unique<TzxStringsCollection>(TzxStringsCollectionItem::StaticClass(), this);
    FSecondStringTable =
        std::make_unique<TzxStringsCollection>(TzxStringsCollectionItem::StaticClass(), this);
    FExtendedTranslations = std::make_unique<TzxExtendedItems>(this);
    // This is true only for an owner that lacks a class-typed Font property. A null owner leaves
    // it false.
    FNoOwnerFont = AOwner && !ObjectHasProperty(AOwner, "Font", "TFont", TTypeKinds{tkClass});
    for (const char* name : DefaultExcludedProperties)
        FExcludedProperties->Add(name);
}

TzxCustomLang::~TzxCustomLang() {
    // The dispatcher is told to drop its reference so that it does not keep a pointer to a freed
    // component.
    if (FLangDispatcher)
        FLangDispatcher->RemovePossibleReference(this);
}

// Each seeded dialog text becomes a line keyed by the text with its ampersands removed. The first
// value is the original text. For example, "&OK" becomes "OK|&OK|" when the delimiter is '|'.
void TzxCustomLang::FillDialogs() {
    const AnsiString delim(1, Delim());
    for (Integer index = 0; index < SeededDialogTexts; ++index) {
        AnsiString entry = DialogTexts[static_cast<std::size_t>(index)];
        FDlgsCaptions->Add(StringReplace(entry, "&", "", {rfReplaceAll}) + delim + entry + delim);
    }
}

void TzxCustomLang::TEngine::TakeLocaleSnapshot(TzxCustomLang& L) {
    // Entries are filled by position, so LocaleSettings and FLocaleSnapshot share their indexes.
    for (std::size_t index = 0; index < LocaleSettings.size(); ++index)
        L.FLocaleSnapshot[index] = LocaleSettings[index].Read();
}

std::array<WideString, LocaleSettingCount> TzxCustomLang::LocaleSnapshot() const {
    std::array<WideString, LocaleSettingCount> snapshot;
    for (std::size_t index = 0; index < snapshot.size(); ++index)
        snapshot[index] = UTF8Decode(FLocaleSnapshot[index]);
    return snapshot;
}

// ---------------------------------------------------------------------------
// Loading

void TzxCustomLang::Loaded() {
    TComponent::Loaded();
    // The names are read into the list itself, past the setter's check.
    CheckLanguageNameCount(FLangNames->Count());
    // Language read before the names is kept in step with them as the
    // setter would, so that the component writes a form it can read back.
    if (FLangNames->IndexOf(UTF8Encode(FLanguage)) < 0 && FActiveLanguage >= 1 &&
        FActiveLanguage <= FLangNames->Count())
        FLanguage = UTF8Decode(FLangNames->Get(FActiveLanguage - 1));
    // A component loaded as a copy stops here, after the names and language are checked and before
    // any list is rewritten or any dispatcher reference is made.
    if (FLoadingCopy)
        return;
    // With common strings delegated, these lists are answered by another component. Lines loaded
    // into them are dropped.
    if (FOptions.Contains(loUseExtCommonStrings)) {
        FDlgsCaptions->Clear();
        FLocales->Clear();
    }
    // The component stored tab as its delimiter. It switches to delimiter 1 and turns every tab in
    // the lists into the new delimiter.
    if (FLangDelim == OldDelim) {
        TEngine::ChangeLangDelim(*this, FLangDelim, 1);
        FLangDelim = 1;
        TEngine::ReplaceInAllLists(*this, OldDelim, Delim());
    }
    // Replacing the delimiter with tab and then tab with the delimiter leaves existing delimiters
    // as they were. The net effect is that every tab becomes a delimiter.
    if (TEngine::HasOldDelimiter(*this)) {
        TEngine::ReplaceInAllLists(*this, Delim(), OldDelim);
        TEngine::ReplaceInAllLists(*this, OldDelim, Delim());
    }
    // Exactly 11 locale lines means the form was written before the later locale settings existed.
    // Those settings are appended from the snapshot.
    if (FLocales->Count() == 11)
        TEngine::AddMissingLocaleNames(*this);
    // The reference is made here because SetLangDispatcher, during loading, takes only the
    // language count.
    if (FLangDispatcher && Owner())
        FLangDispatcher->AddReference(this);
    ExcludeProperties();
    if (IsDesigning())
        NormalizeStrings();
    // The string table is rebuilt from the loaded Strings list so that GetText at run time sees
    // them.
    UpdateStrCollections();
    if (IsInheritedOwner)
        ChangeLanguage();
    if (IsDesigning())
        TEngine::RelinkExtendedItems(*this);
}

bool TzxCustomLang::TEngine::HasOldDelimiter(const TzxCustomLang& L) {
    // A version that delimited with tabs wrote no other delimiter: a first
    // line that holds the delimiter was written with it, and its tabs are
    // text that taking them for delimiters would split.
    auto firstLineHas = [&L](const TStringList& List, auto Test) {
        if (List.Count() == 0)
            return false;
        const AnsiString& line = List.Get(0);
        return CountChar(line, L.Delim()) == 0 && Test(line);
    };
    auto anyTab = [](const AnsiString& Line) { return CountChar(Line, OldDelim) > 0; };
    // A full old line is the key plus one value per language, each followed by a tab. With 2
    // languages, "Key\tA\tB\t" holds 3 tabs.
    auto fullLine = [&L](const AnsiString& Line) {
        return CountChar(Line, OldDelim) == L.FNumOfLanguages + 1;
    };
    return firstLineHas(*L.FDlgsCaptions, anyTab) || firstLineHas(*L.FLocales, anyTab) ||
           firstLineHas(*L.FCaptions, fullLine) || firstLineHas(*L.FLocales, fullLine) ||
           firstLineHas(*L.FHints, fullLine);
}

void TzxCustomLang::TEngine::AddMissingLocaleNames(TzxCustomLang& L) {
    const AnsiString delim(1, L.Delim());
    // Indexes 11 and above are the settings an 11-line list lacks. Each line is the setting's key
    // and its snapshot value, each followed by the delimiter.
    for (Integer index = 11; index < LocaleSettingCount; ++index)
        L.FLocales->Add(LocaleKeys[static_cast<std::size_t>(index)] + delim +
                        L.FLocaleSnapshot[static_cast<std::size_t>(index)] + delim);
}

void TzxCustomLang::TEngine::RelinkExtendedItems(TzxCustomLang& L) {
    // The loop walks backwards because unmatched items are deleted in place.
    for (Integer index = L.FExtendedTranslations->Count() - 1; index >= 0; --index) {
        TzxExtendedItem* item = L.FExtendedTranslations->Items(index);
        AnsiString identifier = item->GetIdentifier();
        Integer point = Pos(AnsiString("."), identifier);
        // For example, an identifier "Button1.Caption" yields "Button1". An identifier without a
        // dot is taken whole.
        AnsiString first = point == 0 ? identifier : Copy(identifier, 1, point - 1);
        // Owner entries are keyed by the owner's class name, not by its component name. Items that
        // name neither the owner nor one of its components are deleted.
        if (first == L.Owner()->ClassName())
            item->SetRelComponent(L.Owner());
        else if (TComponent* related = L.Owner()->FindComponent(first))
            item->SetRelComponent(related);
        else
            delete item;
    }
}

// ---------------------------------------------------------------------------
// Languages

void TzxCustomLang::SetActLang(Integer Value) {
    if (Value == FActiveLanguage)
        return;
    if (Value < 1 || Value > FNumOfLanguages) {
        // While loading, NumOfLanguages may still hold its earlier value, so an out-of-range index
        // is ignored rather than raised.
        if (IsLoading())
            return;
        throw InvalidActiveLanguage(Value, FNumOfLanguages);
    }
    // The filter is reset so that the change covers every kind, not the single kind ApplyOneKind
    // selects.
    FApplyFilter = -1;
    std::optional<TCursorScope> busy;
    // A busy cursor is shown only when the screen cursor is the default and the component is not
    // being designed. The scope ends with the method.
    if (ChangingCursor != -1 && Screen->Cursor() == crDefault && !IsDesigning())
        busy.emplace(ChangingCursor);
    // While loading, the new language is applied only with a dispatcher. Otherwise Loaded applies
    // it.
    bool applies = FLangDispatcher || !IsLoading();
    // At design time the lists are rebuilt before the index changes, so they are taken from the
    // language being left.
    if (IsDesigning() && applies)
        BuildList();
    FActiveLanguage = Value;
    // During loading the name is left alone, and Loaded brings it into step with the names.
    if (!IsLoading() && FLangNames->Count() >= FActiveLanguage)
        FLanguage = UTF8Decode(FLangNames->Get(FActiveLanguage - 1));
    if (applies)
        ChangeLanguage();
}

void TzxCustomLang::SetNumLang(Integer Value) {
    if (Value == FNumOfLanguages)
        return;
    if (Value < 1 || Value > MaxNumOfLanguages)
        throw InvalidNumOfLanguages(Value);
    // Lines are cut before the count shrinks, while every value is still in place.
    if (Value < FNumOfLanguages)
        TEngine::CutLinesToLanguages(*this, Value);
    FNumOfLanguages = Value;
    TEngine::FitExtendedToLanguages(*this);
    if (IsDesigning() && !IsLoading())
        NormalizeStrings();
    // Names are padded with generated names or trimmed to the new count. For example, going from 2
    // to 3 adds "Language N3".
    while (FLangNames->Count() < Value)
        FLangNames->Add("Language N" + IntToStr(FLangNames->Count() + 1));
    while (FLangNames->Count() > Value)
        FLangNames->Delete(FLangNames->Count() - 1);
    // At run time the lines are normalized and the string table is rebuilt. At design time
    // normalizing happened above, outside loading.
    if (!IsDesigning() && !IsLoading()) {
        NormalizeStrings();
        UpdateStrCollections();
    }
}

// Values are positional: a line keeps its key and its first Count values,
// each followed by the delimiter; a line without that many delimiters keeps
// what it has.
void TzxCustomLang::TEngine::CutLinesToLanguages(TzxCustomLang& L, Integer Count) {
    for (Integer kind = stCaptions; kind < StringsTypeCount; ++kind) {
        TStrings* list = L.GetPropListByType(static_cast<TStringsType>(kind));
        if (!list)
            continue;
        for (Integer index = 0; index < list->Count(); ++index) {
            AnsiString line = list->Get(index);
            // For example, with Count = 1 and line "K|a|b|", the 2nd delimiter is at position 4,
            // so the line becomes "K|a|". When that delimiter ends the line, nothing is cut.
            Integer cut = NthCharPosition(line, L.Delim(), Count + 1);
            if (cut > 0 && cut < static_cast<Integer>(line.size()))
                list->Put(index, Copy(line, 1, cut));
        }
    }
}

void TzxCustomLang::SetFixedLanguages(TStrings* Value) {
    // Assigning the list to itself is skipped.
    if (Value != FFixedLanguages.get())
        FFixedLanguages->Assign(Value);
}

void TzxCustomLang::SetLangDispatcher(TzxLangDispatcher* Value) {
    if (FLangDispatcher && FLangDispatcher != Value)
        FLangDispatcher->RemovePossibleReference(this);
    // The dispatcher may sit on another form: each side hears when the
    // other is freed.
    ReplaceComponentReference(this, FLangDispatcher, Value);
    // While loading, the language count follows the dispatcher, and Loaded adds the reference
    // later. Without an owner no reference is made.
    if (IsLoading()) {
        if (Value)
            FNumOfLanguages = Value->NumOfLanguages();
    } else if (Value && Owner()) {
        Value->AddReference(this);
    }
}

// ---------------------------------------------------------------------------
// The lists

void TzxCustomLang::ApplyOneKind(TStrings* Value, TStrings& Own, TStringsType Kind) {
    // Passing the component's own list skips the copy and only reapplies.
    if (Value != &Own)
        Own.Assign(Value);
    // ChangeLanguage runs with FApplyFilter set to Kind through this object.
    TSavedValue filter(FApplyFilter, Kind);
    ChangeLanguage();
}

void TzxCustomLang::SetCaptions(TStrings* Value) {
    ApplyOneKind(Value, *FCaptions, stCaptions);
}
void TzxCustomLang::SetHints(TStrings* Value) {
    ApplyOneKind(Value, *FHints, stHints);
}
void TzxCustomLang::SetLabels(TStrings* Value) {
    ApplyOneKind(Value, *FDisplayLabels, stDisplayLabels);
}
void TzxCustomLang::SetFonts(TStrings* Value) {
    ApplyOneKind(Value, *FFonts, stFonts);
}
void TzxCustomLang::SetMultiLines(TStrings* Value) {
    ApplyOneKind(Value, *FMultiLines, stMultiLines);
}
// The string table follows at once, so that GetText answers from the new
// lines.
void TzxCustomLang::SetStrings(TStrings* Value) {
    if (Value != FStrings.get())
        FStrings->Assign(Value);
    UpdateStrCollections();
    // FStrings is passed as the value, so ApplyOneKind does not copy a second time.
    ApplyOneKind(FStrings.get(), *FStrings, stStrings);
}
void TzxCustomLang::SetOthers(TStrings* Value) {
    ApplyOneKind(Value, *FOtherStrings, stOtherStrings);
}
void TzxCustomLang::SetSystem(TStrings* Value) {
    ApplyOneKind(Value, *FLocales, stLocales);
}
void TzxCustomLang::SetCollections(TStrings* Value) {
    ApplyOneKind(Value, *FCollections, stCollections);
}
void TzxCustomLang::SetCharSets(TStrings* Value) {
    ApplyOneKind(Value, *FCharSets, stCharSets);
}

// Dialog captions are copied without applying a language.
void TzxCustomLang::SetDlgsCaptions(TStrings* Value) {
    if (Value != FDlgsCaptions.get())
        FDlgsCaptions->Assign(Value);
}

TStrings* TzxCustomLang::GetPropListByType(TStringsType Kind) const {
    // The kind's enum name minus its two-letter prefix is the property name. For example,
    // stCaptions gives "Captions". A class that publishes no such property has no list of that
    // kind and gets nullptr.
    AnsiString name = GetEnumName(TypeInfoOf(Kind), Kind).substr(2);
    PPropInfo info = GetPropInfo(this, name, TTypeKinds{tkClass});
    if (!info)
        return nullptr;
    return dynamic_cast<TStrings*>(GetObjectProp(const_cast<TzxCustomLang*>(this), info));
}

// ---------------------------------------------------------------------------
// Settings

void TzxCustomLang::SetExtendedTranslations(TzxExtendedItems* Value) {
    if (Value != FExtendedTranslations.get())
        FExtendedTranslations->Assign(Value);
}

// ---------------------------------------------------------------------------
// Reading and replacing values

WideString TzxCustomLang::GetStringValue(TStrings& List, const WideString& Key,
                                         Integer Language) const {
    return UTF8Decode(TEngine::StringValue(*this, List, UTF8Encode(Key), Language));
}

// Keys are compared upper-cased. The first matching line gives the field at position Language. No
// match, or an exception while reading, gives an empty string.
AnsiString TzxCustomLang::TEngine::StringValue(const TzxCustomLang& L, TStrings& List,
                                               const AnsiString& Key, Integer Language) {
    try {
        const AnsiString key = AnsiUpperCase(Key);
        for (Integer index = 0; index < List.Count(); ++index) {
            AnsiString line = List.Get(index);
            if (UpperKeyOfLine(L, line) == key)
                return GetLineField(line, Language, L.Delim());
        }
    } catch (const std::exception&) {
        // A list that cannot be read has no value to give: the result is empty.
    }
    return AnsiString();
}

void TzxCustomLang::ReplaceStringValue(TStrings& List, const WideString& Value,
                                       const WideString& Key, Integer Language) {
    // At run time both string tables are updated too, so GetText answers the new value without a
    // rebuild.
    if (&List == FStrings.get() && !IsDesigning())
        for (TzxStringsCollection* table : {FStringTable.get(), FSecondStringTable.get()})
            for (Integer index = 0; index < table->Count(); ++index) {
                TzxStringsCollectionItem* item = table->Items(index);
                if (!AnsiSameText(AnsiString(item->IDText()), UTF8Encode(Key)))
                    continue;
                // Missing languages are padded with empty values. For example, an item with 1
                // value and Language 3 gets two empty values, and the 3rd is then set.
                while (item->Values()->Count() < Language)
                    item->Values()->Add("");
                item->Values()->Put(Language - 1, UTF8Encode(Value));
                break;
            }
    const AnsiString key = AnsiUpperCase(UTF8Encode(Key));
    // Only the first line with the key is changed. A key that is absent changes nothing in the
    // list.
    for (Integer index = 0; index < List.Count(); ++index) {
        AnsiString line = List.Get(index);
        if (TEngine::UpperKeyOfLine(*this, line) != key)
            continue;
        TzxTranslationLine translation(line, Delim());
        translation.SetValue(Language, UTF8Encode(Value));
        List.Put(index, translation.Text());
        return;
    }
}

// ---------------------------------------------------------------------------
// Removed and renamed components

void TzxCustomLang::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Other translation components are ignored.
    if (dynamic_cast<TzxCustomLang*>(AComponent))
        return;
    // The dispatcher's removal clears the reference without touching the lists.
    if (Operation == opRemove && AComponent == FLangDispatcher) {
        FLangDispatcher->RemovePossibleReference(this);
        FLangDispatcher = nullptr;
        return;
    }
    // At design time, removals can be ignored through FIgnoreRemovals so that the lines stay.
    if (Operation == opRemove && FIgnoreRemovals && IsDesigning())
        return;
    if (Operation == opRemove) {
        // DoNotTranslate holds component names, and a removed component's name is dropped.
        Integer index = FDoNotTranslate->IndexOf(AComponent->Name());
        if (index >= 0)
            FDoNotTranslate->Delete(index);
    }
    MakeNotification(*FCaptions, AComponent, Operation, stCaptions);
    MakeNotification(*FHints, AComponent, Operation, stHints);
    MakeNotification(*FDisplayLabels, AComponent, Operation, stDisplayLabels);
    MakeNotification(*FFonts, AComponent, Operation, stFonts);
    MakeNotification(*FMultiLines, AComponent, Operation, stMultiLines);
    MakeNotification(*FOtherStrings, AComponent, Operation, stOtherStrings);
    // CharSets are passed as fonts, so their lines are matched by name and delimiter.
    // SmartExcludeProps are passed as other strings, so their lines are matched by a dotted path.
    MakeNotification(*FCharSets, AComponent, Operation, stFonts);
    MakeNotification(*FCollections, AComponent, Operation, stCollections);
    MakeNotification(*FSmartExcludeProps, AComponent, Operation, stOtherStrings);
    if (Operation != opRemove)
        return;
    // Extended items of the removed component go too. The loop walks backwards because items are
    // deleted in place.
    const AnsiString prefix = AComponent->Name() + ".";
    for (Integer index = FExtendedTranslations->Count() - 1; index >= 0; --index) {
        TzxExtendedItem* item = FExtendedTranslations->Items(index);
        if (item->GetIdentifier().starts_with(prefix))
            delete item;
    }
}

void TzxCustomLang::MakeNotification(TStrings& List, TComponent* AComponent, TOperation Operation,
                                     TStringsType Kind) {
    // Lines are dropped only at design time, on removal, and when the list's first line is not
    // empty.
    if (Operation != opRemove || !IsDesigning() || List.Count() == 0 || List.Get(0).empty())
        return;
    // For example, removing Button1 drops lines starting "Button1." from path-keyed lists and
    // lines starting "Button1|" from the others. The owner is matched by its class name.
    AnsiString prefix = AComponent == Owner() ? AComponent->ClassName() : AComponent->Name();
    bool pathKey = Kind == stMultiLines || Kind == stOtherStrings || Kind == stCollections;
    prefix += pathKey ? AnsiString(".") : AnsiString(1, Delim());
    for (Integer index = List.Count() - 1; index >= 0; --index) {
        try {
            if (List.Get(index).starts_with(prefix))
                List.Delete(index);
        } catch (const std::exception&) {
            // A line that cannot be read or deleted stays; the next one follows.
        }
    }
}

void TzxCustomLang::ComponentRenamed(const WideString& OldName, const WideString& NewName) {
    if (NewName.empty())
        return;
    AnsiString oldName = UTF8Encode(OldName);
    AnsiString newName = UTF8Encode(NewName);
    // The owner's lines are keyed by its class name. Renaming Form1 to Form2 therefore renames
    // keys "TForm1" to "TForm2".
    if (Owner() && oldName == Owner()->Name()) {
        oldName = "T" + oldName;
        newName = "T" + newName;
    }
    TSysCharSet separators{'.', Delim()};
    auto renameKeys = [&](TStrings& List) {
        for (Integer index = 0; index < List.Count(); ++index) {
            AnsiString line = List.Get(index);
            // Only lines whose first word, split at '.' or the delimiter, equals the old name are
            // rewritten.
            if (ExtractWord(1, line, separators) == oldName)
                List.Put(index, ReplaceStr(line, oldName, newName, false));
        }
    };
    ForEachKeptList([&](TStringsType, TStrings& List) { renameKeys(List); });
    renameKeys(*FDoNotTranslate);
    renameKeys(*FSmartExcludeProps);
    // Extended identifiers use the plain old name, not the "T"-prefixed one. The part from the
    // first dot on is kept.
    const AnsiString oldPrefix = UTF8Encode(OldName) + ".";
    for (Integer index = 0; index < FExtendedTranslations->Count(); ++index) {
        TzxExtendedItem* item = FExtendedTranslations->Items(index);
        AnsiString identifier = item->GetIdentifier();
        if (identifier.starts_with(oldPrefix))
            item->SetIdentifier(UTF8Encode(NewName) + identifier.substr(identifier.find('.')));
    }
}

// ---------------------------------------------------------------------------
// Published properties and start-up

void TzxCustomLang::PublishedProperties(TPropertyBuilder<TzxCustomLang>& P) {
    P.Property("Version", &TzxCustomLang::Version, &TzxCustomLang::SetVersion);
    P.Property("IsInheritedOwner", &TzxCustomLang::IsInheritedOwner);
    P.Property("StringsTypes", &TzxCustomLang::StringsTypes, &TzxCustomLang::SetStringsTypes);
    P.Property("SmartExcludeProps", &TzxCustomLang::SmartExcludeProps,
               &TzxCustomLang::SetSmartProps)
        .Stored(&TzxCustomLang::DoStoreSmart);
    P.Property("UseInheritedData", &TzxCustomLang::UseInheritedData).Default(false);
    P.Property("TranslateExtendedFirst", &TzxCustomLang::TranslateExtendedFirst).Default(false);
}

void TzxLang::PublishedProperties(TPropertyBuilder<TzxLang>& P) {
    PublishLangProperties(P);
}

// Each class is registered only when not yet known, so calling this more than once does no harm.
void InitQzxComp() {
    if (!GetClass("TzxLang"))
        RegisterClass(TzxLang::StaticClass());
    // Forms read their components by class name, so the placement component
    // and the dispatcher must be known to the reader too.
    if (!GetClass("TzxFormStorage"))
        RegisterClass(TzxFormStorage::StaticClass());
    if (!GetClass("TzxLangDispatcher"))
        RegisterClass(TzxLangDispatcher::StaticClass());
    RegisterQzxCompResources();
}
