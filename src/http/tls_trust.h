#pragma once
// What HTTPS requests check a server's certificate against: the system's authorities, unless
// a file of certificates is named here. Only the tests name one (their loopback servers'
// own certificate); the check itself is never switched off.
#include <string>

namespace brisca {

// Empty goes back to the system's authorities. Takes effect for requests started afterwards.
void SetCertificateAuthorityFile(std::string path);
std::string CertificateAuthorityFile();

}  // namespace brisca
