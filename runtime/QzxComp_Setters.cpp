// The setters of the translation component that do more than store: the
// delimiter rewrites every line, the exclusion lists drop what they exclude
// and collect again, the language names keep name and number in step.
#include "runtime/QzxComp_Engine_p.h"

#include <algorithm>

namespace {

// The %d placeholders take the rejected byte value or a count of names; each message is joined to
// its rule by a carriage return and thrown as an ELanguageError.
const char* const VersionText = "6.0_beta";
const char* const NotValidDelimiter = "%d - is not a valid property value!";
const char* const DelimiterRule =
    "The delimiter must not be 0, 10, 13 or a character the translations hold!";
const char* const TooFewLanguageNames = "%d - is not a valid number of language names!";
const char* const LanguageNamesRule = "LangNames must name the active language %d!";

// Line breaks split the lines of form files and translation files, and 0
// ends texts on their way to the widgets.
bool IsReservedDelimiter(Byte Value) {
    return Value == 0 || Value == 10 || Value == 13;
}

} // namespace

// ---------------------------------------------------------------------------
// The delimiter

void TzxCustomLang::SetLangDelim(Byte Value) {
    // Setting the current delimiter again returns here because the data always holds the current
    // delimiter, so the check below would reject it.
    if (Value == FLangDelim)
        return;
    // A delimiter that already occurs in the data would split values that
    // hold it, so the data could never be read back as it was.
    if (IsReservedDelimiter(Value) ||
        (!IsLoading() && TEngine::DataHoldsChar(*this, static_cast<char>(Value))))
        throw ELanguageError(Format(NotValidDelimiter, {Integer(Value)}) + "\r" + DelimiterRule);
    // While loading, neither the data check nor the rewrite runs and only the field changes. The
    // rewrite reads the old delimiter from FLangDelim, so it has to run before the field is
    // replaced.
    if (!IsLoading())
        TEngine::ChangeLangDelim(*this, FLangDelim, Value);
    FLangDelim = Value;
}

// Looks in each kind's property list from stCaptions up to StringsTypeCount, skipping kinds that
// have no list, then in each extended translation's values. It returns true at the first text that
// contains Ch.
bool TzxCustomLang::TEngine::DataHoldsChar(const TzxCustomLang& L, char Ch) {
    auto holds = [Ch](const AnsiString& Text) { return Text.find(Ch) != AnsiString::npos; };
    for (Integer kind = stCaptions; kind < StringsTypeCount; ++kind)
        if (TStrings* list = L.GetPropListByType(static_cast<TStringsType>(kind)))
            for (Integer index = 0; index < list->Count(); ++index)
                if (holds(list->Get(index)))
                    return true;
    for (Integer index = 0; index < L.FExtendedTranslations->Count(); ++index)
        if (holds(L.FExtendedTranslations->Items(index)->Values()))
            return true;
    return false;
}

void TzxCustomLang::TEngine::ChangeLangDelim(TzxCustomLang& L, Byte OldDelim, Byte NewDelim) {
    ReplaceInAllLists(L, static_cast<char>(OldDelim), static_cast<char>(NewDelim));
}

// Each line is read, every OldDelim byte in it is replaced, and the line is put back in place. For
// example, with old '|' and new ';' the line "a|b|c" becomes "a;b;c".
void TzxCustomLang::ChangeDelimOnStrs(Byte OldDelim, Byte NewDelim, TStrings& List) {
    for (Integer index = 0; index < List.Count(); ++index) {
        AnsiString line = List.Get(index);
        std::replace(line.begin(), line.end(), static_cast<char>(OldDelim),
                     static_cast<char>(NewDelim));
        List.Put(index, line);
    }
}

// Every list of the class and every extended item's values.
void TzxCustomLang::TEngine::ReplaceInAllLists(TzxCustomLang& L, char OldChar, char NewChar) {
    for (Integer kind = stCaptions; kind < StringsTypeCount; ++kind)
        if (TStrings* list = L.GetPropListByType(static_cast<TStringsType>(kind)))
            L.ChangeDelimOnStrs(static_cast<Byte>(OldChar), static_cast<Byte>(NewChar), *list);
    L.ChangeDelimOnExtended(OldChar, NewChar);
}

// ---------------------------------------------------------------------------
// Exclusions

