// Fixtures of the installation-run tests.
#include "RunFixtures.h"

namespace runtest {

using kestrune::RunInputs;

// Each CR LF ends one element, and whatever follows the last CR LF becomes the final element, even
// when it is empty: "a\r\nb\r\n" gives {"a", "b", ""}, and an empty log gives {""}.
std::vector<std::string> Lines(const std::string& log) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The search restarts two characters past each match, so both the CR and the LF are dropped
    // from the lines.
    for (size_t pos; (pos = log.find("\r\n", start)) != std::string::npos; start = pos + 2) {
        lines.push_back(log.substr(start, pos - start));
    }
    lines.push_back(log.substr(start));
    return lines;
}

// Writes YaBB.pl, the file scriptPath() names, and the two source files in their original form, so
// every test starts from the same forum.
Forum::Forum() {
    write("YaBB.pl", "#!/usr/bin/perl\n");
    write("Sources/Post.pl", kPostOriginal);
    write("Sources/Display.pl", kDisplayOriginal);
}

std::string Forum::read(const std::string& relative) const {
    return testsupport::ReadFile(m_dir.file(relative));
}

void Forum::write(const std::string& relative, const std::string& bytes) const {
    testsupport::WriteFile(m_dir.file(relative), bytes);
}

// A checked mod runs as an installation and an unchecked one as an uninstallation; the script
// name, the two installed mods and the mod's name, version and list item are the values
// HeaderLines expects in the log.
RunInputs Forum::Inputs(bool checked, bool fast) const {
    RunInputs inputs;
    inputs.direction =
        checked ? kestrune::RunDirection::Install : kestrune::RunDirection::Uninstall;
    inputs.manualMode = false;
    inputs.fast = fast;
    inputs.forumFolder = folder();
    inputs.linebreakCheck = true;
    inputs.scriptPath = scriptPath();
    inputs.detectedScript = "YaBB 2.1";
    inputs.modFolderName = "YaBB 2.1";
    inputs.installedMods = {"YaBB 2.1\\board_motto.mod", "YaBB 2.1\\post_counter.mod"};
    inputs.modName = "Quick Reply";
    inputs.modVersion = "1.2";
    inputs.modListItem = "quick_reply.mod";
    return inputs;
}

// Reuses the fast inputs and inverts the direction mapping, so a ticked mod runs as Uninstall
// here.
RunInputs Forum::ManualInputs(bool checked) const {
    RunInputs inputs = Inputs(checked, true);
    // The manual display shows a ticked mod's uninstallation.
    inputs.direction =
        checked ? kestrune::RunDirection::Uninstall : kestrune::RunDirection::Install;
    inputs.manualMode = true;
    return inputs;
}

// "installed mods: 2" and the two paths below it match installedMods in Inputs; when install is
// false, "un" is put before "installing".
std::vector<std::string> Forum::HeaderLines(bool install) const {
    const std::string rule(80, '-');
    return {
        "starting log...",
        "script path: " + scriptPath(),
        "detected script: YaBB 2.1",
        "selected script: YaBB 2.1",
        "installed mods: 2",
        "YaBB 2.1\\board_motto.mod",
        "YaBB 2.1\\post_counter.mod",
        "",
        rule,
        std::string("now ") + (install ? "" : "un") +
            "installing: Quick Reply 1.2 (quick_reply.mod)",
        rule,
        "",
    };
}

void RecordingObserver::Refresh(const kestrune::RunView& view) {
    // A status is recorded only when it differs from the last one, so repeated refreshes collapse:
    // A, A, B, A is kept as A, B, A.
    if (m_statuses.empty() || m_statuses.back() != view.status) {
        m_statuses.push_back(view.status);
    }
}

void RecordingObserver::ProcessEvents() {
    // The count rises before the callback runs, so the callback receives 1 on its first call;
    // tests choose when to act by this number.
    ++m_processEventsCalls;
    if (onProcessEvents) {
        onProcessEvents(m_processEventsCalls);
    }
}

}  // namespace runtest
