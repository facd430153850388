/*
 * Keeps settings files of sections and key=value lines in memory, plus the search helpers they
 * use. TCustomIniFile builds integer, boolean, date and float reads and writes on the virtual
 * ReadString, WriteString and ReadSection, so a subclass needs only those. TMemIniFile keeps a
 * sorted list of section names whose objects are TMemIniEntry instances it owns and deletes. Each
 * entry keeps its keys sorted by CompareKeys, with equal keys latest first. Text comes in through
 * ParseLine one line at a time and goes out through RenderLines, which GetStrings, Text and
 * WriteText share.
 */
#include "runtime/DOriDaz.h"

#include "rtl/Scopes.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>

namespace {

// Strings gets a line per key of Section (none when there is no such
// section), each with its value holder as object when WithValues.
void ListKeys(const TMemIniEntry* Section, TStrings& Strings, bool WithValues) {
    // The scope object lasts across the clear and every add below, until the function returns.
    TUpdateScope update(Strings);
    // Cleared before the null check, so a missing section leaves Strings empty rather than holding
    // the caller's old lines.
    Strings.Clear();
    if (!Section)
        return;
    // Keys come out in the entry's sorted order, duplicates included; with values, each object is
    // the holder ValueHolder gives for that key.
    for (Integer i = 0; i < Section->GetStringCount(); ++i)
        if (WithValues)
            Strings.AddObject(Section->getKey(i), Section->ValueHolder(i));
        else
            Strings.Add(Section->getKey(i));
}

// The value of Ident converted by Convert; Default when it is empty or does
// not convert.
template <typename TValue, typename TConvert>
TValue ReadConverted(TCustomIniFile& Ini, const AnsiString& Section, const AnsiString& Ident,
                     TValue Default, TConvert Convert) {
    // An empty default makes a missing key and an empty value the same case, both giving Default.
    AnsiString text = Ini.ReadString(Section, Ident, "");
    if (text.empty())
        return Default;
    try {
        // Only EConvertError is turned into Default; any other exception from Convert passes to
        // the caller.
        return static_cast<TValue>(Convert(text));
    } catch (const EConvertError&) {
        return Default;
    }
}

// Line must not be empty, since front() and back() need a character; ParseLine tests for empty
// first, and the other caller always passes text holding "=".
bool IsSectionHeader(std::string_view Line) {
    return Line.front() == '[' && Line.back() == ']';
}

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// True when Text holds a carriage return or a line feed anywhere.
bool HasLineBreak(const AnsiString& Text) {
    return HoldsAnyOf(Text, "\r\n");
}

// Why the entry's line would not read back as this section, key and value;
// nullptr when it would.
const char* UnwritableEntryReason(const AnsiString& Section, const AnsiString& Ident,
                                  const AnsiString& Value) {
    // A value "a\nb" would read back as value "a" followed by a separate line "b".
    if (HasLineBreak(Section) || HasLineBreak(Ident) || HasLineBreak(Value))
        return "a line break would start a new line";
    // Reading splits a line at its first "=", so a key "a=b" with value "c" would read back as key
    // "a" with value "b=c".
    if (Ident.find('=') != AnsiString::npos)
        return "the key holds \"=\"";
    // ParseLine skips any line whose first character is ";".
    if (Ident.starts_with(";"))
        return "the key would read as a comment";
    // Key "[x" with value "]" makes the line "[x=]", which would read back as the header of a
    // section named "x=".
    if (IsSectionHeader(Ident + "=" + Value))
        return "the entry would read as a section header";
    return nullptr;
}

} // namespace

