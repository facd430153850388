// Strings by identifier: program code's texts in the active language, from
// the string table at run time and from the lists themselves otherwise, or
// from the other components of the dispatcher for the lists they share.
#include "runtime/QzxComp_Engine_p.h"

namespace {

const char* const SStringNotFound = "String identifier \"%s\" not found!";

// Raises ELanguageError with the identifier in the message; both lookups below call it only when
// DoRaiseExceptions is set, and otherwise answer an empty string.
[[noreturn]] void RaiseNotFound(const WideString& ID) {
    throw ELanguageError(Format(SStringNotFound, {ID}));
}

// Empty text gives nullptr rather than an empty block, so C callers must test for null. Otherwise
// the block is sized for the UTF-8 bytes plus one byte for the terminating zero.
char* CopiedToBlock(const WideString& Text) {
    if (Text.empty())
        return nullptr;
    const AnsiString text = UTF8Encode(Text);
    auto* block = static_cast<char*>(AllocMem(static_cast<Cardinal>(text.size() + 1)));
    text.copy(block, text.size());
    return block;
}

} // namespace

// Falls back to the default language only when TranslateType is ttGetDefault. The lookup path is
// chosen by GetTextFrom.
WideString TzxCustomLang::GetText(const WideString& ID) const {
    return GetTextFrom(*FStrings, ID, TranslateType == ttGetDefault);
}

// Always falls back to the default, whatever TranslateType says.
WideString TzxCustomLang::GetTextOrDefault(const WideString& ID) const {
    return GetTextFrom(*FStrings, ID, true);
}

// The number becomes its decimal text, so 42 is looked up as the identifier "42".
WideString TzxCustomLang::GetTextbyInt(Integer ID) const {
    return GetText(UTF8Decode(IntToStr(ID)));
}

char* TzxCustomLang::GetTextC(const WideString& ID) const {
    return CopiedToBlock(GetText(ID));
}

char* TzxCustomLang::GetTextOrDefaultC(const WideString& ID) const {
    return CopiedToBlock(GetTextOrDefault(ID));
}

// The lookup order runs as follows. A list the options delegate is read from the first linked
// component that has lines of its kind. Delegation with no dispatcher answers empty. When no other
// component holds such lines, the lookup falls through to the component's own rules. Then the
// Strings list at run time uses the string table, and any other case scans the lines.
WideString TzxCustomLang::GetTextFrom(TStrings& List, const WideString& ID, bool UseDefault) const {
    TStringsType kind;
    if (TEngine::DelegatesList(*this, List, true, kind)) {
        if (!FLangDispatcher)
            return WideString();
        if (TStrings* shared = TEngine::DelegatedList(*this, kind))
            return TEngine::TextLookup(*this, *shared, ID, UseDefault);
    }
    if (&List == FStrings.get() && !IsDesigning())
        return TEngine::TableLookup(*this, ID, UseDefault);
    return TEngine::TextLookup(*this, List, ID, UseDefault);
}

// Passing false for WithStrings means the Strings list is never delegated by index. An
// out-of-range index answers an empty string instead of raising. Test mode is not applied here.
WideString TzxCustomLang::GetTextFromByIndex(TStrings& List, Integer Index, bool UseDefault) const {
    TStringsType kind;
    const TStrings* list = &List;
    if (TEngine::DelegatesList(*this, List, false, kind)) {
        if (!FLangDispatcher)
            return WideString();
        if (TStrings* shared = TEngine::DelegatedList(*this, kind))
            list = shared;
    }
    if (Index < 0 || Index >= list->Count())
        return WideString();
    return UTF8Decode(TEngine::LineValue(*this, list->Get(Index), false, UseDefault));
}

bool TzxCustomLang::TEngine::DelegatesList(const TzxCustomLang& L, const TStrings& List,
                                           bool WithStrings, TStringsType& Kind) {
    // Dialog captions and locales are delegated together under one option.
    if (L.FOptions.Contains(loUseExtCommonStrings)) {
        if (&List == L.FDlgsCaptions.get()) {
            Kind = stDlgsCaptions;
            return true;
        }
        if (&List == L.FLocales.get()) {
            Kind = stLocales;
            return true;
        }
    }
    // User strings are delegated only for lookups by identifier.
    if (WithStrings && L.FOptions.Contains(loUseExtUDStrings) && &List == L.FStrings.get()) {
        Kind = stStrings;
        return true;
    }
    return false;
}

// The asker's own list is read by the asker's own rules, never by asking
// itself again.
TStrings* TzxCustomLang::TEngine::DelegatedList(const TzxCustomLang& L, TStringsType Kind) {
    // Components are asked in the dispatcher's order. The first one with a non-empty list of Kind
    // decides, even when that one is the asker.
    for (Integer index = 0; index < L.FLangDispatcher->GetZxLangsCount(); ++index) {
        TzxCustomLang* linked = L.FLangDispatcher->GetZxLangs(index);
        TStrings* list = linked->GetPropListByType(Kind);
        if (list && list->Count() > 0)
            return linked == &L ? nullptr : list;
    }
    return nullptr;
}

bool TzxCustomLang::InTestMode() const {
    return FLangDispatcher && FLangDispatcher->TestMode();
}

WideString TzxCustomLang::TEngine::TableLookup(const TzxCustomLang& L, const WideString& ID,
                                               bool UseDefault) {
    // The table's index finds the slot without scanning the lines.
    const TzxIDSlot* found = L.FStringTable->FindIndexed(ID);
    if (!found) {
        if (L.DoRaiseExceptions)
            RaiseNotFound(ID);
        return WideString();
    }
    // TranslatedValue pulls each language's text from the slot on demand. This is how it can pick
    // the active value or fall back to another one.
    return TranslatedValue(
        L, [&](Integer Language) { return L.FStringTable->SlotText(*found, Language); },
        L.InTestMode(), UseDefault);
}

// Keys are compared line by line: a line feed inside a value never makes
// the text after it a key.
WideString TzxCustomLang::TEngine::TextLookup(const TzxCustomLang& L, const TStrings& List,
                                              const WideString& ID, bool UseDefault) {
    const AnsiString id = UTF8Encode(ID);
    // The first line whose key matches, ignoring case, wins. Later duplicates are never reached.
    for (Integer index = 0; index < List.Count(); ++index) {
        const AnsiString line = List.Get(index);
        const auto key = TzxTranslationLine::KeyOf(line, L.Delim());
        if (!key || !AnsiSameText(*key, id))
            continue;
        return UTF8Decode(LineValue(L, line, L.InTestMode(), UseDefault));
    }
    if (L.DoRaiseExceptions)
        RaiseNotFound(ID);
    return WideString();
}
