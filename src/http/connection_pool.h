#pragma once
// Connections kept open between requests. libcurl keeps the connection of a finished
// transfer in the multi handle it ran in; the pool keeps such multi handles, each holding at
// most one idle connection, with the easy handle that last ran in it (made once, with its
// receive buffer, and reset for each request), and hands each to one request at a time. (libcurl's
// own shared connection cache, CURL_LOCK_DATA_CONNECT, is not safe with transfers on several
// threads at once in the libcurl we build on, so connections are not put into the curl share.)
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

// A multi handle and the easy handle to run in it. The easy handle is not added to the
// multi handle while the pool holds them.
struct PooledConnection {
  CurlMulti multi;
  CurlEasy easy;  // empty for a new connection: the caller makes one
  // Whether `easy` has had its cookie engine switched on: curl_easy_reset leaves it running,
  // so such a handle cannot serve a request that must not send the store's cookies.
  bool cookieEngine = false;
  explicit operator bool() const { return multi != nullptr; }
};

// The handles holding an idle connection for `key` when the pool has one, otherwise a new
// multi handle (empty when libcurl cannot make one). The caller owns them until it gives
// them back or lets them go (which closes the connection).
PooledConnection TakeConnection(const ConnectionKey& key);
// Keeps `connection` (its one transfer removed, ended cleanly) for the next request to `key`.
void ReturnConnection(const ConnectionKey& key, PooledConnection connection);

// Idle multi handles in the pool now.
int IdleConnections();
// Closes every idle connection.
void CloseIdleConnections();

}  // namespace brisca
