// The binary translation file: TZXBFileManager reads and writes a header,
// a directory of owner class names and one component record per form.
#include "runtime/QzxComp.h"
#include "runtime/QzxComp_TranslationFile_p.h"

#include "rtl/Filer.h"
#include "rtl/Scopes.h"

#include <algorithm>
#include <limits>

namespace {

// The 41 characters and the NUL that open every binary translation file.
const AnsiString ZXBSignature("ZXB file: TzxLang binary translation data", 42);
// Raised as a plain Exception when the header is too short or the signature differs.
const char* const UnrecognizedFormat = "Unrecognized stream format!";

// The two-byte entry count follows the 42-byte signature, so damaged-count errors report this
// offset from the start of the file.
constexpr Int64 CountOffset = 42;
// The header is the 42-byte signature, the 2-byte entry count and the 2-byte length of the
// fixed-languages text.
constexpr Int64 HeaderSize = 46;
// A directory entry without its name: name length and record position.
constexpr Int64 DirectoryEntrySize = 6;
// The limit for the two-byte fields: the entry count and the lengths of names and of the
// fixed-languages text.
constexpr Int64 MaxWord = std::numeric_limits<Word>::max();
// The limit for the four-byte record positions in the directory.
constexpr Int64 MaxLongWord = std::numeric_limits<Cardinal>::max();

// The kinds whose form line is moved to the top after a load.
constexpr std::array<TStringsType, 4> FormLineFirstKinds = {stCaptions, stHints, stFonts,
                                                            stCharSets};

void WriteLittleEndian(TStream& Stream, std::uint64_t Value, Integer Size) {
    // Size must be at most 4, the size of this buffer. The least significant byte is written
    // first.
    Byte bytes[4];
    for (Integer index = 0; index < Size; ++index)
        bytes[index] = static_cast<Byte>(Value >> (8 * index));
    Stream.WriteBuffer(bytes, Size);
}

std::uint64_t ReadLittleEndian(TStream& Stream, Integer Size) {
    Byte bytes[4];
    Stream.ReadBuffer(bytes, Size);
    std::uint64_t value = 0;
    // Bytes are folded from the last one down, so the first byte ends up least significant. For
    // example, the bytes 0x2A, 0x01 give 0x012A, which is 298.
    for (Integer index = Size - 1; index >= 0; --index)
        value = (value << 8) | bytes[index];
    return value;
}

void WriteText(TStream& Stream, const AnsiString& Text) {
    Stream.WriteBuffer(Text.data(), static_cast<Integer>(Text.size()));
}

// Refuses a value that its field cannot hold instead of cutting it.
void CheckFits(Int64 Value, Int64 Limit, const AnsiString& What) {
    // Only the upper bound is checked; every caller passes a count, length or position that cannot
    // be negative.
    if (Value > Limit)
        throw EWriteError(Format("Cannot write the binary translation file: %s (%d) exceeds %d",
                                 {What, Value, Limit}));
}

[[noreturn]] void DamagedData(const AnsiString& What, Int64 Position) {
    throw EReadError(
        Format("Damaged binary translation data: %s at position %d", {What, Position}));
}

} // namespace

// Reads the header and the directory of a binary translation file,
// checking every count, length and position against the stream.
class TZXBDirectory {
public:
    // Checks the signature and reads the header.
    explicit TZXBDirectory(TStream& Stream) : FStream(Stream), FStart(Stream.Position()) {
        // The size is measured from the position where the stream stands, so a file can sit inside
        // a larger stream.
        if (FStream.Size() - FStart < HeaderSize)
            throw Exception(UnrecognizedFormat);
        AnsiString signature(ZXBSignature.size(), '\0');
        FStream.ReadBuffer(signature.data(), static_cast<Integer>(signature.size()));
        if (signature != ZXBSignature)
            throw Exception(UnrecognizedFormat);
        FCount = static_cast<Integer>(ReadLittleEndian(FStream, 2));
        // The length is read first, then the text, which is checked against the bytes left.
        FFixedLanguagesText = ReadBytes(ReadLittleEndian(FStream, 2), "fixed-languages text");
        // For example, 3 entries need at least 18 more bytes, not counting their names. Fewer
        // bytes mean a damaged count, reported at the count field.
        if (Remaining() < FCount * DirectoryEntrySize)
            DamagedData(Format("%d directory entries run past the end", {FCount}),
                        FStart + CountOffset);
        // Each record must start after this position. Names make the directory longer than six
        // bytes per entry, so this is a lower bound that keeps record positions out of the header
        // and the entry fields.
        FRecordsStart = FStream.Position() + FCount * DirectoryEntrySize;
    }

