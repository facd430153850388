// The translation component's own steps: what its source files share and
// nothing outside the runtime library sees. Each step works on the
// component it is given.
#pragma once

#include "runtime/DOriDaz.h"
#include "runtime/QzxComp.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The errors of the language setters: a language number outside 1..Count,
// a language count below 1, a language name missing from the names.
ELanguageError InvalidActiveLanguage(Integer Value, Integer Count);
ELanguageError InvalidNumOfLanguages(Integer Value);
ELanguageError LanguageNotListed();
// Refuses a list of more language names than a component holds languages.
void CheckLanguageNameCount(Integer Count);

// A locale setting of the platform as the Locales list holds it: its key,
// its text now, and the writing of a text into it.
struct TLocaleSetting {
    const char* Key;
    AnsiString (*Read)();
    void (*Write)(const AnsiString& Value);
};
// In the order of the locale snapshot and of LocaleKeys.
extern const std::array<TLocaleSetting, LocaleSettingCount> LocaleSettings;

// The property each kind collects and applies, where it names one.
extern const std::array<AnsiString, StringsTypeCount> KindPropertyNames;
// Properties that OtherStrings leaves to their own kinds.
extern const std::array<AnsiString, 3> HookedProps;

// Small helpers the engine's source files share.
AnsiString TextBefore(const AnsiString& S, char Ch);
AnsiString TextAfter(const AnsiString& S, char Ch);
// The object a published class-typed property holds, or nullptr.
TObject* ObjectPropertyOf(TObject* Instance, const AnsiString& Name);
// Whether the published "Action" property holds an action.
bool HasAssignedAction(TObject* Target);
// Whether the published "ParentFont" property is True.
bool IsParentFont(TObject* Target);

// Reads a list's lines one at a time: in place from a string list (the
// component's own lists are), else through a copy. A line read is valid
// until the list changes or the next line is read.
class TLineReader {
public:
    explicit TLineReader(const TStrings& List)
        : FList(List), FStringList(dynamic_cast<const TStringList*>(&List)) {}
    const AnsiString& operator[](Integer Index) {
        if (FStringList)
            return FStringList->LineRef(Index);
        FCopy = FList.Get(Index);
        return FCopy;
    }

private:
    const TStrings& FList;
    const TStringList* FStringList;
    AnsiString FCopy;
};

class TzxCustomLang::TEngine {
public:
    static void TakeLocaleSnapshot(TzxCustomLang& L);
    // BuildStringByOne in the lists' own encoding.
    static AnsiString ValuesOfOne(const TzxCustomLang& L, const AnsiString& Value, Integer Index);
    // GetStringValue in the lists' own encoding.
    static AnsiString StringValue(const TzxCustomLang& L, TStrings& List, const AnsiString& Key,
                                  Integer Language);
    static void ReplaceInAllLists(TzxCustomLang& L, char OldChar, char NewChar);
    static void ChangeLangDelim(TzxCustomLang& L, Byte OldDelim, Byte NewDelim);
    static bool DataHoldsChar(const TzxCustomLang& L, char Ch);
    static void CutLinesToLanguages(TzxCustomLang& L, Integer Count);
    static void RelinkExtendedItems(TzxCustomLang& L);
    // Value Language of an item's Values, read positionally.
    static AnsiString ExtendedValue(const TzxCustomLang& L, const TzxExtendedItem& Item,
                                    Integer Language);
    // An item's Values with one value per language, Text in place of value
    // Replaced (0: none replaced).
    static AnsiString RebuiltValues(const TzxCustomLang& L, const TzxExtendedItem& Item,
                                    Integer Replaced, const AnsiString& Text);
    // Gives every item exactly one value per language.
    static void FitExtendedToLanguages(TzxCustomLang& L);
    // Whether the lists look written by a version that delimited with tabs.
    static bool HasOldDelimiter(const TzxCustomLang& L);
    static void AddMissingLocaleNames(TzxCustomLang& L);

