#pragma once
// A file or socket descriptor that closes as its owner goes: the one owner type of the layer's
// descriptors.
class TDescriptor {
 public:
  TDescriptor() = default;
  explicit TDescriptor(int handle) : handle_(handle) {}
  TDescriptor(TDescriptor&& other) noexcept;
  TDescriptor& operator=(TDescriptor&& other) noexcept;
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  ~TDescriptor();

  int Handle() const { return handle_; }
  bool Valid() const { return handle_ >= 0; }
  // Closes the one held and takes the given one.
  void Reset(int handle);
  // False when the system reports that data written could not be kept (the close itself failed).
  bool Close();

 private:
  int handle_ = -1;
};
