/*
 * Puts up message boxes, prompts, and file, font, find/replace and printer-setup dialogs, each
 * first described as a TDialogRequest. The request goes to a process-wide hook set by
 * SetDialogHook; when one is set, its int answer (IDOK and the like) and any Value it rewrote
 * decide the outcome, and the Qt dialog never opens. Without a hook, Win32 MB_ flags are mapped to
 * QMessageBox buttons and icons and back to ID answers, and component properties are copied into
 * Qt dialogs and back only on acceptance. Find and replace are modeless: a window built once per
 * component writes its entries into the owner's Options and texts and fires OnFind, OnReplace or
 * OnClose.
 */
#include "vcl/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "qt/CodePageInput.h"
#include "qt/QtConvert.h"
#include "qt/QtSide.h"
#include "vcl/Application.h"
#include "vcl/CodePage.h"
#include "vcl/Forms.h"
#include "vcl/Printers.h"

namespace {

TDialogHook& CurrentHook() {
  // The one hook of the process lives in this function-local static; SetDialogHook swaps it and
  // Answered reads it.
  static TDialogHook hook;
  return hook;
}

QString ToQ(const std::string& ansi) { return ToQString(ansi); }
std::string FromQ(const QString& text) { return FromQString(text); }

// The hook's answer when there is one; false sends the request to the real dialog.
bool Answered(TDialogRequest& request, int& result) {
  // An empty hook converts to false, so every request reaches the Qt dialog; with a hook, its
  // return stands for the button pressed, and the request's fields may carry back edited values.
  if (const TDialogHook& hook = CurrentHook()) {
    result = hook(request);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------
// The real boxes

QWidget* ActiveWindow() { return QApplication::activeWindow(); }

// A box or prompt of fixed size (so not maximizable), at least as wide as its whole title needs. Its
// own size is known once its show event has laid it out. A message box lays itself out again later, from
// its layout alone: the title's width goes into the layout, as an empty row across it.
template <class D>
class TTitleFitted : public D {
 public:
  using D::D;

 protected:
  void showEvent(QShowEvent* e) override {
    const int titleWidth = TitleBarWidth(FromQ(this->windowTitle()));
    // The spacer spans every column of a new zero-height bottom row, so the layout's minimum width
    // becomes the title's width; widened_ limits this to the first show, since each later show
    // would add another row.
    if (auto* grid = qobject_cast<QGridLayout*>(this->layout()); grid && !widened_) {
      widened_ = true;
      const QMargins margins = grid->contentsMargins();
      grid->addItem(new QSpacerItem(titleWidth - margins.left() - margins.right(), 0, QSizePolicy::Fixed,
                                    QSizePolicy::Fixed),
                    grid->rowCount(), 0, 1, grid->columnCount());
    }
    D::showEvent(e);
    // A layout that sets the window's limits itself would let it grow again.
    if (QLayout* layout = this->layout()) layout->setSizeConstraint(QLayout::SetNoConstraint);
    // For example, a box laid out 200 wide whose title needs 320 is fixed at 320 by its own
    // height, while a box wider than its title keeps its width.
    this->setFixedSize(std::max(this->width(), titleWidth), this->height());
  }

 private:
  bool widened_ = false;
};

// Esc on a box without a Cancel button backs out of it. Left alone, the box would take Esc for its No,
// and a command could not tell backing out from that answer.
class TEscapeBacksOut : public QObject {
 public:
  // Set when Esc closed the box, and read after exec so that the dismiss answer is returned
  // instead of matching exec's result.
  bool backedOut = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only a key matching Qt's Cancel sequence is taken; returning true consumes it so the box
    // never handles it itself, and reject ends exec.
    if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
      return false;
    backedOut = true;
    static_cast<QDialog*>(watched)->reject();
    return true;
  }
};

int RealMessageBox(const TDialogRequest& request) {
  TTitleFitted<QMessageBox> box(ActiveWindow());
  TEscapeBacksOut escape;
  // Only Yes/No boxes get the filter; for them Esc leads to DismissAnswer, which gives IDCANCEL,
  // an answer distinct from IDNO.
  if ((request.Flags & MB_TYPEMASK) == MB_YESNO) box.installEventFilter(&escape);
  box.setWindowTitle(ToQ(request.Caption));
  box.setText(ToQ(request.Text));
  // Any other icon bits, or none, leave the box without an icon.
  switch (request.Flags & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  // A button of the box: the standard button, which gives its caption, and the answer it stands for.
  struct TDialogButton {
    QMessageBox::StandardButton standard;
    int id;
  };
  // The order is the one MB_DEFBUTTONn counts in and the one searched to turn exec's result back
  // into an ID.
  std::vector<TDialogButton> buttons;
  switch (request.Flags & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
      buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
      break;
    case MB_YESNOCANCEL:
      buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    // MB_OK and any unknown type give a single OK button.
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
  }
  QMessageBox::StandardButtons all;
  for (const TDialogButton& b : buttons) all |= b.standard;
  box.setStandardButtons(all);
  // The default-button bits shifted down give a zero-based index: MB_DEFBUTTON2 (0x100) gives 1,
  // the No of a Yes/No box; an index past the buttons, such as MB_DEFBUTTON3 on Yes/No, falls back
  // to the first.
  const size_t defaultIndex = ((request.Flags & MB_DEFMASK) >> 8) < buttons.size() ? (request.Flags & MB_DEFMASK) >> 8 : 0;
  box.setDefaultButton(buttons[defaultIndex].standard);
  const int chosen = box.exec();
  if (escape.backedOut) return DismissAnswer(request);
  // A result matching no listed button gets the dismiss answer below.
  for (const TDialogButton& b : buttons)
    if (b.standard == chosen) return b.id;
  return DismissAnswer(request);
}

// "Perl files|*.pl;*.pm|All files|*.*" as Qt's name filters.
QStringList NameFilters(const std::string& filter) {
  // The parts pair up as description and pattern list, so "Perl files|*.pl;*.pm|All files|*.*"
  // gives "Perl files (*.pl *.pm)" and "All files (*.*)"; a trailing description without patterns
  // is dropped.
  QStringList parts = ToQ(filter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    patterns.replace(',', ' ');
    filters << parts[i] + " (" + patterns.simplified() + ")";
  }
  return filters;
}

}  // namespace

// This is the answer that stands for backing out: IDOK for a lone OK, IDABORT for
// Abort/Retry/Ignore, and IDCANCEL for every other box type and for every request that is not a
// message box.
int DismissAnswer(const TDialogRequest& Request) {
  if (Request.Kind != dkMessageBox) return IDCANCEL;
  switch (Request.Flags & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
  }
}

TDialogHook SetDialogHook(TDialogHook Hook) {
  // The replaced hook is returned so a caller can install its own and put the old one back
  // afterwards; passing an empty hook brings back the real dialogs.
  TDialogHook previous = std::move(CurrentHook());
  CurrentHook() = std::move(Hook);
  return previous;
}

int ShowMessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
  TDialogRequest request;
  request.Kind = dkMessageBox;
  request.Caption = Caption;
  request.Text = Text;
  request.Flags = Flags;
  int result = 0;
  if (Answered(request, result)) return result;
  return RealMessageBox(request);
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int /*HelpCtx*/) {
  // kCaptions is read only for types other than mtCustom, while kIcons is indexed for every type
  // and has a fifth entry of 0.
  static const char* const kCaptions[] = {"Warning", "Error", "Information", "Confirm"};
  static const UINT kIcons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};
  UINT type = MB_OK;
  // The set must equal one of these combinations exactly; any other set, including one with extra
  // buttons, falls back to a plain OK box.
  if (Buttons == TMsgDlgButtons{mbYes, mbNo, mbCancel})
    type = MB_YESNOCANCEL;
  else if (Buttons == TMsgDlgButtons{mbYes, mbNo})
    type = MB_YESNO;
  else if (Buttons == TMsgDlgButtons{mbOK, mbCancel})
    type = MB_OKCANCEL;
  else if (Buttons == TMsgDlgButtons{mbAbort, mbRetry, mbIgnore})
    type = MB_ABORTRETRYIGNORE;
  else if (Buttons == TMsgDlgButtons{mbRetry, mbCancel})
    type = MB_RETRYCANCEL;
  const std::string caption = DlgType == mtCustom ? Application->Title() : kCaptions[DlgType];
  return ShowMessageBox(Msg, caption, type | kIcons[DlgType]);
}

