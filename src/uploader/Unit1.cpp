/*
 * Builds a window that sends a local file to an FTP server and can then run "SITE chmod" on it,
 * remembering host, user, remote folder and chmod settings in the registry. Clicking Upload starts
 * a chain driven by the FTP component's events. Connect leads to ChangeDir, ChangeDir's success to
 * Upload, and Upload's success either to the chmod command or straight to the success message and
 * closing. remotePath_, remoteDir_ and remoteName_ carry the split remote path from step to step.
 * connectionLost_ and Application->ExitCode tell the Upload handler, and the caller of the
 * program, how the chain ended.
 */
#include "uploader/Unit1.h"

#include "support/CKSLib.h"
#include "support/LCDate.h"
#include "support/Placement.h"
#include "support/RegTools.h"
#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/CodePage.h"
#include "vcl/ComCtrls.h"
#include "vcl/DateTimes.h"
#include "vcl/Dialogs.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace Uploader {

namespace {

// Ftp1Failure indexes this array by the TCmdType value, so its order has to follow that
// enumeration.
const char* const OperationNames[] = {"ChangeDir", "MakeDirectory",   "Delete",   "RemoveDir",    "List",
                                      "Rename",    "UploadRestore",   "DownloadRestore", "Download", "Upload",
                                      "UploadAppend", "Reinitialize", "Allocate", "NList", "DoCommand",
                                      "Accessing the CurrentDir property"};

const char* const SuccessMessage = "The file was succesfully uploaded!";

// Only "\" and ":" count here; SplitRemotePath first turns every "/" into "\", which makes forward
// slashes count as well.
bool IsSeparator(char c) { return c == '\\' || c == ':'; }

// The name part of a local file: the text after its last "\", ":" or (this platform's) "/".
std::string LocalFileName(const std::string& LocalFile) {
  // "C:\Scripts\run.pl" gives "run.pl", and a string with none of the three characters comes back
  // whole.
  const std::size_t last = LocalFile.find_last_of("\\:/");
  return last == std::string::npos ? LocalFile : LocalFile.substr(last + 1);
}

// The file the local field names. A name handed over whole may begin or end with blanks, and is taken
// as it stands where it names a file; blanks typed around a name are no part of it.
std::string LocalFileToSend(const std::string& LocalField) {
  // If " run.pl" exists it is sent with its blank; if it does not, "run.pl" is sent.
  return FileExists(LocalField) ? LocalField : Trim(LocalField);
}

// A width of 0 keeps the control's own width, and the height is always the control's own.
template <class T>
T* Place(TForm1* form, T* control, const char* name, int left, int top, int width = 0) {
  control->SetName(name);
  control->SetParent(form);
  control->SetBounds(left, top, width > 0 ? width : control->Width(), control->Height());
  return control;
}

}  // namespace

// "/cgi-bin/run.pl" gives "/cgi-bin" and "run.pl"; "/run.pl" gives "/" and "run.pl" (last is 0);
// "run.pl" gives an empty directory; "/cgi-bin/" gives an empty name.
void SplitRemotePath(const std::string& RemotePath, std::string& Directory, std::string& Name) {
  std::string path = RemotePath;
  ReplaceAllText(path, "/", "\\");
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (IsSeparator(path[i])) last = i;
  if (last == std::string::npos) {
    Directory.clear();
    Name = path;
  } else {
    // A separator at the start, or behind ":" or another "\", belongs to the directory.
    const bool keepSeparator = last == 0 || IsSeparator(path[last - 1]);
    Directory = path.substr(0, keepSeparator ? last + 1 : last);
    Name = path.substr(last + 1);
  }
  // Back to forward slashes, the form the server gets in ChangeDir and chmod.
  ReplaceAllText(Directory, "\\", "/");
  ReplaceAllText(Name, "\\", "/");
}

// The local name is lowercased, so "C:\Scripts\Run.PL" with directory "/cgi-bin" proposes a name
// ending in "run.pl".
std::string ProposeRemoteName(const std::string& RemoteDir, const std::string& LocalFile) {
  return AddTrailingSlash(RemoteDir) + LowerCase(LocalFileName(LocalFile));
}

