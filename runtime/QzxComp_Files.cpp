// The translation component's file entry points, the lookup of its lists
// by kind name, and the string identifiers of its Strings list.
#include "runtime/DOriDaz.h"
#include "runtime/QzxComp_Engine_p.h"
#include "runtime/QzxComp_TranslationFile_p.h"

#include <algorithm>

namespace {

const char* const ListIndexOutOfBonds = "List index is out of bonds!";
const char* const InvalidStringID = "\"%s\" is not a valid string identifier!";
const char* const InvalidStringText = "The text of string identifier \"%s\" holds the delimiter!";

// An identifier becomes the key of a translation line and of a text-file
// entry: it may hold neither the line's delimiter nor what would split the
// entry ("=", a line break).
bool IsValidStringID(const AnsiString& ID, char Delim) {
    return !ID.empty() && !HoldsAnyOf(ID, AnsiString("=\r\n") + Delim);
}

} // namespace

bool zxIsBinaryFile(const AnsiString& FileName) {
    return AnsiUpperCase(ExtractFileExt(FileName)) == ".ZXB";
}

TStrings* TzxCustomLang::GetPropListByName(const WideString& Name) const {
    const AnsiString wanted = AnsiUpperCase(UTF8Encode(Name));
    for (Integer kind = stCaptions; kind < StringsTypeCount; ++kind) {
        const auto type = static_cast<TStringsType>(kind);
        if (UpperCase(GetEnumName(TypeInfoOf(type), kind).substr(2)) == wanted)
            return GetPropListByType(type);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Files by name. A ".ZXB" name means the binary file, whose entry for this
// component's form holds every list; any other name means the text file,
// which is read whole and written whole through a temporary file that
// replaces it, so a failed save leaves it as it was. A file is read once
// for the many forms of a file session, or while it is unchanged on disk,
// and a session writes it once, when its command is over.

namespace {

AnsiString NameOf(const WideString& FileName) {
    return UTF8Encode(FileName);
}

bool IsBinary(const WideString& FileName) {
    return zxIsBinaryFile(NameOf(FileName));
}

// The text file's entries, checked, as the file holds them for this step.
TMemIniFile& TextOf(const std::shared_ptr<TzxTranslationFile>& File) {
    return File->Ini();
}

} // namespace

Integer TzxCustomLang::LoadFromFile(TStringsType Kind, const WideString& FileName,
                                    bool ClearFirst) {
    if (!FileExists(NameOf(FileName)))
        return -1;
    return TEngine::LoadKindFromFile(*this, Kind, FileName, ClearFirst, nullptr);
}

// The caller has found the file. The binary file's entry holds the kind
// whole: a merge keeps Kept's lines after it has read it.
Integer TzxCustomLang::TEngine::LoadKindFromFile(TzxCustomLang& L, TStringsType Kind,
                                                 const WideString& FileName, bool ClearFirst,
                                                 const TOldLines* Kept) {
    if (IsBinary(FileName)) {
        const Integer loaded = LoadKindFromBinaryFile(L, Kind, FileName);
        if (loaded >= 0 && Kept)
            KeepLinesTheFileLacks(L, *L.GetPropListByType(Kind), *Kept);
        return loaded;
    }
    const auto file = TzxTranslationFile::ToRead(NameOf(FileName));
    return LoadKindFromFileIni(
        L, Kind, [&]() -> TMemIniFile& { return TextOf(file); }, ClearFirst, Kept);
}

// The number of lines the file's entry gave, 0 without an entry for this
// form; -1, with the list as it was, when the class keeps no list of Kind
// or the file cannot be read.
Integer TzxCustomLang::TEngine::LoadKindFromBinaryFile(TzxCustomLang& L, TStringsType Kind,
                                                       const WideString& FileName) {
    TStrings* list = L.GetPropListByType(Kind);
    if (!list || !L.Owner())
        return -1;
    bool found = false;
    try {
        found = L.LoadPropFromBinaryFile(Kind, NameOf(FileName));
    } catch (const std::exception&) {
        return -1;
    }
    FinishSingleLoad(L, Kind, *list);
    return found ? list->Count() : 0;
}

// A binary file gets this form's whole entry. A text file takes Write's
// steps when the delimiter is one a file can hold and the component has an
// owner to key its entries.
void TzxCustomLang::TEngine::WriteToFile(TzxCustomLang& L, const WideString& FileName,
                                         const WideString& Delim,
                                         const std::function<bool(TTextWrite& Text)>& Write) {
    const AnsiString name = NameOf(FileName);
    if (zxIsBinaryFile(name)) {
        L.SaveAllToBinaryFile(name);
        return;
    }
    CheckTextSave(L, UTF8Encode(Delim));
    WriteTextFile(name, Write);
}

// A text file is left alone when the class keeps no list of Kind.
void TzxCustomLang::SaveToFile(TStringsType Kind, const WideString& FileName,
                               const WideString& Delim) {
    TStrings* list = GetPropListByType(Kind);
    if (!list && !IsBinary(FileName))
        return;
    TEngine::WriteToFile(*this, FileName, Delim, [&](TEngine::TTextWrite& Text) {
        TEngine::WriteKind(*this, Kind, *list, Text, UTF8Encode(Delim));
        return true;
    });
}

// All kinds, the extended section and the finishing steps once; nothing
// without an owner.
void TzxCustomLang::LoadAllFromFile(const WideString& FileName, bool ClearFirst) {
    if (!FileExists(NameOf(FileName)))
        return;
    if (IsBinary(FileName)) {
        LoadAllFromBinaryFile(NameOf(FileName));
        return;
    }
    LoadAllFromFileDNC(FileName, ClearFirst);
    ChangeLanguage();
}

// The whole load clears the extended translations and reads them back from
// the file, so the whole save writes them too; a component without any
// writes the file as the kinds alone make it.
void TzxCustomLang::SaveAllToFile(const WideString& FileName, const WideString& Delim) {
    if (IsBinary(FileName))
        SaveAllToBinaryFile(NameOf(FileName));
    else
        TEngine::SaveAllToTextFile({this}, FileName, Delim);
}

Integer TzxCustomLang::LoadStringsFromFile(const WideString& FileName, bool ClearFirst) {
    return LoadFromFile(stStrings, FileName, ClearFirst);
}

void TzxCustomLang::SaveStringsToFile(const WideString& FileName, const WideString& Delim) {
    SaveToFile(stStrings, FileName, Delim);
}

void TzxCustomLang::LoadExtendedFromFile(const WideString& FileName, bool ClearFirst) {
    if (!FileExists(NameOf(FileName)) || !Owner())
        return;
    TEngine::LoadExtendedFromIni(*this, TextOf(TzxTranslationFile::ToRead(NameOf(FileName))),
                                 ClearFirst);
}

void TzxCustomLang::SaveExtendedToFile(const WideString& FileName, const WideString& Delim) {
    TEngine::WriteToFile(*this, FileName, Delim, [&](TEngine::TTextWrite& Text) {
        TEngine::WriteExtended(*this, Text, UTF8Encode(Delim));
        return true;
    });
}

// The file's lines win, the list keeps the lines the file lacks; false, with
// the list as it was, when the class keeps no list of Kind or the file
// cannot be read.
bool TzxCustomLang::MergeFromFile(TStringsType Kind, const WideString& FileName) {
    if (!FileExists(NameOf(FileName)))
        return false;
    return TEngine::MergeKind(*this, Kind, [&](const TEngine::TOldLines& Kept) {
        return TEngine::LoadKindFromFile(*this, Kind, FileName, true, &Kept);
    });
}

bool TzxCustomLang::MergeAllFromFileDNC(const WideString& FileName) {
    return TEngine::MergeAllKinds(*this,
                                  [&](TStringsType Kind) { return MergeFromFile(Kind, FileName); });
}

bool TzxCustomLang::MergeAllFromFile(const WideString& FileName) {
    const bool merged = MergeAllFromFileDNC(FileName);
    ChangeLanguage();
    return merged;
}

void TzxCustomLang::LoadAllFromFileDNC(const WideString& FileName, bool ClearFirst) {
    if (!FileExists(NameOf(FileName)))
        return;
    if (IsBinary(FileName)) {
        TEngine::LoadBinaryEntry(*this, NameOf(FileName));
        return;
    }
    if (!Owner())
        return;
    TEngine::LoadAllKindsFromIni(*this, TextOf(TzxTranslationFile::ToRead(NameOf(FileName))),
                                 ClearFirst);
}

// ---------------------------------------------------------------------------
// The binary file's entry of this component's form

void TzxCustomLang::SaveAllToBinaryFile(const AnsiString& FileName) {
    if (TzxTranslationFile* session = TzxTranslationFile::InSession(FileName)) {
        session->PutEntry(*this);
        return;
    }
    TZXBFileManager manager(FileName);
    manager.Add(this);
    manager.SaveToFile(FileName);
}

// Every list, the names and the extended translations of the entry, the
// string tables rebuilt; nothing without an owner or an entry. The
// dispatcher's reader serves its own file.
void TzxCustomLang::TEngine::LoadBinaryEntry(TzxCustomLang& L, const AnsiString& FileName) {
    if (!L.Owner())
        return;
    TZXBFileManager temporary;
    TZXBFileManager* manager =
        L.FLangDispatcher ? L.FLangDispatcher->BinaryFileManagerFor(FileName) : nullptr;
    if (!manager)
        manager = &temporary;
    if (manager->LoadFromFile(&L, L.Owner()->ClassName(), FileName))
        L.UpdateStrCollections();
}

void TzxCustomLang::TEngine::LoadBinaryStreamEntry(TzxCustomLang& L, TStream& Stream) {
    TZXBFileManager manager;
    if (manager.LoadFromStream(&L, L.Owner()->ClassName(), Stream))
        L.UpdateStrCollections();
}

void TzxCustomLang::LoadAllFromBinaryFile(const AnsiString& FileName) {
    TEngine::LoadBinaryEntry(*this, FileName);
    ChangeLanguage();
}

void TzxCustomLang::LoadAllFromBinaryStream(TStream& Stream) {
    if (!Owner())
        return;
    TEngine::LoadBinaryStreamEntry(*this, Stream);
    ChangeLanguage();
}

bool TzxCustomLang::LoadPropFromBinaryFile(TStringsType Kind, const AnsiString& FileName) {
    if (!Owner())
        return false;
    TZXBFileManager manager;
    const bool found = manager.LoadPropFromFile(Kind, FileName, this, Owner()->ClassName());
    if (found && Kind == stStrings)
        UpdateStrCollections();
    return found;
}

// ---------------------------------------------------------------------------
// String identifiers

void TzxCustomLang::AddString(const WideString& ID, const std::vector<WideString>& Texts) {
    const AnsiString id = UTF8Encode(ID);
    if (!IsValidStringID(id, Delim()))
        throw ELanguageError(Format(InvalidStringID, {id}));
    AnsiString line = id + Delim();
    for (const WideString& text : Texts) {
        const AnsiString value = UTF8Encode(text);
        if (value.find(Delim()) != AnsiString::npos)
            throw ELanguageError(Format(InvalidStringText, {id}));
        line += value + Delim();
    }
    for (auto given = static_cast<Integer>(Texts.size()); given < FNumOfLanguages; ++given)
        line += Delim();
    const Integer old = GetIDIndex(ID);
    if (old >= 0)
        FStrings->Delete(old);
    FStrings->Add(line);
    try {
        TEngine::PutInStringTable(*this, ID, line);
    } catch (const std::exception&) {
        // The table only speeds up lookups: Strings holds the line already.
    }
}

// The item of ID takes the line's values, one per language; a new item goes
// where the table's order by identifier puts it.
void TzxCustomLang::TEngine::PutInStringTable(TzxCustomLang& L, const WideString& ID,
                                              const AnsiString& Line) {
    const AnsiString id = UTF8Encode(ID);
    TzxStringsCollectionItem* item = nullptr;
    Integer insertAt = L.FStringTable->Count();
    for (Integer index = L.FStringTable->Count() - 1; index >= 0; --index) {
        TzxStringsCollectionItem* candidate = L.FStringTable->Items(index);
        const Integer order = AnsiCompareText(AnsiString(candidate->IDText()), id);
        if (order == 0) {
            item = candidate;
            break;
        }
        if (order > 0)
            insertAt = index;
    }
    if (!item) {
        item = static_cast<TzxStringsCollectionItem*>(L.FStringTable->Insert(insertAt));
        item->SetID(ID);
    }
    TStringList* values = item->Values();
    values->Clear();
    const auto valueCount =
        static_cast<Integer>(std::count(Line.begin(), Line.end(), L.Delim())) - 1;
    const TzxTranslationLine line(Line, L.Delim());
    for (Integer language = 1; language <= valueCount; ++language)
        values->Add(line.Value(language));
}

bool TzxCustomLang::DeleteString(const WideString& ID) {
    const AnsiString prefix = UTF8Encode(ID) + Delim();
    for (Integer index = 0; index < FStrings->Count(); ++index)
        if (FStrings->Get(index).starts_with(prefix)) {
            FStrings->Delete(index);
            return true;
        }
    return false;
}

WideString TzxCustomLang::GetStringID(Integer Index) const {
    if (Index < 0 || Index > FStrings->Count() - 1)
        throw EListError(ListIndexOutOfBonds);
    return UTF8Decode(TzxTranslationLine::KeyOf(FStrings->Get(Index), Delim()).value_or(""));
}

Integer TzxCustomLang::GetIDIndex(const WideString& ID) const {
    const AnsiString id = UTF8Encode(ID);
    for (Integer index = 0; index < FStrings->Count(); ++index) {
        const auto key = TzxTranslationLine::KeyOf(FStrings->Get(index), Delim());
        if (key && AnsiCompareText(*key, id) == 0)
            return index;
    }
    return -1;
}
