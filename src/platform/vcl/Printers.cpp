/*
 * Drives a QPrinter through BeginDoc, any number of NewPage calls, and then EndDoc or Abort. When
 * a file name is known, either set on the object or given by the PDF output format, a QPdfWriter
 * renders into an in-memory buffer that EndDoc saves with WriteFileReplacing. Otherwise painting
 * goes straight to the QPrinter. TPrinterDC connects the shared QPainter to the canvas, clips it
 * to the printable area and answers resolution and offset queries. Printer() hands out one
 * process-wide instance.
 */
#include "vcl/Printers.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <utility>

#include "qt/QtConvert.h"
#include "qt/QtSide.h"
#include "vcl/Classes.h"
#include "vcl/FileNames.h"
#include "vcl/ReplaceFile.h"

namespace {

// The printer's device context: a painter context that also answers resolution and offset queries.
class TPrinterDC : public TPainterDC {
 public:
  TPrinterDC(QPainter* painter, const QPageLayout& layout, int dpi)
      : TPainterDC(TRect{0, 0, 0, 0}), dpi_(dpi) {
    SetPainterOf(*this, painter);
    // The printable rectangle is in device pixels, so the offset and clip follow the margins: a
    // quarter-inch margin at 600 dpi starts at (150, 150).
    const QRect paint = layout.paintRectPixels(dpi);
    offset_ = paint.topLeft();
    State().Clip = TRect{0, 0, paint.width(), paint.height()};
  }
  int DeviceCaps(int index) const override {
    switch (index) {
      case LOGPIXELSX:
      case LOGPIXELSY:
        return dpi_;
      case PHYSICALOFFSETX:
        return offset_.x();
      case PHYSICALOFFSETY:
        return offset_.y();
      // Any capability other than resolution and physical offset reads as 0.
      default:
        return 0;
    }
  }

 private:
  int dpi_;
  QPoint offset_;
};

}  // namespace

struct TPrinter::TImpl {
  // High resolution makes resolution() report the device's own dpi, which sizes the page, the
  // fonts and the PDF.
  QPrinter printer{QPrinter::HighResolution};
  // A file job: the PDF is made in memory and saved as every file is, only when the job ends normally.
  std::string fileName;
  QByteArray bytes;
  // The buffer writes into bytes. The QPdfWriter is reset in Finish before the buffer is reset in
  // EndDoc or Abort, so the PDF is finished while its buffer still exists.
  std::unique_ptr<QBuffer> file;
  std::unique_ptr<QPdfWriter> pdf;
  QPainter painter;
  std::unique_ptr<TPrinterDC> dc;
  // Points at either pdf or printer while a job runs, and is null otherwise.
  QPagedPaintDevice* device = nullptr;
};

TPrinter::TPrinter() : impl_(std::make_unique<TImpl>()), canvas_(std::make_unique<TCanvas>()) {
  // Not full page, so page layouts measure the paint rectangle inside the margins.
  impl_->printer.setFullPage(false);
}

TPrinter::~TPrinter() {
  // Destroying the printer mid-job aborts the job, so no file is written.
  if (printing_) Abort();
}

TCanvas* TPrinter::Canvas() {
  // The font's resolution is only updated outside a job, so sizes set before BeginDoc match the
  // printer's dpi.
  if (!printing_) canvas_->Font()->PixelsPerInch = impl_->printer.resolution();
  return canvas_.get();
}

int TPrinter::PageWidth() const {
  return impl_->printer.pageLayout().paintRectPixels(impl_->printer.resolution()).width();
}

int TPrinter::PageHeight() const {
  return impl_->printer.pageLayout().paintRectPixels(impl_->printer.resolution()).height();
}

// Values below 1 become 1; for example 0 prints one copy.
void TPrinter::SetCopies(int Value) { copies_ = std::max(1, Value); }