void TzxCustomLang::SetDoNotList(TStrings* Value) {
    // Assigning the list to itself does nothing, so no rebuild runs either.
    if (Value == FDoNotTranslate.get())
        return;
    FDoNotTranslate->Assign(Value);
    // While loading, only the names are stored and no lines are removed.
    if (!IsLoading())
        ReBuildDoNotList();
}

void TzxCustomLang::ReBuildDoNotList() {
    // Each entry is dereferenced below, so all eight list members must exist when this runs.
    const std::array<std::pair<TStrings*, TStringsType>, 8> lists = {
        {{FCaptions.get(), stCaptions},
         {FHints.get(), stHints},
         {FDisplayLabels.get(), stDisplayLabels},
         {FFonts.get(), stFonts},
         {FMultiLines.get(), stMultiLines},
         {FOtherStrings.get(), stOtherStrings},
         {FCharSets.get(), stCharSets},
         {FCollections.get(), stCollections}}};
    for (Integer index = 0; index < FDoNotTranslate->Count(); ++index) {
        AnsiString name = FDoNotTranslate->Get(index);
        // A name is first looked up among the owner's components. A name equal to the owner's
        // class name stands for the owner itself. Names that match nothing, or any name when there
        // is no owner, are skipped.
        TComponent* component = Owner() ? Owner()->FindComponent(name) : nullptr;
        if (!component && Owner() && name == Owner()->ClassName())
            component = Owner();
        // Each list gets the opRemove notification for the component, together with the list's own
        // kind.
        if (component)
            for (const auto& [list, kind] : lists)
                MakeNotification(*list, component, opRemove, kind);
    }
}

void TzxCustomLang::SetExProps(TStrings* Value) {
    if (Value == FExcludedProperties.get())
        return;
    FExcludedProperties->Assign(Value);
    // ExcludeProperties runs before BuildList so that lines already collected for a newly excluded
    // property are dropped before collection runs again.
    if (IsLoading())
        return;
    ExcludeProperties();
    BuildList();
}

void TzxCustomLang::SetStringsTypes(TStrings* Value) {
    if (Value == FStringsTypes.get())
        return;
    FStringsTypes->Assign(Value);
    // Unlike SetExProps, nothing is removed here before BuildList runs.
    if (!IsLoading())
        BuildList();
}

void TzxCustomLang::SetSmartProps(TStrings* Value) {
    if (Value == FSmartExcludeProps.get())
        return;
    FSmartExcludeProps->Assign(Value);
    if (!IsLoading())
        BuildList();
}

void TzxCustomLang::ExcludeProperties() {
    // Names are matched with the excluded list's IndexOf, for example "Caption" or "Font".
    auto excluded = [this](const char* Name) { return FExcludedProperties->IndexOf(Name) >= 0; };
    auto empty = [this](TStringsType Kind) {
        if (TStrings* list = GetPropListByType(Kind))
            list->Clear();
    };
    if (excluded("Caption"))
        empty(stCaptions);
    if (excluded("Hint"))
        empty(stHints);
    if (excluded("DisplayLabel"))
        empty(stDisplayLabels);
    // Excluding Font empties the charset list as well. Excluding Charset alone empties only that
    // list.
    if (excluded("Font")) {
        empty(stFonts);
        empty(stCharSets);
    }
    if (excluded("Charset"))
        empty(stCharSets);
    // These three kinds hold keyed lines and are filtered one line at a time; a kind with no list
    // is skipped.
    for (TStringsType kind : {stMultiLines, stOtherStrings, stCollections}) {
        TStrings* list = GetPropListByType(kind);
        if (!list)
            continue;
        // The loop walks from the end so that Delete does not shift lines that are still to be
        // visited.
        for (Integer index = list->Count() - 1; index >= 0; --index) {
            const auto key = TzxTranslationLine::KeyOf(list->Get(index), Delim());
            // A line that gives no key is kept.
            if (key && TEngine::IsExcludedLine(*this, kind, *key))
                list->Delete(index);
        }
    }
}

