// Locales for the tests that depend on one: whether it is installed, and
// LC_ALL pointed at it for one scope.
#pragma once

#include <locale.h>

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

} // namespace zxtest
