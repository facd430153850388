#include "rtl/UserCollation.h"

#include "rtl/SysUtils.h"

#include <wchar.h>

TUserCollation::TUserCollation() : FLocale(newlocale(LC_COLLATE_MASK, "", nullptr)) {}

TUserCollation::~TUserCollation() {
    if (FLocale)
        freelocale(FLocale);
}

std::wstring TUserCollation::SortKey(const AnsiString& S) const {
    std::wstring folded;
    for (char32_t code : UTF8ToCodePoints(S))
        folded.push_back(static_cast<wchar_t>(UnicodeFold(code)));
    if (!FLocale)
        return folded;
    // The transformed text compares code by code as the original collates;
    // it is seldom more than a few times longer.
    std::wstring key(folded.size() * 4 + 1, L'\0');
    std::size_t length = wcsxfrm_l(key.data(), folded.c_str(), key.size(), FLocale);
    if (length >= key.size() && length != static_cast<std::size_t>(-1)) {
        key.resize(length + 1);
        length = wcsxfrm_l(key.data(), folded.c_str(), key.size(), FLocale);
    }
    // A text the locale cannot transform keeps its folded code points.
    if (length == static_cast<std::size_t>(-1))
        return folded;
    key.resize(length);
    return key;
}
