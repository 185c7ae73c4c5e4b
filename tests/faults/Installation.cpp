// A program folder beside a small forum, driven through the installer session.
#include "Installation.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "kestrune_core/InstallRun.h"

namespace hardening {

// Looked up again on every forwarded call, so an Arm or Disarm between two operations takes effect
// from the next one. The armed file system is held by raw pointer and is not owned, so it must
// stay alive until Disarm.
modcommon::FileSystem& ArmedFileSystem::Target() {
    return m_armed != nullptr ? *m_armed : modcommon::DefaultFileSystem();
}
// Each override passes its arguments unchanged to the current target and returns that target's
// result as it is.
int ArmedFileSystem::Open(const std::string& path, int flags, mode_t mode) {
    return Target().Open(path, flags, mode);
}
ssize_t ArmedFileSystem::Write(int fd, const void* data, size_t size) {
    return Target().Write(fd, data, size);
}
int ArmedFileSystem::Fsync(int fd) {
    return Target().Fsync(fd);
}
int ArmedFileSystem::SyncFileSystem(const std::string& folder) {
    return Target().SyncFileSystem(folder);
}
int ArmedFileSystem::SyncFolder(const std::string& folder) {
    return Target().SyncFolder(folder);
}
int ArmedFileSystem::Close(int fd) {
    return Target().Close(fd);
}
int ArmedFileSystem::Fchmod(int fd, mode_t mode) {
    return Target().Fchmod(fd, mode);
}
int ArmedFileSystem::Fchown(int fd, uid_t owner, gid_t group) {
    return Target().Fchown(fd, owner, group);
}
int ArmedFileSystem::Lstat(const std::string& path, struct stat* st) {
    return Target().Lstat(path, st);
}
int ArmedFileSystem::ReadLink(const std::string& path, std::string& target) {
    return Target().ReadLink(path, target);
}
int ArmedFileSystem::Stat(const std::string& path, struct stat* st) {
    return Target().Stat(path, st);
}
int ArmedFileSystem::Rename(const std::string& from, const std::string& to) {
    return Target().Rename(from, to);
}
int ArmedFileSystem::Link(const std::string& from, const std::string& to) {
    return Target().Link(from, to);
}
int ArmedFileSystem::Unlink(const std::string& path) {
    return Target().Unlink(path);
}
int ArmedFileSystem::RealPath(const std::string& path, std::string& resolved) {
    return Target().RealPath(path, resolved);
}
int ArmedFileSystem::OpenAt(int folder, const std::string& name, int flags, mode_t mode) {
    return Target().OpenAt(folder, name, flags, mode);
}
int ArmedFileSystem::RenameAt(int fromFolder, const std::string& from, int toFolder,
                              const std::string& to) {
    return Target().RenameAt(fromFolder, from, toFolder, to);
}
int ArmedFileSystem::UnlinkAt(int folder, const std::string& name) {
    return Target().UnlinkAt(folder, name);
}

Installation::Installation() {
    testsupport::WriteFile(m_forum.file("YaBB.pl"),
                           "#!/usr/bin/perl\r\n$YaBBversion = 'YaBB 2.1';\r\n");
    testsupport::WriteFile(m_forum.file("Sources/Post.pl"), kPostOriginal);
    testsupport::WriteFile(m_forum.file("Sources/Display.pl"), kDisplayOriginal);
    testsupport::WriteFile(
        m_program.file("kestrune.ini"),
        CrLf({"[Settings]", "Version=v2.5.6", "Scriptpath=" + m_forum.file("YaBB.pl"),
              "[AutoDetectableScripts]", "YaBB 2.1=$YaBBversion = 'YaBB 2.1';"}));
    using testsupport::ModStep;
    // The second step names its file with a backslash. Its expected result, kDisplayInstalled,
    // keeps LF breaks, so the added line must follow the breaks of the file it lands in.
    AddMod(std::string(kQuickReply),
           CrLf(testsupport::Lines({{"<id>", "Quick Reply", "</id>"},
                                    ModStep("Sources/Post.pl", "    print $form;", "replace",
                                            "    print $form_with_reply;"),
                                    ModStep("Sources\\Display.pl", "    print $thread;",
                                            "add after", "    print $quick_reply;")})));
}

std::string Installation::ProgramFile(const std::string& relative) const {
    return m_program.file(relative);
}

std::string Installation::ForumFile(const std::string& relative) const {
    return m_forum.file(relative);
}

// Mods go under Mods/YaBB 2.1/, the folder for the script version that the ini detects.
void Installation::AddMod(const std::string& name, const std::string& text) const {
    testsupport::WriteFile(m_program.path() / "Mods" / std::string(kModFolder) / name, text);
}

// Any earlier session is destroyed and replaced. The session receives &m_fs, so every one of its
// file operations can be faulted through Arm. Tick, Mark and Session dereference m_session, so
// this must run first.
kestrune::InstallerSession& Installation::Start() {
    m_session = std::make_unique<kestrune::InstallerSession>(
        m_program.folder(), kestrune::SessionServices{m_boxes.fn(), {}, {}, &m_fs});
    m_session->Startup();
    return *m_session;
}

// The mouse press without Ctrl, followed by the tick change, is what makes the tick count as a
// run. On any decision but OpenInstallWindow, only the decision is filled in, with errorCount 0
// and an empty log.
TickResult Installation::Tick(const std::string& name, bool ticked,
                              const std::function<void()>& beforeWrite) {
    TickResult result;
    const int item = m_session->FindMod(name);
    m_session->OnListMousePress(/*ctrlHeld=*/false);
    result.decision = m_session->OnTickChanged(item, ticked, m_session->runFlag());
    if (result.decision != kestrune::TickDecision::OpenInstallWindow) {
        return result;
    }
    // The run is built on the same armed file system and takes the installer's committer, so
    // faults hit both the steps and the commit.
    kestrune::InstallRun run(m_fs);
    run.SetCommitter(m_session->installer().Committer());
    run.Start(m_session->currentMod(), m_session->MakeRunInputs());
    // Called after Start has applied the steps and before RequestClose and Finish write the files
    // back. This is the point where a test can arm a fault or change a file.
    if (beforeWrite) {
        beforeWrite();
    }
    // Asking to close before Finish lets the run go straight to its end, without waiting for the
    // window.
    run.RequestClose();
    kestrune::FinishResult finish = run.Finish();
    result.errorCount = run.ErrorCount();
    result.runLog = run.View().log;
    // Hands the run's outcome back to the session, including whether writing failed and whether
    // the record was made. Without it, the session's list would not reflect the run.
    m_session->AfterRun(
        {run.CurrentStep(), run.ErrorCount(), finish.writeFailure, finish.recorded});
    return result;
}

// With Ctrl held, the tick change returns a decision without opening an install run, so no
// InstallRun is built here.
kestrune::TickDecision Installation::Mark(const std::string& name, bool ticked) {
    const int item = m_session->FindMod(name);
    m_session->OnListMousePress(/*ctrlHeld=*/true);
    return m_session->OnTickChanged(item, ticked, m_session->runFlag());
}

// Only the effective uid changes, and only when it was 0; otherwise nothing happens and the
// destructor does nothing. Because the real uid stays 0, the later seteuid(0) is allowed.
Unprivileged::Unprivileged() : m_wasRoot(::geteuid() == 0) {
    if (m_wasRoot && ::seteuid(65534) != 0) {
        throw std::runtime_error("cannot act as nobody");
    }
}

// An exception cannot leave a destructor cleanly, so a failed switch back ends the process
// instead.
Unprivileged::~Unprivileged() {
    if (m_wasRoot && ::seteuid(0) != 0) {
        std::abort();  // every later test would run without root's rights
    }
}

}  // namespace hardening
