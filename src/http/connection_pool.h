#pragma once
// Connections kept open between requests. libcurl keeps the connection of a finished
// transfer in the multi handle it ran in; the pool keeps such multi handles, each holding at
// most one idle connection, and hands each to one request at a time. (libcurl's own shared
// connection cache, CURL_LOCK_DATA_CONNECT, is not safe with transfers on several threads at
// once in the libcurl we build on, so connections are not put into the curl share.)
#include <string>

#include "http/curl_handles.h"

namespace brisca {

// Where a connection goes and how: a connection is only ever reused for the same key.
struct ConnectionKey {
  bool https = false;
  std::string host;
  int port = 0;
  std::string proxy;          // "host:port", empty for a direct connection
  std::string authorityFile;  // the certificates a TLS connection was checked against
  bool operator==(const ConnectionKey&) const = default;
};

// A multi handle holding an idle connection for `key` when the pool has one, otherwise a
// new multi handle (empty when libcurl cannot make one). The caller owns it until it gives
// it back or lets it go (which closes its connection).
CurlMulti TakeConnection(const ConnectionKey& key);
// Keeps `multi` (its one transfer removed, ended cleanly) for the next request to `key`.
void ReturnConnection(const ConnectionKey& key, CurlMulti multi);

// Idle multi handles in the pool now.
int IdleConnections();
// Closes every idle connection.
void CloseIdleConnections();

}  // namespace brisca