// ---------------------------------------------------------------------------------------------------
// Building the window

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetName("Form1");
  SetCaption("Upload A Script To FTP");
  SetBorderStyle(TFormBorderStyle::bsSingle);
  SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
  SetPosition(poScreenCenter);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  SetClientSize(304, 207);
  BuildControls();
  // Has to follow BuildControls, which creates Ftp1.
  BindFtpEvents();
  OnCreate = TNotifyEvent(this, &TForm1::FormCreate);
  OnClose = TCloseEvent(this, &TForm1::FormClose);
}

void TForm1::BuildControls() {
  HostEdit = Place(this, new TEdit(this), "HostEdit", 72, 8, 225);
  UserEdit = Place(this, new TEdit(this), "UserEdit", 72, 32, 225);
  PassEdit = Place(this, new TEdit(this), "PassEdit", 72, 56, 225);
  PassEdit->SetPasswordChar('*');
  LocalEdit = Place(this, new TEdit(this), "LocalEdit", 72, 80, 225);
  RemoteEdit = Place(this, new TEdit(this), "RemoteEdit", 72, 104, 225);
  RemoteEdit->OnEnter = TNotifyEvent(this, &TForm1::RemoteEditEnter);
  // Both name files (here and on the server): their bytes go to the file system and to the server as
  // they are.
  LocalEdit->SetHoldsFileName(true);
  RemoteEdit->SetHoldsFileName(true);
  // The edits take tab stops 0 to 4, ahead of the buttons (5, 6), the check box (8) and the chmod
  // field (9).
  int tab = 0;
  for (TEdit* edit : {HostEdit, UserEdit, PassEdit, LocalEdit, RemoteEdit}) {
    edit->TabOrder = tab++;
    // Every edit runs EditsChange, so Upload is only enabled while all five fields are filled.
    edit->OnChange = TNotifyEvent(this, &TForm1::EditsChange);
  }

  const auto label = [this](const char* name, const char* caption, int left, int top, TWinControl* focus) {
    TLabel* control = Place(this, new TLabel(this), name, left, top);
    control->SetCaption(caption);
    control->SetFocusControl(focus);
    return control;
  };
  HostLabel = label("HostLabel", "&Host", 40, 16, HostEdit);
  UserLabel = label("UserLabel", "&User ID", 24, 40, UserEdit);
  PassLabel = label("PassLabel", "&Password", 16, 64, PassEdit);
  LocalLabel = label("LocalLabel", "&Local File", 16, 88, LocalEdit);
  RemoteLabel = label("RemoteLabel", "&Remote File", 8, 112, RemoteEdit);
  // Has no focus control; it sits to the right of the chmod field and reads on from the check box
  // caption.
  Label1 = label("Label1", "the script after uploading (Unix)", 120, 133, nullptr);

  BitBtn1 = Place(this, new TBitBtn(this), "BitBtn1", 8, 160, 89);
  BitBtn1->SetKind(bkOK);
  BitBtn1->SetCaption("&Upload");
  BitBtn1->TabOrder = 5;
  BitBtn1->OnClick = TNotifyEvent(this, &TForm1::BitBtn1Click);
  BitBtn2 = Place(this, new TBitBtn(this), "BitBtn2", 200, 160, 89);
  BitBtn2->SetKind(bkCancel);
  BitBtn2->SetCaption("&Cancel");
  BitBtn2->TabOrder = 6;
  BitBtn2->OnClick = TNotifyEvent(this, &TForm1::BitBtn2Click);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName("StatusBar1");
  StatusBar1->SetParent(this);
  StatusBar1->SetAlign(alBottom);
  StatusBar1->SetSimplePanel(true);
  StatusBar1->SetSizeGrip(false);

  CheckBox1 = Place(this, new TCheckBox(this), "CheckBox1", 8, 133, 57);
  CheckBox1->SetCaption("Chmod");
  CheckBox1->TabOrder = 8;
  CheckBox1->OnClick = TNotifyEvent(this, &TForm1::CheckBox1Click);
  ChmodEdit = Place(this, new TEdit(this), "ChmodEdit", 72, 128, 41);
  // Three characters hold an octal mode such as "755".
  ChmodEdit->SetMaxLength(3);
  ChmodEdit->TabOrder = 9;

  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  About1 = new TMenuItem(this);
  About1->SetName("About1");
  About1->SetCaption("About...");
  About1->OnClick = TNotifyEvent(this, &TForm1::About1Click);
  PopupMenu1->Items()->Add(About1);
  // The About item is reached by right-clicking either button or the status bar.
  BitBtn1->SetPopupMenu(PopupMenu1);
  BitBtn2->SetPopupMenu(PopupMenu1);
  StatusBar1->SetPopupMenu(PopupMenu1);

  Ftp1 = new TNMFTP(this);
  Ftp1->SetName("Ftp1");
  Ftp1->Port = 21;
  Ftp1->ReportLevel = 0;
  // Port 21 in active mode.
  Ftp1->Passive = false;

  LCDate1 = new TLCDate(this);
  LCDate1->SetName("LCDate1");

  // The window's place lies beside the settings, under "Window Position".
  FormPlacement1 = new TFormPlacement(this);
  FormPlacement1->SetName("FormPlacement1");
  FormPlacement1->SetIniFileName("SOFTWARE");
  FormPlacement1->SetIniSection("Ombrix\\Tarnwick\\Dizida Vevevuro\\Window Position");
  FormPlacement1->SetUseRegistry(true);

}

