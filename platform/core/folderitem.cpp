#include "platform/core/folderitem.h"

#include "platform/core/picture.h"
#include "platform/core/process.h"
#include "platform/start/start.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool IsDir(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string StripTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string ParentPath(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path names once its links are followed, also a last one that
// names nothing yet; empty when the links cannot be read or go round.
std::string LinkedFile(std::string path) {
  constexpr int kMostLinks = 40;  // as the system's own limit
  for (int link = 0; link < kMostLinks; ++link) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return {};
    const std::string next(buffer, static_cast<size_t>(n));
    path = next.front() == '/' ? next : ParentPath(path) + "/" + next;
  }
  return {};
}

// The new text of a file is written beside it under ".<name>.<pid>.<n>",
// after the process that writes it.
std::string NewTextStem(const std::string& target, pid_t pid) {
  return ParentPath(target) + "/." + FileName(target) + "." + std::to_string(pid) + ".";
}

// The process that wrote a new text beside the target, from its name; 0 when
// the name is not one of those.
pid_t NewTextWriter(const std::string& target, std::string_view name) {
  const std::string prefix = "." + FileName(target) + ".";
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return 0;
  const std::string_view attempt = name.substr(dot + 1);
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dot, pid);
  if (error != std::errc() || end != name.data() + dot || pid <= 0 || attempt.empty() ||
      !std::all_of(attempt.begin(), attempt.end(), digit))
    return 0;
  return pid;
}

// A save killed before its rename leaves its new text beside the file for
// good: once the process that wrote it is gone, nothing will finish it. Only
// regular files of ours go, never those of a process that still runs.
void RemoveUnfinishedSaves(const std::string& target) {
  DIR* folder = ::opendir(ParentPath(target).c_str());
  if (!folder) return;
  while (const dirent* e = ::readdir(folder)) {
    const pid_t writer = NewTextWriter(target, e->d_name);
    struct stat st {};
    if (writer == 0 || ::fstatat(::dirfd(folder), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    if (::kill(writer, 0) != 0 && errno == ESRCH) ::unlinkat(::dirfd(folder), e->d_name, 0);
  }
  ::closedir(folder);
}

// The program inside a bundle folder: Contents/MacOS/<name>, AppRun, an
// executable named as the bundle, or the only executable in Contents/MacOS.
std::string BundleExecutable(const std::string& bundle) {
  std::string stem = FileName(bundle);
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".app") == 0) stem.resize(stem.size() - 4);
  for (const std::string& candidate :
       {bundle + "/Contents/MacOS/" + stem, bundle + "/AppRun", bundle + "/" + stem})
    if (IsExecutableFile(candidate)) return candidate;
  FolderItem macos(bundle + "/Contents/MacOS");
  std::string only;
  for (int32_t i = 1; i <= macos.Count(); ++i) {
    const std::string candidate = bundle + "/Contents/MacOS/" + macos.Item(i)->Name();
    if (!IsExecutableFile(candidate)) continue;
    if (!only.empty()) return {};
    only = candidate;
  }
  return only;
}

}  // namespace

String TextInputStream::ReadLine() {
  if (pos_ >= content_.size()) return {};
  size_t end = content_.find('\n', pos_);
  if (end == std::string::npos) end = content_.size();
  std::string line = content_.substr(pos_, end - pos_);
  pos_ = end + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

TextOutputStream::TextOutputStream(int fd, std::string temp, std::string target)
    : fd_(fd), temp_(std::move(temp)), target_(std::move(target)) {}

TextOutputStream::~TextOutputStream() { Discard(); }

void TextOutputStream::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

void TextOutputStream::Fail(int error) {
  Discard();
  throw IOException(target_ + ": " + std::strerror(error));
}

void TextOutputStream::WriteLine(std::string_view line) {
  if (fd_ < 0) Fail(EBADF);
  std::string data(line);
  data += EndOfLine;
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(n < 0 ? errno : ENOSPC);
    p += n;
    left -= static_cast<size_t>(n);
  }
}

