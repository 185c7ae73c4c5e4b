// Asking whether to save a modified mod before it is replaced or the editor closes.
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

}  // namespace oxel
