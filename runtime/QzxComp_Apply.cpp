// Applying a language: the active language's values go from the lists into
// the owner form and the components it owns; lines of components that are
// gone are swept out first.
#include "runtime/QzxComp_Engine_p.h"

#include "clx/Forms.h"
#include "clx/StdCtrls.h"
#include "rtl/Scopes.h"

// Indexed by the TStringsType value in TranslateLine, so the order must follow that enumeration.
// Each entry is the property a line's key is applied to, except for the path-keyed kinds, whose
// key names the property itself.
const std::array<AnsiString, StringsTypeCount> KindPropertyNames = {
    "Caption", "Hint",  "DisplayLabel", "Font",        "TStrings", "Dialog",
    "Strings", "Other", "Locales",      "Collections", "CharSets", "ListView_TreeView_Items"};

// The text before the first Ch, or all of S without one: "Memo1.Lines" and '.' give "Memo1", and
// TextAfter gives "Lines" or, without a '.', an empty string.
AnsiString TextBefore(const AnsiString& S, char Ch) {
    std::size_t at = S.find(Ch);
    return at == AnsiString::npos ? S : S.substr(0, at);
}

AnsiString TextAfter(const AnsiString& S, char Ch) {
    std::size_t at = S.find(Ch);
    return at == AnsiString::npos ? AnsiString() : S.substr(at + 1);
}

// Only a published property of class type counts; a missing one, or one of another kind, gives
// nullptr.
TObject* ObjectPropertyOf(TObject* Instance, const AnsiString& Name) {
    PPropInfo info = GetPropInfo(Instance, Name, TTypeKinds{tkClass});
    return info ? GetObjectProp(Instance, info) : nullptr;
}

bool HasAssignedAction(TObject* Target) {
    return ObjectPropertyOf(Target, "Action") != nullptr;
}

// False when Target has no enumeration property of that name; otherwise any nonzero ordinal counts
// as set.
bool IsParentFont(TObject* Target) {
    PPropInfo info = GetPropInfo(Target, "ParentFont", TTypeKinds{tkEnumeration});
    return info && GetOrdProp(Target, info) != 0;
}

namespace {

// Whether Line is found by Key, ignoring case.
bool IsKeyedBy(const AnsiString& Line, char Delim, const AnsiString& Key) {
    const auto lineKey = TzxTranslationLine::KeyOf(Line, Delim);
    return lineKey && AnsiSameText(*lineKey, Key);
}

bool IsStringKind(TTypeKind Kind) {
    return tkStrings.Contains(Kind);
}

// The character set named Name (0 to 41 in order), or -1.
Integer CharSetNamed(const AnsiString& Name) {
    for (Integer value = 0; value < FontCharSetCount; ++value)
        if (GetEnumName(TypeInfoOf(TFontCharSet{}), value) == Name)
            return value;
    return -1;
}

void OverwriteLines(TStrings& Target, const TStringList& Source) {
    auto* sortedList = dynamic_cast<TStringList*>(&Target);
    bool wasSorted = sortedList && sortedList->Sorted();
    if (sortedList)
        sortedList->SetSorted(false);
    for (Integer index = 0; index < Source.Count(); ++index)
        if (index < Target.Count())
            Target.Put(index, Source.Get(index));
        else
            Target.Add(Source.Get(index));
    while (Target.Count() > Source.Count())
        Target.Delete(Target.Count() - 1);
    if (sortedList)
        sortedList->SetSorted(wasSorted);
}

// Overwrites T's lines in place by the lines of Source, so that the objects
// attached to them stay, adding or removing lines at the end; a control
// showing them hears of the change once.
void UpdateStrings(TStrings& Target, const TStringList& Source) {
    TUpdateScope update(Target);
    OverwriteLines(Target, Source);
}

// A collection line's key: Component.Path[Index].Property, where Path may
// be Object.Collection.
struct TCollectionKey {
    AnsiString Component;
    AnsiString Path;
    Integer Index = -1;
    AnsiString Property;
};

// "ListView1.Columns[2].Caption" gives Component ListView1, Path Columns, Index 2 and Property
// Caption; "Grid1.Obj.Items[0].Font.Name" gives Path Obj.Items and Property Font.Name. A missing
// '.', '[' or "]." or a non-integer index gives false.
bool SplitCollectionKey(const AnsiString& Key, TCollectionKey& Parts) {
    std::size_t point = Key.find('.');
    std::size_t open = Key.find('[', point == AnsiString::npos ? 0 : point);
    std::size_t close = Key.find("].", open == AnsiString::npos ? 0 : open);
    if (point == AnsiString::npos || open == AnsiString::npos || close == AnsiString::npos)
        return false;
    Parts.Component = Key.substr(0, point);
    Parts.Path = Key.substr(point + 1, open - point - 1);
    Parts.Property = Key.substr(close + 2);
    return TryStrToInt(Key.substr(open + 1, close - open - 1), Parts.Index);
}

// The collection a path names on Target, or nullptr.
TCollection* CollectionByPath(TObject* Target, const AnsiString& Path) {
    // Only the first '.' splits the path: the part before it names an object property of Target,
    // and the rest names the collection property of that object.
    AnsiString path = Path;
    TObject* holder = Target;
    std::size_t point = path.find('.');
    if (point != AnsiString::npos) {
        holder = ObjectPropertyOf(Target, path.substr(0, point));
        path = path.substr(point + 1);
    }
    return holder ? dynamic_cast<TCollection*>(ObjectPropertyOf(holder, path)) : nullptr;
}

} // namespace

