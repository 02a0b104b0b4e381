/*
 * Owns one descriptor, with -1 meaning none, and closes it on destruction or replacement; a
 * moved-from object holds -1.
 */
#include "vcl/Descriptor.h"

#include <unistd.h>

#include <utility>

TDescriptor::TDescriptor(TDescriptor&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

TDescriptor& TDescriptor::operator=(TDescriptor&& other) noexcept {
  // A self-move is skipped so that the handle is not closed under itself.
  if (this != &other) Reset(std::exchange(other.handle_, -1));
  return *this;
}

TDescriptor::~TDescriptor() { Close(); }

void TDescriptor::Reset(int handle) {
  Close();
  handle_ = handle;
}

bool TDescriptor::Close() {
  if (handle_ < 0) return true;
  return ::close(std::exchange(handle_, -1)) == 0;
}