    // Applying (QzxComp_Apply.cpp)
    static bool IsSmartExcluded(const TzxCustomLang& L, const AnsiString& Entry);
    static void ApplyOwnerCaptionAndHint(TzxCustomLang& L, bool TestMode);
    static void ApplyOwnerFont(TzxCustomLang& L);
    // Upper-cased CharSets key to the active language's character-set name,
    // the first line of a key winning as in GetStringValue: built once per
    // pass over the Fonts list, so each font line finds its set directly.
    using TCharSetIndex = std::unordered_map<AnsiString, AnsiString>;
    static TCharSetIndex CharSetIndex(const TzxCustomLang& L);
    static void TranslateList(TzxCustomLang& L, TStrings& List, TStringsType Kind, bool TestMode);
    // Known, when given, is the component the line's key names. Line may be
    // the list's own: it is read before anything is applied.
    static void TranslateLine(TzxCustomLang& L, const AnsiString& Line, TStringsType Kind,
                              bool TestMode, const TCharSetIndex& CharSets, TComponent* Known);
    static void TranslateCollections(TzxCustomLang& L, TStrings& List, bool TestMode);
    static void ApplyFontLine(TComponent* Target, PPropInfo Prop, const AnsiString& Name,
                              const AnsiString& Value, const TCharSetIndex& CharSets);
    // Found, when given, receives for each line kept the component its key
    // names, or nil where the sweep looked up no single component.
    static void DelOldNames(TzxCustomLang& L, TStrings& List, TStringsType Kind,
                            std::vector<TComponent*>* Found = nullptr);
    // Message boxes (QzxComp_Dialogs.cpp)
    static TMsgDlgTexts TranslatedDlgTexts(const TzxCustomLang& L);
    static AnsiString TranslatedDlgText(const TzxCustomLang& L, Integer Entry);
    static Integer ShowMessageBox(TzxCustomLang& L, const WideString& Caption,
                                  const WideString& Msg, TMsgDlgType DlgType,
                                  const std::vector<TMsgDlgBtn>& Buttons, Integer X, Integer Y,
                                  TMsgDlgBtn DefaultButton, TBitmap* Bitmap);

    static void RememberRemovedLine(TzxCustomLang& L, const AnsiString& Line);

    // Files and string identifiers (QzxComp_Files.cpp)
    static void PutInStringTable(TzxCustomLang& L, const WideString& ID, const AnsiString& Line);
    class TTextWrite;
    static void WriteToFile(TzxCustomLang& L, const WideString& FileName, const WideString& Delim,
                            const std::function<bool(TTextWrite& Text)>& Write);
    static Integer LoadKindFromBinaryFile(TzxCustomLang& L, TStringsType Kind,
                                          const WideString& FileName);
    static void LoadBinaryEntry(TzxCustomLang& L, const AnsiString& FileName);
    static void LoadBinaryStreamEntry(TzxCustomLang& L, TStream& Stream);