// Two searches of one byte each, which the C library does a word at a time.
std::size_t LineEndOf(std::string_view Text, std::size_t Pos) {
    // Pos must not exceed Text.size(). The carriage-return search covers only the bytes before any
    // line feed, so the nearer break wins: for "ab\r\n" from 0 the line feed gives 3, the carriage
    // return 2, and 2 is returned; with no break the result is Text.size().
    const char* start = Text.data() + Pos;
    std::size_t length = Text.size() - Pos;
    if (const void* lineFeed = std::memchr(start, '\n', length))
        length = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start);
    if (const void* carriageReturn = std::memchr(start, '\r', length))
        length = static_cast<std::size_t>(static_cast<const char*>(carriageReturn) - start);
    return Pos + length;
}

// ---------------------------------------------------------------------------
// TCustomIniFile

Integer TCustomIniFile::ReadInteger(const AnsiString& Section, const AnsiString& Ident,
                                    Integer Default) {
    // "0x1F" becomes "$1F" before conversion; a bare "0x" is too short and goes on unchanged.
    AnsiString text = ReadString(Section, Ident, "");
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'X' || text[1] == 'x'))
        text = "$" + text.substr(2);
    return StrToIntDef(text, Default);
}

void TCustomIniFile::WriteInteger(const AnsiString& Section, const AnsiString& Ident,
                                  Integer Value) {
    // Always decimal, which ReadInteger takes back directly.
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default) {
    // Any integer other than zero reads as true, so "2" or "0x10" give true; text ReadInteger
    // gives up on yields Default, passed through as 1 or 0.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value) {
    // "1" and "0" are exactly what ReadBool reads back.
    WriteString(Section, Ident, Value ? "1" : "0");
}

TDateTime TCustomIniFile::ReadDate(const AnsiString& Section, const AnsiString& Ident,
                                   TDateTime Default) {
    // An empty value or one StrToDate rejects gives Default.
    return ReadConverted(*this, Section, Ident, Default, StrToDate);
}

TDateTime TCustomIniFile::ReadDateTime(const AnsiString& Section, const AnsiString& Ident,
                                       TDateTime Default) {
    return ReadConverted(*this, Section, Ident, Default, StrToDateTime);
}

double TCustomIniFile::ReadFloat(const AnsiString& Section, const AnsiString& Ident,
                                 double Default) {
    return ReadConverted(*this, Section, Ident, Default, StrToFloat);
}

TDateTime TCustomIniFile::ReadTime(const AnsiString& Section, const AnsiString& Ident,
                                   TDateTime Default) {
    return ReadConverted(*this, Section, Ident, Default, StrToTime);
}

void TCustomIniFile::WriteDate(const AnsiString& Section, const AnsiString& Ident,
                               TDateTime Value) {
    WriteString(Section, Ident, DateToStr(Value));
}

void TCustomIniFile::WriteDateTime(const AnsiString& Section, const AnsiString& Ident,
                                   TDateTime Value) {
    WriteString(Section, Ident, DateTimeToStr(Value));
}

void TCustomIniFile::WriteFloat(const AnsiString& Section, const AnsiString& Ident, double Value) {
    WriteString(Section, Ident, FloatToStr(Value));
}

void TCustomIniFile::WriteTime(const AnsiString& Section, const AnsiString& Ident,
                               TDateTime Value) {
    WriteString(Section, Ident, TimeToStr(Value));
}

// A section that exists but holds no keys gives an empty list here and so counts as absent.
bool TCustomIniFile::SectionExists(const AnsiString& Section) {
    TStringList keys;
    ReadSection(Section, keys);
    return keys.Count() > 0;
}

// Copies every key of the section to look for one, so the cost grows with the section's size.
bool TCustomIniFile::ValueExists(const AnsiString& Section, const AnsiString& Ident) {
    TStringList keys;
    ReadSection(Section, keys);
    return keys.IndexOf(Ident) > -1;
}

// ---------------------------------------------------------------------------
// TMemIniEntry

