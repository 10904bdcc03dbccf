#pragma once
// One source's display in a brisca-cli run of several sources side by side (SideBySideRun):
// its own caption, progress, status and rows.
#include <functional>
#include <string>

#include "cli/console_surface.h"
#include "providers/run_request.h"

namespace brisca::cli {

class LaneSurface : public ConsoleSurface {
 public:
  // Called after each change of caption or progress with the lane's part of the progress
  // line (GBK); may be empty.
  using ProgressListener = std::function<void(const std::string&)>;
  // Called with each ready row, on the lane's thread.
  using RowListener = std::function<void(const RunRow&)>;

  LaneSurface(std::string id, ProgressListener progress, RowListener rows);

  const std::string& Id() const { return id_; }

 protected:
  // "web 搜索中 3/10": the status text is left out, four of them would not fit on a line. The
  // listener is told with the lock released (it takes the run's progress lock).
  void Changed(const Progress& progress, Change change,
               std::unique_lock<std::mutex>& lock) override;
  void RowShown(const RunRow& row) override;

 private:
  const std::string id_;
  const ProgressListener progress_;
  const RowListener rows_;
};

}  // namespace brisca::cli
