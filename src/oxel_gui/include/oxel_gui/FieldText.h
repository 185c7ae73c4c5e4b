// How the document's bytes appear in the text fields and come back. A mod is shown in its
// one encoding (the document's), and typed text is encoded back with it, so a field that was
// not edited returns its bytes unchanged.
//
//   const auto encoding = doc.Encoding();
//   memSearch->setPlainText(oxelgui::FieldText(item.SearchText, encoding));
//   std::optional<std::string> bytes = oxelgui::FieldBytes(oxelgui::RawText(*memSearch), encoding);
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "mod_common/TextEncoding.h"

class QPlainTextEdit;

namespace oxelgui {

// The bytes as field text: each CR LF becomes one line break.
QString FieldText(std::string_view bytes, modcommon::TextEncoding encoding);

// Field text as bytes: each line break becomes CR LF. Nothing when a character can't be held
// in the encoding: it is never stored as something else.
std::optional<std::string> FieldBytes(const QString& text, modcommon::TextEncoding encoding);

// A multi-line field's text exactly as held: unlike toPlainText() it keeps non-breaking
// spaces and line separators, which would otherwise change bytes of an unedited field.
QString RawText(const QPlainTextEdit& field);

// A file shown read-only (a forum file): UTF-8 when valid, else Latin-1, with CR LF, lone LF
// and lone CR all shown as line breaks.
QString ViewText(std::string_view bytes);

// Read-only, yet its text can be selected with the mouse and from the keyboard (Shift with
// the arrows, Home, End), so a found text can be grown to whole lines and copied.
void MakeReadOnlyView(QPlainTextEdit& field);

}  // namespace oxelgui