void ShowMessage(const std::string& Msg) { ShowMessageBox(Msg, Application->Title(), MB_OK); }

bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& Value) {
  TDialogRequest request;
  request.Kind = dkInputQuery;
  request.Caption = ACaption;
  request.Text = APrompt;
  request.Value = Value;
  int result = 0;
  // A hook may rewrite request.Value, and the real dialog's text is read into it whether or not it
  // was accepted; either way Value is written only on IDOK.
  if (!Answered(request, result)) {
    TTitleFitted<QInputDialog> dialog(ActiveWindow());
    dialog.setWindowTitle(ToQ(ACaption));
    dialog.setLabelText(ToQ(APrompt));
    dialog.setTextValue(ToQ(Value));
    RefuseUnmappedChars(dialog.findChild<QLineEdit*>());  // the value comes as code-page text
    result = dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    request.Value = FromQ(dialog.textValue());
  }
  if (result != IDOK) return false;
  Value = request.Value;
  return true;
}

std::string InputBox(const std::string& ACaption, const std::string& APrompt, const std::string& ADefault) {
  // Cancelling leaves this copy untouched, so the default comes back.
  std::string value = ADefault;
  InputQuery(ACaption, APrompt, value);
  return value;
}

// ---------------------------------------------------------------------------------------------------
// TOpenDialog

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), files_(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
  TDialogRequest request;
  request.Kind = Kind();
  request.Caption = Title;
  request.Value = FileName;
  request.InitialDir = InitialDir;
  request.Filter = Filter;
  request.FilterIndex = FilterIndex;
  request.DefaultExt = DefaultExt;
  int result = 0;
  // Without a hook the real dialog sets FileName, the file list and FilterIndex itself; with one,
  // an IDOK answer takes the returned name and filter index and makes the file list that single
  // name.
  if (!Answered(request, result)) return RunRealDialog();
  if (result != IDOK) return false;
  FileName = request.Value;
  FilterIndex = request.FilterIndex;
  files_->Clear();
  files_->Add(FileName);
  return true;
}

