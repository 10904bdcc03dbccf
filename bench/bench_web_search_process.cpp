// brisca-cli as a whole process (its start included) running the 100-page web search against
// the emulator (pages of 190 KB, every answer held back 20 ms), next to a bare libcurl client
// process that makes the same requests one after another on one kept connection; both in
// turn, five times each, in one run. Prints the medians, the ratio of each pair's times and
// brisca-cli's CPU time per request, and exits 1 when a goal is missed (at most 1.02 times the
// bare client; at most 0.6 ms CPU a page).
//
//   build/normal/bench/bench_web_search_process [DELAY_MS]
//   build/normal/bench/bench_web_search_process --serve TARGETS_FILE
//       serves the pages until it is killed, after writing the requests of one search into
//       TARGETS_FILE; it prints the two commands to time with an outside tool
//   build/normal/bench/bench_web_search_process --bare ORIGIN TARGETS_FILE
//       the bare client alone
#include <curl/curl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/web_search_emulator.h"

extern char** environ;

namespace {

using namespace brisca::testkit;
using Clock = std::chrono::steady_clock;

constexpr int kPages = 100;
constexpr int kRounds = 5;
// About 6300 characters of snippet a hit make a page of ten hits 190 KB.
constexpr std::size_t kCaptionCharacters = 6300;

struct ProcessTimes {
  double wallMs = 0;
  double cpuMs = 0;  // user and system time of the process
  int status = -1;
};

double Ms(const timeval& time) {
  return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
}

// Runs `args` with standard output into `outputFile` and standard error thrown away.
ProcessTimes RunProcess(const std::vector<std::string>& args, const std::string& outputFile) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ProcessTimes times;
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    rusage usage{};
    if (wait4(pid, &times.status, 0, &usage) == pid) {
      times.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
    }
  }
  times.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return times;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int Bare(const std::string& origin, const std::string& targetsFile) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* curl = curl_easy_init();
  auto discard = +[](char*, size_t size, size_t count, void*) { return size * count; };
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
  int failures = 0;
  for (const std::string& target : ReadLines(targetsFile)) {
    const std::string url = origin + target;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    if (curl_easy_perform(curl) != CURLE_OK) ++failures;
  }
  curl_easy_cleanup(curl);
  return failures == 0 ? 0 : 1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Site {
  WebSearchEmulator web;
  explicit Site(std::chrono::milliseconds delay) {
    web.SetCountText(std::to_string(kPages * 10));
    web.SetHits(WebSearchEmulator::NumberedHits(kPages * 10));
    web.SetCaptionCharacters(kCaptionCharacters);
    web.Site().SetDelay(delay);
    web.PointHostVariable();
  }
};

std::string SelfPath() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

std::vector<std::string> CliCommand() {
  return {BRISCA_CLI_PATH, "--source", "web", "测试"};
}

// One search by brisca-cli; writes its requests to `targetsFile`; the rows it printed.
std::size_t RecordTargets(Site& site, const std::string& targetsFile, const std::string& rows) {
  site.web.Site().ClearRequests();
  RunProcess(CliCommand(), rows);
  std::ofstream out(targetsFile);
  for (const std::string& target : site.web.Site().Targets()) out << target << '\n';
  return ReadLines(rows).size();
}

int Serve(const std::string& targetsFile) {
  Site site(std::chrono::milliseconds(20));
  RecordTargets(site, targetsFile, "/dev/null");
  std::printf("env BRISCA_WEB_SEARCH_HOST=%s %s --source web 测试\n", site.web.HostPort().c_str(),
              BRISCA_CLI_PATH);
  std::printf("%s --bare %s %s\n", SelfPath().c_str(), site.web.Site().Origin().c_str(),
              targetsFile.c_str());
  std::fflush(stdout);
  while (true) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--bare") return Bare(argv[2], argv[3]);
  if (argc == 3 && std::string(argv[1]) == "--serve") return Serve(argv[2]);
  const auto delay = std::chrono::milliseconds(argc > 1 ? std::atoi(argv[1]) : 20);
  Site site(delay);
  const std::string dir = std::filesystem::temp_directory_path() /
                          ("bench_web_search_process." + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string targetsFile = dir + "/targets", rowsFile = dir + "/rows";
  const std::size_t rows = RecordTargets(site, targetsFile, rowsFile);
  const std::size_t requests = ReadLines(targetsFile).size();
  const std::vector<std::string> bare = {SelfPath(), "--bare", site.web.Site().Origin(),
                                         targetsFile};

  std::vector<double> cliMs, bareMs, ratios, cpuMs, bareCpuMs;
  bool allExited = true;
  for (int round = 0; round < kRounds; ++round) {
    const ProcessTimes cli = RunProcess(CliCommand(), "/dev/null");
    const ProcessTimes client = RunProcess(bare, "/dev/null");
    allExited = allExited && cli.status == 0 && client.status == 0;
    cliMs.push_back(cli.wallMs);
    bareMs.push_back(client.wallMs);
    ratios.push_back(cli.wallMs / client.wallMs);
    cpuMs.push_back(cli.cpuMs);
    bareCpuMs.push_back(client.cpuMs);
  }
  std::filesystem::remove_all(dir);

  const double ratio = Median(ratios);
  const double cpuPerPage = Median(cpuMs) / static_cast<double>(requests);
  std::printf("web search, %d pages of about 190 KB, %zu requests, %lld ms an answer, %d rounds\n",
              kPages, requests, static_cast<long long>(delay.count()), kRounds);
  std::printf(
      "  brisca-cli %8.1f ms (median)   bare client %8.1f ms   ratio %.3f (median of pairs)\n",
      Median(cliMs), Median(bareMs), ratio);
  std::printf("  brisca-cli CPU %.1f ms, %.3f ms a request; rows %zu\n", Median(cpuMs), cpuPerPage,
              rows);
  // The machine's speed moves both CPU times alike, so their ratio tells one machine's hour
  // from another's.
  std::printf("  bare client CPU %.1f ms; brisca-cli %.2f times it\n", Median(bareCpuMs),
              Median(cpuMs) / Median(bareCpuMs));
  bool met = true;
  auto goal = [&](bool ok, const char* what) {
    std::printf("  goal %-50s %s\n", what, ok ? "met" : "MISSED");
    met = met && ok;
  };
  goal(allExited, "every process exited with status 0");
  goal(rows == kPages * 10, "every row");
  goal(ratio <= 1.02, "at most 1.02 times the bare client");
  goal(cpuPerPage <= 0.6, "at most 0.6 ms CPU a page");
  return met ? 0 : 1;
}
