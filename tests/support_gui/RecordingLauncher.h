// A launcher that starts nothing: it records each call and reports the success it is told.
//
//   testsupport::RecordingLauncher launcher;
//   clickModEditor();
//   ASSERT_EQ(launcher.calls().size(), 1u);
//   EXPECT_EQ(launcher.calls()[0].args, QStringList{"/prog/Mods/YaBB 2.1/a b.mod"});
#pragma once

#include <vector>

#include "platform/Launcher.h"

namespace testsupport {

class RecordingLauncher final : public platform::Launcher {
  public:
    enum class Kind { Program, ParameterText, Document, Edit };
    struct Call {
        Kind kind;
        QString program;        // Program, ParameterText and Edit (the editor)
        QStringList args;       // Program and Edit (the file); ParameterText split into arguments
        QString parameterText;  // ParameterText
        QString document;       // Document
        QStringList browsers;   // Document
    };

    explicit RecordingLauncher(bool succeeds = true) : m_succeeds(succeeds) {}

    bool startProgram(const QString& program, const QStringList& args) override;
    bool startWithParameterText(const QString& program, const QString& parameterText) override;
    // Both report `failures` when told to fail, else that the page or file was opened.
    platform::LaunchOutcome openDocument(const QString& urlOrPath,
                                         const QStringList& browsers) override;
    platform::LaunchOutcome openForEditing(const QString& editor, const QString& file) override;

    void setSucceeds(bool succeeds) { m_succeeds = succeeds; }
    void setFailures(std::vector<platform::LaunchAttempt> failures) {
        m_failures = std::move(failures);
    }
    const std::vector<Call>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

  private:
    platform::LaunchOutcome outcome() const;

    bool m_succeeds;
    std::vector<platform::LaunchAttempt> m_failures;
    std::vector<Call> m_calls;
};

}  // namespace testsupport