// Value is comma text, so a,"b c" becomes the two lines a and b c.
void UpdateStringsFromCommaText(TStrings& Target, const AnsiString& Value) {
    TStringList lines;
    lines.SetCommaText(Value);
    UpdateStrings(Target, lines);
}

// False without an owner, or when the owner's class name is listed in FDoNotTranslate.
bool TzxCustomLang::GetTranslateOwner() const {
    return Owner() && FDoNotTranslate->IndexOf(Owner()->ClassName()) < 0;
}

bool TzxCustomLang::TEngine::IsSmartExcluded(const TzxCustomLang& L, const AnsiString& Entry) {
    return L.FSmartExcludeProps->IndexOf(Entry) >= 0;
}

// GetLineField supplies Line's field for whichever language number TranslatedValue asks for; the
// choice among languages is made there.
AnsiString TzxCustomLang::TEngine::LineValue(const TzxCustomLang& L, const AnsiString& Line,
                                             bool TestMode, bool UseDefault) {
    return TranslatedValue(
        L, [&](Integer Language) { return GetLineField(Line, Language, L.Delim()); }, TestMode,
        UseDefault);
}

// Under ttGetDefault an empty value falls back to value 1.
AnsiString TzxCustomLang::ValueOfLine(const AnsiString& Line, bool TestMode) const {
    return TEngine::LineValue(*this, Line, TestMode, TranslateType == ttGetDefault);
}

void TzxCustomLang::ChangeLanguage() {
    if (ApplyLanguage() && OnChangeLanguage)
        OnChangeLanguage(this);
}

