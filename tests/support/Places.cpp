/*
 * Makes folders, files and disks that refuse writes, choosing the means by the effective user.
 * Root gets mounts, since permission bits do not stop it; others get chmod, and no small disk at
 * all. A refused mount becomes text in skipReason, which a test must look at before relying on the
 * place. Each destructor undoes what was set up, guided by the mounted and locked flags.
 */
#include "tests/support/Places.h"

#include <fcntl.h>      // Required for: open() of the filler
#include <sys/mount.h>  // Required for: mount(), umount2()
#include <sys/stat.h>   // Required for: chmod()
#include <unistd.h>     // Required for: geteuid(), write()

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tests/support/TestWorld.h"

namespace atelier::test {

namespace fs = std::filesystem;

namespace {

bool IsRoot() { return geteuid() == 0; }

bool MountTmpfs(const std::string& dir, size_t bytes, std::string* why) {
  std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) return true;
  *why = std::string("mounting a tmpfs was refused (") + std::strerror(errno) + ")";
  return false;
}

// Folders keep their read and search bits in both modes, so the walk can still enter them when it
// comes to unlock. Files go between 0644 and 0444, whatever mode they had before.
void SetMode(const std::string& root, bool writable) {
  std::error_code ec;
  auto dirMode = writable ? 0755 : 0555, fileMode = writable ? 0644 : 0444;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    ::chmod(it->path().c_str(), it->is_directory() ? dirMode : fileMode);
  ::chmod(root.c_str(), dirMode);
}

}  // namespace

// ---------------------------------------------------------------- LockableDir

LockableDir::LockableDir() : path_(MakeTempDir("atelier-lockable")) {
  std::string why;
  if (IsRoot()) mounted_ = MountTmpfs(path_, 64u << 20, &why);
  // The folder still exists and can be filled in this case, but Lock() will refuse.
  if (IsRoot() && !mounted_) skipReason = "as root only a read-only mount makes a folder read-only, and " + why;
}

LockableDir::~LockableDir() {
  // Entries cannot be deleted from a 0555 folder by an ordinary user, so the modes come back
  // before the tree is removed.
  Unlock();
  // A detaching unmount works even while a file inside is still open, and it leaves the bare mount
  // point for RemoveTree.
  if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  RemoveTree(path_);
}

bool LockableDir::Lock() {
  if (!skipReason.empty()) return false;
  if (mounted_) {
    // A remount replaces the flags, so nosuid and nodev are named again to keep them.
    if (mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
      skipReason = std::string("remounting the tmpfs read-only was refused (") + std::strerror(errno) + ")";
      return false;
    }
  } else {
    SetMode(path_, false);
  }
  // Set only on success, which makes Unlock() do nothing after a failed Lock() or on a second
  // call.
  locked_ = true;
  return true;
}

void LockableDir::Unlock() {
  if (!locked_) return;
  if (mounted_) mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, nullptr);
  else SetMode(path_, true);
  locked_ = false;
}

// ---------------------------------------------------------------- ReadOnlyFile

ReadOnlyFile::ReadOnlyFile(const std::string& file) : file_(file) {
  if (!IsRoot()) {
    ::chmod(file_.c_str(), 0444);
    return;
  }
  // A bind mount of the file over itself, then made read-only.
  if (mount(file_.c_str(), file_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    skipReason = std::string("as root only a read-only bind mount makes a file read-only, and it was refused (") +
                 std::strerror(errno) + ")";
    return;
  }
  // Recorded before the remount, so that the destructor also takes down a bind mount which stayed
  // writable.
  mounted_ = true;
  // Linux ignores the read-only flag while creating a bind mount, hence this second call.
  if (mount(nullptr, file_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    skipReason = std::string("remounting the bind mount read-only was refused (") + std::strerror(errno) + ")";
}

ReadOnlyFile::~ReadOnlyFile() {
  if (mounted_) umount2(file_.c_str(), MNT_DETACH);
  else ::chmod(file_.c_str(), 0644);
}

// ---------------------------------------------------------------- SmallDisk

SmallDisk::SmallDisk(size_t bytes) : path_(MakeTempDir("atelier-smalldisk")) {
  if (!IsRoot()) {
    skipReason = "a full disk needs a small tmpfs, which only root may mount";
    return;
  }
  mounted_ = MountTmpfs(path_, bytes, &skipReason);
}

SmallDisk::~SmallDisk() {
  if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  RemoveTree(path_);
}

bool SmallDisk::Fill() {
  int fd = ::open(Path("filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A short write counts as progress and the same size is tried again. Each ENOSPC halves it:
  // 4096, 2048 and so on down to 1, and only a refused single byte means full. Another error ends
  // the loop with false.
  std::vector<char> block(4096, 'f');
  bool full = false;
  for (size_t size = block.size(); size > 0;) {
    ssize_t n = ::write(fd, block.data(), size);
    if (n < 0 && errno == ENOSPC) {
      // Down to the last bytes: smaller and smaller blocks, until not one byte fits.
      if (size == 1) {
        full = true;
        break;
      }
      size /= 2;
    } else if (n < 0) {
      break;
    }
  }
  ::close(fd);
  return full;
}

void SmallDisk::Free() {
  // With the error code, a filler that is already gone does not throw.
  std::error_code ec;
  fs::remove(Path("filler"), ec);
}

}  // namespace atelier::test
