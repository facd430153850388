// Translation files read once for many forms, and file sessions.
#include "runtime/QzxComp_TranslationFile_p.h"

#include "runtime/QzxFileSession.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

// The files of the file sessions alive, the latest last.
std::vector<std::shared_ptr<TzxTranslationFile>>& SessionFiles() {
    // A function-local static, so the list exists from the first call on. Sessions for the same
    // path may overlap; lookups search from the end, so the session begun most recently serves
    // that path.
    static std::vector<std::shared_ptr<TzxTranslationFile>> files;
    return files;
}

// The reading shared outside sessions: one file, the last one read.
std::shared_ptr<TzxTranslationFile>& SharedFile() {
    // Holds at most one reading. ToRead replaces it when another path is asked for or the file has
    // changed on disk, while callers still holding the old shared_ptr keep it alive.
    static std::shared_ptr<TzxTranslationFile> file;
    return file;
}

std::int64_t Nanoseconds(const timespec& Time) {
    // For example, 2 s and 5 ns give 2000000005, so two stat times can be compared as one number.
    return static_cast<std::int64_t>(Time.tv_sec) * 1'000'000'000 + Time.tv_nsec;
}

} // namespace

TzxTranslationFile::TzxTranslationFile(const AnsiString& FileName)
    : FFileName(FileName), FPath(ExpandFileName(FileName)) {}

TzxTranslationFile::~TzxTranslationFile() = default;

// ---------------------------------------------------------------------------
// Which file serves a step

std::shared_ptr<TzxTranslationFile> TzxTranslationFile::ToRead(const AnsiString& FileName) {
    // Paths are compared expanded, so a relative and an absolute name for the same file find the
    // same reading.
    const AnsiString path = ExpandFileName(FileName);
    for (auto file = SessionFiles().rbegin(); file != SessionFiles().rend(); ++file)
        if ((*file)->FPath == path)
            return *file;
    std::shared_ptr<TzxTranslationFile>& shared = SharedFile();
    // A new reading is made when there is none, when it is for another path, or when the disk no
    // longer matches what was read. Otherwise every form's step reuses the bytes and parse already
    // done.
    if (!shared || shared->FPath != path || !shared->UnchangedOnDisk())
        shared = std::make_shared<TzxTranslationFile>(FileName);
    return shared;
}

// Returns a non-owning pointer; it stays valid only while the session's TzxFileSession keeps its
// shared_ptr.
TzxTranslationFile* TzxTranslationFile::InSession(const AnsiString& FileName) {
    const AnsiString path = ExpandFileName(FileName);
    for (auto file = SessionFiles().rbegin(); file != SessionFiles().rend(); ++file)
        if ((*file)->FPath == path)
            return file->get();
    return nullptr;
}

void TzxTranslationFile::BeginSession(const std::shared_ptr<TzxTranslationFile>& File) {
    SessionFiles().push_back(File);
}

void TzxTranslationFile::EndSession(const TzxTranslationFile* File) noexcept {
    // Removes every entry for File, whichever order the sessions end in; it is noexcept because
    // the session destructor calls it.
    std::erase_if(SessionFiles(), [File](const auto& Session) { return Session.get() == File; });
}

void TzxTranslationFile::Forget(const AnsiString& FileName) {
    std::shared_ptr<TzxTranslationFile>& shared = SharedFile();
    // Only the shared reading is dropped; a session's file for that path stays as it is.
    if (shared && shared->FPath == ExpandFileName(FileName))
        shared.reset();
}

std::optional<TzxTranslationFile::TIdentity>
TzxTranslationFile::IdentityOf(const AnsiString& Path) {
    struct stat status {};
    // A file that cannot be stat'ed has no identity, so a missing file is never taken as unchanged
    // since a read.
    if (stat(Path.c_str(), &status) != 0)
        return std::nullopt;
    // The change time is kept with the modification time, so a write that restores the
    // modification time still counts as a change.
    return TIdentity{status.st_dev, status.st_ino, status.st_size, Nanoseconds(status.st_mtim),
                     Nanoseconds(status.st_ctim)};
}

void TzxTranslationFile::ReadFrom(const std::function<void()>& Read) {
    const std::optional<TIdentity> before = IdentityOf(FPath);
    // FRead is set before Read runs, so a Read that throws leaves the file marked read, with no
    // identity kept for it. UnchangedOnDisk is then false, and ToRead reads it again.
    FRead = true;
    Read();
    // The identity is kept only when stat gave the same result before and after Read; a change in
    // between leaves nullopt.
    FReadIdentity = before && IdentityOf(FPath) == before ? before : std::nullopt;
}

// A file read while it changed is never taken for unchanged.
bool TzxTranslationFile::UnchangedOnDisk() const {
    // A file never read has nothing cached that could be stale, so it counts as unchanged.
    return !FRead || (FReadIdentity && IdentityOf(FPath) == FReadIdentity);
}