bool TzxCustomLang::ApplyLanguage() {
    // Nothing is applied while FLoadingCopy is set or without an owner, and the false result keeps
    // ChangeLanguage from firing OnChangeLanguage.
    if (FLoadingCopy || !Owner())
        return false;
    bool testMode = InTestMode();
    // The extended translation runs first only when every kind is being applied, not under a
    // single-kind filter.
    if (TranslateExtendedFirst && FApplyFilter == -1)
        ChangeLangForExtended();
    bool ownerIsForm = dynamic_cast<TCustomForm*>(Owner()) != nullptr;
    if (ownerIsForm)
        TEngine::ApplyOwnerCaptionAndHint(*this, testMode);
    if (AppliesKind(stCaptions))
        TEngine::TranslateList(*this, *FCaptions, stCaptions, testMode);
    if (AppliesKind(stHints))
        TEngine::TranslateList(*this, *FHints, stHints, testMode);
    if (AppliesKind(stDisplayLabels))
        TEngine::TranslateList(*this, *FDisplayLabels, stDisplayLabels, testMode);
    // Fonts also run when only character sets are being applied, since a character set reaches a
    // component through its font line or through the owner's font; FNoOwnerFont stops both.
    if ((AppliesKind(stFonts) || FApplyFilter == stCharSets) && !FNoOwnerFont) {
        TEngine::TranslateList(*this, *FFonts, stFonts, testMode);
        if (ownerIsForm)
            TEngine::ApplyOwnerFont(*this);
    }
    if (AppliesKind(stMultiLines))
        TEngine::TranslateList(*this, *FMultiLines, stMultiLines, testMode);
    if (AppliesKind(stOtherStrings))
        TEngine::TranslateList(*this, *FOtherStrings, stOtherStrings, testMode);
    if (AppliesKind(stLocales) && FChangeLocales)
        TEngine::TranslateList(*this, *FLocales, stLocales, testMode);
    if (AppliesKind(stCollections))
        TEngine::TranslateList(*this, *FCollections, stCollections, testMode);
    return true;
}

// The form's own caption and hint, keyed by its class name in line 0. Each
// follows its own list's filter, so that a list setter applies its kind
// alone.
void TzxCustomLang::TEngine::ApplyOwnerCaptionAndHint(TzxCustomLang& L, bool TestMode) {
    TComponent* owner = L.Owner();
    const AnsiString className = owner->ClassName();
    if ((L.FApplyFilter == -1 || L.FApplyFilter == stCaptions) && L.FCaptions->Count() > 0 &&
        L.GetTranslateOwner() && !IsSmartExcluded(L, className + ".Caption")) {
        PPropInfo caption = GetPropInfo(owner, "Caption");
        AnsiString line = L.FCaptions->Get(0);
        if (caption && IsStringKind(caption->PropType->Kind) &&
            UpperKeyOfLine(L, line) == AnsiUpperCase(className) && !HasAssignedAction(owner))
            SetStrProp(owner, caption, L.ValueOfLine(line, TestMode));
    }
    if ((L.FApplyFilter == -1 || L.FApplyFilter == stHints) && L.FHints->Count() > 0 &&
        L.GetTranslateOwner() && !IsSmartExcluded(L, className + ".Hint")) {
        PPropInfo hint = GetPropInfo(owner, "Hint");
        AnsiString line = L.FHints->Get(0);
        if (hint && IsStringKind(hint->PropType->Kind) && IsKeyedBy(line, L.Delim(), className)) {
            AnsiString value = L.ValueOfLine(line, TestMode);
            if (!value.empty())
                SetStrProp(owner, hint, value);
        }
    }
}

// The form's own font, keyed by its class name in line 0; test mode does not
// touch fonts.
void TzxCustomLang::TEngine::ApplyOwnerFont(TzxCustomLang& L) {
    TComponent* owner = L.Owner();
    const AnsiString className = owner->ClassName();
    // A missing Fonts list, an untranslated owner, a smart-excluded Font or a form without a TFont
    // stops both the font name and the character set.
    if (L.FFonts->Count() == 0 || !L.GetTranslateOwner() || IsSmartExcluded(L, className + ".Font"))
        return;
    auto* font = dynamic_cast<TFont*>(ObjectPropertyOf(owner, "Font"));
    if (!font)
        return;
    AnsiString line = L.FFonts->Get(0);
    if (UpperKeyOfLine(L, line) == AnsiUpperCase(className)) {
        AnsiString value = L.ValueOfLine(line, false);
        if (!value.empty())
            font->SetName(value);
    }
    Integer charset = CharSetNamed(StringValue(L, *L.FCharSets, className, L.FActiveLanguage));
    if (charset >= 0)
        font->SetCharset(static_cast<TFontCharSet>(charset));
}