    Integer Count() const { return FCount; }
    const AnsiString& FixedLanguagesText() const { return FFixedLanguagesText; }

    AnsiString ReadName() {
        // The two length bytes are checked before they are read, so a truncated entry gives a
        // damaged-data error rather than a failed stream read.
        if (Remaining() < 2)
            DamagedData("a directory entry runs past the end", FStream.Position());
        return ReadBytes(ReadLittleEndian(FStream, 2), "an owner name");
    }
    // A position that can hold a record: past the directory, inside the stream.
    Int64 ReadRecordPosition() {
        const Int64 at = FStream.Position();
        if (Remaining() < 4)
            DamagedData("a directory entry runs past the end", at);
        const Int64 position = static_cast<Int64>(ReadLittleEndian(FStream, 4));
        // A position inside the header or the fixed part of the directory, or one at or past the
        // end, is refused before any seek.
        if (position < FRecordsStart || position >= FStream.Size())
            DamagedData(Format("record position %d lies outside the records", {position}), at);
        return position;
    }

private:
    Int64 Remaining() { return FStream.Size() - FStream.Position(); }

    AnsiString ReadBytes(std::uint64_t Length, const AnsiString& What) {
        const Int64 at = FStream.Position();
        if (static_cast<Int64>(Length) > Remaining())
            DamagedData(Format("the length %d of %s runs past the end", {Length, What}), at - 2);
        AnsiString bytes(static_cast<std::size_t>(Length), '\0');
        FStream.ReadBuffer(bytes.data(), static_cast<Integer>(Length));
        return bytes;
    }

    TStream& FStream;
    Int64 FStart;
    Integer FCount = 0;
    AnsiString FFixedLanguagesText;
    Int64 FRecordsStart = 0;
};

namespace {

// The component record of Lang; its dispatcher link is never stored, and
// neither are components it may own, which a reader would refuse.
void WriteRecord(TStream& Stream, TzxCustomLang* Lang, TzxLangDispatcher*& DispatcherField) {
    // The dispatcher field is set to nullptr before the writer is created, so the written record
    // holds no dispatcher link.
    TSavedValue<TzxLangDispatcher*> unlinked(DispatcherField, nullptr);
    TWriter writer(Stream);
    writer.SetIgnoreChildren(true);
    writer.WriteRootComponent(Lang);
}

// Reads a record into Instance, or into a new component of the record's
// class without owner; only translation components are accepted, and the
// record links to nothing.
TzxCustomLang* ReadRecord(TStream& Stream, TzxCustomLang* Instance, const AnsiString& OwnerName) {
    // The start is taken before reading, so the error message names where the record begins rather
    // than where the read failed.
    const Int64 start = Stream.Position();
    TReader reader(Stream);
    reader.SetStandalone(true);
    try {
        return static_cast<TzxCustomLang*>(
            reader.ReadRootComponent(Instance, nullptr, TzxCustomLang::StaticClass()));
    } catch (EReadError& error) {
        // The caught exception is rethrown with throw;, so the same object, now carrying the owner
        // name and position, goes on to the caller.
        error.SetMessage(
            Format("%s (record of %s at position %d)", {error.Message(), OwnerName, start}));
        throw;
    }
}

// Read errors say which file they come from.
template <typename Read> auto ReadFromFile(const AnsiString& FileName, Read ReadIt) {
    try {
        return ReadIt();
    } catch (EReadError& error) {
        // With ReadRecord's wrapper inside, a damaged record's message ends with the record part
        // and then the file part.
        error.SetMessage(Format("%s (file \"%s\")", {error.Message(), FileName}));
        throw;
    }
}

// A component of Lang's class, without owner, that does no work of its own
// while it is filled.
std::unique_ptr<TzxCustomLang> NewScratch(const TzxCustomLang* Lang) {
    // The new component has the same dynamic class as Lang and no owner; the unique_ptr is its
    // only owner.
    return std::unique_ptr<TzxCustomLang>(
        static_cast<TzxCustomLang*>(CreateComponent(Lang->ClassType(), nullptr)));
}

} // namespace

