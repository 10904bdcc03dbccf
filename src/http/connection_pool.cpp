#include "http/connection_pool.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <vector>

namespace brisca {

namespace {

using Clock = std::chrono::steady_clock;

// Enough for the hosts of a few sources running at once; the oldest goes first.
constexpr std::size_t kMaxIdle = 16;
// A server usually drops an idle connection after 5 to 60 seconds; older ones are closed.
constexpr std::chrono::seconds kIdleLifetime{30};

struct Idle {
  ConnectionKey key;
  PooledConnection connection;
  Clock::time_point since;
};

class Pool {
 public:
  PooledConnection Take(const ConnectionKey& key) {
    std::vector<PooledConnection> expired;
    PooledConnection found;
    {
      std::lock_guard lock(mutex_);
      DropExpired(expired);
      // The most recently used first: the one least likely to have been closed meanwhile.
      for (auto idle = idle_.rbegin(); idle != idle_.rend(); ++idle) {
        if (idle->key == key) {
          found = std::move(idle->connection);
          idle_.erase(std::next(idle).base());
          break;
        }
      }
    }
    if (found) return found;
    return {NewMulti(), nullptr};
  }

  void Return(const ConnectionKey& key, PooledConnection connection) {
    std::vector<PooledConnection> expired;  // closed after the lock is let go
    std::lock_guard lock(mutex_);
    DropExpired(expired);
    if (idle_.size() >= kMaxIdle) {
      expired.push_back(std::move(idle_.front().connection));
      idle_.pop_front();
    }
    idle_.push_back({key, std::move(connection), Clock::now()});
  }

  int Count() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(idle_.size());
  }

  void Clear() {
    std::deque<Idle> closing;
    std::lock_guard lock(mutex_);
    closing.swap(idle_);
  }

 private:
  static CurlMulti NewMulti() {
    CurlMulti multi(curl_multi_init());
    // One connection per handle: the one its last transfer used.
    if (multi) curl_multi_setopt(multi.get(), CURLMOPT_MAXCONNECTS, 1L);
    return multi;
  }

  void DropExpired(std::vector<PooledConnection>& expired) {
    const Clock::time_point now = Clock::now();
    while (!idle_.empty() && now - idle_.front().since > kIdleLifetime) {
      expired.push_back(std::move(idle_.front().connection));
      idle_.pop_front();
    }
  }

  std::mutex mutex_;
  std::deque<Idle> idle_;  // oldest first
};

Pool& ThePool() {
  // Never destroyed: request threads nobody waits for may still use it at exit.
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

PooledConnection TakeConnection(const ConnectionKey& key) {
  return ThePool().Take(key);
}

void ReturnConnection(const ConnectionKey& key, PooledConnection connection) {
  if (connection) ThePool().Return(key, std::move(connection));
}

int IdleConnections() {
  return ThePool().Count();
}

void CloseIdleConnections() {
  ThePool().Clear();
}

}  // namespace brisca