void TzxCustomLang::TEngine::TranslateList(TzxCustomLang& L, TStrings& List, TStringsType Kind,
                                           bool TestMode) {
    // The sweep's lookups serve the lines it keeps.
    std::vector<TComponent*> found;
    // Stale lines are removed first. Afterwards found holds one entry per remaining line, either
    // the component the sweep already looked up or nullptr, so found[index] lines up with List
    // whatever start is chosen below.
    DelOldNames(L, List, Kind, &found);
    if (List.Count() == 0)
        return;
    // Collection lines carry their own component, path and index, and are handled apart, with
    // their own deletions.
    if (Kind == stCollections) {
        TranslateCollections(L, List, TestMode);
        return;
    }
    // The form's own line is known by its key, so that a component whose
    // name merely contains the class name is still applied.
    Integer start = 0;
    if ((Kind == stCaptions || Kind == stHints || Kind == stFonts) &&
        dynamic_cast<TForm*>(L.Owner()) && L.GetTranslateOwner() &&
        IsKeyedBy(List.Get(0), L.Delim(), L.Owner()->ClassName()))
        start = 1;
    // Built once for the whole font list, so that each line finds its component's character set by
    // upper-cased name without a search of CharSets.
    const TCharSetIndex charSets = Kind == stFonts ? CharSetIndex(L) : TCharSetIndex();
    TLineReader lines(List);
    for (Integer index = start; index < List.Count(); ++index) {
        try {
            TranslateLine(L, lines[index], Kind, TestMode, charSets,
                          found[static_cast<std::size_t>(index)]);
        } catch (const std::exception&) {
            // A line that cannot be applied is passed by; the next one follows.
        }
    }
}

TzxCustomLang::TEngine::TCharSetIndex TzxCustomLang::TEngine::CharSetIndex(const TzxCustomLang& L) {
    TCharSetIndex index;
    for (Integer line = 0; line < L.FCharSets->Count(); ++line) {
        const AnsiString text = L.FCharSets->Get(line);
        // A line without a key is left out; for a repeated key emplace keeps the first line's
        // field.
        if (auto key = UpperKeyOfLine(L, text))
            index.emplace(std::move(*key), GetLineField(text, L.FActiveLanguage, L.Delim()));
    }
    return index;
}