    // Text translation files (QzxComp_ZxlFile.cpp)
    struct TExtendedEntry {
        AnsiString Identifier;
        AnsiString Values;
        TTypeKind PropertyType;
    };
    struct TLanguageColumn {
        std::unique_ptr<TMemIniFile> Ini;
        AnsiString FileDelim;
        Integer FileColumn = 0;
        Integer Language = 0;
    };
    // A merge's old lines, taken aside whole: the merge keeps those the file
    // lacks and puts them all back when it fails.
    struct TOldLine {
        AnsiString Text;
        TObject* Object = nullptr;
    };
    using TOldLines = std::vector<TOldLine>;
    // The index of a list's line by its upper-case key.
    using TLineOfKey = std::unordered_map<AnsiString, Integer>;
    static AnsiString OwnerClassName(const TzxCustomLang& L);
    static void WriteLanguageNames(const TzxCustomLang& L, TTextWrite& Text);
    // Raises unless Delim is one a file can hold and L has an owner to key
    // its entries.
    static void CheckTextSave(const TzxCustomLang& L, const AnsiString& Delim);
    static void WriteFileOptions(const TzxCustomLang& L, TTextWrite& Text, const AnsiString& Delim);
    static void WriteKind(const TzxCustomLang& L, TStringsType Kind, const TStrings& List,
                          TTextWrite& Text, const AnsiString& Delim);
    static void DeleteOlderFormKeys(const TzxCustomLang& L, TTextWrite& Text,
                                    const AnsiString& Section);
    static void WriteExtended(const TzxCustomLang& L, TTextWrite& Text, const AnsiString& Delim);
    // Every kind the class keeps, and the extended translations when there
    // are any or WithEmptyExtended; false when nothing was written.
    static bool WriteAll(const TzxCustomLang& L, TTextWrite& Text, const AnsiString& Delim,
                         bool WithEmptyExtended);
    static void RewriteText(TStream& Stream, const std::function<bool(TTextWrite&)>& Write);
    // Write's steps into the text file FileName: into the file session's
    // text when a session holds the file, else the file read, changed and
    // replaced at once. Nothing is written when Write returns false; a
    // Write that raises leaves the file as it was.
    static void WriteTextFile(const AnsiString& FileName,
                              const std::function<bool(TTextWrite&)>& Write);
    // Every component's lists into the text file, read once and replaced
    // once; a component that raises leaves the file as it was.
    static void SaveAllToTextFile(const std::vector<TzxCustomLang*>& Langs,
                                  const WideString& FileName, const WideString& Delim);
    // The file's text, checked, in a fresh ini engine.
    static std::unique_ptr<TMemIniFile> ParseTranslationFile(const WideString& FileName);
    // Stream's whole text parsed into Ini, then checked: raises EReadError
    // naming the source for a text that no writer of the format produces or
    // entries that no reader could use, Ini holding what was parsed.
    static void ReadTranslationText(TStream& Stream, TMemIniFile& Ini);
    // The ini's text replaces the stream's; a text the reader would refuse
    // is never written.
    static void WriteTranslationText(TStream& Stream, const TMemIniFile& Ini);
    // LoadFromStream's steps on a file's ini: the number of keys of the
    // kind's section, -1 when the class keeps no list of Kind or the file
    // cannot be read. A merge passes its old lines as Kept.
    static Integer LoadKindFromFileIni(TzxCustomLang& L, TStringsType Kind,
                                       const std::function<TMemIniFile&()>& FileIni,
                                       bool ClearFirst, const TOldLines* Kept = nullptr);
    static void LoadAllKindsFromIni(TzxCustomLang& L, TMemIniFile& Ini, bool ClearFirst);
    static bool ReadLanguageNames(const TzxCustomLang& L, TMemIniFile& Ini, TStringList& Names,
                                  TStringList& Fixed);
    // Key begins with OwnerName and a ".".
    static std::optional<AnsiString> LineOfEntry(const TzxCustomLang& L, TStringsType Kind,
                                                 const AnsiString& OwnerName, const AnsiString& Key,
                                                 const AnsiString& Value,
                                                 const AnsiString& FileDelim, bool& OwnersLine);
    // Kept's lines whose keys the file lacks follow the file's lines.
    static void LoadKindFromIni(TzxCustomLang& L, TStringsType Kind, TMemIniFile& Ini,
                                bool ClearFirst, const TOldLines* Kept = nullptr);
    static void LoadAllKindsFromStream(TzxCustomLang& L, TStream& Stream, bool ClearFirst);
    static std::vector<TExtendedEntry> ExtendedEntries(const TzxCustomLang& L, TMemIniFile& Ini);
    static void LoadExtendedFromIni(TzxCustomLang& L, TMemIniFile& Ini, bool ClearFirst);
    static void FinishSingleLoad(TzxCustomLang& L, TStringsType Kind, TStrings& List);
    static TOldLines OldLinesOf(const TStrings& List);
    static void PutBack(TStrings& List, const TOldLines& Old);
    static bool MergeKind(TzxCustomLang& L, TStringsType Kind,
                          const std::function<Integer(const TOldLines& Kept)>& LoadKind);
    // LoadFromFile's and LoadFromStream's steps; Kept as LoadKindFromIni's.
    static Integer LoadKindFromFile(TzxCustomLang& L, TStringsType Kind, const WideString& FileName,
                                    bool ClearFirst, const TOldLines* Kept);
    static Integer LoadKindFromStream(TzxCustomLang& L, TStringsType Kind, TStream& Stream,
                                      bool ClearFirst, const TOldLines* Kept);
    // Kept's lines whose upper-case keys are not among KnownKeys are added
    // to List, and their keys to KnownKeys (only its keys are read); without
    // KnownKeys, the keys of List's lines.
    static void KeepLinesTheFileLacks(const TzxCustomLang& L, TStrings& List, const TOldLines& Kept,
                                      TLineOfKey& KnownKeys);
    static void KeepLinesTheFileLacks(const TzxCustomLang& L, TStrings& List,
                                      const TOldLines& Kept);
    static bool MergeAllKinds(TzxCustomLang& L,
                              const std::function<bool(TStringsType)>& MergeOneKind);
    static std::optional<TLanguageColumn>
    FindLanguageColumn(TzxCustomLang& L, const WideString& FileName, const WideString& LangName);

