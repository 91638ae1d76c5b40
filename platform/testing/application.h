#pragma once
// The executable placed where a test wants it, and addresses kept instead of
// opened in a browser.
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/stand_in.h"
#include "platform/widgets/application.h"

namespace platform::test {

class ExecutableAt : public StandIn<ExecutableLocation> {
 public:
  explicit ExecutableAt(std::string path) : path_(std::move(path)) {}
  void MoveTo(std::string path) { path_ = std::move(path); }
  std::string Path() override { return path_; }

 private:
  std::string path_;
};

class UrlRecorder : public StandIn<UrlOpener> {
 public:
  std::vector<std::string> shown;

  void Open(const std::string& url) override { shown.push_back(url); }
};

}  // namespace platform::test