TPrinterOrientation TPrinter::Orientation() const {
  return impl_->printer.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
  impl_->printer.setPageOrientation(Value == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

std::vector<std::string> TPrinter::Printers() const {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(FromQString(name));
  return names;
}

int TPrinter::PrinterIndex() const {
  // PDF output reports -1, matching SetPrinterIndex(-1).
  if (impl_->printer.outputFormat() != QPrinter::NativeFormat) return -1;
  const QStringList names = QPrinterInfo::availablePrinterNames();
  // A printer name that is no longer available gives -1 from indexOf.
  return static_cast<int>(names.indexOf(impl_->printer.printerName()));
}

void TPrinter::SetPrinterIndex(int Value) {
  if (printing_) throw EPrinter("Printing in progress");
  const QStringList names = QPrinterInfo::availablePrinterNames();
  // -1 is accepted and selects PDF output.
  if (Value < -1 || Value >= names.size()) throw EPrinter("Printer selected is not valid");
  if (Value == -1) {
    impl_->printer.setOutputFormat(QPrinter::PdfFormat);
    return;
  }
  impl_->printer.setOutputFormat(QPrinter::NativeFormat);
  impl_->printer.setPrinterName(names[Value]);
}

QPrinter* TPrinter::QtPrinter() const { return &impl_->printer; }
QPrinter* QtPrinterOf(const TPrinter& Printer) { return Printer.QtPrinter(); }

void TPrinter::BeginDoc() {
  if (printing_) throw EPrinter("Printing in progress");
  QPrinter& printer = impl_->printer;
  std::string fileName = outputFileName_;
  // An explicit output file name wins; the PDF format's own file name is used only when none is
  // set.
  if (fileName.empty() && printer.outputFormat() == QPrinter::PdfFormat)
    fileName = FileNameFromQString(printer.outputFileName());
  if (fileName.empty() && printer.outputFormat() == QPrinter::PdfFormat)
    throw EPrinter("No printer is installed: choose a PDF file to print to in the printer set-up");
  const int dpi = printer.resolution();
  if (!fileName.empty()) {
    impl_->fileName = fileName;
    impl_->bytes.clear();
    impl_->file = std::make_unique<QBuffer>(&impl_->bytes);
    impl_->file->open(QIODevice::WriteOnly);
    impl_->pdf = std::make_unique<QPdfWriter>(impl_->file.get());
    impl_->pdf->setResolution(dpi);
    impl_->pdf->setPageLayout(printer.pageLayout());
    impl_->pdf->setTitle(ToQString(title_));
    impl_->pdf->setCreator(QStringLiteral("Corvane"));
    impl_->device = impl_->pdf.get();
  } else {
    printer.setDocName(ToQString(title_));
    printer.setCopyCount(copies_);
    impl_->device = &printer;
  }
  // On failure the writer and buffer are dropped, so the next BeginDoc starts from scratch.
  if (!impl_->painter.begin(impl_->device)) {
    impl_->pdf.reset();
    impl_->file.reset();
    impl_->device = nullptr;
    throw EPrinter("The printer \"" + FromQString(printer.printerName()) + "\" cannot be opened");
  }
  // The context takes the active device's layout; the PDF writer was given the printer's layout
  // above.
  impl_->dc = std::make_unique<TPrinterDC>(&impl_->painter, impl_->device->pageLayout(), dpi);
  canvas_->SetHandle(impl_->dc->Handle());
  printing_ = true;
  aborted_ = false;
  pageNumber_ = 1;
}

void TPrinter::NewPage() {
  if (!printing_) throw EPrinter("Printer is not currently printing");
  impl_->device->newPage();
  ++pageNumber_;
}

void TPrinter::Finish() {
  // The canvas lets go of the handle before the painter ends, so it keeps no handle to an ended
  // painter.
  canvas_->SetHandle(nullptr);
  impl_->painter.end();
  impl_->dc.reset();
  impl_->pdf.reset();
  impl_->device = nullptr;
  printing_ = false;
}

void TPrinter::EndDoc() {
  if (!printing_) throw EPrinter("Printer is not currently printing");
  Finish();
  // A printer job has nothing more to do; only a file job goes on to save its bytes.
  if (!impl_->file) return;
  impl_->file.reset();
  // The bytes are moved out, so the job's buffer is empty whether or not the save succeeds.
  const QByteArray bytes = std::exchange(impl_->bytes, QByteArray());
  try {
    WriteFileReplacing(impl_->fileName, [&](TStream& stream) { stream.WriteBuffer(bytes.constData(), bytes.size()); });
  } catch (const EStreamError& e) {
    // A stream failure comes back as EPrinter naming the file.
    throw EPrinter("Cannot write \"" + FileNameToText(impl_->fileName) + "\": " + e.Message);
  }
}

void TPrinter::Abort() {
  if (!printing_) return;
  // Only a printer job is aborted on the QPrinter; a file job just discards its buffered bytes.
  if (!impl_->file) impl_->printer.abort();
  Finish();
  impl_->file.reset();  // the file is not written
  impl_->bytes.clear();
  aborted_ = true;
}

TPrinter* Printer() {
  // Built on first call and shared by every caller.
  static TPrinter printer;
  return &printer;
}
