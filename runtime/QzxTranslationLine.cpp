/*
 * Splits a translation line into its delimiter-separated fields and joins them back with Text, so
 * a line that is read and written again keeps its bytes unless a field is set. A new line holds
 * the key followed by empty fields. KeyOf and GetLineField read one field straight from the text,
 * without building the field list. Value and SetValue index the fields by language number, where 0
 * is the key.
 */
#include "runtime/QzxTranslationLine.h"

#include <algorithm>

TzxTranslationLine::TzxTranslationLine(const AnsiString& Line, char Delim) : FDelim(Delim) {
    std::size_t start = 0;
    // Each delimiter closes a field, and the text after the last one is the final field, even when
    // it is empty: "K;a;" gives "K", "a" and "".
    for (std::size_t at = Line.find(Delim); at != AnsiString::npos; at = Line.find(Delim, start)) {
        FFields.push_back(Line.substr(start, at - start));
        start = at + 1;
    }
    FFields.push_back(Line.substr(start));
}

TzxTranslationLine::TzxTranslationLine(const AnsiString& Key, Integer Count, char Delim)
    : FFields(static_cast<std::size_t>(std::max(Count, 0)) + 2), FDelim(Delim) {
    FFields.front() = Key;
}

std::optional<AnsiString> TzxTranslationLine::KeyOf(const AnsiString& Line, char Delim) {
    const std::size_t at = Line.find(Delim);
    if (at == AnsiString::npos)
        return std::nullopt;
    return Line.substr(0, at);
}

const AnsiString& TzxTranslationLine::Value(Integer Language) const {
    static const AnsiString none;
    if (Language < 0 || static_cast<std::size_t>(Language) >= FFields.size())
        return none;
    return FFields[static_cast<std::size_t>(Language)];
}

void TzxTranslationLine::SetValue(Integer Language, const AnsiString& Value) {
    if (Language < 0)
        return;
    const auto index = static_cast<std::size_t>(Language);
    // Growing to index + 2 keeps a delimiter after the value: SetValue(3, "x") on "K;a" gives
    // "K;a;;x;". A longer line keeps its length.
    if (FFields.size() < index + 2)
        FFields.resize(index + 2);
    FFields[index] = Value;
}

AnsiString TzxTranslationLine::Text() const {
    AnsiString text = FFields.front();
    for (std::size_t index = 1; index < FFields.size(); ++index)
        text += FDelim + FFields[index];
    return text;
}

// Found by skipping Index delimiters, without splitting the rest of the line.
AnsiString GetLineField(const AnsiString& Line, Integer Index, char Delim) {
    if (Index < 0)
        return AnsiString();
    std::size_t start = 0;
    for (Integer skipped = 0; skipped < Index; ++skipped) {
        const std::size_t at = Line.find(Delim, start);
        if (at == AnsiString::npos)
            return AnsiString();
        start = at + 1;
    }
    // When no delimiter follows, find gives npos and substr runs to the end: "K;a;b" with Index 2
    // gives "b".
    return Line.substr(start, Line.find(Delim, start) - start);
}