void TForm1::BindFtpEvents() {
  Ftp1->OnConnect = TNotifyEvent(this, &TForm1::Ftp1Connect);
  Ftp1->OnSuccess = TOnSuccessEvent(this, &TForm1::Ftp1Success);
  Ftp1->OnFailure = TOnFailureEvent(this, &TForm1::Ftp1Failure);
  Ftp1->OnUnSupportedFunction = TOnUnSupportedFunctionEvent(this, &TForm1::Ftp1UnSupportedFunction);
  Ftp1->OnError = TOnErrorEvent(this, &TForm1::Ftp1Error);
  Ftp1->OnStatus = TOnStatusEvent(this, &TForm1::Ftp1Status);
  Ftp1->OnHostResolved = TNotifyEvent(this, &TForm1::Ftp1HostResolved);
  Ftp1->OnInvalidHost = THandlerEvent(this, &TForm1::Ftp1InvalidHost);
  Ftp1->OnConnectionFailed = TNotifyEvent(this, &TForm1::Ftp1ConnectionFailed);
  Ftp1->OnAuthenticationFailed = THandlerEvent(this, &TForm1::Ftp1AuthenticationFailed);
  Ftp1->OnConnectionRequired = THandlerEvent(this, &TForm1::Ftp1ConnectionRequired);
  Ftp1->OnDisconnect = TNotifyEvent(this, &TForm1::Ftp1Disconnect);
  Ftp1->OnTransactionStart = TNotifyEvent(this, &TForm1::Ftp1TransactionStart);
  Ftp1->OnTransactionStop = TNotifyEvent(this, &TForm1::Ftp1TransactionStop);
  Ftp1->OnListItem = TListItemEvent(this, &TForm1::Ftp1ListItem);
}

// ---------------------------------------------------------------------------------------------------
// The window's own handlers

void TForm1::FormCreate(TObject*) {
  // A first command-line argument fills the local field.
  if (!Application->ParamStr(1).empty()) LocalEdit->SetText(CommandLineFileName());
  HostEdit->SetText(RegReadString(UploaderKey, "Host", ""));
  UserEdit->SetText(RegReadString(UploaderKey, "User", ""));
  // The chmod mode defaults to "755", and AllowChmod below defaults to on.
  ChmodEdit->SetText(RegReadString(UploaderKey, "Chmod", "755"));
  // Showing the stored choice is no click: nothing is written back.
  CheckBox1->OnClick = nullptr;
  CheckBox1->SetChecked(RegReadBool(UploaderKey, "AllowChmod", true));
  CheckBox1->OnClick = TNotifyEvent(this, &TForm1::CheckBox1Click);
  ChmodEdit->SetEnabled(CheckBox1->Checked());
  Label1->SetEnabled(CheckBox1->Checked());
  // Sets Upload's enabled state for the fields just loaded.
  EditsChange(this);
}