void TzxCustomLang::TEngine::TranslateLine(TzxCustomLang& L, const AnsiString& Line,
                                           TStringsType Kind, bool TestMode,
                                           const TCharSetIndex& CharSets, TComponent* Known) {
    const auto lineKey = TzxTranslationLine::KeyOf(Line, L.Delim());
    if (!lineKey)
        return;
    const AnsiString& key = *lineKey;
    AnsiString name = key;
    AnsiString propName = KindPropertyNames[static_cast<std::size_t>(Kind)];
    AnsiString subProp;
    bool pathKey = Kind == stMultiLines || Kind == stOtherStrings;
    // Path-keyed kinds split the key at its dots: "Memo1.Lines" gives name Memo1 and property
    // Lines, "Edit1.Font.Name" gives Edit1, Font and sub-property Name, and "A.B.C.D" gives A, B
    // and C.D.
    if (pathKey) {
        name = TextBefore(key, '.');
        propName = TextAfter(key, '.');
        if (propName.find('.') != AnsiString::npos) {
            subProp = TextAfter(propName, '.');
            propName = TextBefore(propName, '.');
        }
    }
    // FDoNotTranslate is checked against the component name, so a listed component keeps all its
    // lines of this kind unapplied.
    if (L.FDoNotTranslate->IndexOf(name) >= 0)
        return;
    const AnsiString value = LineValue(L, Line, TestMode, L.TranslateType == ttGetDefault);
    // A locale line names no component. Its key is matched, case included, against LocaleSettings,
    // and the first matching setting writes the value; an empty value changes nothing.
    if (Kind == stLocales) {
        if (value.empty())
            return;
        for (const TLocaleSetting& setting : LocaleSettings)
            if (name == setting.Key) {
                setting.Write(value);
                break;
            }
        return;
    }
    // The sweep's component saves a second search. A name that is the owner's class name or Name
    // falls back to the owner itself.
    TComponent* target = Known ? Known : L.Owner()->FindComponent(name);
    if (!target && (name == L.Owner()->ClassName() || name == L.Owner()->Name()))
        target = L.Owner();
    if (!target)
        return;
    PPropInfo prop = GetPropInfo(target, propName);
    // A property without a getter or a setter cannot be compared and written, so its line is
    // passed by.
    if (!prop || !prop->GetProc || !prop->SetProc)
        return;
    if (Kind == stFonts) {
        ApplyFontLine(target, prop, name, value, CharSets);
        return;
    }
    if (Kind == stMultiLines) {
        TObject* holder = target;
        PPropInfo stringsProp = prop;
        // Without a sub-property the strings are a property of the target; with one, the target's
        // property is an object that holds the strings.
        if (!subProp.empty()) {
            holder = GetObjectProp(target, prop);
            stringsProp = holder ? GetPropInfo(holder, subProp) : nullptr;
            if (!stringsProp)
                return;
        }
        auto* strings = dynamic_cast<TStrings*>(GetObjectProp(holder, stringsProp));
        // The value is comma text. A value equal to the current CommaText is not rewritten, so an
        // unchanged list is not reloaded.
        if (!strings || value.empty() || value == strings->CommaText())
            return;
        PPropInfo itemIndex = subProp.empty() && dynamic_cast<TCustomComboBox*>(target)
                                  ? GetPropInfo(target, "ItemIndex")
                                  : nullptr;
        PPropInfo wordWrap = subProp.empty() && dynamic_cast<TCustomMemo*>(target)
                                 ? GetPropInfo(target, "WordWrap")
                                 : nullptr;
        // A combo box's ItemIndex is read before the items are replaced and written back after. A
        // memo's WordWrap is switched off for the update and back on afterwards. Each applies only
        // to the target's own strings.
        Integer savedIndex = itemIndex ? GetOrdProp(target, itemIndex) : 0;
        bool wrapped = wordWrap && GetOrdProp(target, wordWrap) != 0;
        if (wrapped)
            SetOrdProp(target, wordWrap, 0);
        UpdateStringsFromCommaText(*strings, value);
        if (itemIndex)
            SetOrdProp(target, itemIndex, savedIndex);
        if (wrapped)
            SetOrdProp(target, wordWrap, 1);
        return;
    }
    if (Kind == stOtherStrings && !subProp.empty()) {
        TObject* holder = GetObjectProp(target, prop);
        PPropInfo inner = holder ? GetPropInfo(holder, subProp) : nullptr;
        if (!inner || value.empty() || value == GetStrProp(holder, inner))
            return;
        // A wide-string property receives the value decoded from UTF-8; any other property takes
        // the bytes as they are.
        if (inner->PropType->Kind == tkWString)
            SetWideStrProp(holder, inner, UTF8Decode(value));
        else
            SetStrProp(holder, inner, value);
        return;
    }
    // Non-string properties, empty values and values equal to the current text are passed by.
    if (!IsStringKind(prop->PropType->Kind) || value.empty() || value == GetStrProp(target, prop))
        return;
    // Captions and hints are left alone on a component with an Action assigned. For the other
    // kinds, a relative value such as ..\data is not written when its expansion equals the text
    // already held, so an expanded path is not replaced by its relative form.
    if (Kind == stCaptions || Kind == stHints) {
        if (HasAssignedAction(target))
            return;
    } else if ((Pos(AnsiString(".."), value) > 0 || Pos(AnsiString(".\\"), value) > 0) &&
               ExpandFileName(value) == GetStrProp(target, prop)) {
        return;
    }
    SetStrProp(target, prop, value);
}