// ---------------------------------------------------------------------------
// The directory, walked as far as lookups need

TZXBDirectoryIndex::TZXBDirectoryIndex(TStream& Stream)
    : FStream(Stream), FDirectory(std::make_unique<TZXBDirectory>(Stream)),
      FNextEntry(Stream.Position()) {}

// Defined here, where TZXBDirectory is complete, so the unique_ptr member can delete it.
TZXBDirectoryIndex::~TZXBDirectoryIndex() = default;

const AnsiString& TZXBDirectoryIndex::FixedLanguagesText() const {
    return FDirectory->FixedLanguagesText();
}

Int64 TZXBDirectoryIndex::RecordOf(const AnsiString& OwnerName) {
    // Names already walked are answered from the map, without touching the stream.
    if (const auto found = FRecords.find(OwnerName); found != FRecords.end())
        return found->second;
    while (FWalked < FDirectory->Count()) {
        // The stream is moved back to the next unread entry, because loading a record between
        // lookups moves the shared stream elsewhere.
        FStream.SetPosition(FNextEntry);
        const AnsiString name = FDirectory->ReadName();
        const Int64 position = FDirectory->ReadRecordPosition();
        FNextEntry = FStream.Position();
        ++FWalked;
        // Names are compared exactly, with case. Under a repeated name the first entry's position
        // is kept, and a later duplicate is passed over.
        if (FRecords.emplace(name, position).second && name == OwnerName)
            return position;
    }
    // After a miss the whole directory has been walked, so later misses cost only the map lookup.
    return -1;
}

// ---------------------------------------------------------------------------
// The owner names of the entries

namespace {

// The owner names, looked up by a hash of each name's case-folded code
// points instead of a comparison with every name, so that a project's forms
// filing their entries one after the other take time in proportion to the
// forms. A lookup finds what TStringList::IndexOf finds: the first name equal
// to the given one under AnsiCompareText. Names added at the end keep the
// index; any other change has it built again at the next lookup.
class TOwnerNameList : public TStringList {
    ZX_CLASS(TOwnerNameList, TStringList)
public:
    Integer IndexOf(const AnsiString& S) const override {
        // A sorted list is searched with the base class's binary search, and a case-sensitive one
        // compares without folding, so the hash index is used for neither.
        if (CaseSensitive() || Sorted())
            return TStringList::IndexOf(S);
        if (!FIndexed)
            BuildIndex();
        const auto found = FFirstOf.find(FoldedKey(S));
        return found == FFirstOf.end() ? -1 : found->second;
    }

protected:
    void Changing() override {
        FIndexed = false;
        TStringList::Changing();
    }
    void InsertItem(Integer Index, const AnsiString& S, TObject* AObject) override {
        // The flag is read before the insertion, because Index == GetCount() means "at the end"
        // only before the item is added.
        const bool appended = FIndexed && Index == GetCount();
        TStringList::InsertItem(Index, S, AObject);
        if (appended) {
            // emplace leaves an existing key in place, so a name appended twice still maps to its
            // first index, as IndexOf requires.
            FFirstOf.emplace(FoldedKey(S), Index);
            // The index is marked valid again in case Changing, which clears the flag, ran during
            // the base insertion.
            FIndexed = true;
        }
    }

private:
    static std::u32string FoldedKey(const AnsiString& S) {
        std::u32string codes = UTF8ToCodePoints(S);
        std::transform(codes.begin(), codes.end(), codes.begin(), UnicodeFold);
        return codes;
    }
    void BuildIndex() const {
        FFirstOf.clear();
        // Walking from index 0 with emplace keeps the first index of each folded name.
        for (Integer index = 0; index < GetCount(); ++index)
            FFirstOf.emplace(FoldedKey(Get(index)), index);
        FIndexed = true;
    }