    // Collecting (QzxComp_Collect.cpp)
    enum class TCollected { Kept, Added, Restored };
    static TCollected CollectText(TzxCustomLang& L, TStrings& List, const AnsiString& Key,
                                  const AnsiString& Text, bool MayAdd, AnsiString& RestoredFrom);
    static void CollectText(TzxCustomLang& L, TStrings& List, const AnsiString& Key,
                            const AnsiString& Text);
    static Integer IndexOfKey(const TzxCustomLang& L, const TStrings& List, const AnsiString& Key);
    // The line's key upper-cased; nothing for a line without a delimiter.
    static std::optional<AnsiString> UpperKeyOfLine(const TzxCustomLang& L, const AnsiString& Line);
    static Integer RestorableLine(const TzxCustomLang& L, const AnsiString& Key,
                                  const AnsiString& Text);
    static Integer OwnLineIndex(TzxCustomLang& L, TStrings& List, const AnsiString& OwnText);
    static bool MoveOwnLineFirst(TzxCustomLang& L, TStrings& List, const AnsiString& OwnText);
    static void PutOwnLine(TzxCustomLang& L, TStrings& List, const AnsiString& Text);
    static void CollectOwnerText(TzxCustomLang& L, TStringsType Kind);
    static void CollectOwnerFont(TzxCustomLang& L);
    // Each pass checks its lists for removed properties right after it
    // collected into them, while their lines are in the caches; the lists
    // of the kinds that had no pass are checked at the end.
    static void CollectKinds(TzxCustomLang& L);
    static void CollectComponents(TzxCustomLang& L, TStringsType Kind);
    static void CollectProperty(TzxCustomLang& L, TStrings& List, TComponent* Component,
                                PPropInfo Prop, TStringsType Kind);
    static void CollectFont(TzxCustomLang& L, TStrings& List, const AnsiString& Name, TFont& Font);
    static void AddCharSetLine(TzxCustomLang& L, const AnsiString& Name,
                               const AnsiString& CharSetName, const AnsiString& RestoredFrom);
    static void CollectOtherStrings(TzxCustomLang& L, TStrings& List, TObject* Object,
                                    const AnsiString& Name);
    static void CollectPropertiesStrings(TzxCustomLang& L, TStrings& List);
    static void CollectCollections(TzxCustomLang& L, TStrings& List);
    static void CollectCollection(TzxCustomLang& L, TStrings& List, const AnsiString& Name,
                                  const AnsiString& Path, TCollection& Collection);
    static void CollectItemObject(TzxCustomLang& L, TStrings& List, const AnsiString& Name,
                                  const AnsiString& ItemKey, const AnsiString& PropName,
                                  TObject* Object);
    static void CheckRemovedProps(TzxCustomLang& L, TStrings& List, TStringsType Kind);
    // The removed-property check of the lists of Lists, in CheckRmdProps's
    // order.
    static void CheckListsOf(TzxCustomLang& L, const TStringsTypes& Lists);
    static bool IsExcludedLine(const TzxCustomLang& L, TStringsType Kind, const AnsiString& Key);

