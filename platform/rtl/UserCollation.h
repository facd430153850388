// The user's collation, for ordering texts a person reads (a grid's rows
// sorted by a column). The case rules of SysUtils stay the ones for lists
// and files: deterministic, whatever the machine's locale.
#pragma once

#include "rtl/System.h"

#include <locale.h>

#include <string>

// Sorts as the LC_COLLATE of the environment (LC_ALL, LC_COLLATE, LANG) at
// the time the object is made, after Unicode case folding, so "u" sorts
// with "U" and, under German, "Ü" beside them. Without that locale
// installed the order is the code points'. Nothing written to a file may
// depend on it.
class TUserCollation {
public:
    TUserCollation();
    ~TUserCollation();
    TUserCollation(const TUserCollation&) = delete;
    TUserCollation& operator=(const TUserCollation&) = delete;

    // Keys compare (by <) as their texts collate.
    std::wstring SortKey(const AnsiString& S) const;

private:
    locale_t FLocale;
};
