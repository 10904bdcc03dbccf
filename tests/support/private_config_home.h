#pragma once
// Included by every window test. Before main runs, XDG_CONFIG_HOME points at a fresh folder
// of the test process's own, removed when it ends: no test reads or writes the user's window
// settings or source definitions, and each starts from none. (A test that starts the program
// as a child passes the same variable on, or one of its own.)
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace brisca::testing {

class PrivateConfigHome {
 public:
  PrivateConfigHome() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "brisca-config-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  ~PrivateConfigHome() {
    std::error_code error;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
  }
  PrivateConfigHome(const PrivateConfigHome&) = delete;
  PrivateConfigHome& operator=(const PrivateConfigHome&) = delete;

  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
};

inline const PrivateConfigHome kPrivateConfigHome;

}  // namespace brisca::testing