    mutable std::unordered_map<std::u32string, Integer> FFirstOf;
    mutable bool FIndexed = false;
};

} // namespace

// ---------------------------------------------------------------------------
// Entries

TZXBFileManager::TZXBFileManager()
    : FOwnerNames(std::make_unique<TOwnerNameList>()), FSignature(ZXBSignature),
      FFixedLanguages(std::make_unique<TStringList>()) {}

TZXBFileManager::TZXBFileManager(const AnsiString& FileName) : TZXBFileManager() {
    // A missing file leaves the manager empty, with no error.
    if (FileExists(FileName))
        ReadFileContent(FileName);
}

TZXBFileManager::~TZXBFileManager() {
    ClearList();
}

void TZXBFileManager::FreeIfOwned(const TEntryComponent& Entry) {
    // Entries made by AddCopy and by reading own their components; those made by Add and
    // SetzxComponents do not, and are never deleted here.
    if (Entry.Owned)
        delete Entry.Component;
}

void TZXBFileManager::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= GetCompCount())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
}

Integer TZXBFileManager::EntryOf(const TzxCustomLang* Lang) const {
    // Entries are keyed by the owner's class name, so a component without an owner has no key.
    if (!Lang->Owner())
        throw ELanguageError(
            "A translation component without an owner has no entry in a binary file");
    // The lookup ignores case as AnsiCompareText does, through TOwnerNameList.
    return FOwnerNames->IndexOf(Lang->Owner()->ClassName());
}

void TZXBFileManager::PutEntry(Integer Index, const AnsiString& Name, TEntryComponent Entry) {
    // A new entry is appended to the components and the names together, so both lists stay index
    // for index.
    if (Index < 0) {
        FComponents.push_back(Entry);
        FOwnerNames->Add(Name);
        return;
    }
    TEntryComponent& entry = FComponents[static_cast<std::size_t>(Index)];
    // Storing the component already there returns at once; otherwise the free below would delete
    // the component being stored.
    if (entry.Component == Entry.Component)
        return;
    FreeIfOwned(entry);
    // The name at Index is kept; it already matches the owner class name.
    entry = Entry;
}

void TZXBFileManager::Add(TzxCustomLang* Lang) {
    const Integer index = EntryOf(Lang);
    PutEntry(index, Lang->Owner()->ClassName(), {Lang, false});
}

void TZXBFileManager::AddCopy(TzxCustomLang* Lang) {
    const Integer index = EntryOf(Lang);
    const AnsiString name = Lang->Owner()->ClassName();
    if (index < 0) {
        // The count and name length are checked only when an entry would be added; replacing one
        // changes neither.
        CheckFits(GetCompCount() + 1, MaxWord, "the number of entries");
        CheckFits(static_cast<Int64>(name.size()), MaxWord,
                  "the length of owner name " + IntToStr(GetCompCount()));
    }
    TMemoryStream record;
    // The copy is made by writing Lang and reading the record back, giving an owned component with
    // no owner and no dispatcher link. It is made before PutEntry, so a failed read leaves the
    // entries as they were.
    WriteRecord(record, Lang, Lang->FLangDispatcher);
    record.SetPosition(0);
    PutEntry(index, name, {ReadRecord(record, nullptr, name), true});
}

void TZXBFileManager::Clear() {
    FOwnerNames->Clear();
    // ClearList leaves the names alone, because the destructor and ReplaceEntries handle the names
    // themselves.
    ClearList();
}

void TZXBFileManager::ClearList() {
    for (const TEntryComponent& entry : FComponents)
        FreeIfOwned(entry);
    FComponents.clear();
}

void TZXBFileManager::Remove(Integer Index) {
    CheckIndex(Index);
    FreeIfOwned(FComponents[static_cast<std::size_t>(Index)]);
    FComponents.erase(FComponents.begin() + Index);
    FOwnerNames->Delete(Index);
}

