// The fields in the accessibility tree. Qt's own interface for a line edit puts the text an
// on-screen keyboard or dictation sends (insertText, replaceText, setTextContents) in with
// setText, past any check and with the undo history cleared. The fields' interface reads as
// Qt's does and edits through the field, so such text meets the fields' input rule too.
#pragma once

class QObject;

namespace xolrc {

// Makes the fields' interface the one assistive technology gets; once is enough, more is
// harmless.
void installCodePageFieldAccessibility();

// With assistive technology on, the creation event of a widget asks for its interface while
// only its base class is built, so the base class's interface is made and kept for it. Called
// once the object is whole, this drops that one: the next request makes the object's own.
void renewAccessibleInterface(QObject* object);

}  // namespace xolrc