bool TOpenDialog::RunRealDialog() {
  const bool saving = Kind() == dkSaveFile;
  QFileDialog dialog(ActiveWindow(), ToQ(Title));
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Multi-select wins even for a save dialog, and ofFileMustExist applies to open dialogs only;
  // anything else lets a name that does not exist be typed.
  if (Options.Contains(TOpenOption::ofAllowMultiSelect))
    dialog.setFileMode(QFileDialog::ExistingFiles);
  else if (!saving && Options.Contains(TOpenOption::ofFileMustExist))
    dialog.setFileMode(QFileDialog::ExistingFile);
  else
    dialog.setFileMode(QFileDialog::AnyFile);
  // Qt asks before overwriting unless told not to, so that prompt is turned off exactly when
  // ofOverwritePrompt is absent.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !Options.Contains(TOpenOption::ofOverwritePrompt));
  const QStringList filters = NameFilters(Filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // FilterIndex is one-based, so 2 selects the second filter; 0 or an index out of range leaves
    // Qt's own choice.
    if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
  }
  std::string ext = DefaultExt;
  // Qt takes the suffix without its dot, so ".pl" becomes "pl".
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  dialog.setDefaultSuffix(ToQ(ext));
  // Without InitialDir the dialog opens in FileName's directory, and only the name part is
  // preselected.
  const std::string dir = InitialDir.empty() ? ExtractFileDir(FileName) : InitialDir;
  if (!dir.empty()) dialog.setDirectory(FileNameToQString(dir));
  if (!FileName.empty()) dialog.selectFile(FileNameToQString(ExtractFileName(FileName)));
  if (dialog.exec() != QDialog::Accepted) return false;
  files_->Clear();
  for (const QString& name : dialog.selectedFiles()) files_->Add(FileNameFromQString(name));
  if (files_->Count() == 0) return false;
  FileName = files_->Get(0);
  // A selected filter not found in the list gives indexOf -1, so FilterIndex becomes 0.
  FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// TFontDialog

namespace {

void AssignQFont(const QFont& from, TFont& to) {
  to.SetName(FromQ(from.family()));
  // A Qt font sized in pixels keeps that height; a point size is rounded and scaled at the font's
  // PixelsPerInch, so 10 pt at 96 gives MulDiv(10, 96, 72) = 13. Both branches store the height
  // negative.
  if (from.pixelSize() > 0)
    to.SetHeight(-from.pixelSize());
  else
    to.SetHeight(-MulDiv(static_cast<int>(from.pointSizeF() + 0.5), to.PixelsPerInch, 72));
  TFontStyles style;
  if (from.bold()) style.Include(fsBold);
  if (from.italic()) style.Include(fsItalic);
  if (from.underline()) style.Include(fsUnderline);
  if (from.strikeOut()) style.Include(fsStrikeOut);
  to.SetStyle(style);
}

}  // namespace

// This text form is what a hooked font request carries: name, height and style letters, such as
// "Courier New,-13,BI"; FontFromDialogText reads it back.
std::string FontToDialogText(const TFont& Font) {
  std::string styles;
  if (Font.Style().Contains(fsBold)) styles += 'B';
  if (Font.Style().Contains(fsItalic)) styles += 'I';
  if (Font.Style().Contains(fsUnderline)) styles += 'U';
  if (Font.Style().Contains(fsStrikeOut)) styles += 'S';
  return Font.Name() + "," + IntToStr(Font.Height()) + "," + styles;
}

bool FontFromDialogText(const std::string& Text, TFont& Font) {
  // Searching from the right lets the name itself hold commas: "A,B,-13," gives the name "A,B",
  // the height -13 and no styles.
  const size_t styleComma = Text.rfind(',');
  // A comma at 0 is rejected before styleComma - 1 is taken, and a height comma at 0 would leave
  // an empty name.
  if (styleComma == std::string::npos || styleComma == 0) return false;
  const size_t heightComma = Text.rfind(',', styleComma - 1);
  if (heightComma == std::string::npos || heightComma == 0) return false;
  int height = 0;
  // A height that is not a number, or that is zero, makes the whole text invalid.
  if (!TryStrToInt(Text.substr(heightComma + 1, styleComma - heightComma - 1), height) || height == 0) return false;
  TFontStyles style;
  for (char c : Text.substr(styleComma + 1)) {
    switch (c) {
      case 'B': style.Include(fsBold); break;
      case 'I': style.Include(fsItalic); break;
      case 'U': style.Include(fsUnderline); break;
      case 'S': style.Include(fsStrikeOut); break;
      // Any other letter rejects the text; since the font changes only after every check has
      // passed, a rejected text leaves it as it was.
      default: return false;
    }
  }
  Font.SetName(Text.substr(0, heightComma));
  Font.SetHeight(height);
  Font.SetStyle(style);
  return true;
}

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), font_(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
  TDialogRequest request;
  request.Kind = dkFont;
  request.Caption = Title;
  request.Value = FontToDialogText(*font_);
  int result = 0;
  if (!Answered(request, result)) return RunRealDialog();
  // A hooked answer counts only when it is IDOK and its text parses.
  return result == IDOK && FontFromDialogText(request.Value, *font_);
}

