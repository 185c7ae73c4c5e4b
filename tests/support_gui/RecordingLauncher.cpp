// Recording program starts and document opens.
#include "RecordingLauncher.h"

namespace testsupport {

// Records the program and its arguments with the other fields empty; the result is m_succeeds
// whatever the program.
bool RecordingLauncher::startProgram(const QString& program, const QStringList& args) {
    m_calls.push_back({Kind::Program, program, args, {}, {}, {}});
    return m_succeeds;
}

bool RecordingLauncher::startWithParameterText(const QString& program,
                                               const QString& parameterText) {
    // Keeps both the raw text and platform::SplitParameterText's split, so tests can check either.
    m_calls.push_back({Kind::ParameterText,
                       program,
                       platform::SplitParameterText(parameterText),
                       parameterText,
                       {},
                       {}});
    return m_succeeds;
}

// Reads outcome() at call time, so setSucceeds and setFailures take effect for later calls.
platform::LaunchOutcome RecordingLauncher::openDocument(const QString& urlOrPath,
                                                        const QStringList& browsers) {
    m_calls.push_back({Kind::Document, {}, {}, {}, urlOrPath, browsers});
    return outcome();
}

platform::LaunchOutcome RecordingLauncher::openForEditing(const QString& editor,
                                                          const QString& file) {
    // The file to edit is stored as the only element of args.
    m_calls.push_back({Kind::Edit, editor, {file}, {}, {}, {}});
    return outcome();
}

// Success carries no attempts; failure carries the list from setFailures, which is empty if never
// set.
platform::LaunchOutcome RecordingLauncher::outcome() const {
    if (m_succeeds) {
        return {true, {}};
    }
    return {false, m_failures};
}

}  // namespace testsupport
