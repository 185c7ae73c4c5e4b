// What install, uninstall and apply print of a run: its log as it grows, the installer's
// refusals in the command line's words, and a failed commit.
#pragma once

#include <ostream>

#include "kestrune_cli/CliSession.h"
#include "kestrune_cli/TerminalText.h"
#include "kestrune_core/Installer.h"
#include "kestrune_core/RunObserver.h"

namespace kestrune::cli {

// Prints a run's log to a terminal as it grows; the logs of several runs (a transaction's
// entries) one after another, a blank line between them.
class LogPrinter final : public RunObserver {
  public:
    explicit LogPrinter(std::ostream& out) : m_out(out), m_writer(out) {}
    void LogReplaced(const std::string& log) override {
        if (m_wrote) {
            m_writer.EndLine();
            m_out << "\n";
        }
        m_wrote = true;
        m_writer.Write(log);
    }
    void LogAppended(std::string_view added) override { m_writer.Write(added); }
    void EndLine() { m_writer.EndLine(); }

  private:
    std::ostream& m_out;
    TerminalWriter m_writer;
    bool m_wrote = false;
};

// Prints why the installer refused to run `item` and gives the exit code.
int ReportRefusal(CliSession& cli, RunRefusal refusal, const ListedMod& item, bool install);

// A commit that failed: a last line for the printed log on `logStream` (the log said "finished"
// before the commit), the file and the reason on standard error; exit 3, or 7 when some file
// could not be put back.
int ReportWriteFailure(CliSession& cli, const modcommon::FileFailure& failure,
                       std::ostream& logStream);

}  // namespace kestrune::cli
