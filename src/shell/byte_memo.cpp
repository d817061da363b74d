#include "shell/byte_memo.h"

#include <QEvent>
#include <QFontInfo>
#include <QPalette>

namespace quillop {

ByteMemo::ByteMemo(QWidget* parent) : QsciScintilla(parent) {
  // A document without a style byte per character: nothing here is styled, and a large file
  // takes half the memory.
  void* document = reinterpret_cast<void*>(
      SendScintilla(SCI_CREATEDOCUMENT, 0UL, long{SC_DOCUMENTOPTION_STYLES_NONE}));
  SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
  SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
  setUtf8(true);
  setEolMode(EolWindows);
  setWrapMode(WrapWord);
  for (int margin = 0; margin < 3; ++margin) setMarginWidth(margin, 0);
  SendScintilla(SCI_SETMARGINLEFT, 0UL, 2L);
  SendScintilla(SCI_SETHSCROLLBAR, 0UL);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ApplyLook();
}

void ByteMemo::Clear() { Load({}); }

void ByteMemo::SetLineEnds(LineEnds ends) {
  setEolMode(ends == LineEnds::kLf ? EolUnix : EolWindows);
}

void ByteMemo::Load(std::string_view utf8) {
  // Laid out line by line as it arrives, a large text would take minutes; once complete, only
  // the lines in view are wrapped at once and the rest in idle time.
  setWrapMode(WrapNone);
  // Undo would hold a second copy of the text.
  SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
  SendScintilla(SCI_CLEARALL);
  // One insertion: piece by piece, each would cost as much as the text before it.
  // Room for the text and a little more: a gap no larger than the insertion is reallocated.
  SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(utf8.size() + 1024));
  // Told of the insertion, the widget copies the whole text for its listeners, twice its size
  // more at the peak; nothing listens while the memo is being filled.
  const long eventMask = SendScintilla(SCI_GETMODEVENTMASK);
  SendScintilla(SCI_SETMODEVENTMASK, 0UL);
  SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
  SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
  SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  SendScintilla(SCI_SETSAVEPOINT);
  setWrapMode(WrapWord);
  // Wrapping asks for a layout kept per line of the document: many times the text's size.
  SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
}

std::string_view ByteMemo::Bytes() const {
  const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
  if (length == 0) return {};
  // Joins the text into one run in place; nothing is copied out.
  return {static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER)), length};
}

void ByteMemo::changeEvent(QEvent* event) {
  QsciScintilla::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) ApplyLook();
}

void ByteMemo::ApplyLook() {
  const QFont shown = font();
  const QPalette& colours = palette();
  // The text draws with the default style; the widget's font and colours are not its own.
  SendScintilla(SCI_STYLESETFONT, static_cast<unsigned long>(STYLE_DEFAULT),
                QFontInfo(shown).family().toUtf8().constData());
  SendScintilla(SCI_STYLESETSIZEFRACTIONAL, static_cast<unsigned long>(STYLE_DEFAULT),
                static_cast<long>(QFontInfo(shown).pointSizeF() * int{SC_FONT_SIZE_MULTIPLIER}));
  SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(STYLE_DEFAULT),
                colours.color(QPalette::Text));
  SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_DEFAULT),
                colours.color(QPalette::Base));
  SendScintilla(SCI_STYLECLEARALL);
  setSelectionForegroundColor(colours.color(QPalette::HighlightedText));
  setSelectionBackgroundColor(colours.color(QPalette::Highlight));
  setCaretForegroundColor(colours.color(QPalette::Text));
}

}  // namespace quillop