// A font line: the character set of the component's CharSets line, unless
// the control follows its parent's font, and the font name.
void TzxCustomLang::TEngine::ApplyFontLine(TComponent* Target, PPropInfo Prop,
                                           const AnsiString& Name, const AnsiString& Value,
                                           const TCharSetIndex& CharSets) {
    auto* font = dynamic_cast<TFont*>(GetObjectProp(Target, Prop));
    if (!font)
        return;
    // Under ParentFont a control keeps its character set and every target keeps its font name; a
    // non-control with ParentFont set still receives the character set.
    bool parentFont = IsParentFont(Target);
    auto charSet = CharSets.find(AnsiUpperCase(Name));
    Integer charset = charSet == CharSets.end() ? -1 : CharSetNamed(charSet->second);
    if (charset >= 0 && !(dynamic_cast<TControl*>(Target) && parentFont))
        font->SetCharset(static_cast<TFontCharSet>(charset));
    if (!Value.empty() && !parentFont) {
        font->SetName(Value);
        SetObjectProp(Target, Prop, font);
    }
}

void TzxCustomLang::TEngine::TranslateCollections(TzxCustomLang& L, TStrings& List, bool TestMode) {
    // A while loop, because a deleted line leaves index on the line that moved into its place.
    Integer index = 0;
    while (index < List.Count()) {
        AnsiString line = List.Get(index);
        bool deleteLine = false;
        try {
            TCollectionKey key;
            const auto lineKey = TzxTranslationLine::KeyOf(line, L.Delim());
            // Lines without a key, with a listed component name or with a key that does not split
            // are kept and not applied.
            if (lineKey && L.FDoNotTranslate->IndexOf(TextBefore(*lineKey, '.')) < 0 &&
                SplitCollectionKey(*lineKey, key)) {
                AnsiString value = L.ValueOfLine(line, TestMode);
                TComponent* target = L.Owner()->FindComponent(key.Component);
                TCollection* collection = target ? CollectionByPath(target, key.Path) : nullptr;
                // A missing component, collection or in-range item leaves holder null, so prop is
                // null and the line is deleted below.
                TCollectionItem* item =
                    collection && key.Index >= 0 && key.Index < collection->Count()
                        ? collection->Items(key.Index)
                        : nullptr;
                // An item property may be a path into an object the item
                // holds (Font.Name).
                TObject* holder = item;
                AnsiString propName = key.Property;
                // Only the first '.' splits the property: "Font.Name" reads the item's Font and
                // sets its Name.
                if (item && propName.find('.') != AnsiString::npos) {
                    holder = ObjectPropertyOf(item, TextBefore(propName, '.'));
                    propName = TextAfter(propName, '.');
                }
                PPropInfo prop = holder ? GetPropInfo(holder, propName) : nullptr;
                TObject* held =
                    prop && prop->PropType->Kind == tkClass ? GetObjectProp(holder, prop) : nullptr;
                // Deleted lines: a property that does not exist, an object property holding
                // nothing, or a non-strings property without a getter or setter.
                if (!prop || (prop->PropType->Kind == tkClass && !held)) {
                    deleteLine = true;
                } else if (auto* strings = dynamic_cast<TStrings*>(held)) {
                    // A strings property takes the value as text split at line breaks, not as
                    // comma text as in the MultiLines kind; an equal Text is not rewritten.
                    if (!value.empty() && value != strings->Text()) {
                        TStringList lines;
                        lines.SetText(value);
                        UpdateStrings(*strings, lines);
                    }
                } else if (!prop->GetProc || !prop->SetProc) {
                    deleteLine = true;
                } else if (!value.empty() && value != GetStrProp(holder, prop)) {
                    SetStrProp(holder, prop, value);
                }
            }
        } catch (const std::exception&) {
            // A line that cannot be applied is passed by; the next one follows.
        }
        if (deleteLine)
            List.Delete(index);
        else
            ++index;
    }
}

// ---------------------------------------------------------------------------
// Stale-line sweep

