// Pascal Format. Format strings may come from users (translations), so every
// malformed or mismatched specifier raises EConvertError and no argument is
// ever read past the end of the list.
#include "rtl/SysUtils.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace {

// Widths and precisions above this are refused as malformed: a format string
// from a user must not make Format allocate gigabytes of padding.
constexpr Integer kMaxFieldSize = 1 << 20;

// Decimals for %f, %n and %m when no precision is given, so Format("%f", {3.14159}) gives "3.14".
constexpr Integer kDefaultFixedDecimals = 2;
// Significant digits for %e and %g when no precision is given.
constexpr Integer kDefaultSignificantDigits = 15;
// Pascal formats every float argument with the full precision of Extended.
constexpr Integer kFloatPrecision = 18;
// Minimum exponent digits for %e. The exponent of 1.5 is 0, and it still prints as three digits.
constexpr Integer kExponentDigits = 3;

// Bytes of the form 10xxxxxx continue a character; any other byte starts one.
bool IsUTF8Continuation(char C) {
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

// Width and precision count characters, not bytes: UTF-8 text is never cut
// inside a character and pads line up.
std::size_t CharacterCount(std::string_view Text) {
    std::size_t count = 0;
    for (char C : Text)
        count += !IsUTF8Continuation(C);
    return count;
}

// Cuts Text just before the lead byte of character Count+1, so the last kept character keeps its
// continuation bytes. For "äb" (C3 A4 62) with Count 1: the lead at 0 makes seen 1, and the lead
// at 2 finds seen == 1, giving "ä". Count 0 gives "". Text with Count characters or fewer comes
// back whole.
std::string_view FirstCharacters(std::string_view Text, std::size_t Count) {
    std::size_t seen = 0;
    for (std::size_t at = 0; at < Text.size(); ++at) {
        if (!IsUTF8Continuation(Text[at]) && seen++ == Count)
            return Text.substr(0, at);
    }
    return Text;
}

// A single forward scan: FPos indexes the format and FArgIndex the next argument. Run copies
// literal text, and FormatSpecifier consumes one specifier and its arguments. Run moves FResult
// out, so a formatter serves one call.
class TFormatter {
public:
    TFormatter(const AnsiString& Fmt, TVarRecs Args) : FFmt(Fmt), FArgs(Args) {
        // Only a guess at the final size; the string still grows when needed.
        FResult.reserve(Fmt.size() + 16 * Args.size());
    }

    AnsiString Run() {
        while (FPos < FFmt.size()) {
            std::size_t percent = FFmt.find('%', FPos);
            if (percent == AnsiString::npos)
                percent = FFmt.size();
            // Copies the literal text up to the next '%', or to the end when there is none.
            FResult.append(FFmt, FPos, percent - FPos);
            FPos = percent;
            if (FPos < FFmt.size()) {
                ++FPos;
                FormatSpecifier();
            }
        }
        return std::move(FResult);
    }

private:
    struct TFieldFormat {
        bool LeftJustify = false;
        std::size_t Width = 0;
        std::optional<std::size_t> Precision;
    };

    // The message quotes the whole format, not only the specifier that failed.
    [[noreturn]] void Fail() const {
        throw EConvertError("Format '" + FFmt + "' invalid or incompatible with argument");
    }

    // Returns '\0' past the end. It matches no digit, ':', '-' or '.', so a truncated specifier
    // such as "%5" reaches the type check and fails there.
    char Peek() const { return FPos < FFmt.size() ? FFmt[FPos] : '\0'; }

    // Every argument read goes through here, so a format asking for more arguments than given
    // raises EConvertError instead of reading past Args.
    const TVarRec& NextArgument() {
        if (FArgIndex >= FArgs.size())
            Fail();
        return FArgs[FArgIndex++];
    }

    // A run of digits or '*' (an integer taken from the arguments); nothing
    // when neither is there.
    std::optional<Int64> ParseCount() {
        // '*' accepts only integer arguments. Its value may be negative or huge; FieldSize or the
        // index check bounds it later.
        if (Peek() == '*') {
            ++FPos;
            const TVarRec& arg = NextArgument();
            if (arg.VType == TVarRec::vtInteger)
                return arg.VInteger;
            if (arg.VType == TVarRec::vtInt64)
                return arg.VInt64;
            Fail();
        }
        if (Peek() < '0' || Peek() > '9')
            return std::nullopt;
        Int64 value = 0;
        // Failing as soon as the value passes kMaxFieldSize means the running value can never
        // overflow Int64, however many digits follow.
        for (; Peek() >= '0' && Peek() <= '9'; ++FPos) {
            value = value * 10 + (Peek() - '0');
            if (value > kMaxFieldSize)
                Fail();
        }
        return value;
    }

    // The magnitude of a width or precision, refused when out of bounds.
    std::size_t FieldSize(Int64 Value) const {
        // The bound is checked before negation, so -Value cannot overflow for any accepted value.
        if (Value < -kMaxFieldSize || Value > kMaxFieldSize)
            Fail();
        return static_cast<std::size_t>(Value < 0 ? -Value : Value);
    }

    // %[index:][-][width][.precision]type, FPos just past the '%'.
    void FormatSpecifier() {
        if (Peek() == '%') {
            FResult += '%';
            ++FPos;
            return;
        }
        TFieldFormat field;
        std::optional<Int64> count = ParseCount();
        // A count followed by ':' is an argument index, not a width. Later specifiers go on from
        // there: Format("%1:s %0:s %s", {"a", "b"}) gives "b a b". An index past the end fails in
        // NextArgument.
        if (count && Peek() == ':') {
            if (*count < 0 || *count > kMaxFieldSize)
                Fail();
            FArgIndex = static_cast<std::size_t>(*count);
            ++FPos;
            count.reset();
        }
        // '-' is taken only before the width. In "%5-d" the '-' becomes the type and fails.
        if (!count && Peek() == '-') {
            field.LeftJustify = true;
            ++FPos;
        }
        // After an index or '-', the width, if any, still has to be read.
        if (!count)
            count = ParseCount();
        if (count) {
            // A negative width from '*' left-justifies, as in C.
            field.LeftJustify = field.LeftJustify || *count < 0;
            field.Width = FieldSize(*count);
        }
        if (Peek() == '.') {
            ++FPos;
            std::optional<Int64> precision = ParseCount();
            // A '.' must be followed by digits or '*'; "%.d" fails.
            if (!precision)
                Fail();
            // A negative precision from '*' counts as none, as in C.
            if (*precision >= 0)
                field.Precision = FieldSize(*precision);
        }
        char type = Peek();
        if (type == '\0')
            Fail();
        ++FPos;
        FormatArgument(type, field);
    }

    void FormatArgument(char Type, const TFieldFormat& Field) {
        // Setting bit 0x20 maps ASCII capitals to lower case, so "%D" works like "%d" and "%X"
        // like "%x".
        switch (Type | 0x20) {
        case 'd':
            return FormatInteger(Field, false, 10);
        case 'u':
            return FormatInteger(Field, true, 10);
        case 'x':
            return FormatInteger(Field, true, 16);
        case 'e':
            return FormatFloat(Field, ffExponent, kDefaultSignificantDigits);
        case 'f':
            return FormatFloat(Field, ffFixed, kDefaultFixedDecimals);
        case 'g':
            return FormatFloat(Field, ffGeneral, kDefaultSignificantDigits);
        case 'n':
            return FormatFloat(Field, ffNumber, kDefaultFixedDecimals);
        case 'm':
            return FormatFloat(Field, ffCurrency, kDefaultFixedDecimals);
        case 'p':
            return FormatPointer(Field);
        case 's':
            return FormatString(Field);
        default:
            Fail();
        }
    }

    // Sign, then zeros, then Body, padded with blanks to the width.
    void AppendField(const TFieldFormat& Field, std::string_view Sign, std::size_t Zeros,
                     std::string_view Body) {
        // Sign is always ASCII, so its byte count is its character count; Body is counted in
        // characters.
        std::size_t length = Sign.size() + Zeros + CharacterCount(Body);
        std::size_t padding = Field.Width > length ? Field.Width - length : 0;
        if (!Field.LeftJustify)
            FResult.append(padding, ' ');
        FResult += Sign;
        FResult.append(Zeros, '0');
        FResult += Body;
        if (Field.LeftJustify)
            FResult.append(padding, ' ');
    }

    // Integers of vtInteger are 32 bits wide: -1 is FFFFFFFF for %x and %u.
    void FormatInteger(const TFieldFormat& Field, bool Unsigned, int Base) {
        const TVarRec& arg = NextArgument();
        std::uint64_t magnitude;
        bool negative = false;
        if (arg.VType == TVarRec::vtInteger) {
            negative = !Unsigned && arg.VInteger < 0;
            // The 32-bit cast is what makes -1 come out as 4294967295 or FFFFFFFF. A vtInt64 -1
            // keeps all 64 bits and gives FFFFFFFFFFFFFFFF.
            magnitude = Unsigned ? static_cast<std::uint32_t>(arg.VInteger)
                                 : static_cast<std::uint64_t>(arg.VInteger);
        } else if (arg.VType == TVarRec::vtInt64) {
            negative = !Unsigned && arg.VInt64 < 0;
            magnitude = static_cast<std::uint64_t>(arg.VInt64);
        } else {
            Fail();
        }
        if (negative)
            magnitude = 0 - magnitude;
        // Room for the 20 decimal digits of the largest 64-bit value; hex needs at most 16.
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, magnitude, Base).ptr;
        for (char* digit = digits; digit != end; ++digit)
            if (*digit >= 'a')
                *digit = static_cast<char>(*digit - 'a' + 'A');
        auto digitCount = static_cast<std::size_t>(end - digits);
        // For integers, precision is a minimum digit count: "%.5d" of -42 gives "-00042".
        std::size_t zeros =
            Field.Precision && *Field.Precision > digitCount ? *Field.Precision - digitCount : 0;
        AppendField(Field, negative ? "-" : "", zeros, std::string_view(digits, digitCount));
    }

    void FormatFloat(const TFieldFormat& Field, TFloatFormat FloatFormat,
                     Integer DefaultPrecision) {
        const TVarRec& arg = NextArgument();
        if (arg.VType != TVarRec::vtExtended)
            Fail();
        // For %e and %g the precision counts significant digits. For %f, %n and %m it counts
        // decimals, and kFloatPrecision serves as the precision.
        auto precision =
            Field.Precision ? static_cast<Integer>(*Field.Precision) : DefaultPrecision;
        AnsiString text;
        switch (FloatFormat) {
        case ffExponent:
            text = FloatToStrF(arg.VExtended, ffExponent, precision, kExponentDigits);
            break;
        case ffGeneral:
            text = FloatToStrF(arg.VExtended, ffGeneral, precision, 0);
            break;
        default:
            text = FloatToStrF(arg.VExtended, FloatFormat, kFloatPrecision, precision);
            break;
        }
        AppendField(Field, "", 0, text);
    }

    void FormatPointer(const TFieldFormat& Field) {
        const TVarRec& arg = NextArgument();
        if (arg.VType != TVarRec::vtPointer)
            Fail();
        auto address = reinterpret_cast<std::uintptr_t>(arg.VPointer);
        // Asks IntToHex for two hex digits per byte of a pointer.
        AppendField(Field, "", 0,
                    IntToHex(static_cast<Int64>(address), 2 * sizeof(std::uintptr_t)));
    }

    void FormatString(const TFieldFormat& Field) {
        const TVarRec& arg = NextArgument();
        // Each of these types carries its text in VString (wide ones already as UTF-8), so one
        // path formats them all.
        switch (arg.VType) {
        case TVarRec::vtString:
        case TVarRec::vtWideString:
        case TVarRec::vtChar:
        case TVarRec::vtWideChar:
            break;
        default:
            Fail();
        }
        std::string_view text = arg.VString;
        // The precision truncates by characters: "%.2s" of "abc" gives "ab".
        if (Field.Precision)
            text = FirstCharacters(text, *Field.Precision);
        AppendField(Field, "", 0, text);
    }

    // Held by reference: the formatter must not outlive the format string, which holds for the
    // temporary built in Format.
    const AnsiString& FFmt;
    TVarRecs FArgs;
    std::size_t FPos = 0;
    std::size_t FArgIndex = 0;
    AnsiString FResult;
};

} // namespace

AnsiString Format(const AnsiString& Fmt, TVarRecs Args) {
    return TFormatter(Fmt, Args).Run();
}

WideString WideFormat(const WideString& Fmt, std::initializer_list<TVarRec> Args) {
    // Wide text is formatted as UTF-8 and decoded back, so widths and precisions count characters
    // here too.
    return UTF8Decode(Format(UTF8Encode(Fmt), Args));
}
