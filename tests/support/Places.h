#pragma once
// Places on disk that misbehave on purpose, for the tests of damaged and unwritable player data:
// a folder that turns read-only, a file that turns read-only, a small disk that fills up. Root
// ignores file permissions, so as root these are mounts (a tmpfs, a read-only bind mount); as
// another user they are permissions. Where neither works (root without the right to mount, or a
// user for the small disk) `skipReason` says why, and the test skips with it.
#include <string>

namespace atelier::test {

// A fresh folder to fill first and make read-only afterwards.
class LockableDir {
 public:
  LockableDir();
  ~LockableDir();
  LockableDir(const LockableDir&) = delete;
  LockableDir& operator=(const LockableDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  // Makes the folder and everything in it read-only (false with skipReason set when it cannot).
  bool Lock();
  void Unlock();
  std::string skipReason;

 private:
  std::string path_;
  bool mounted_ = false;
  bool locked_ = false;
};

// One file made read-only where it lies, its folder staying writable; undone when it goes.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::string& file);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  bool ok() const { return skipReason.empty(); }
  std::string skipReason;

 private:
  std::string file_;
  bool mounted_ = false;
};

// A tmpfs of a few hundred kilobytes that a test fills to the last byte (root with mount rights only).
class SmallDisk {
 public:
  explicit SmallDisk(size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool ok() const { return skipReason.empty(); }
  const std::string& path() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  // Writes a filler file until the disk refuses; true when the disk is full.
  bool Fill();
  // Frees the filler again.
  void Free();
  std::string skipReason;

 private:
  std::string path_;
  bool mounted_ = false;
};

}  // namespace atelier::test