void TzxCustomLang::TEngine::RememberRemovedLine(TzxCustomLang& L, const AnsiString& Line) {
    // The work list is made on the first removed line and appended to on each later one, so the
    // lines of every swept list gather in it.
    if (!L.FWorkList)
        L.FWorkList = std::make_unique<TStringList>();
    L.FWorkList->Add(Line);
}

void TzxCustomLang::TEngine::DelOldNames(TzxCustomLang& L, TStrings& List, TStringsType Kind,
                                         std::vector<TComponent*>* Found) {
    std::vector<TComponent*> unused;
    std::vector<TComponent*>& found = Found ? *Found : unused;
    found.clear();
    // Dialog captions, strings and locales are not keyed by components, so nothing is swept and
    // found gets one nullptr per line.
    if (Kind == stDlgsCaptions || Kind == stStrings || Kind == stLocales) {
        found.resize(static_cast<std::size_t>(List.Count()));
        return;
    }
    TComponent* owner = L.Owner();
    // Line 0 holds the owner's own text when the owner has the property and
    // the line is keyed by its class name; any other line 0 is swept like
    // the rest, so that a removed component's line cannot outlive it there.
    Integer first = 0;
    const TTypeKinds stringKinds{tkString, tkLString, tkWString};
    bool ownerHasProperty = Kind == stCaptions
                                ? L.ObjectHasProperty(owner, "Caption", "", stringKinds)
                            : Kind == stHints ? L.ObjectHasProperty(owner, "Hint", "", stringKinds)
                            : Kind == stFonts || Kind == stCharSets
                                ? L.ObjectHasProperty(owner, "Font", "TFont", TTypeKinds{tkClass})
                                : false;
    if (ownerHasProperty && List.Count() > 0 &&
        IsKeyedBy(List.Get(0), L.Delim(), owner->ClassName()))
        first = 1;
    // found starts with a nullptr for a kept owner line, so its entries stay aligned with List's
    // indexes.
    found.resize(static_cast<std::size_t>(first));
    TLineReader lines(List);
    Integer index = first;
    while (index < List.Count()) {
        const AnsiString& line = lines[index];
        const auto lineKey = TzxTranslationLine::KeyOf(line, L.Delim());
        // A line without a delimiter names nothing that could have gone.
        if (!lineKey) {
            found.push_back(nullptr);
            ++index;
            continue;
        }
        bool stale = false;
        bool remember = true;
        TComponent* named = nullptr;
        // A collection line is stale when its component is gone, or when its collection exists and
        // the index is past its end: "ListView1.Columns[5].Caption" with three columns is removed.
        // A key that does not split, or a path that finds no collection, is kept.
        if (Kind == stCollections) {
            TCollectionKey key;
            TComponent* component = owner->FindComponent(TextBefore(*lineKey, '.'));
            if (!component) {
                stale = true;
            } else if (SplitCollectionKey(*lineKey, key)) {
                TCollection* collection = CollectionByPath(component, key.Path);
                stale = collection && key.Index >= collection->Count();
            }
        } else if (Kind == stMultiLines || Kind == stOtherStrings ||
                   Kind == stListView_TreeView_Items) {
            // Path-keyed lines are kept while the part before the first '.' is the owner's class
            // name or the name of a component that still exists.
            AnsiString name = TextBefore(*lineKey, '.');
            stale = name != owner->ClassName() && !owner->FindComponent(name);
        } else {
            // The whole key is the component name. The component found is handed on through found,
            // so TranslateLine need not search again.
            TComponent* component = owner->FindComponent(*lineKey);
            named = component;
            stale = !component;
            // A caption or hint of a component with an Action assigned is removed too, but is not
            // added to the work list.
            if (component && (Kind == stCaptions || Kind == stHints) &&
                HasAssignedAction(component)) {
                stale = true;
                remember = false;
            }
        }
        if (!stale) {
            found.push_back(named);
            ++index;
            continue;
        }
        if (remember)
            RememberRemovedLine(L, line);
        // Neither found nor index advances, so the next line moves into this index and found stays
        // aligned.
        List.Delete(index);
    }
}