namespace {

// AnsiCompareText's order, with equal bytes and ASCII compared in place:
// keys of one file share long prefixes and are mostly ASCII.
Integer CompareKeys(const AnsiString& Key1, const AnsiString& Key2) {
    // Negative, zero or positive as Key1 sorts before, with, or after Key2; common is the length
    // of the shorter key, the range compared byte by byte.
    const std::size_t common = std::min(Key1.size(), Key2.size());
    // Whether either key holds a continuation byte at At (the end of a key
    // reads as its terminating NUL).
    auto continues = [&](std::size_t At) {
        // A continuation byte has the form 10xxxxxx; at At equal to a key's size std::string
        // yields its NUL, which never counts as one.
        return (static_cast<unsigned char>(Key1[At]) & 0xC0) == 0x80 ||
               (static_cast<unsigned char>(Key2[At]) & 0xC0) == 0x80;
    };
    // From the start of the character the two differ in: one key may hold a
    // continuation byte where the other does not, and a comparison begun
    // inside a character would order the two otherwise than one begun at its
    // start.
    auto fromCharacterStart = [&](std::size_t At) {
        // Walks back to the lead byte: "é" (C3 A9) against "è" (C3 A8) differ at 1, a continuation
        // byte, so comparison starts at 0.
        while (At > 0 && continues(At))
            --At;
        // Bytes before At are equal in both keys, so comparing the suffixes orders the whole keys.
        return AnsiCompareText(Key1.substr(At), Key2.substr(At));
    };
    std::size_t at = 0;
    // Equal runs, such as the form prefix, eight bytes at a time.
    for (std::uint64_t word1, word2; at + 8 <= common; at += 8) {
        // memcpy reads the unaligned bytes without alignment faults; a differing block leaves at
        // at its start, and the byte loop below scans it again.
        std::memcpy(&word1, Key1.data() + at, sizeof word1);
        std::memcpy(&word2, Key2.data() + at, sizeof word2);
        if (word1 != word2)
            break;
    }
    for (; at < common; ++at) {
        auto c1 = static_cast<unsigned char>(Key1[at]);
        auto c2 = static_cast<unsigned char>(Key2[at]);
        if (c1 == c2)
            continue;
        // A difference involving any non-ASCII byte is left to AnsiCompareText.
        if (c1 >= 0x80 || c2 >= 0x80)
            return fromCharacterStart(at);
        // ASCII letters fold to lower case, so "KEY" equals "key", while "Key_" comes before
        // "KeyA" because "_" (0x5F) is below "a" (0x61).
        c1 = c1 >= 'A' && c1 <= 'Z' ? c1 + ('a' - 'A') : c1;
        c2 = c2 >= 'A' && c2 <= 'Z' ? c2 + ('a' - 'A') : c2;
        if (c1 != c2)
            return c1 < c2 ? -1 : 1;
    }
    // A shorter key that ends inside the longer one's character.
    if (Key1.size() != Key2.size() && continues(common))
        return fromCharacterStart(common);
    // With equal common bytes the shorter key comes first: "ab" before "abc"; zero only when the
    // lengths match too.
    return Key1.size() < Key2.size() ? -1 : (Key1.size() > Key2.size() ? 1 : 0);
}

bool KeyBefore(const AnsiString& Key1, const AnsiString& Key2) {
    return CompareKeys(Key1, Key2) < 0;
}

// Keys differing only in letter case are the same key: "Name" and "NAME".
bool SameKey(const AnsiString& Key1, const AnsiString& Key2) {
    return CompareKeys(Key1, Key2) == 0;
}

} // namespace

const TMemIniEntry::TItem& TMemIniEntry::At(Integer I) const {
    // Every index access of the entry goes through this bounds check, which names the bad index in
    // its EListError.
    if (I < 0 || I >= GetStringCount())
        throw EListError(Format("List index out of bounds (%d)", {I}));
    return FEntries[static_cast<std::size_t>(I)];
}

// Splits at the first "=": "a=b=c" gives key "a" and value "b=c"; a line without "=" is all key
// with an empty value.
void TMemIniEntry::divideKeyValue(const AnsiString& S, AnsiString& Key, AnsiString& Value) {
    const auto equalSign = S.find('=');
    if (equalSign == AnsiString::npos) {
        Key = S;
        Value.clear();
        return;
    }
    Key = S.substr(0, equalSign);
    Value = S.substr(equalSign + 1);
}

