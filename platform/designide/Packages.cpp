/*
 * Loads design-time packages as shared libraries and undoes what they registered. The constructor
 * opens the library, fetches its info record and checks its IDE version. It then runs Startup and
 * Register while the library's base address is the registering module, and records which classes
 * were newly registered. TakeBack removes everything stamped with that base and calls Shutdown.
 * The host loads and unloads packages by expanded file name.
 */
#include "designide/Packages.h"

#include "designide/DesignHost.h"
#include "designide/DesignRegistry.h"
#include "designide/HostModule.h"
#include "designide/PackageIntf.h"

#include <algorithm>
#include <dlfcn.h>
#include <iterator>
#include <optional>

namespace {

const void* ModuleBaseOf(const void* Address) {
    Dl_info info;
    // The base address of the mapped object holding Address, or null when dladdr cannot place it.
    return dladdr(Address, &info) ? info.dli_fbase : nullptr;
}

// set_difference needs both ranges sorted by the same order.
std::vector<TClass> Sorted(std::vector<TClass> Classes) {
    std::sort(Classes.begin(), Classes.end());
    return Classes;
}

} // namespace

TDesignPackage::TDesignPackage(const AnsiString& FileName, const AnsiString& HostVersion)
    : FFileName(FileName) {
    FHandle = dlopen(FileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle)
        throw EPackageError(
            Format("Cannot load package %s: %s", {FileName, AnsiString(dlerror())}));
    auto entry = reinterpret_cast<const TPackageInfo* (*)()>(dlsym(FHandle, ZxPackageInfoSymbol));
    FInfo = entry ? entry() : nullptr;
    if (!FInfo) {
        dlclose(FHandle);
        throw EPackageError(Format("%s is no design-time package", {FileName}));
    }
    // The version strings must match exactly.
    if (AnsiString(FInfo->IDEVersion) != HostVersion) {
        AnsiString message = Format("Package %s was built for IDE version %s; this host runs as %s",
                                    {FileName, AnsiString(FInfo->IDEVersion), HostVersion});
        dlclose(FHandle);
        throw EPackageError(message);
    }
    // The base of the library holding the entry function, which is the same value that
    // registrations made during Register are stamped with.
    FBase = ModuleBaseOf(reinterpret_cast<const void*>(entry));
    SetRegisteringModule(FBase);
    const std::vector<TClass> before = Sorted(GetRegisteredClasses());
    // The package's error may be of a class whose code is the package's:
    // only its message outlives the package.
    std::optional<AnsiString> failure;
    try {
        FInfo->Startup();
        FInfo->Register();
    } catch (const Exception& error) {
        failure = error.Message();
    }
    const std::vector<TClass> after = Sorted(GetRegisteredClasses());
    // Classes present after Register but not before are taken as the package's own. For example,
    // before {A,C} and after {A,B,C} gives {B}.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(FClasses));
    // Reset before any throw, so later registrations are not stamped with this package's base.
    SetRegisteringModule(nullptr);
    if (failure) {
        // Undone while the library is still mapped, since TakeBack calls into the package's
        // Shutdown and experts.
        TakeBack();
        dlclose(FHandle);
        throw EPackageError(Format("Package %s could not be installed: %s", {FileName, *failure}));
    }
}

TDesignPackage::~TDesignPackage() {
    TakeBack();
    dlclose(FHandle);
}

// Experts go first, then editors, units and classes, and Shutdown runs last. A raised error stops
// the rest and is shown by the current host, if one exists.
void TDesignPackage::TakeBack() noexcept {
    try {
        ReleaseModuleExperts(FBase);
        UnRegisterModuleEditors(FBase);
        UnRegisterModuleUnits(FBase);
        for (TClass each : FClasses)
            UnRegisterClass(each);
        FInfo->Shutdown();
    } catch (const Exception& error) {
        if (TDesignHost* host = TDesignHost::Current())
            host->ShowMessageText(Format("Package %s: %s", {FFileName, error.Message()}));
    }
}

bool TDesignPackage::OwnsClass(TClass AClass) const {
    return std::find(FClasses.begin(), FClasses.end(), AClass) != FClasses.end();
}

AnsiString TDesignPackage::Name() const {
    return FInfo->Name;
}

AnsiString TDesignPackage::ModuleFileName() const {
    return FInfo->ModuleFileName();
}

// ---------------------------------------------------------------------------
// The host's side

bool TDesignHost::LoadPackage(const AnsiString& FileName) {
    const AnsiString expanded = ExpandFileName(FileName);
    for (const auto& package : FPackages)
        if (SameFileName(package->FileName(), expanded)) {
            ShowMessageText(Format("Package %s is loaded already", {expanded}));
            return false;
        }
    try {
        // A failed load raises; its message is shown and nothing is added.
        FPackages.push_back(std::make_unique<TDesignPackage>(expanded, IDEVersionName(FVersion)));
    } catch (const Exception& error) {
        ShowMessageText(error.Message());
        return false;
    }
    return true;
}

bool TDesignHost::UnloadPackage(const AnsiString& FileName) {
    const AnsiString expanded = ExpandFileName(FileName);
    for (auto package = FPackages.begin(); package != FPackages.end(); ++package) {
        if (!SameFileName((*package)->FileName(), expanded))
            continue;
        // Taken out of the list before the forms close. The package's destructor runs at return,
        // after ClosePackageForms. At that point the second ReleaseModuleExperts inside TakeBack
        // finds nothing left.
        std::unique_ptr<TDesignPackage> unloading = std::move(*package);
        FPackages.erase(package);
        ReleaseModuleExperts(unloading->Base());
        ClosePackageForms(*unloading);
        return true;
    }
    return false;
}

// These are the names from each package's info record, not the paths they were loaded from.
std::vector<AnsiString> TDesignHost::LoadedPackages() const {
    std::vector<AnsiString> names;
    for (const auto& package : FPackages)
        names.push_back(package->ModuleFileName());
    return names;
}
