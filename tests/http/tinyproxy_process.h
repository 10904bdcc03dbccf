#pragma once
// A real tinyproxy on 127.0.0.1 for the proxy tests, run in the foreground from a
// configuration written into a fresh temporary folder; stopped when the object goes.
#include <sys/types.h>

#include <string>

namespace brisca::test {

class TinyproxyProcess {
 public:
  // Path of the tinyproxy binary, or empty when it is not installed.
  static std::string Binary();

  TinyproxyProcess();   // starts it and waits until it accepts connections
  ~TinyproxyProcess();  // stops it and removes its folder
  TinyproxyProcess(const TinyproxyProcess&) = delete;
  TinyproxyProcess& operator=(const TinyproxyProcess&) = delete;

  bool Running() const { return pid_ > 0; }
  int Port() const { return port_; }
  std::string HostPort() const;  // "127.0.0.1:<port>": the value of the proxy option
  std::string Log() const;       // what it has logged so far

 private:
  bool Start(int port);
  void Stop();

  std::string folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace brisca::test
