/*
 * Keeps one input context per widget in a process-wide map. A context is made on first request and
 * erased when the widget emits destroyed. The layer stores committed text with ImmSetResultString,
 * and message handlers read it through ImmGetCompositionString. Handlers may also store a
 * composition font, which stays unset until they do.
 */
#include "vcl/Imm.h"

#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// One context per window that ever used the input method; a window that went drops its own.
std::map<const QWidget*, HIMC__>& Contexts() {
  static std::map<const QWidget*, HIMC__> contexts;
  return contexts;
}

HIMC__& ContextOf(QWidget* widget) {
  auto& contexts = Contexts();
  // The destroyed handler is connected only when the widget first enters the map, so each widget
  // gets exactly one.
  if (!contexts.contains(widget))
    QObject::connect(widget, &QObject::destroyed, [widget] { Contexts().erase(widget); });
  return contexts[widget];
}

}  // namespace

HIMC ImmGetContext(HWND Window) {
  if (!Window) return nullptr;
  return &ContextOf(reinterpret_cast<QWidget*>(Window));
}

// Releasing does no bookkeeping; it returns 1 when both a window and a context are given.
BOOL ImmReleaseContext(HWND Window, HIMC Context) { return Window && Context ? 1 : 0; }

LONG ImmGetCompositionString(HIMC Context, DWORD Index, char* Buffer, DWORD Size) {
  if (!Context || Index != GCS_RESULTSTR) return -1;
  const std::string& text = Context->ResultString;
  // This is the length query: a committed "abc" returns 3.
  if (!Buffer || Size == 0) return static_cast<LONG>(text.size());
  // Longer text is cut to Size: five bytes with Size 3 copies 3 bytes and returns 3.
  const std::size_t count = std::min<std::size_t>(text.size(), Size);
  std::memcpy(Buffer, text.data(), count);
  return static_cast<LONG>(count);
}

BOOL ImmSetCompositionFontA(HIMC Context, const LOGFONTA* Font) {
  if (!Context || !Font) return 0;
  Context->CompositionFont = *Font;
  Context->HasCompositionFont = true;
  return 1;
}

BOOL ImmGetCompositionFontA(HIMC Context, LOGFONTA* Font) {
  if (!Context || !Font || !Context->HasCompositionFont) return 0;
  *Font = Context->CompositionFont;
  return 1;
}

void ImmSetResultString(HWND Window, const std::string& Text) {
  if (!Window) return;
  ContextOf(reinterpret_cast<QWidget*>(Window)).ResultString = Text;
}