bool TFontDialog::RunRealDialog() {
  QFontDialog dialog(ActiveWindow());
  // findChild below looks for the button box among the dialog's Qt widgets, which exist for this
  // non-native dialog.
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (Options.Contains(TFontDialogOption::fdFixedPitchOnly)) dialog.setOption(QFontDialog::MonospacedFonts);
  // The list of families is filtered when a font is set, so the font comes after the options.
  dialog.setCurrentFont(ToQFont(*font_));
  if (!Title.empty()) dialog.setWindowTitle(ToQ(Title));
  if (Options.Contains(TFontDialogOption::fdApplyButton))
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
      QPushButton* apply = buttons->addButton(QDialogButtonBox::Apply);
      // Apply copies the font shown at that moment into the component's font before OnApply, so
      // the handler sees it; the lambda holds the dialog by reference, so it relies on running
      // during exec.
      QObject::connect(apply, &QPushButton::clicked, &dialog, [this, &dialog] {
        CallHandler(this, [&] {
          AssignQFont(dialog.currentFont(), *font_);
          Fire(OnApply, this, nullptr);
        });
      });
    }
  if (dialog.exec() != QDialog::Accepted) return false;
  // Cancel leaves the font untouched.
  AssignQFont(dialog.selectedFont(), *font_);
  return true;
}

