#pragma once
// Files and folders by absolute POSIX path. A folder's path ends with "/", so
// a folder's path followed directly by a name is that item's path.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/text.h"

namespace platform {

class Picture;

class TextInputStream {
 public:
  explicit TextInputStream(std::string content) : content_(std::move(content)) {}
  // The next line without its line end; the empty text past the end.
  String ReadLine();
  bool IsEOF() const { return pos_ >= content_.size(); }

 private:
  std::string content_;
  size_t pos_ = 0;
};

// A file that could not be written; it holds what it held before.
class IOException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A new text for a file, which takes the file's place whole at Close: the
// file holds either what it held before or all of the new text, also when
// the program stops in between. Dropped without Close, the stream leaves the
// file as it was.
class TextOutputStream {
 public:
  // fd: the new text's own file at temp, which replaces target at Close.
  TextOutputStream(int fd, std::string temp, std::string target);
  ~TextOutputStream();
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;
  // Both raise IOException when the text cannot be written: the file then
  // keeps what it held before, and the stream is closed.
  void WriteLine(std::string_view line);
  void Close();

 private:
  void Discard();
  [[noreturn]] void Fail(int error);
  int fd_;
  std::string temp_;
  std::string target_;
};

class FolderItem {
 public:
  explicit FolderItem(std::string path);

  String AbsolutePath() const;  // a folder's ends with "/"
  String Name() const;
  bool Exists() const;
  bool Directory() const;
  // Entries of a folder (0 for a file or a missing item), read once.
  int32_t Count();
  // Entry i, counted from 1 in name order; nil out of range.
  Ref<FolderItem> Item(int32_t i);
  Ref<FolderItem> Child(const String& name) const;
  Ref<FolderItem> Parent() const;

  Ref<TextInputStream> OpenAsTextFile() const;  // nil when it cannot be read
  // A new text for the file (made when missing); nil when it cannot be made.
  Ref<TextOutputStream> CreateTextFile() const;
  Ref<Picture> OpenAsPicture() const;  // nil when no readable picture
  // Starts the item as StartDetached does, in the item's folder: a bundle
  // folder by its executable, an executable file directly, anything else with
  // the desktop's opener, xdg-open. False when nothing could be started.
  bool Launch(bool activate = true) const;

 private:
  const std::vector<std::string>& Entries();
  std::string path_;  // without a trailing "/" (except the root)
  std::optional<std::vector<std::string>> entries_;
};

// Nil for an empty or relative path, a folder path (ending in "/") where
// nothing is, or a path whose parent folder does not exist.
Ref<FolderItem> GetFolderItem(const String& path, int32_t pathMode = 0);

namespace SpecialFolder {
// $XDG_CONFIG_HOME, else ~/.config; made when missing; nil when it cannot be.
Ref<FolderItem> Preferences();
// ~/Applications; nil when missing.
Ref<FolderItem> Applications();
}  // namespace SpecialFolder

}  // namespace platform