// Binary search, so FEntries must stay sorted by KeyBefore, which both Add and WriteStrings keep.
// Index is the first of the equal keys when found, otherwise the place where Key would be
// inserted.
bool TMemIniEntry::Find(const AnsiString& Key, Integer& Index) const {
    const auto first = std::lower_bound(
        FEntries.begin(), FEntries.end(), Key,
        [](const TItem& Item, const AnsiString& Wanted) { return KeyBefore(Item.Key, Wanted); });
    Index = static_cast<Integer>(first - FEntries.begin());
    return first != FEntries.end() && SameKey(first->Key, Key);
}

// A text written by the engine is sorted already, so most keys read go
// after the last one.
Integer TMemIniEntry::Add(AnsiString Key, AnsiString Value) {
    Integer index = GetStringCount();
    // Appends directly when the new key sorts strictly after the last; otherwise the lower bound
    // puts it before any equal keys, so with "a","c" held a new "c" lands at 1, ahead of the old
    // one, and Find returns it first.
    if (!FEntries.empty() && !KeyBefore(FEntries.back().Key, Key))
        Find(Key, index);
    FEntries.insert(FEntries.begin() + index,
                    TItem{std::move(Key), std::make_unique<TMemIniValue>(std::move(Value))});
    return index;
}

Integer TMemIniEntry::Add(const AnsiString& S) {
    AnsiString key;
    AnsiString value;
    divideKeyValue(S, key, value);
    return Add(std::move(key), std::move(value));
}

void TMemIniEntry::Assign(const TPersistent* Source) {
    // Anything but a string list goes to the inherited Assign; each line of a list is split and
    // added, so duplicates are kept, latest first.
    const auto* lines = dynamic_cast<const TStrings*>(Source);
    if (!lines) {
        TPersistent::Assign(Source);
        return;
    }
    Clear();
    for (Integer i = 0; i < lines->Count(); ++i)
        Add((*lines)[i]);
}

void TMemIniEntry::Delete(Integer I) {
    // Called only for its bounds check, so a bad index throws before erase could run on it.
    At(I);
    FEntries.erase(FEntries.begin() + I);
}

