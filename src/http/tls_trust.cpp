#include "http/tls_trust.h"

#include <mutex>

namespace brisca {

namespace {

std::mutex gMutex;
std::string gAuthorityFile;  // guarded by gMutex

}  // namespace

void SetCertificateAuthorityFile(std::string path) {
  std::lock_guard lock(gMutex);
  gAuthorityFile = std::move(path);
}

std::string CertificateAuthorityFile() {
  std::lock_guard lock(gMutex);
  return gAuthorityFile;
}

}  // namespace brisca
