/*
 * Holds images that are all scaled to the list's width and height, together with drawing contexts
 * that are built on first draw and kept in the same index order. Each add, delete or clear that
 * changes the contents calls every registered listener with the list. A resize that changes the
 * size clears the list. TImageLink ties one client to one list. It registers the client's change
 * handler and its free notification, undoes both when the list is switched, and forgets the list
 * when that list is removed.
 */
#include "vcl/ImgList.h"

#include <QIcon>
#include <QPixmap>

#include <algorithm>
#include <utility>
#include "qt/QtSide.h"
#include "vcl/Gdi.h"

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

TImageList::~TImageList() = default;

void TImageList::SetSize(int AWidth, int AHeight) {
  // An unchanged size keeps the images; any other size drops them all, because they were scaled to
  // the old size.
  if (AWidth == width_ && AHeight == height_) return;
  width_ = AWidth;
  height_ = AHeight;
  Clear();
}

int TImageList::Add(std::unique_ptr<QPixmap> image) {
  // A pixmap that could not be built, such as an unreadable file or bad XPM rows, gives -1 and
  // notifies no one.
  if (image->isNull()) return -1;
  // The aspect ratio is ignored, so a 24x16 image put into a 16x16 list is squeezed to 16x16.
  if (image->width() != width_ || image->height() != height_)
    *image = image->scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  images_.push_back(std::move(image));
  Changed();
  return Count() - 1;
}

int TImageList::AddXpm(const char* const* Xpm) { return Add(std::make_unique<QPixmap>(Xpm)); }

int TImageList::AddFromFile(const std::string& FileName) {
  return Add(std::make_unique<QPixmap>(QString::fromStdString(FileName)));
}

void TImageList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  images_.erase(images_.begin() + Index);
  // drawables_ only grows when an image is first drawn, so it may be shorter than images_; an
  // entry is erased only where one exists, which keeps both vectors aligned by index.
  if (Index < static_cast<int>(drawables_.size())) drawables_.erase(drawables_.begin() + Index);
  Changed();
}

void TImageList::Clear() {
  if (images_.empty()) return;
  images_.clear();
  drawables_.clear();
  Changed();
}

void TImageList::RegisterChanges(const TNotifyEvent& Listener) {
  // A listener that is already registered is not added again, so it is called once per change.
  if (std::find(listeners_.begin(), listeners_.end(), Listener) == listeners_.end()) listeners_.push_back(Listener);
}

void TImageList::UnRegisterChanges(const TNotifyEvent& Listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), Listener), listeners_.end());
}

void TImageList::Changed() {
  // The loop runs over a copy, so a listener that registers or unregisters during the call does
  // not disturb the iteration.
  const std::vector<TNotifyEvent> listeners = listeners_;
  for (const TNotifyEvent& listener : listeners) listener(this);
}

QPixmap TImageList::Pixmap(int Index) const {
  if (Index < 0 || Index >= Count()) return QPixmap();
  return *images_[static_cast<size_t>(Index)];
}

QPixmap ImagePixmap(const TImageList& List, int Index) { return List.Pixmap(Index); }

const TImageDC* ImageDrawable(const TImageList& List, int Index) {
  if (Index < 0 || Index >= List.Count()) return nullptr;
  const auto at = static_cast<size_t>(Index);
  // The vector is grown lazily to match images_, and each context is built the first time its
  // index is asked for. It is reused until Delete or Clear drops it.
  if (List.drawables_.size() < List.images_.size()) List.drawables_.resize(List.images_.size());
  if (!List.drawables_[at]) List.drawables_[at] = std::make_unique<TImageDC>(ImageDCOf(List.images_[at]->toImage()));
  return List.drawables_[at].get();
}
QIcon ImageIcon(const TImageList& List, int Index) { return List.Icon(Index); }

QIcon TImageList::Icon(int Index) const {
  const QPixmap pixmap = Pixmap(Index);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

TImageLink::TImageLink(TComponent* Client, TNotifyEvent OnChange) : client_(Client), onChange_(std::move(OnChange)) {}

bool TImageLink::Set(TImageList* Value) {
  // Setting the same list again re-registers nothing.
  if (images_ == Value) return false;
  if (images_) {
    images_->UnRegisterChanges(onChange_);
    images_->RemoveFreeNotification(client_);
  }
  images_ = Value;
  if (images_) {
    images_->RegisterChanges(onChange_);
    images_->FreeNotification(client_);
  }
  return true;
}

bool TImageLink::Freed(TComponent* AComponent, TOperation Operation) {
  // Only the removal of the list currently held counts; any other notification returns false and
  // keeps the link.
  if (Operation != opRemove || AComponent != images_) return false;
  images_ = nullptr;
  return true;
}
