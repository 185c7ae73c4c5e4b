// The message-box double of the cores' tests: a MessageBoxFn that shows nothing, records every
// request and answers from a script. (Window tests use ScriptedMessageBoxes, the platform
// service's double, in tests/support_gui.)
//
//   testsupport::ScriptedBoxFn boxes;
//   boxes.answers = {BoxAnswer::Yes};     // the first box is answered Yes
//   log.ConvertOldFormatIfWanted(folder, boxes.fn(), fs);
//   ASSERT_EQ(boxes.requests.size(), 1u);
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mod_common/MessageBox.h"

namespace testsupport {

class ScriptedBoxFn {
  public:
    // Once `answers` runs out every box gets `otherwise`; without one, a box with only OK gets
    // Ok and a question No, the safe choice.
    explicit ScriptedBoxFn(std::optional<modcommon::BoxAnswer> otherwise = std::nullopt,
                           std::deque<modcommon::BoxAnswer> scripted = {})
        : answers(std::move(scripted)), m_otherwise(otherwise) {}

    // Valid while this object lives.
    modcommon::MessageBoxFn fn() {
        return [this](const modcommon::BoxRequest& request) {
            requests.push_back(request);
            if (!answers.empty()) {
                modcommon::BoxAnswer answer = answers.front();
                answers.pop_front();
                return answer;
            }
            if (m_otherwise) {
                return *m_otherwise;
            }
            return request.buttons == modcommon::BoxButtons::Ok ? modcommon::BoxAnswer::Ok
                                                                : modcommon::BoxAnswer::No;
        };
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& request : requests) {
            out.push_back(request.text);
        }
        return out;
    }

    // The texts shown since the last call, joined by blank lines; empty when none.
    std::string TakeTexts() {
        std::string out;
        for (const auto& request : requests) {
            out += (out.empty() ? "" : "\r\n\r\n") + request.text;
        }
        requests.clear();
        return out;
    }

    // The number after "Error Code " of each box shown, or -1 for a box without one.
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const auto& request : requests) {
            constexpr std::string_view prefix = "Error Code ";
            out.push_back(request.text.rfind(prefix, 0) == 0
                              ? std::stoi(request.text.substr(prefix.size()))
                              : -1);
        }
        return out;
    }

    std::vector<modcommon::BoxRequest> requests;  // in the order shown
    std::deque<modcommon::BoxAnswer> answers;     // given in turn, before `otherwise`

  private:
    std::optional<modcommon::BoxAnswer> m_otherwise;
};

}  // namespace testsupport