void TForm1::EditsChange(TObject*) {
  bool filled = true;
  // A field holding only blanks counts as empty.
  for (TEdit* edit : {HostEdit, UserEdit, PassEdit, LocalEdit, RemoteEdit}) filled = filled && !Trim(edit->Text()).empty();
  BitBtn1->SetEnabled(filled);
}

void TForm1::RemoteEditEnter(TObject*) {
  // A name the user typed is never replaced, and nothing is proposed without a local file. The
  // proposal uses the last saved RemoteDir, or "/" when none is saved.
  if (!Trim(RemoteEdit->Text()).empty() || Trim(LocalEdit->Text()).empty()) return;
  RemoteEdit->SetText(ProposeRemoteName(RegReadString(UploaderKey, "RemoteDir", "/"), LocalEdit->Text()));
}

void TForm1::BitBtn1Click(TObject*) {
  const std::string host = Trim(HostEdit->Text());
  Ftp1->Host = host;
  const std::string user = Trim(UserEdit->Text());
  // The connection speaks UTF-8, as the names it sends are the file system's: the log-in too.
  Ftp1->UserID = AnsiToUtf8(user);
  Ftp1->Password = AnsiToUtf8(Trim(PassEdit->Text()));
  // Host and user are stored before connecting, so they are kept even when the connection fails.
  RegWriteString(UploaderKey, "Host", host);
  RegWriteString(UploaderKey, "User", user);
  SetStatus("Connecting to " + host + "...");
  EnableInputs(false);
  // Cleared for each attempt; only Ftp1Disconnect sets it.
  connectionLost_ = false;
  Application->ExitCode = 0;
  try {
    Ftp1->Connect();
  } catch (Exception& E) {
    // Until an upload succeeds, ending the program with Cancel reports the failure.
    Application->ExitCode = 1;
    if (!connectionLost_) {
      // A refused directory, upload or chmod leaves the road as a failed login does: the user may correct
      // the fields and try again.
      EnableInputs(true);
      // Rethrown once the fields are usable again, so the error still leaves this handler.
      throw;
    }
    // A dropped connection ends the program, but not unseen: the user learns why before the window goes.
    Application->ShowException(&E);
    // Cancel aborts and closes, ending the program with exit code 1.
    BitBtn2->Click();
  }
}

void TForm1::BitBtn2Click(TObject*) {
  // Stops any operation still pending before the window closes.
  Ftp1->Abort();
  Close();
}

void TForm1::CheckBox1Click(TObject*) {
  // Only a user's click gets here; FormCreate detaches this handler while it shows the stored
  // value.
  RegWriteBool(UploaderKey, "AllowChmod", CheckBox1->Checked());
  ChmodEdit->SetEnabled(CheckBox1->Checked());
  Label1->SetEnabled(CheckBox1->Checked());
}

void TForm1::FormClose(TObject*, TCloseAction&) {
  // Closed while the component waits (the window's close box): the road must not go on unseen.
  Ftp1->Abort();
  const std::string host = Trim(HostEdit->Text());
  // A host is written at close only when the registry holds none, so closing never overwrites a
  // stored host.
  if (RegReadString(UploaderKey, "Host", "").empty() && !host.empty()) RegWriteString(UploaderKey, "Host", host);
}

void TForm1::About1Click(TObject*) {
  const std::string text = "FTP Script Uploader\nVersion 1.0 (build " + DateToStr(LCDate1->LCDate) +
                           ")\n\nPart of Ombrix Tarnwick";
  Application->MessageBox(text, Application->Title(), MB_OK | MB_ICONINFORMATION);
}

// ---------------------------------------------------------------------------------------------------
// The upload road, one step per event of the FTP component

void TForm1::Ftp1Connect(TObject*) {
  SetStatus("Connected");
  // The whole trimmed path goes to Upload, the folder to ChangeDir and the name to chmod.
  remotePath_ = Trim(RemoteEdit->Text());
  SplitRemotePath(remotePath_, remoteDir_, remoteName_);
  // Saved as the folder RemoteEditEnter proposes next time.
  RegWriteString(UploaderKey, "RemoteDir", remoteDir_);
  Ftp1->ChangeDir(remoteDir_);
}