void TZXBFileManager::Move(Integer CurIndex, Integer NewIndex) {
    CheckIndex(CurIndex);
    // Both indexes are checked against the count before the erase; NewIndex is at most count − 1,
    // so it is still a valid insertion point afterwards.
    CheckIndex(NewIndex);
    const TEntryComponent moved = FComponents[static_cast<std::size_t>(CurIndex)];
    FComponents.erase(FComponents.begin() + CurIndex);
    FComponents.insert(FComponents.begin() + NewIndex, moved);
    // The names are moved exactly as the components are, keeping the two lists parallel.
    FOwnerNames->Move(CurIndex, NewIndex);
}

AnsiString TZXBFileManager::GetOwnerNames(Integer Index) const {
    // The index is left to the name list to check.
    return FOwnerNames->Get(Index);
}

void TZXBFileManager::SetOwnerNames(Integer Index, const AnsiString& Name) {
    FOwnerNames->Put(Index, Name);
}

TzxCustomLang* TZXBFileManager::GetzxComponents(Integer Index) const {
    CheckIndex(Index);
    return FComponents[static_cast<std::size_t>(Index)].Component;
}

void TZXBFileManager::SetzxComponents(Integer Index, TzxCustomLang* Lang) {
    CheckIndex(Index);
    // The new component is stored as not owned; the one it replaces is freed if it was owned.
    PutEntry(Index, GetOwnerNames(Index), {Lang, false});
}

Integer TZXBFileManager::GetComponentSize(Integer Index) const {
    TzxCustomLang* lang = GetzxComponents(Index);
    TMemoryStream record;
    // The size is found by serialising the record, exactly as it would be written.
    WriteRecord(record, lang, lang->FLangDispatcher);
    return static_cast<Integer>(record.Size());
}

void TZXBFileManager::SetFixedLanguages(TStrings* Value) {
    // Assigning the list to itself is skipped.
    if (Value != FFixedLanguages.get())
        FFixedLanguages->Assign(Value);
}

// ---------------------------------------------------------------------------
// Writing

void TZXBFileManager::SaveToFile(const AnsiString& FileName) {
    TMemoryStream content;
    // The whole file is built in memory before anything is written to disk.
    SaveToStream(content);
    content.SaveToFile(FileName);
    // A shared reading of the old bytes is dropped once the new file is written.
    TzxTranslationFile::Forget(FileName);
}

void TZXBFileManager::SaveToStream(TStream& Stream) {
    const AnsiString fixedLanguages = FFixedLanguages->Text();
    // Counts and lengths are checked before the first byte is written. Record positions are known
    // only while writing and are checked as each record starts.
    CheckFits(GetCompCount(), MaxWord, "the number of entries");
    CheckFits(static_cast<Int64>(fixedLanguages.size()), MaxWord,
              "the length of the fixed-languages text");
    for (Integer index = 0; index < GetCompCount(); ++index)
        CheckFits(static_cast<Int64>(GetOwnerNames(index).size()), MaxWord,
                  "the length of owner name " + IntToStr(index));

    WriteText(Stream, FSignature);
    WriteLittleEndian(Stream, static_cast<std::uint64_t>(GetCompCount()), 2);
    WriteLittleEndian(Stream, fixedLanguages.size(), 2);
    WriteText(Stream, fixedLanguages);
    // Each record's position is unknown until the record is written, so four zero bytes hold its
    // place. For example, with a stream starting at 0, a 10-byte fixed-languages text and one
    // 5-byte name, the placeholder sits at 63 and the record starts at 67.
    std::vector<Int64> placeholders;
    for (Integer index = 0; index < GetCompCount(); ++index) {
        const AnsiString name = GetOwnerNames(index);
        WriteLittleEndian(Stream, name.size(), 2);
        WriteText(Stream, name);
        placeholders.push_back(Stream.Position());
        WriteLittleEndian(Stream, 0, 4);
    }
    std::vector<Int64> starts;
    for (const TEntryComponent& entry : FComponents) {
        starts.push_back(Stream.Position());
        CheckFits(starts.back(), MaxLongWord, "the position of a record");
        WriteRecord(Stream, entry.Component, entry.Component->FLangDispatcher);
    }
    const Int64 end = Stream.Position();
    // The second pass writes each record's start into its placeholder. The starts are absolute
    // stream positions, as the reader expects.
    for (std::size_t index = 0; index < placeholders.size(); ++index) {
        Stream.SetPosition(placeholders[index]);
        WriteLittleEndian(Stream, static_cast<std::uint64_t>(starts[index]), 4);
    }
    // The stream is left at the end of the data, not at the last placeholder.
    Stream.SetPosition(end);
}