// The new text is on the disk before it takes the old one's place, so that
// a power cut leaves one or the other whole. The folder is synced too, for
// the rename to last; by then the file is replaced, so a failure there is
// not one of the save.
void TextOutputStream::Close() {
  if (fd_ < 0) return;
  if (::fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  temp_.clear();
  const int folder = ::open(ParentPath(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

FolderItem::FolderItem(std::string path) : path_(StripTrailingSlash(std::move(path))) {}

String FolderItem::AbsolutePath() const {
  if (path_ == "/") return path_;
  return IsDir(path_) ? path_ + "/" : path_;
}

String FolderItem::Name() const { return FileName(path_); }

bool FolderItem::Exists() const {
  struct stat st {};
  return ::stat(path_.c_str(), &st) == 0;
}

bool FolderItem::Directory() const { return IsDir(path_); }

const std::vector<std::string>& FolderItem::Entries() {
  if (!entries_) {
    entries_.emplace();
    if (DIR* dir = ::opendir(path_.c_str())) {
      while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") entries_->push_back(name);
      }
      ::closedir(dir);
      std::sort(entries_->begin(), entries_->end());
    }
  }
  return *entries_;
}

int32_t FolderItem::Count() { return static_cast<int32_t>(Entries().size()); }

Ref<FolderItem> FolderItem::Item(int32_t i) {
  const auto& entries = Entries();
  if (i < 1 || i > static_cast<int32_t>(entries.size())) return nullptr;
  return Child(entries[static_cast<size_t>(i - 1)]);
}

Ref<FolderItem> FolderItem::Child(const String& name) const {
  return New<FolderItem>(path_ == "/" ? "/" + name : path_ + "/" + name);
}

Ref<FolderItem> FolderItem::Parent() const {
  if (path_ == "/") return nullptr;
  return New<FolderItem>(ParentPath(path_));
}

// Text files are regular files. Opening without blocking keeps a named pipe
// with no writer (or no reader) from holding the program until one comes; the
// flag changes nothing for a regular file.
Ref<TextInputStream> FolderItem::OpenAsTextFile() const {
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  std::string content;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return New<TextInputStream>(std::move(content));
}

// Only a regular file that may be written is replaced: a named pipe or a
// folder in its place, or a file locked against writing, is a file that
// cannot be made. Links are followed, so that the file they name is written
// (made, when it does not exist yet) and the links stay. The new text goes to
// a hidden file of its own beside that one, named after it and the process,
// with the old file's permissions (a new file's: 0644 less the umask).
Ref<TextOutputStream> FolderItem::CreateTextFile() const {
  std::string target = LinkedFile(path_);
  if (target.empty()) return nullptr;
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0)) return nullptr;
  RemoveUnfinishedSaves(target);
  const std::string stem = NewTextStem(target, ::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = stem + std::to_string(attempt);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0644);
    if (fd >= 0) {
      if (exists) ::fchmod(fd, st.st_mode & 07777);
      return New<TextOutputStream>(fd, std::move(temp), std::move(target));
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

Ref<Picture> FolderItem::OpenAsPicture() const { return OpenPictureFile(path_); }

// What starts runs in the item's folder: a folder's own, a file's the one
// that holds it, for the opener as for a program.
bool FolderItem::Launch(bool /*activate*/) const {
  std::string program;
  if (IsDir(path_)) {
    program = BundleExecutable(path_);
  } else if (IsExecutableFile(path_)) {
    program = path_;
  }
  const std::string folder = IsDir(path_) ? path_ : ParentPath(path_);
  if (program.empty()) return OpenWithDesktop(path_, folder);
  return StartDetached({program}, folder);
}

Ref<FolderItem> GetFolderItem(const String& path, int32_t /*pathMode*/) {
  if (path.empty() || path.front() != '/') return nullptr;
  if (path.back() == '/') {
    struct stat st {};
    if (::lstat(StripTrailingSlash(path).c_str(), &st) != 0) return nullptr;
    return New<FolderItem>(path);
  }
  if (!IsDir(ParentPath(path))) return nullptr;
  return New<FolderItem>(path);
}

namespace SpecialFolder {

Ref<FolderItem> Preferences() {
  const std::string dir = PreferencesPath();
  if (dir.empty()) return nullptr;
  if (!IsDir(dir) && !QDir().mkpath(QString::fromStdString(dir))) return nullptr;
  if (!IsDir(dir)) return nullptr;
  return New<FolderItem>(dir);
}

Ref<FolderItem> Applications() {
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return nullptr;
  const std::string dir = StripTrailingSlash(home) + "/Applications";
  if (!IsDir(dir)) return nullptr;
  return New<FolderItem>(dir);
}

}  // namespace SpecialFolder

}  // namespace platform