namespace {

bool IsAsciiKey(const AnsiString& Key) {
    return std::all_of(Key.begin(), Key.end(),
                       [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

// Entries in the order of their keys, equal keys in the order written.
// ASCII keys, the usual ones, are lower-cased once into one buffer and
// sorted by their bytes.
void SortByKey(std::vector<TMemIniEntry::TKeyValue>& Entries) {
    using TKeyValue = TMemIniEntry::TKeyValue;
    // The byte-wise fast path only reproduces CompareKeys for ASCII, so one non-ASCII key sends
    // the whole batch through KeyBefore.
    if (!std::all_of(Entries.begin(), Entries.end(),
                     [](const TKeyValue& E) { return IsAsciiKey(E.first); })) {
        std::stable_sort(
            Entries.begin(), Entries.end(),
            [](const TKeyValue& A, const TKeyValue& B) { return KeyBefore(A.first, B.first); });
        return;
    }
    // Keys are lower-cased end to end into one buffer; starts has one more element than Entries,
    // so keys "Ab","c" give "abc" with starts {0,2,3}.
    std::string lowered;
    std::vector<std::size_t> starts;
    for (const TKeyValue& entry : Entries) {
        starts.push_back(lowered.size());
        for (char c : entry.first)
            lowered += c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    starts.push_back(lowered.size());
    auto keyOf = [&](std::size_t I) {
        return std::string_view(lowered).substr(starts[I], starts[I + 1] - starts[I]);
    };
    std::vector<std::size_t> order(Entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // For ASCII keys, comparing lowered bytes matches CompareKeys: same folding, and a prefix
    // sorts first. The stable sort keeps equal keys in write order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t A, std::size_t B) { return keyOf(A) < keyOf(B); });
    std::vector<TKeyValue> sorted;
    sorted.reserve(Entries.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(Entries[i]));
    Entries = std::move(sorted);
}

} // namespace

// A single merge pass of the sorted batch into the sorted FEntries, so the result stays sorted
// without another search per key.
void TMemIniEntry::WriteStrings(std::vector<TKeyValue> Entries) {
    // Of the writes of one key only the last one counts.
    SortByKey(Entries);
    std::vector<TItem> merged;
    merged.reserve(FEntries.size() + Entries.size());
    auto kept = FEntries.begin();
    for (auto written = Entries.begin(); written != Entries.end(); ++written) {
        // Only the last of a run of equal keys survives: ("a","1") then ("A","2") writes just
        // "A"="2".
        if (written + 1 != Entries.end() && SameKey(written->first, (written + 1)->first))
            continue;
        // Held entries sorting before the written key pass through unchanged.
        while (kept != FEntries.end() && KeyBefore(kept->Key, written->first))
            merged.push_back(std::move(*kept++));
        // A key the section does not hold is added with a new holder.
        if (kept == FEntries.end() || !SameKey(kept->Key, written->first)) {
            merged.push_back(TItem{std::move(written->first),
                                   std::make_unique<TMemIniValue>(std::move(written->second))});
            continue;
        }
        // A save writes most keys again: the entry's holder takes the new
        // value and the key as written.
        merged.push_back(std::move(*kept++));
        if (merged.back().Key != written->first)
            merged.back().Key = std::move(written->first);
        merged.back().Value->SetValue(std::move(written->second));
    }
    // Held entries sorting after the last written key are appended as they were.
    std::move(kept, FEntries.end(), std::back_inserter(merged));
    FEntries = std::move(merged);
}

// ---------------------------------------------------------------------------
// TMemIniFile

TMemIniFile::TMemIniFile(const AnsiString& FileName) : TCustomIniFile(FileName) {
    // The sorted list lets FindSection use binary search, and a second name that is the same is
    // ignored rather than listed twice.
    FSections.SetSorted(true);
    FSections.SetDuplicates(dupIgnore);
    LoadValues();
}

TMemIniFile::~TMemIniFile() {
    // The list holds the entries only as raw object pointers, so they must be deleted here.
    Clear();
}

TMemIniEntry* TMemIniFile::SectionAt(Integer I) const {
    return static_cast<TMemIniEntry*>(FSections.Objects(I));
}

TMemIniEntry* TMemIniFile::FindSection(const AnsiString& Name) const {
    Integer index = 0;
    return FSections.Find(Name, index) ? SectionAt(index) : nullptr;
}

void TMemIniFile::LoadValues() {
    // No file name, or no such file, gives an empty store rather than an error.
    if (FFileName.empty() || !FileExists(FFileName)) {
        Clear();
        return;
    }
    TStringList lines;
    lines.LoadFromFile(FFileName);
    SetStrings(lines);
}

void TMemIniFile::ParseLine(std::string_view Line, bool First, TMemIniEntry*& Section) {
    // The byte order mark is stripped only on the first line.
    if (First && Line.starts_with(Utf8ByteOrderMark))
        Line.remove_prefix(Utf8ByteOrderMark.size());
    // Blank and comment lines are dropped, so they are gone from the next text written.
    if (Line.empty() || Line.front() == ';')
        return;
    // No trimming: "[Main]" gives section "Main", "[]" an empty name, and " [a]" is not a header
    // at all but a key line.
    if (IsSectionHeader(Line)) {
        // A repeated header continues the section already read, so its
        // keys survive the next write.
        const AnsiString name(Line.substr(1, Line.size() - 2));
        Section = FindSection(name);
        if (!Section)
            Section = AddSection(name);
        return;
    }
    // Key lines that come before any header are dropped.
    if (!Section)
        return;
    // No trimming either: "a = b" gives key "a " and value " b".
    const auto equalSign = Line.find('=');
    if (equalSign == std::string_view::npos)
        Section->Add(AnsiString(Line), AnsiString());
    else
        Section->Add(AnsiString(Line.substr(0, equalSign)), AnsiString(Line.substr(equalSign + 1)));
}

void TMemIniFile::SetStrings(const TStrings& List) {
    // Replaces all content; section carries the current section from one line to the next.
    Clear();
    TMemIniEntry* section = nullptr;
    for (Integer i = 0; i < List.Count(); ++i)
        ParseLine(List[i], i == 0, section);
}

void TMemIniFile::SetText(std::string_view Text) {
    Clear();
    TMemIniEntry* section = nullptr;
    ForEachTextLine(Text, [&](std::string_view Line, Integer Number) {
        ParseLine(Line, Number == 1, section);
    });
}

// Add receives three pieces for each line: "[", the name and "]" for a header, key, "=" and value
// for an entry, and three empties for the blank line after every section, the last included.
template <typename AddLine> void TMemIniFile::RenderLines(AddLine Add) const {
    for (Integer i = 0; i < FSections.Count(); ++i) {
        Add("[", FSections[i], "]");
        const TMemIniEntry& section = *SectionAt(i);
        // The list holds equal keys latest first, so lookups find the
        // latest; they are written in the order they were read, so a file
        // read and written again keeps its lines and its answers.
        Integer runStart = 0;
        // A run holds the keys equal to runStart's. Reading "a=1" then "a=2" stores [a=2, a=1];
        // walking the run backwards writes a=1 then a=2 again.
        while (runStart < section.GetStringCount()) {
            Integer runEnd = runStart + 1;
            while (runEnd < section.GetStringCount() &&
                   SameKey(section.getKey(runEnd), section.getKey(runStart)))
                ++runEnd;
            for (Integer k = runEnd - 1; k >= runStart; --k)
                Add(section.getKey(k), "=", section.GetValue(k));
            runStart = runEnd;
        }
        Add("", "", "");
    }
}

void TMemIniFile::GetStrings(TStrings& List) const {
    // List is not cleared first; the lines are appended after any it already holds.
    TUpdateScope update(List);
    RenderLines([&](std::string_view A, std::string_view B, std::string_view C) {
        AnsiString line;
        line.reserve(A.size() + B.size() + C.size());
        List.Add(line.append(A).append(B).append(C));
    });
}

AnsiString TMemIniFile::Text() const {
    // Sized first: a text of many megabytes grown step by step would be
    // copied and faulted in again at every step.
    std::size_t size = 0;
    // The first pass only adds up the lengths, one newline per line, so the second pass never
    // grows the text.
    RenderLines([&](std::string_view A, std::string_view B, std::string_view C) {
        size += A.size() + B.size() + C.size() + 1;
    });
    AnsiString text;
    text.reserve(size);
    RenderLines([&](std::string_view A, std::string_view B, std::string_view C) {
        text.append(A).append(B).append(C) += '\n';
    });
    return text;
}

void TMemIniFile::WriteText(const std::function<void(std::string_view Lines)>& Write) const {
    // Whole lines gather into a piece until it reaches 1 MiB, so each Write except perhaps the
    // last gets at least that much, overshooting by at most one line.
    constexpr std::size_t PieceSize = 1 << 20;
    AnsiString piece;
    piece.reserve(PieceSize);
    RenderLines([&](std::string_view A, std::string_view B, std::string_view C) {
        piece.append(A).append(B).append(C) += '\n';
        if (piece.size() >= PieceSize) {
            Write(piece);
            piece.clear();
        }
    });
    if (!piece.empty())
        Write(piece);
}

AnsiString TMemIniFile::ReadString(const AnsiString& Section, const AnsiString& Ident,
                                   const AnsiString& Default) {
    const TMemIniEntry* section = FindSection(Section);
    Integer index = 0;
    // Of duplicate keys Find returns the latest, the value the file's last such line gave.
    if (section && section->Find(Ident, index))
        return section->GetValue(index);
    return Default;
}

void TMemIniFile::CheckWritable(const AnsiString& Section, const AnsiString& Ident,
                                const AnsiString& Value) {
    if (const char* reason = UnwritableEntryReason(Section, Ident, Value))
        throw EIniFileException(
            Format("Cannot write key \"%s\" of section \"%s\": %s", {Ident, Section, reason}));
}

void TMemIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident,
                              const AnsiString& Value) {
    // Checked before any change, so a rejected write neither creates the section nor touches its
    // keys.
    CheckWritable(Section, Ident, Value);
    TMemIniEntry* section = FindSection(Section);
    if (!section)
        section = AddSection(Section);
    Integer index = 0;
    // Only the first equal key, the latest, is removed; older duplicates remain behind the new
    // entry, which Find then returns first.
    if (section->Find(Ident, index))
        section->Delete(index);
    // Since the check above rejects "=" in Ident, Add splits this line back into exactly Ident and
    // Value.
    section->Add(Ident + "=" + Value);
}

void TMemIniFile::ReadSection(const AnsiString& Section, TStrings& Strings) {
    ListKeys(FindSection(Section), Strings, false);
}

Integer TMemIniFile::KeyCount(const AnsiString& Section) const {
    const TMemIniEntry* section = FindSection(Section);
    // Duplicate keys count once each.
    return section ? section->GetStringCount() : 0;
}

void TMemIniFile::ReadSections(TStrings& Strings) {
    Strings.Assign(&FSections);
}

void TMemIniFile::ReadSectionValues(const AnsiString& Section, TStrings& Strings) {
    ListKeys(FindSection(Section), Strings, true);
}

void TMemIniFile::ReadSectionValues(const AnsiString& Section, const AnsiString& Prefix,
                                    TStrings& Strings) {
    TUpdateScope update(Strings);
    Strings.Clear();
    ForEachValueOf(Section, Prefix, [&](const AnsiString& Key, TMemIniValue& Value) {
        Strings.AddObject(Key, &Value);
    });
}

void TMemIniFile::ForEachValueOf(
    const AnsiString& Section, const AnsiString& Prefix,
    const std::function<void(const AnsiString&, TMemIniValue&)>& Visit) const {
    const TMemIniEntry* section = FindSection(Section);
    if (!section)
        return;
    Integer i = 0;
    // Keys sort case-insensitively, so those starting with Prefix follow one another from Find's
    // lower bound and the loop stops at the first that does not; an empty Prefix visits every key.
    section->Find(Prefix, i);
    for (; i < section->GetStringCount(); ++i) {
        const AnsiString& key = section->getKey(i);
        if (!StartsWithText(key, Prefix))
            break;
        Visit(key, *section->ValueHolder(i));
    }
}

void TMemIniFile::WriteStrings(const AnsiString& Section,
                               std::vector<TMemIniEntry::TKeyValue> Entries) {
    // An empty batch creates no section.
    if (Entries.empty())
        return;
    TMemIniEntry* section = FindSection(Section);
    if (!section)
        section = AddSection(Section);
    section->WriteStrings(std::move(Entries));
}

void TMemIniFile::EraseSection(const AnsiString& Section) {
    Integer index = 0;
    if (!FSections.Find(Section, index))
        return;
    // The entry is deleted before its list slot goes, while SectionAt can still reach it.
    delete SectionAt(index);
    FSections.Delete(index);
}

void TMemIniFile::DeleteKey(const AnsiString& Section, const AnsiString& Ident) {
    TMemIniEntry* section = FindSection(Section);
    Integer index = 0;
    if (section && section->Find(Ident, index))
        section->Delete(index);
}

void TMemIniFile::UpdateFile() {
    TStringList lines;
    // A fresh list, since GetStrings appends to whatever the list holds.
    GetStrings(lines);
    lines.SaveToFile(FFileName);
}

TMemIniEntry* TMemIniFile::AddSection(const AnsiString& Name) {
    // The list ignores a second section of the same name; hand back the one
    // it holds rather than an entry nobody would own.
    if (TMemIniEntry* existing = FindSection(Name))
        return existing;
    // The unique_ptr owns the entry until the list holds it, so an exception from AddObject does
    // not leak it.
    auto section = std::make_unique<TMemIniEntry>();
    FSections.AddObject(Name, section.get());
    return section.release();
}

void TMemIniFile::Clear() {
    for (Integer i = 0; i < FSections.Count(); ++i)
        delete SectionAt(i);
    FSections.Clear();
}

void TMemIniFile::Rename(const AnsiString& FileName, bool Reload) {
    // Without Reload the content in memory stays, and the next UpdateFile writes it under the new
    // name.
    FFileName = FileName;
    if (Reload)
        LoadValues();
}

// ---------------------------------------------------------------------------
// Searches

namespace {

unsigned char AsciiLowerCased(unsigned char C) {
    return C >= 'A' && C <= 'Z' ? static_cast<unsigned char>(C + ('a' - 'A')) : C;
}

} // namespace

// ASCII bytes compare with letter case folded; the first non-ASCII byte in either range sends the
// prefix-length slice to AnsiSameText. "Form1.Caption" starts with "form1.".
bool StartsWithText(std::string_view S, std::string_view Prefix) {
    if (S.size() < Prefix.size())
        return false;
    for (std::size_t at = 0; at < Prefix.size(); ++at) {
        const auto c1 = static_cast<unsigned char>(S[at]);
        const auto c2 = static_cast<unsigned char>(Prefix[at]);
        if (c1 >= 0x80 || c2 >= 0x80)
            return AnsiSameText(AnsiString(S.substr(0, Prefix.size())), AnsiString(Prefix));
        if (AsciiLowerCased(c1) != AsciiLowerCased(c2))
            return false;
    }
    return true;
}

bool HoldsAnyOf(std::string_view Text, std::string_view Chars) {
    // Tests every byte of Text against every one of Chars, so the cost is their lengths
    // multiplied.
    return std::any_of(Text.begin(), Text.end(), [Chars](char C) {
        return std::any_of(Chars.begin(), Chars.end(), [C](char Wanted) { return C == Wanted; });
    });
}

// Returns the 1-based position of the first match, 0 when there is none, and 1 for an empty
// SubStr.
Integer SearchBM(const AnsiString& SubStr, const AnsiString& S) {
    const std::size_t m = SubStr.size();
    if (m == 0)
        return 1;
    // How far the window may move when its last byte is b.
    std::array<std::size_t, 256> shift;
    // A byte missing from the first m-1 bytes lets the window jump its whole length; for "abc" the
    // table gives a 2, b 1, everything else 3.
    shift.fill(m);
    for (std::size_t i = 1; i <= m - 1; ++i)
        shift[static_cast<Byte>(SubStr[i - 1])] = m - i;

    const std::size_t n = S.size();
    // Starting at m puts the window over the first m bytes of S; when S is shorter than SubStr the
    // loop never runs and 0 is returned.
    std::size_t k = m; // 1-based position in S of the window's last byte
    while (k <= n) {
        std::size_t matched = 0;
        // Compares from the window's right end leftwards.
        while (matched < m && SubStr[m - 1 - matched] == S[k - 1 - matched])
            ++matched;
        if (matched == m)
            return static_cast<Integer>(k - m + 1);
        // Searching "abc" in "xxabc": at k=3 the last byte is "a", shift 2 gives k=5, the window
        // matches and 5-3+1=3 is returned.
        k += shift[static_cast<Byte>(S[k - 1])];
    }
    return 0;
}
