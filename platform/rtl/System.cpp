/*
 * Run-time support: string and memory helpers, the program path and command-line arguments read
 * from /proc, conversions between UTF-8, UTF-16 and code points, and the parent-chain walk behind
 * TObject class checks. Malformed UTF-8 bytes decode to code points from 0xDC80 to 0xDCFF
 * (kInvalidByteBase plus the byte). AppendUTF8 turns these back into the same byte, so decoding
 * and re-encoding keeps bad input byte for byte.
 */
#include "rtl/System.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

AnsiString StringOfChar(char Ch, Integer Count) {
    // Zero or a negative Count gives an empty string.
    return Count > 0 ? AnsiString(static_cast<std::size_t>(Count), Ch) : AnsiString();
}

void* AllocMem(Cardinal Size) {
    // A zero size asks for one byte, because calloc may return null for zero and that would throw.
    // The block comes back zero-filled, and failure throws bad_alloc instead of returning null.
    void* block = std::calloc(Size == 0 ? 1 : Size, 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void FreeMem(void* P) {
    std::free(P);
}

namespace {

// A function-local static is built on first use, so SetProgramPath works even during static
// initialisation.
AnsiString& ProgramPath() {
    static AnsiString path;
    return path;
}

AnsiString ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty string when the link cannot be read.
    return error ? AnsiString() : path.string();
}

// Argument Index of the command line, whose arguments the system keeps
// NUL-terminated one after another.
AnsiString CommandLineArgument(Integer Index) {
    // The file is read afresh on every call.
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const AnsiString line{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::size_t start = 0;
    // For the bytes "prog\0-v\0x\0", Index 1 gives "-v". An index past the last argument gives "".
    for (Integer argument = 0; start < line.size(); ++argument) {
        std::size_t end = line.find('\0', start);
        if (end == AnsiString::npos)
            end = line.size();
        if (argument == Index)
            return line.substr(start, end - start);
        start = end + 1;
    }
    return AnsiString();
}

} // namespace

AnsiString ParamStr(Integer Index) {
    if (Index < 0)
        return AnsiString();
    if (Index > 0)
        return CommandLineArgument(Index);
    // Argument 0 is the path given to SetProgramPath, or else the executable's path from /proc.
    return ProgramPath().empty() ? ExecutablePath() : ProgramPath();
}

void SetProgramPath(const AnsiString& Path) {
    ProgramPath() = Path;
}

namespace {

constexpr char32_t kInvalidByteBase = 0xDC00;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one well-formed UTF-8 sequence at S[at]; returns its length, or 0
// when the bytes there are not a valid, shortest-form encoding.
std::size_t DecodeSequence(std::string_view S, std::size_t at, char32_t& code) {
    auto lead = static_cast<unsigned char>(S[at]);
    std::size_t length;
    char32_t minimum;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The minimum rejects overlong forms: C0 80 builds 0, which is below 0x80, so it is
        // refused.
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid.
    if (at + length > S.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(S[at + i]);
        if (!IsContinuation(next))
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Code points past U+10FFFF and UTF-16 surrogates are not valid UTF-8 content.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void AppendUTF8(AnsiString& out, char32_t code) {
    // Checked first, so these code points turn back into their raw byte instead of a three-byte
    // encoding.
    if (code >= kInvalidByteBase + 0x80 && code <= kInvalidByteBase + 0xFF) {
        out += static_cast<char>(code - kInvalidByteBase);
    } else if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::u32string UTF8ToCodePoints(std::string_view S) {
    std::u32string result;
    result.reserve(S.size());
    for (std::size_t at = 0; at < S.size();) {
        char32_t code;
        std::size_t length = DecodeSequence(S, at, code);
        if (length == 0) {
            // The bad byte becomes one code point and decoding resumes at the next byte: a lone
            // 0xFF gives U+DCFF.
            code = kInvalidByteBase + static_cast<unsigned char>(S[at]);
            length = 1;
        }
        result += code;
        at += length;
    }
    return result;
}

AnsiString CodePointsToUTF8(std::u32string_view S) {
    AnsiString result;
    result.reserve(S.size());
    for (char32_t code : S)
        AppendUTF8(result, code);
    return result;
}

// Straight into the code units, never more of them than bytes: the
// conversion of every text that a translation shows.
WideString UTF8Decode(std::string_view S) {
    // Sized to the byte count, because no input yields more units than bytes. Each 1-, 2- or
    // 3-byte sequence and each bad byte gives one unit, and a 4-byte sequence gives two. The
    // resize below trims the rest.
    WideString result(S.size(), u'\0');
    std::size_t out = 0;
    for (std::size_t at = 0; at < S.size();) {
        const auto byte = static_cast<unsigned char>(S[at]);
        // ASCII maps straight across without a decode.
        if (byte < 0x80) {
            result[out++] = byte;
            ++at;
            continue;
        }
        char32_t code;
        std::size_t length = DecodeSequence(S, at, code);
        if (length == 0) {
            code = kInvalidByteBase + byte;
            length = 1;
        }
        // A surrogate pair: U+1F600 less 0x10000 is 0xF600, giving 0xD800 + 0x3D = 0xD83D and
        // 0xDC00 + 0x200 = 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            result[out++] = static_cast<char16_t>(0xD800 + (code >> 10));
            result[out++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            result[out++] = static_cast<char16_t>(code);
        }
        at += length;
    }
    result.resize(out);
    return result;
}

AnsiString UTF8Encode(std::u16string_view S) {
    std::u32string codes;
    codes.reserve(S.size());
    for (std::size_t i = 0; i < S.size(); ++i) {
        char32_t unit = S[i];
        bool highSurrogate = unit >= 0xD800 && unit <= 0xDBFF;
        // Only a high surrogate followed by a low one forms a pair. Any other unit passes alone,
        // and one from 0xDC80 to 0xDCFF becomes its raw byte in AppendUTF8.
        if (highSurrogate && i + 1 < S.size() && S[i + 1] >= 0xDC00 && S[i + 1] <= 0xDFFF) {
            codes += 0x10000 + ((unit - 0xD800) << 10) + (S[i + 1] - 0xDC00);
            ++i;
        } else {
            codes += unit;
        }
    }
    return CodePointsToUTF8(codes);
}

TClass TObject::StaticClass() {
    // The root class: it has no parent, so every walk up a chain ends here.
    static const TClassInfo info{"TObject", nullptr, nullptr};
    return &info;
}

AnsiString TObject::ClassName() const {
    return ClassType()->Name;
}

bool TObject::InheritsFrom(TClass Ancestor) const {
    return ClassInheritsFrom(ClassType(), Ancestor);
}

bool ClassInheritsFrom(TClass Class, TClass Ancestor) {
    // A class counts as inheriting from itself, and a null Class matches nothing.
    for (; Class; Class = Class->Parent)
        if (Class == Ancestor)
            return true;
    return false;
}