// ---------------------------------------------------------------------------
// Text files

TMemIniFile& TzxTranslationFile::UncheckedIni() {
    if (FIni)
        return *FIni;
    // A missing file gives an empty text rather than an error.
    auto ini = std::make_unique<TMemIniFile>("");
    if (FileExists(FFileName))
        ReadFrom([&] {
            try {
                TFileStream stream(FFileName, static_cast<Word>(fmOpenRead | fmShareDenyWrite));
                TzxCustomLang::TEngine::ReadTranslationText(stream, *ini);
            } catch (const std::exception&) {
                // Each step that needs the checked text meets the error.
                FReadError = std::current_exception();
            }
        });
    // The text is kept even when reading raised, so UncheckedIni returns whatever was parsed
    // before the error.
    FIni = std::move(ini);
    return *FIni;
}

TMemIniFile& TzxTranslationFile::CheckedIni() {
    TMemIniFile& ini = UncheckedIni();
    // The same stored error is raised again on every checked access, not only on the first.
    if (FReadError)
        std::rethrow_exception(FReadError);
    return ini;
}

TMemIniFile& TzxTranslationFile::Ini() {
    TMemIniFile& ini = CheckedIni();
    if (FWrite)
        FWrite->Finish();
    return ini;
}

// The writes of many forms are merged into the text once, when it is read
// or committed.
void TzxTranslationFile::Write(const std::function<bool(TTextWrite&)>& Write) {
    // The checked text is fetched first, so a file with a read error refuses writes before Write
    // runs.
    TMemIniFile& ini = CheckedIni();
    TTextWrite staged;
    // The steps go into a local staging object; a false return or an exception leaves FWrite and
    // FModified untouched.
    if (!Write(staged))
        return;
    if (!FWrite)
        FWrite = std::make_unique<TTextWrite>(ini);
    staged.ReplayInto(*FWrite);
    FModified = true;
}

// ---------------------------------------------------------------------------
// Binary files

TMemoryStream& TzxTranslationFile::Content() {
    if (FContent)
        return *FContent;
    auto content = std::make_unique<TMemoryStream>();
    // Once entries have been put, the bytes come from serialising them, not from the disk.
    if (FModified)
        FEntries->SaveToStream(*content);
    else
        ReadFrom([&] {
            TFileStream file(FFileName, static_cast<Word>(fmOpenRead | fmShareDenyWrite));
            content->LoadFromStream(file);
        });
    content->SetPosition(0);
    FContent = std::move(content);
    return *FContent;
}

TZXBDirectoryIndex& TzxTranslationFile::Directory() {
    if (!FDirectory) {
        TMemoryStream& content = Content();
        // The position is reset because other readers of the same content may have moved it.
        content.SetPosition(0);
        FDirectory = std::make_unique<TZXBDirectoryIndex>(content);
    }
    return *FDirectory;
}

// The entries already in the file are read once, through this file when a
// session holds it.
void TzxTranslationFile::PutEntry(TzxCustomLang& Lang) {
    // The manager is created on the first put and reads the entries already in the file.
    if (!FEntries)
        FEntries = std::make_unique<TZXBFileManager>(FFileName);
    FEntries->AddCopy(&Lang);
    FModified = true;
    // The cached directory and bytes describe the file without this entry; dropping them makes the
    // next Content serialise FEntries.
    FDirectory.reset();
    FContent.reset();
}

// ---------------------------------------------------------------------------
// Writing

void TzxTranslationFile::Commit() {
    if (!FModified)
        return;
    if (FEntries) {
        // A file that has had entries put into it is written as binary; otherwise the pending text
        // writes are finished and the text replaces the file.
        FEntries->SaveToFile(FFileName);
    } else {
        FWrite->Finish();
        ReplaceFileAtomically(FFileName, [this](TStream& Stream) {
            TzxCustomLang::TEngine::WriteTranslationText(Stream, *FIni);
        });
    }
    FModified = false;
    // The shared reading would describe the old file, so it is dropped.
    Forget(FFileName);
}

// ---------------------------------------------------------------------------
// TzxFileSession

TzxFileSession::TzxFileSession(const AnsiString& FileName)
    : FFile(std::make_shared<TzxTranslationFile>(FileName)) {
    // From here on, ToRead and InSession for this name return this session's file.
    TzxTranslationFile::BeginSession(FFile);
}

TzxFileSession::~TzxFileSession() {
    TzxTranslationFile::EndSession(FFile.get());
}

TMemIniFile& TzxFileSession::Text() {
    // The unchecked text is returned, so a session can look at a file whose checks failed.
    return FFile->UncheckedIni();
}

void TzxFileSession::Commit() {
    FFile->Commit();
}
