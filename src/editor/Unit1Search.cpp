// The Search and Bookmarks menus: find and replace through the replace dialog, go to a line number,
// the ten bookmarks with their captions and enabling, and the bookmark pictures of the gutter.
#include <array>
#include <string>
#include <vector>

#include "editctl/qzSupportClasses.h"
#include "editor/Unit1.h"
#include "vcl/Application.h"
#include "vcl/SysUtils.h"

namespace Corvane {

namespace {

// The digits of the bookmark pictures, three by five cells, a cell drawn as two by two pixels.
constexpr std::array<const char*, 10> kDigitCells = {
    "###" "#.#" "#.#" "#.#" "###", "..#" ".##" "..#" "..#" "..#", "###" "..#" "###" "#.." "###",
    "###" "..#" ".##" "..#" "###", "#.#" "#.#" "###" "..#" "..#", "###" "#.." "###" "..#" "###",
    "###" "#.." "###" "#.#" "###", "###" "..#" ".#." ".#." ".#.", "###" "#.#" "###" "#.#" "###",
    "###" "#.#" "###" "..#" "###"};
// The picture is 11 pixels wide and 14 high. Only columns 1 to 9 are drawn; columns 0 and 10 stay
// transparent.
constexpr int kBookmarkWidth = 11;
constexpr int kBookmarkHeight = 14;

// Bookmark n as XPM rows: a yellow note with a dark border and the digit n on it.
std::vector<std::string> BookmarkPicture(int n) {
  // These are the XPM header values: width, height, three colours and one character per pixel. The
  // blank key is the transparent colour None, and a row starts out filled with it.
  std::vector<std::string> rows = {"11 14 3 1", "  c None", "k c #000000", "y c #FFFF80"};
  for (int y = 0; y < kBookmarkHeight; ++y) {
    std::string row(kBookmarkWidth, ' ');
    // The border is drawn on row 0, row 13, column 1 and column 9. Inside it, rows 1 to 12 and
    // columns 2 to 8 are filled with 'y'.
    for (int x = 1; x < kBookmarkWidth - 1; ++x) {
      const bool border = y == 0 || y == kBookmarkHeight - 1 || x == 1 || x == kBookmarkWidth - 2;
      row[static_cast<std::size_t>(x)] = border ? 'k' : 'y';
      // The digit's cells start at pixel (3, 2).
      const bool inDigit = x >= 3 && x < 9 && y >= 2 && y < 12;
      // Each 2×2 block of pixels reads one cell of the digit. For example, pixel (8, 11) gives
      // cell row (11-2)/2 = 4 and column (8-3)/2 = 2, so index 4*3+2 = 14, the last of the 15
      // cells.
      if (inDigit && kDigitCells[static_cast<std::size_t>(n)][(y - 2) / 2 * 3 + (x - 3) / 2] == '#')
        row[static_cast<std::size_t>(x)] = 'k';
    }
    rows.push_back(row);
  }
  return rows;
}

// The number a bookmark item is for: the digit after "#" in its caption.
int BookmarkNumberOf(TObject* Sender) {
  // The caption is the one Bookmarks1Click writes, "Set Bookmark #n" or "Remove Bookmark #n".
  // Reading it back gives the bookmark the item stands for, whichever form it currently has.
  const std::string caption = static_cast<TMenuItem*>(Sender)->Caption();
  const std::size_t hash = caption.find('#');
  // If there is no '#' or nothing follows it, the result is -1. The character after '#' is not
  // checked to be a digit.
  return hash == std::string::npos || hash + 1 >= caption.size() ? -1 : caption[hash + 1] - '0';
}

}  // namespace

void TForm1::CreateSearchCommands() {
  // The form is passed as owner, so the list is freed with the form.
  BookmarkImageList = new TImageList(this);
  BookmarkImageList->SetName("BookmarkImageList");
  BookmarkImageList->SetSize(kBookmarkWidth, kBookmarkHeight);
  // The pictures are added in order 0 to 9, so the picture for bookmark n sits at index n of the
  // list.
  for (int n = 0; n < 10; ++n) {
    const std::vector<std::string> rows = BookmarkPicture(n);
    std::vector<const char*> xpm;
    // The pointers in xpm point into rows. That vector must stay in scope until AddXpm has run.
    for (const std::string& row : rows) xpm.push_back(row.c_str());
    BookmarkImageList->AddXpm(xpm.data());
  }
  Editor->BookMarkOptions()->SetBookmarkImages(BookmarkImageList);

  const auto on = [this](void (TForm1::*handler)(TObject*)) { return TNotifyEvent(this, handler); };
  FindReplace1->OnClick = on(&TForm1::FindReplace1Click);
  FindButton->OnClick = on(&TForm1::FindReplace1Click);
  FindNext1->OnClick = on(&TForm1::FindNext1Click);
  FindNextButton->OnClick = on(&TForm1::FindNext1Click);
  FindPrevious1->OnClick = on(&TForm1::FindPrevious1Click);
  GoToLine1->OnClick = on(&TForm1::GoToLine1Click);
  ReplaceDialog1->OnFind = on(&TForm1::ReplaceDialog1Find);
  ReplaceDialog1->OnReplace = on(&TForm1::ReplaceDialog1Replace);
  Bookmarks1->OnClick = on(&TForm1::Bookmarks1Click);
  for (TMenuItem* item : SetBookmarkItems) item->OnClick = on(&TForm1::SetBookmarkClick);
  for (TMenuItem* item : GotoBookmarkItems) item->OnClick = on(&TForm1::GotoBookmarkClick);
}

// ---- Find and replace

void TForm1::FindReplace1Click(TObject*) { ReplaceDialog1->Execute(); }

void TForm1::ReplaceDialog1Find(TObject*) {
  const std::string& text = ReplaceDialog1->FindText;
  if (text.empty()) {
    Application->MessageBox("Can't search for empty text!", "Find", MB_OK);
    return;
  }
  TqzSearchOptions options;
  // Without frDown the search runs backwards. The Find Next and Find Previous commands set this
  // flag before calling here.
  if (!ReplaceDialog1->Options.Contains(TFindOption::frDown)) options.Include(qzsoBackwards);
  if (ReplaceDialog1->Options.Contains(TFindOption::frMatchCase)) options.Include(qzsoMatchCase);
  if (ReplaceDialog1->Options.Contains(TFindOption::frWholeWord)) options.Include(qzsoWholeWord);
  // A result of 0 means no match was found. The same call with an empty replacement text only
  // searches.
  if (Editor->SearchReplace(text, "", options) == 0)
    Application->MessageBox("Search text '" + text + "' not found!", "Find", MB_OK);
}

void TForm1::ReplaceDialog1Replace(TObject*) {
  const std::string& text = ReplaceDialog1->FindText;
  if (text.empty()) {
    Application->MessageBox("Can't replace an empty text!", "Replace", MB_OK);
    return;
  }
  // Replace does not read frDown, so the dialog's direction has no effect on it.
  TqzSearchOptions options{qzsoReplace};
  if (ReplaceDialog1->Options.Contains(TFindOption::frMatchCase)) options.Include(qzsoMatchCase);
  if (ReplaceDialog1->Options.Contains(TFindOption::frWholeWord)) options.Include(qzsoWholeWord);
  if (ReplaceDialog1->Options.Contains(TFindOption::frReplaceAll)) options.Include(qzsoReplaceAll);
  if (Editor->SearchReplace(text, ReplaceDialog1->ReplaceText, options) == 0)
    Application->MessageBox("Search text '" + text + "' could not be replaced!", "Replace", MB_OK);
}

void TForm1::FindNext1Click(TObject*) {
  // The direction is written into the dialog itself, so it is still set the next time Find is
  // pressed in the dialog. An empty search text shows the same message box as the dialog does.
  ReplaceDialog1->SetDown(true);
  ReplaceDialog1Find(this);
  Editor->SetFocus();
}

void TForm1::FindPrevious1Click(TObject*) {
  ReplaceDialog1->SetDown(false);
  ReplaceDialog1Find(this);
  Editor->SetFocus();
}

void TForm1::GoToLine1Click(TObject*) {
  std::string value;
  if (!InputQuery("Go to Line Number...", "Enter the line number here:", value)) return;
  // Not a number: the conversion error reaches the message loop, which shows it.
  Editor->SetCaretXY(TPoint{0, StrToInt(value)});
  Editor->EnsureCaretVisible();
}

// ---- Bookmarks

void TForm1::Bookmarks1Click(TObject*) {
  // The captions and enabling are rebuilt each time the menu opens, so they match the bookmarks as
  // they stand at that moment. Both item arrays are indexed 0 to 9.
  for (int n = 0; n < 10; ++n) {
    int x = 0;
    int y = 0;
    const bool exists = Editor->GetBookMark(n, x, y);
    SetBookmarkItems[static_cast<std::size_t>(n)]->SetCaption((exists ? "Remove Bookmark #" : "Set Bookmark #") +
                                                              IntToStr(n));
    GotoBookmarkItems[static_cast<std::size_t>(n)]->SetEnabled(exists);
  }
}

void TForm1::SetBookmarkClick(TObject* Sender) {
  const int n = BookmarkNumberOf(Sender);
  int x = 0;
  int y = 0;
  // Clicking the item toggles the bookmark: an existing bookmark is cleared, otherwise one is set
  // at the caret.
  if (Editor->GetBookMark(n, x, y))
    Editor->ClearBookMark(n);
  else
    Editor->SetBookMark(n, Editor->CaretX(), Editor->CaretY());
}

void TForm1::GotoBookmarkClick(TObject* Sender) {
  const int n = BookmarkNumberOf(Sender);
  int x = 0;
  int y = 0;
  // Going is guarded: an unset bookmark leaves the caret where it is.
  if (Editor->GetBookMark(n, x, y)) Editor->GotoBookMark(n);
}

}  // namespace Corvane