void TForm1::Ftp1Success(TCmdType Trans_Type) {
  switch (Trans_Type) {
    case cmdChangeDir:
      SetStatus("Change dir succesful");
      // Reached only after ChangeDir succeeds. The target is the path as typed, not just the name.
      Ftp1->Upload(LocalFileToSend(LocalEdit->Text()), remotePath_);
      break;
    case cmdUpload:
      SetStatus("Upload succesful. Trying to chmod...");
      // The box is read now, so unticking it during the transfer skips chmod.
      if (CheckBox1->Checked()) {
        // With "755" and "/cgi-bin/run.pl" this sends "SITE chmod 755 run.pl", relative to the
        // folder changed into.
        Ftp1->DoCommand("SITE chmod " + ChmodEdit->Text() + " " + remoteName_);
      } else {
        ShowMessage(SuccessMessage);
        // The success message comes first; ExitCode is still the 0 set when the chain started.
        BitBtn2->Click();
      }
      break;
    case cmdDoCommand:
      ShowMessage(SuccessMessage);
      BitBtn2->Click();
      break;
    // Other operations, such as List, do not move the chain on.
    default:
      break;
  }
}

void TForm1::Ftp1Failure(bool&, TCmdType Trans_Type) {
  // Only the status changes here; the fields stay disabled.
  SetStatus(std::string(OperationNames[Trans_Type]) + " failed!");
}

void TForm1::Ftp1UnSupportedFunction(TCmdType Trans_Type) {
  if (Trans_Type != cmdDoCommand) return;
  SetStatus("Chmod is not suppoted by the server");
  // Stored for the next start only; this session's check box is left as it is.
  RegWriteBool(UploaderKey, "AllowChmod", false);
}

void TForm1::Ftp1Error(TComponent*, int, const std::string& Errmsg) { SetStatus("Error: " + Errmsg); }

void TForm1::Ftp1Status(TComponent*, const std::string& Status) {
  const std::string password = Trim(PassEdit->Text());
  // Any status line that contains the password is dropped. The empty check matters because every
  // string contains the empty string.
  if (!password.empty() && Status.find(password) != std::string::npos) return;
  SetStatus(Status);
}

void TForm1::Ftp1HostResolved(TObject*) { SetStatus("Host resolved"); }

void TForm1::Ftp1InvalidHost(bool&) { GiveUpConnecting("Invalid host!"); }

void TForm1::Ftp1ConnectionFailed(TObject*) { GiveUpConnecting("Connection failed!"); }

void TForm1::Ftp1AuthenticationFailed(bool&) { GiveUpConnecting("Authentication failed!"); }

// Starts the whole chain again from the Upload button.
void TForm1::Ftp1ConnectionRequired(bool&) { BitBtn1->Click(); }

// The component raises its error next; the road's start shows it and then closes the window.
void TForm1::Ftp1Disconnect(TObject*) {
  connectionLost_ = true;
  Application->ExitCode = 1;
}

void TForm1::Ftp1TransactionStart(TObject*) { SetStatus("Data transfer started"); }

void TForm1::Ftp1TransactionStop(TObject*) { SetStatus("Data transfer completed"); }

void TForm1::Ftp1ListItem(const std::string& Listing) { SetStatus(Listing); }

// ---------------------------------------------------------------------------------------------------

void TForm1::SetStatus(const std::string& Text) { StatusBar1->SetSimpleText(Text); }

void TForm1::EnableInputs(bool Enabled) {
  // The chmod field, the check box and Cancel are left alone, so Cancel stays usable during a
  // transfer.
  for (TEdit* edit : {HostEdit, UserEdit, PassEdit, LocalEdit, RemoteEdit}) edit->SetEnabled(Enabled);
  BitBtn1->SetEnabled(Enabled);
}

void TForm1::GiveUpConnecting(const std::string& Message) {
  // The message is shown before aborting, and the fields are then re-enabled for another try.
  ShowMessage(Message);
  Ftp1->Abort();
  EnableInputs(true);
}

}  // namespace Uploader