// ---------------------------------------------------------------------------------------------------
// TFindDialog and TReplaceDialog

class TFindDialogWindow : public QDialog {
 public:
  // No Qt parent: the dialog component owns its window.
  explicit TFindDialogWindow(TFindDialog* owner) : owner_(owner) {
    // The Replace rows and buttons are built only when the owner reports IsReplace; otherwise
    // replaceEdit_ stays null, which Load and TakeEntries test.
    const bool replace = owner->IsReplace();
    setWindowTitle(ToQ(owner->Title.empty() ? (replace ? "Replace" : "Find") : owner->Title));
    auto* grid = new QGridLayout(this);
    // Each label leads to its edit, so its underlined letter works and no "&" shows.
    auto* findLabel = new QLabel("Fi&nd what:", this);
    findEdit_ = new QLineEdit(this);
    RefuseUnmappedChars(findEdit_);  // both texts are the editor's, in its code page
    findLabel->setBuddy(findEdit_);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(findEdit_, 0, 1);
    if (replace) {
      auto* replaceLabel = new QLabel("Re&place with:", this);
      replaceEdit_ = new QLineEdit(this);
      RefuseUnmappedChars(replaceEdit_);
      replaceLabel->setBuddy(replaceEdit_);
      grid->addWidget(replaceLabel, 1, 0);
      grid->addWidget(replaceEdit_, 1, 1);
    }
    wholeWord_ = new QCheckBox("Match &whole word only", this);
    matchCase_ = new QCheckBox("Match &case", this);
    up_ = new QRadioButton("&Up", this);
    down_ = new QRadioButton("&Down", this);
    grid->addWidget(wholeWord_, 2, 0, 1, 2);
    grid->addWidget(matchCase_, 3, 0, 1, 2);
    grid->addWidget(up_, 4, 0);
    grid->addWidget(down_, 4, 1);
    // The buttons stand in a column at the right that spans all five rows of edits, check boxes
    // and direction.
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    // Find Next is the default button, so Enter in an edit presses it.
    AddButton(buttons, "&Find Next", TFindOption::frFindNext)->setDefault(true);
    if (replace) {
      AddButton(buttons, "&Replace", TFindOption::frReplace);
      AddButton(buttons, "Replace &All", TFindOption::frReplaceAll);
    }
    // Cancel calls close rather than reject, so closeEvent runs and OnClose fires.
    QObject::connect(buttons->addButton(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::close);
    grid->addWidget(buttons, 0, 2, 5, 1);
  }

  // Shows the owner's current texts and options.
  void Load() {
    // Load runs on every Execute, so options changed between shows, hide and disable flags
    // included, take effect each time.
    const TFindOptions o = owner_->Options;
    findEdit_->setText(ToQ(owner_->FindText));
    if (replaceEdit_) replaceEdit_->setText(ToQ(static_cast<TReplaceDialog*>(owner_)->ReplaceText));
    wholeWord_->setChecked(o.Contains(TFindOption::frWholeWord));
    matchCase_->setChecked(o.Contains(TFindOption::frMatchCase));
    ShowDirection();
    wholeWord_->setVisible(!o.Contains(TFindOption::frHideWholeWord));
    wholeWord_->setEnabled(!o.Contains(TFindOption::frDisableWholeWord));
    matchCase_->setVisible(!o.Contains(TFindOption::frHideMatchCase));
    matchCase_->setEnabled(!o.Contains(TFindOption::frDisableMatchCase));
    for (QRadioButton* r : {up_, down_}) {
      r->setVisible(!o.Contains(TFindOption::frHideUpDown));
      r->setEnabled(!o.Contains(TFindOption::frDisableUpDown));
    }
  }

  void ShowDirection() {
    // Up is checked exactly when frDown is absent.
    const bool down = owner_->Options.Contains(TFindOption::frDown);
    down_->setChecked(down);
    up_->setChecked(!down);
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    QDialog::closeEvent(e);
    // OnClose fires after Qt has handled the close.
    CallHandler(owner_, [this] { Fire(owner_->OnClose, owner_); });
  }
  // However it closes (Esc, Cancel, its close button), the dialog keeps what was entered, so Find
  // Next searches for it.
  void hideEvent(QHideEvent* e) override {
    TakeEntries();
    QDialog::hideEvent(e);
  }

 private:
  QPushButton* AddButton(QDialogButtonBox* box, const char* caption, TFindOption action) {
    QPushButton* button = box->addButton(caption, QDialogButtonBox::ActionRole);
    // Each action button passes its own flag to Press.
    QObject::connect(button, &QPushButton::clicked, this, [this, action] { Press(action); });
    return button;
  }

  // The texts and check boxes into the owner.
  void TakeEntries() {
    TFindOptions o = owner_->Options;
    // Only these three flags are rewritten from the widgets; the hide and disable flags pass
    // through unchanged.
    auto set = [&o](TFindOption f, bool on) { on ? o.Include(f) : o.Exclude(f); };
    set(TFindOption::frWholeWord, wholeWord_->isChecked());
    set(TFindOption::frMatchCase, matchCase_->isChecked());
    set(TFindOption::frDown, down_->isChecked());
    owner_->Options = o;
    owner_->FindText = FromQ(findEdit_->text());
    // The dynamic_cast keeps a plain find dialog from ever writing ReplaceText.
    if (auto* replaceOwner = dynamic_cast<TReplaceDialog*>(owner_); replaceOwner && replaceEdit_)
      replaceOwner->ReplaceText = FromQ(replaceEdit_->text());
  }

  void Press(TFindOption action) {
    // Entries are taken first, so the handler searches for what the edits hold now.
    TakeEntries();
    // Exactly one of the three action flags is left set, which tells a shared handler which button
    // was pressed, for example frReplaceAll after Replace All.
    for (TFindOption f : {TFindOption::frFindNext, TFindOption::frReplace, TFindOption::frReplaceAll})
      owner_->Options.Exclude(f);
    owner_->Options.Include(action);
    auto* replaceOwner = dynamic_cast<TReplaceDialog*>(owner_);
    CallHandler(owner_, [&] {
      // Find Next fires OnFind; Replace and Replace All fire OnReplace, and only on a replace
      // dialog.
      if (action == TFindOption::frFindNext)
        Fire(owner_->OnFind, owner_);
      else if (replaceOwner)
        Fire(replaceOwner->OnReplace, owner_);
    });
  }

  TFindDialog* owner_;
  QLineEdit* findEdit_ = nullptr;
  QLineEdit* replaceEdit_ = nullptr;
  QCheckBox* wholeWord_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QRadioButton* up_ = nullptr;
  QRadioButton* down_ = nullptr;
};

TFindDialog::TFindDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

TFindDialog::~TFindDialog() = default;

namespace {

// The window a modeless dialog belongs to: its owner form's, else the active one.
QWindow* OwnerWindow(const TComponent* dialog) {
  // Walks up the owner chain to the first form; if that form has no widget yet, the walk stops and
  // the active window is used, which may be none.
  for (const TComponent* c = dialog->Owner(); c; c = c->Owner())
    if (const auto* form = dynamic_cast<const TCustomForm*>(c)) {
      if (QWidget* widget = WidgetIfAllocated(form)) return widget->window()->windowHandle();
      break;
    }
  QWidget* active = ActiveWindow();
  return active ? active->windowHandle() : nullptr;
}

}  // namespace

bool TFindDialog::Execute() {
  // The window is built on the first call and reused, and each call reloads it from the component.
  if (!window_) window_ = std::make_unique<TFindDialogWindow>(this);
  window_->Load();
  // The window stays without a Qt parent (this component owns it), so it is told whose window it is;
  // otherwise a click into that window raises it over the dialog.
  window_->winId();
  // winId creates the native window, so windowHandle is not null even on the first show.
  window_->windowHandle()->setTransientParent(OwnerWindow(this));
  window_->show();
  window_->raise();
  // The dialog is modeless, so this returns at once and always true; results arrive through
  // OnFind, OnReplace and OnClose.
  return true;
}

void TFindDialog::CloseDialog() {
  // Closing only a visible window keeps OnClose from firing when nothing is shown.
  if (window_ && window_->isVisible()) window_->close();
}

bool TFindDialog::Showing() const { return window_ && window_->isVisible(); }

void TFindDialog::SetDown(bool Down) {
  Down ? Options.Include(TFindOption::frDown) : Options.Exclude(TFindOption::frDown);
  // An existing window's radio buttons follow the new direction at once.
  if (window_) window_->ShowDirection();
}

// ---------------------------------------------------------------------------------------------------
// TPrinterSetupDialog

bool TPrinterSetupDialog::Execute() {
  TDialogRequest request;
  request.Kind = dkPrinterSetup;
  request.Caption = Title.empty() ? "Print Setup" : Title;
  // The hook's Value is the printer's output file name, empty for no file; IDOK stores whatever
  // comes back.
  request.Value = Printer()->OutputFileName();
  int result = 0;
  if (!Answered(request, result)) return RunRealDialog();
  if (result != IDOK) return false;
  Printer()->SetOutputFileName(request.Value);
  return true;
}

bool TPrinterSetupDialog::RunRealDialog() {
  QPrinter& printer = *QtPrinterOf(*Printer());
  // A file name already set switches the shared QPrinter to PDF output into that file, so the
  // dialog opens on printing to it.
  if (!Printer()->OutputFileName().empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(FileNameToQString(Printer()->OutputFileName()));
  }
  QPrintDialog dialog(&printer, ActiveWindow());
  dialog.setWindowTitle(ToQ(Title.empty() ? "Print Setup" : Title));
  dialog.setOption(QAbstractPrintDialog::PrintToFile);
  // Printing to a file is offered, while the selection and page-range choices are turned off.
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  if (dialog.exec() != QDialog::Accepted) return false;
  // After acceptance, PDF output means a file was chosen and its name is kept; any other output
  // clears the stored name.
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
  Printer()->SetOutputFileName(toFile ? FileNameFromQString(printer.outputFileName()) : std::string());
  return true;
}
