// Holds the program folder for one process at a time while install.log or a run's journal
// changes: the window and kestrune-cli may run side by side, and a start-up must never "recover"
// the journal of a run that is still committing.
#pragma once

#include <string>

namespace kestrune {

class ProgramFolderLock {
  public:
    // Waits for the lock; a folder that can't be opened is simply not locked.
    explicit ProgramFolderLock(const std::string& programFolder);
    ~ProgramFolderLock();
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

  private:
    int m_fd = -1;
};

}  // namespace kestrune
