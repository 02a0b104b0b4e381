/*
 * Implements the drop-file calls over Qt: a window handle is treated as a QWidget whose drop
 * acceptance is set or read, and a drop handle's file names, point and finished flag are read or
 * set.
 */
#include "vcl/DropFiles.h"

#include <QWidget>

#include <algorithm>
#include <cstring>

void DragAcceptFiles(HWND Window, bool Accept) {
  if (Window) reinterpret_cast<QWidget*>(Window)->setAcceptDrops(Accept);
}

bool DragAcceptsFiles(HWND Window) { return Window && reinterpret_cast<QWidget*>(Window)->acceptDrops(); }

UINT DragQueryFile(HDROP Drop, UINT Index, char* Buffer, UINT Size) {
  if (!Drop) return 0;
  if (Index == kDragQueryCount) return static_cast<UINT>(Drop->Files.size());
  if (Index >= Drop->Files.size()) return 0;
  const std::string& name = Drop->Files[Index];
  // A null buffer asks only for the name's length, without the terminator.
  if (!Buffer) return static_cast<UINT>(name.size());
  if (Size == 0) return 0;
  // Leaves room for the terminator, so a 10-character name into Size 5 copies 4 bytes and returns
  // 4.
  const std::size_t count = std::min<std::size_t>(name.size(), Size - 1);
  std::memcpy(Buffer, name.data(), count);
  Buffer[count] = '\0';
  return static_cast<UINT>(count);
}

BOOL DragQueryPoint(HDROP Drop, TPoint* Point) {
  if (!Drop || !Point) return 0;
  *Point = Drop->Point;
  return 1;
}

void DragFinish(HDROP Drop) {
  if (Drop) Drop->Finished = true;
}