// ---------------------------------------------------------------------------
// Reading a whole file

void TZXBFileManager::ReadFileContent(const AnsiString& FileName) {
    const std::shared_ptr<TzxTranslationFile> file = TzxTranslationFile::ToRead(FileName);
    TStream& content = file->Content();
    // The bytes can be shared with other readers, so the position is reset before the header is
    // read.
    content.SetPosition(0);
    ReadFromFile(FileName, [&] {
        ReadStreamContent(content);
        return true;
    });
}

void TZXBFileManager::ReadStreamContent(TStream& Stream) {
    TZXBDirectory directory(Stream);
    // Every record is read before the manager is touched, so a damaged file throws with the old
    // entries intact, and the records read so far are freed.
    std::vector<std::unique_ptr<TzxCustomLang>> read;
    TStringList names;
    for (Integer index = 0; index < directory.Count(); ++index) {
        names.Add(directory.ReadName());
        const Int64 position = directory.ReadRecordPosition();
        // Records lie after the directory, so the place of the next entry is saved before jumping
        // to the record.
        const Int64 next = Stream.Position();
        Stream.SetPosition(position);
        read.emplace_back(ReadRecord(Stream, nullptr, names.Get(index)));
        Stream.SetPosition(next);
    }
    std::vector<TEntryComponent> components;
    for (std::unique_ptr<TzxCustomLang>& lang : read)
        components.push_back({lang.release(), true});
    ReplaceEntries(std::move(components), names);
    FFixedLanguages->SetText(directory.FixedLanguagesText());
}

void TZXBFileManager::ReplaceEntries(std::vector<TEntryComponent> Components, TStrings& Names) {
    // The components owned before are freed first, then the new lists take their place.
    ClearList();
    FComponents = std::move(Components);
    FOwnerNames->Assign(&Names);
}

// ---------------------------------------------------------------------------
// Loading one form's entry

// The file is read once for a file session, or while it is unchanged on
// disk; the directory is walked once with it.
bool TZXBFileManager::LoadFromFile(TzxCustomLang* Lang, const AnsiString& OwnerName,
                                   const AnsiString& FileName) {
    // Holding the shared_ptr keeps the file and its directory alive during the read, even if
    // ToRead or Forget replaces the shared reading meanwhile.
    const std::shared_ptr<TzxTranslationFile> file = TzxTranslationFile::ToRead(FileName);
    return ReadFromFile(FileName,
                        [&] { return LoadFromDirectory(Lang, OwnerName, file->Directory()); });
}

bool TZXBFileManager::LoadFromStream(TzxCustomLang* Lang, const AnsiString& OwnerName,
                                     TStream& Stream) {
    // This index over the caller's stream lasts for this call only, so nothing is reused between
    // calls.
    TZXBDirectoryIndex directory(Stream);
    return LoadFromDirectory(Lang, OwnerName, directory);
}

// The record is read into a scratch copy first, so that a damaged one
// leaves Lang as it was.
bool TZXBFileManager::LoadFromDirectory(TzxCustomLang* Lang, const AnsiString& OwnerName,
                                        TZXBDirectoryIndex& Directory) {
    // The fixed-languages text is taken from the file even when the owner has no entry.
    FFixedLanguages->SetText(Directory.FixedLanguagesText());
    const Int64 position = Directory.RecordOf(OwnerName);
    // A name missing from the directory is not an error; the caller is told no entry was loaded.
    if (position < 0)
        return false;
    TStream& stream = Directory.Stream();
    stream.SetPosition(position);
    std::unique_ptr<TzxCustomLang> scratch = NewScratch(Lang);
    scratch->FLoadingCopy = true;
    ReadRecord(stream, scratch.get(), OwnerName);
    CopyInto(Lang, scratch.get(), OwnerName);
    return true;
}