// The same tests the collectors make: the component's property, the
// sub-property of an object it holds, and for collection items the
// collection and the item's property.
bool TzxCustomLang::TEngine::IsExcludedLine(const TzxCustomLang& L, TStringsType Kind,
                                            const AnsiString& Key) {
    // The key is split at a dot into the component name and the property path. pathExcluded tests
    // the path's part before a dot and, when there is one, its part after the dot, both against
    // the same component.
    const AnsiString name = TextBefore(Key, '.');
    const AnsiString path = TextAfter(Key, '.');
    auto pathExcluded = [&](const AnsiString& Path) {
        const AnsiString sub = TextAfter(Path, '.');
        return L.NotHandledProperty(name, TextBefore(Path, '.')) ||
               (!sub.empty() && L.NotHandledProperty(name, sub));
    };
    if (Kind != stCollections)
        return pathExcluded(path);
    const AnsiString collectionPath = TextBefore(path, '[');
    // When there is no dot, rfind gives npos and npos + 1 wraps to 0, so the whole text before '['
    // becomes the collection name.
    const AnsiString collection = collectionPath.substr(collectionPath.rfind('.') + 1);
    // The item's own path starts two characters past "]."; a key without "]." is tested only by
    // its collection name.
    std::size_t close = path.find("].");
    return L.NotHandledProperty(name, collection) ||
           (close != AnsiString::npos && pathExcluded(path.substr(close + 2)));
}

bool TzxCustomLang::IsHandledTStrings(const WideString& ClassName) const {
    // The class name is compared in its UTF-8 form against the StringsTypes list.
    return FStringsTypes->IndexOf(UTF8Encode(ClassName)) >= 0;
}

// ---------------------------------------------------------------------------
// Options and version

void TzxCustomLang::SetOptions(TzxLangOptions Value) {
    if (Value == FOptions)
        return;
    FOptions = Value;
    // Dialog captions and locales are emptied whenever an option set holding loUseExtCommonStrings
    // is stored at design time, even if only another option changed.
    if (Value.Contains(loUseExtCommonStrings) && IsDesigning()) {
        FDlgsCaptions->Clear();
        FLocales->Clear();
    }
}

// The argument is ignored, and the version is always set to VersionText.
void TzxCustomLang::SetVersion(const WideString&) {
    FVersion = UTF8Decode(VersionText);
}

// ---------------------------------------------------------------------------
// Languages

void TzxCustomLang::SetLangNames(TStrings* Value) {
    if (Value == FLangNames.get())
        return;
    CheckLanguageNameCount(Value->Count());
    // A list without a name for the active language would leave Language
    // and the number of languages out of step with each other.
    if (Value->Count() < FActiveLanguage)
        throw ELanguageError(Format(TooFewLanguageNames, {Value->Count()}) + "\r" +
                             Format(LanguageNamesRule, {FActiveLanguage}));
    FLangNames->Assign(Value);
    // FActiveLanguage is 1-based. For example, active language 3 needs at least three names and
    // takes the third as Language. FNumOfLanguages then follows the new count, which may shrink.
    FLanguage = UTF8Decode(FLangNames->Get(FActiveLanguage - 1));
    FNumOfLanguages = FLangNames->Count();
}

void TzxCustomLang::SetLanguage(const WideString& Value) {
    if (Value == FLanguage)
        return;
    // The name is looked up in UTF-8, and its position plus one is the 1-based number that
    // SetActLang takes. While loading, only FLanguage is stored.
    Integer index = FLangNames->IndexOf(UTF8Encode(Value));
    if (index < 0)
        throw LanguageNotListed();
    FLanguage = Value;
    if (!IsLoading())
        SetActLang(index + 1);
}

void TzxCustomLang::NormalizeStrings() {
    const TSysCharSet delims{Delim()};
    for (TStringList* list : {FStrings.get(), FDlgsCaptions.get(), FLocales.get()})
        for (Integer index = 0; index < list->Count(); ++index) {
            AnsiString line = list->Get(index);
            // A line needs more delimiters than there are languages. A line with count at most
            // FNumOfLanguages gets FNumOfLanguages - count + 1 more. For example, with 3 languages
            // a line holding 1 delimiter gets 3 appended, for 4 in all.
            Integer count = CountDelimChars(line, delims);
            if (count <= FNumOfLanguages)
                list->Put(index,
                          line + AnsiString(static_cast<std::size_t>(FNumOfLanguages - count + 1),
                                            Delim()));
        }
}
