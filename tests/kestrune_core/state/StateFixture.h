// A small forum with one script file, and mods built in code, for the state and plan tests.
#pragma once

#include <string>
#include <vector>

#include "TestSupport.h"
#include "mod_engine/Mod.h"

namespace statetest {

inline constexpr modcommon::ActionKind kReplace = modcommon::ActionKind::Replace;
inline constexpr modcommon::ActionKind kAddBefore = modcommon::ActionKind::AddBefore;
inline constexpr modcommon::ActionKind kAddAfter = modcommon::ActionKind::AddAfter;

inline constexpr const char* kPost = "Sources/Post.pl";

// Lines joined with CR LF, with one after the last.
inline std::string Text(const std::vector<std::string>& lines) {
    return testsupport::CrLf(lines);
}

inline kestrune::TStep Step(modcommon::ActionKind kind, std::string search, std::string action,
                            std::string file = kPost) {
    return kestrune::TStep{std::move(file), std::move(search), kind, std::move(action)};
}

inline kestrune::TMod Mod(std::vector<kestrune::TStep> steps, std::string name = "Test.mod") {
    kestrune::TMod mod;
    mod.FileName = std::move(name);
    mod.Steps = std::move(steps);
    return mod;
}

// A forum folder holding Sources/Post.pl.
class Forum {
  public:
    explicit Forum(const std::string& post) { Write(post); }
    void Write(const std::string& post) const {
        testsupport::WriteFile(m_dir.path() / kPost, post);
    }
    std::string Read() const { return testsupport::ReadFile(m_dir.path() / kPost); }
    std::string folder() const { return m_dir.folder(); }
    std::string file(const std::string& relative) const { return m_dir.file(relative); }

  private:
    testsupport::TempDir m_dir;
};

}  // namespace statetest
