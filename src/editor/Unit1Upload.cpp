// The File menu's upload command: hands the current script to the uploader program.
#include "editctl/qzCustomEdit.h"
#include "editor/Unit1.h"
#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "vcl/WinUser.h"
#include "win/Shell.h"

namespace Corvane {

void TForm1::Upload1Click(TObject*) {
  if (!FileExists(UploaderPath())) {
    Application->MessageBox("Not available in this version.", "Upload To FTP", MB_OK);
    return;
  }
  if (Editor->Modified() || CurrentFileName() == kUntitled) {
    const int answer =
        MessageDlg("It's recommended to save the file first. Save?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0);
    if (answer != mrYes && answer != mrNo) return;  // the user backed out of the box
    if (answer == mrYes) Save1Click(this);
  }
  // A text never saved has no file the uploader could send: "Untitled" is no name on the disk, and a
  // name given at start that named no file names none until the text is saved under it.
  if (CurrentFileName() == kUntitled || nameNeedsConfirming_) return;
  ShellExecute(Handle(), "open", UploaderPath(), {CurrentFileName()}, "", SW_SHOWNORMAL);
}

}  // namespace Corvane
