// Locales for the tests that depend on one: whether it is installed, LC_ALL
// pointed at it for one scope, and the process's locale settings, which a
// language switch changes, put back at the end of a scope.
#pragma once

#include "rtl/SysUtils.h"

#include <locale.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace zxtest {

// Whether the C library has the locale Name ("de_DE.UTF-8").
inline bool LocaleInstalled(const char* Name) {
    locale_t locale = newlocale(LC_ALL_MASK, Name, nullptr);
    if (locale)
        freelocale(locale);
    return locale != nullptr;
}

// Points LC_ALL at the locale Name for one scope, then puts it back.
class TLcAllScope {
public:
    explicit TLcAllScope(const char* Name) {
        if (const char* previous = std::getenv("LC_ALL"))
            FPrevious = previous;
        setenv("LC_ALL", Name, 1);
    }
    ~TLcAllScope() {
        if (FPrevious)
            setenv("LC_ALL", FPrevious->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    TLcAllScope(const TLcAllScope&) = delete;
    TLcAllScope& operator=(const TLcAllScope&) = delete;

private:
    std::optional<std::string> FPrevious;
};

// Keeps every locale setting (separators, formats, month and day names)
// and restores them when the scope ends, whatever the test switched.
class TFormatSettingsScope {
public:
    TFormatSettingsScope() = default;
    ~TFormatSettingsScope() {
        CurrencyString = FCurrency;
        DecimalSeparator = FDecimal;
        ThousandSeparator = FThousand;
        DateSeparator = FDate;
        TimeSeparator = FTime;
        ShortDateFormat = FShortDate;
        LongDateFormat = FLongDate;
        ShortTimeFormat = FShortTime;
        LongTimeFormat = FLongTime;
        TimeAMString = FAM;
        TimePMString = FPM;
        ShortMonthNames = FShortMonths;
        LongMonthNames = FLongMonths;
        ShortDayNames = FShortDays;
        LongDayNames = FLongDays;
    }
    TFormatSettingsScope(const TFormatSettingsScope&) = delete;
    TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

private:
    AnsiString FCurrency = CurrencyString;
    char FDecimal = DecimalSeparator, FThousand = ThousandSeparator;
    char FDate = DateSeparator, FTime = TimeSeparator;
    AnsiString FShortDate = ShortDateFormat, FLongDate = LongDateFormat;
    AnsiString FShortTime = ShortTimeFormat, FLongTime = LongTimeFormat;
    AnsiString FAM = TimeAMString, FPM = TimePMString;
    std::array<AnsiString, 12> FShortMonths = ShortMonthNames, FLongMonths = LongMonthNames;
    std::array<AnsiString, 7> FShortDays = ShortDayNames, FLongDays = LongDayNames;
};

} // namespace zxtest