    // Form-file property (QzxComp_FormData.cpp)
    static bool TranslationDataDiffers(const TzxCustomLang& L, const TzxCustomLang& Ancestor);

    // Strings by identifier (QzxComp_GetText.cpp)
    // Whether List is this component's list of a kind whose lookups go to
    // the dispatcher's components; Kind receives the kind.
    static bool DelegatesList(const TzxCustomLang& L, const TStrings& List, bool WithStrings,
                              TStringsType& Kind);
    // The first linked component's non-empty list of Kind, or nullptr when
    // none has lines or the first one with lines is this component.
    static TStrings* DelegatedList(const TzxCustomLang& L, TStringsType Kind);
    static WideString TableLookup(const TzxCustomLang& L, const WideString& ID, bool UseDefault);
    static WideString TextLookup(const TzxCustomLang& L, const TStrings& List, const WideString& ID,
                                 bool UseDefault);

    // Value ActiveLanguage of a translation line, by the rules of
    // TranslatedValue.
    static AnsiString LineValue(const TzxCustomLang& L, const AnsiString& Line, bool TestMode,
                                bool UseDefault);
    // Value ActiveLanguage, ValueOf(k) giving value k; in test mode an empty
    // value shows value 1 upper-cased, and with UseDefault an empty value
    // falls back to value 1.
    template <typename ValueOf>
    static auto TranslatedValue(const TzxCustomLang& L, ValueOf valueOf, bool TestMode,
                                bool UseDefault) {
        auto value = valueOf(L.FActiveLanguage);
        if (value.empty() && TestMode && L.FActiveLanguage > 1)
            value = UpperCased(valueOf(1));
        if (value.empty() && UseDefault)
            value = valueOf(1);
        return value;
    }

private:
    static AnsiString UpperCased(const AnsiString& S) { return AnsiUpperCase(S); }
    static WideString UpperCased(const WideString& S) { return WideUpperCase(S); }
};

// A text file being written: the ini of its current text, and the entries
// the components write, kept per section and merged into it at the end, so
// that a save of many forms rebuilds each section once. The result is the
// text the writes would have given one after the other. A staged write,
// made without an ini, keeps its steps until they are replayed into the
// write of an ini: a form whose save raises half-way has changed nothing.
class TzxCustomLang::TEngine::TTextWrite {
public:
    using TEntries = std::vector<TMemIniEntry::TKeyValue>;

    explicit TTextWrite(TMemIniFile& AIni) : FIni(&AIni) {}
    TTextWrite() = default;
    TTextWrite(const TTextWrite&) = delete;
    TTextWrite& operator=(const TTextWrite&) = delete;

    // Raises, staged or not, when the ini could not read the entry back.
    void WriteString(const AnsiString& Section, const AnsiString& Key, const AnsiString& Value);
    void EraseSection(const AnsiString& Section);
    // Entries of one writer (an owner class) for Section; raises, staged or
    // not, when an entry's line is one the reader refuses.
    void Write(const AnsiString& Section, const AnsiString& WriterClass, TEntries Entries);
    // Drops the keys of Section that begin with Name and a dot, those
    // written before included.
    void DeleteKeysOf(const AnsiString& Section, const AnsiString& Name);
    // The staged steps, in their order, into Target; none are left here.
    void ReplayInto(TTextWrite& Target);
    // The entries written so far merged into the ini.
    void Finish();

private:
    using TStep = std::function<void(TTextWrite&)>;
    void Step(TStep Apply);

    TMemIniFile* FIni = nullptr;
    std::vector<TStep> FStaged;
    std::map<AnsiString, TEntries> FPending;
    std::unordered_set<AnsiString> FWriters;
};
