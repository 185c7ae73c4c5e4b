// A three-step mod for Kestrune's run and install-window tests.
#include "QuickReplyMod.h"

#include "mod_common/ModTags.h"

namespace testsupport {

// Builds one TStep by moving each by-value string into its field, so literals and temporaries cost
// no extra copy.
kestrune::TStep Step(std::string file, std::string search, modcommon::ActionKind kind,
                     std::string action) {
    kestrune::TStep step;
    step.FileToEdit = std::move(file);
    step.SearchText = std::move(search);
    step.Kind = kind;
    step.ActionText = std::move(action);
    return step;
}

kestrune::TMod QuickReplyMod() {
    kestrune::TMod mod;
    mod.FileName = "quick_reply.mod";
    mod.Id = "Quick Reply";
    mod.Version = "1.2";
    // The three steps run in this order: a Replace in Sources/Post.pl, then two edits of
    // Sources/Display.pl, one adding a line after "print $thread;" and one adding a comment line
    // before "sub Display {", which is the text kDisplayInstalled holds.
    mod.Steps = {
        Step("Sources/Post.pl", "    print $form;", modcommon::ActionKind::Replace,
             "    print $form_with_reply;"),
        Step("Sources/Display.pl", "    print $thread;", modcommon::ActionKind::AddAfter,
             "    print $quick_reply;"),
        Step("Sources/Display.pl", "sub Display {", modcommon::ActionKind::AddBefore,
             "# quick reply"),
    };
    return mod;
}

}  // namespace testsupport
