/*
 * Builds the print dialog in code and sends the main editor's text to the printer. The constructor
 * places the controls and calls FormCreate directly, which sets defaults from the editor's current
 * selection. The setup button and the no-printer case both use the main form's printer setup
 * dialog. The print button assembles header, footer and options, prints, and closes the dialog
 * with mrOk.
 */
#include "Print.h"

#include "Unit1.h"
#include "editctl/qzCustomEdit.h"
#include "editctl/qzPrint.h"
#include "support/SpinEdit.h"
#include "vcl/Dialogs.h"
#include "vcl/FileNames.h"
#include "vcl/Printers.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace Corvane {

namespace {

template <class T>
T* Place(T* control, TWinControl* parent, const std::string& name, const std::string& caption, TRect bounds) {
  // Empty captions are skipped, so such a control keeps its own. Right and Bottom go into
  // SetBounds' width and height positions, so the rectangles here hold left, top, width and
  // height.
  control->SetName(name);
  control->SetParent(parent);
  if (!caption.empty()) control->SetCaption(caption);
  control->SetBounds(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
  return control;
}

}  // namespace

TPrintForm::TPrintForm(TForm1* AOwner) : TForm(AOwner), mainForm_(AOwner) {
  SetName("PrintForm");
  SetCaption("Print");
  SetBounds(0, 0, 300, 215);
  SetPosition(poMainFormCenter);
  SetupButton = Place(new TButton(this), this, "SetupButton", "Prin&ter setup", TRect{8, 8, 110, 25});
  SetupButton->OnClick = TNotifyEvent(this, &TPrintForm::SetupButtonClick);
  GroupBox1 = Place(new TGroupBox(this), this, "GroupBox1", "Printing options", TRect{8, 40, 280, 100});
  PrintSel = Place(new TCheckBox(this), GroupBox1, "PrintSel", "Print &selection", TRect{10, 18, 150, 17});
  SynHighl = Place(new TCheckBox(this), GroupBox1, "SynHighl", "Syntax &highlighting", TRect{10, 40, 150, 17});
  UseColor = Place(new TCheckBox(this), GroupBox1, "UseColor", "&Use color", TRect{10, 62, 150, 17});
  Copies = Place(new TOmSpinEdit(this), GroupBox1, "Copies", "", TRect{220, 30, 41, 21});
  // Keeps the copy count between 1 and 99, two digits at most.
  Copies->MinValue = 1;
  Copies->MaxValue = 99;
  Copies->SetValue(1);
  Copies->SetMaxLength(2);
  CopiesLabel = Place(new TLabel(this), GroupBox1, "CopiesLabel", "C&opies", TRect{170, 33, 45, 15});
  CopiesLabel->SetFocusControl(Copies);
  PrintButton = Place(new TButton(this), this, "PrintButton", "&Print", TRect{120, 150, 75, 25});
  PrintButton->SetDefault(true);
  PrintButton->OnClick = TNotifyEvent(this, &TPrintForm::PrintButtonClick);
  CancelButton = Place(new TButton(this), this, "CancelButton", "&Cancel", TRect{205, 150, 75, 25});
  CancelButton->Cancel = true;
  CancelButton->ModalResult = mrCancel;
  // Called directly rather than through OnCreate, so the defaults are in place as soon as
  // construction returns.
  FormCreate(this);
}

void TPrintForm::FormCreate(TObject*) {
  SynHighl->SetChecked(true);
  UseColor->SetChecked(true);
  Copies->SetIntValue(1);
  // Printing the selection is offered, and preselected, only when the editor has selected text.
  const bool selection = !mainForm_->Editor->SelText().empty();
  PrintSel->SetEnabled(selection);
  PrintSel->SetChecked(selection);
}

void TPrintForm::SetupButtonClick(TObject*) { mainForm_->PrinterSetupDialog1->Execute(); }

void TPrintForm::PrintButtonClick(TObject*) {
  // With no printer installed the only place to print to is a PDF file, so one is asked for first.
  if (Printer()->Printers().empty() && Printer()->OutputFileName().empty() &&
      !mainForm_->PrinterSetupDialog1->Execute())
    return;
  // Reaching here means a printer exists, an output file is set, or the setup dialog was
  // confirmed. Cancelling that dialog leaves this dialog open.
  TqzCustomEdit& editor = *mainForm_->Editor;
  TStringList header;
  TStringList footer;
  // Each line carries its alignment as the list object. The $...$ words are left for PrintText to
  // fill in.
  header.AddObject("File: $title$", PrintAlignmentObject(taCenter));
  header.AddObject("Printing Time and Date: $time$ $date$", PrintAlignmentObject(taLeftJustify));
  header.AddObject("", PrintAlignmentObject(taLeftJustify));
  footer.AddObject("", PrintAlignmentObject(taLeftJustify));
  footer.AddObject("Page Number: $pagenum$ Printing Date/Time: $datetime$", PrintAlignmentObject(taRightJustify));
  TqzPrintOptions options;
  options.SelectedOnly = PrintSel->Checked();
  // Highlighting is requested only when the editor has a highlighter attached.
  options.Highlight = SynHighl->Checked() && editor.HighLighter() != nullptr;
  options.Monochrome = !UseColor->Checked();
  options.Copies = Copies->IntValue();
  options.MarginUnits = muMillimeters;
  options.Margins = TRect{15, 8, 5, 5};
  // The title is the current file's name without its folder.
  options.Title = FileNameToText(ExtractFileName(mainForm_->CurrentFileName()));
  options.Header = &header;
  options.Footer = &footer;
  editor.PrintText(editor.Font(), options);
  // Only a completed print closes the dialog with mrOk.
  SetModalResult(mrOk);
}

}  // namespace Corvane
