// Recording file and font dialogs answered from queues.
#include "ScriptedFileDialogs.h"

namespace testsupport {
namespace {

// Pops the next scripted answer. An empty queue and a queued nullopt both give nullopt, which
// callers see as a cancelled dialog; a queued value is moved out.
template <typename T>
std::optional<T> Next(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) {
        return std::nullopt;
    }
    // Taken apart by hand: moving the whole optional<QString> out makes GCC 12 warn of an
    // uninitialised pointer inside the empty case.
    const bool answered = queue.front().has_value();
    // T() is built only for a queued cancel, so answer is always initialised before the pop.
    T answer = answered ? std::move(*queue.front()) : T();
    queue.pop_front();
    return answered ? std::optional<T>(std::move(answer)) : std::nullopt;
}

}  // namespace

std::optional<QString> ScriptedFileDialogs::getOpenFileName(QWidget* parent, const QString& title,
                                                            const QString& initialDir,
                                                            const QString& windowsFilter,
                                                            const QString& defaultSuffix) {
    // The call is recorded before the answer is taken, so calls() also lists dialogs answered by
    // an empty queue.
    m_calls.push_back({Kind::Open, parent, title, initialDir, windowsFilter, defaultSuffix, {}});
    return Next(m_open);
}

std::optional<QString> ScriptedFileDialogs::getSaveFileName(QWidget* parent, const QString& title,
                                                            const QString& initialDir,
                                                            const QString& windowsFilter,
                                                            const QString& defaultSuffix) {
    m_calls.push_back({Kind::Save, parent, title, initialDir, windowsFilter, defaultSuffix, {}});
    return Next(m_save);
}

std::optional<QString> ScriptedFileDialogs::getExistingDirectory(QWidget* parent,
                                                                 const QString& title,
                                                                 const QString& initialDir) {
    // A folder dialog has no filter, suffix or font, so those fields stay empty.
    m_calls.push_back({Kind::Folder, parent, title, initialDir, {}, {}, {}});
    return Next(m_folder);
}

std::optional<QFont> ScriptedFileDialogs::getFont(QWidget* parent, const QFont& initial) {
    // Records the initial font; title, folder and filter fields stay empty.
    m_calls.push_back({Kind::Font, parent, {}, {}, {}, {}, initial});
    return Next(m_font);
}

// Empties all four queues and the record, so one object can serve several steps of a test.
void ScriptedFileDialogs::clear() {
    m_open.clear();
    m_save.clear();
    m_folder.clear();
    m_font.clear();
    m_calls.clear();
}

}  // namespace testsupport
