// The questions before a mod is saved or left: whether to save a modified mod before it is
// replaced or the editor closes, and whether to write a mod read only in part over its file.
//
//   if (!oxel::ConfirmUnsavedChanges(doc, box, [&] { save(); })) return;  // the user stayed
#pragma once

#include <functional>

#include "mod_common/MessageBox.h"
#include "oxel_core/Document.h"

namespace oxel {

// True when the caller may go on: nothing was modified, the user answered No, or answered Yes
// and `save` left the document unmodified. A cancelled Save As or a failed write leaves it
// modified, and then, like Cancel or the close box, the caller must stay.
bool ConfirmUnsavedChanges(const Document& doc, const modcommon::MessageBoxFn& box,
                           const std::function<void()>& save);

enum class SaveTarget { CurrentFile, OtherFile, None };

// Where Save may write. A document read in part would replace its file with what was read and
// lose the rest: it asks first, and No, the default, sends the save to another file (Save As).
// CurrentFile straight away for any other document.
SaveTarget ConfirmSaveOverReadInPart(const Document& doc, const modcommon::MessageBoxFn& box);

}  // namespace oxel