void TZXBFileManager::CopyInto(TzxCustomLang* Lang, TzxCustomLang* Source,
                               const AnsiString& OwnerName) const {
    // An entry with fewer languages than the active language number is refused before anything in
    // Lang is changed.
    if (Source->LangNames()->Count() < Lang->ActiveLanguage())
        throw EReadError(Format("The entry of %s has %d languages; language %d is active",
                                {OwnerName, Source->LangNames()->Count(), Lang->ActiveLanguage()}));
    // Lang->FLoadingCopy is set to true while the lists are assigned to it.
    TSavedValue loadingCopy(Lang->FLoadingCopy, true);
    for (Integer kind = stCaptions; kind < StringsTypeCount; ++kind) {
        TStrings* own = Lang->GetPropListByType(static_cast<TStringsType>(kind));
        TStrings* read = Source->GetPropListByType(static_cast<TStringsType>(kind));
        // A kind for which either side has no list is skipped.
        if (!own || !read)
            continue;
        own->Assign(read);
        if (std::find(FormLineFirstKinds.begin(), FormLineFirstKinds.end(), kind) ==
            FormLineFirstKinds.end())
            continue;
        // Only the first line keyed by the owner name is moved to the top; index 0 needs no move.
        // For example, lines A, B, owner, C become owner, A, B, C.
        for (Integer index = 1; index < own->Count(); ++index)
            if (TzxTranslationLine::KeyOf(own->Get(index), Lang->Delim()) == OwnerName) {
                own->Move(index, 0);
                break;
            }
    }
    Lang->SetLangNames(Source->LangNames());
    // The extended translations are rebuilt one item at a time from the scratch copy, after Lang's
    // own have been cleared.
    Lang->ExtendedTranslations()->Clear();
    TzxExtendedItems* items = Source->ExtendedTranslations();
    for (Integer index = 0; index < items->Count(); ++index) {
        TzxExtendedItem* item = Lang->ExtendedTranslations()->Add();
        item->SetIdentifier(items->Items(index)->GetIdentifier());
        item->SetPropertyType(items->Items(index)->PropertyType());
        item->SetValues(items->Items(index)->Values());
    }
}

bool TZXBFileManager::LoadPropFromFile(TStringsType Kind, const AnsiString& FileName,
                                       TzxCustomLang* Lang, const AnsiString& OwnerName) {
    // The whole entry is loaded into the scratch copy, and only the list of Kind is copied, so
    // Lang's other lists stay as they were.
    std::unique_ptr<TzxCustomLang> scratch = NewScratch(Lang);
    if (!LoadFromFile(scratch.get(), OwnerName, FileName))
        return false;
    TStrings* own = Lang->GetPropListByType(Kind);
    TStrings* read = scratch->GetPropListByType(Kind);
    if (own && read)
        own->Assign(read);
    return true;
}

// ---------------------------------------------------------------------------
// Copying

void TZXBFileManager::AssignTo(TPersistent* Dest) const {
    auto* manager = dynamic_cast<TZXBFileManager*>(Dest);
    if (!manager) {
        // Any other target goes to the base class's assignment.
        TPersistent::AssignTo(Dest);
        return;
    }
    std::vector<std::unique_ptr<TzxCustomLang>> copies;
    // Every copy is made by writing the record and reading it back before Dest is touched, so a
    // failure leaves Dest as it was.
    for (Integer index = 0; index < GetCompCount(); ++index) {
        TzxCustomLang* lang = GetzxComponents(index);
        TMemoryStream record;
        WriteRecord(record, lang, lang->FLangDispatcher);
        record.SetPosition(0);
        copies.emplace_back(ReadRecord(record, nullptr, GetOwnerNames(index)));
    }
    std::vector<TEntryComponent> components;
    for (std::unique_ptr<TzxCustomLang>& copy : copies)
        components.push_back({copy.release(), true});
    TStringList names;
    // The names are copied into a local list first, so the copy does not depend on this manager's
    // name list.
    names.Assign(FOwnerNames.get());
    manager->FSignature = FSignature;
    manager->SetFixedLanguages(FFixedLanguages.get());
    // Dest frees the components it owned before and takes ownership of the new copies.
    manager->ReplaceEntries(std::move(components), names);
}
