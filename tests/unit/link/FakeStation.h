// The far end of an in-process line for the link tests: collects each request up to its line
// feed and answers as its handler tells.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/SerialLine.h"

namespace fv::link {

// Runs a thread that reads its end of the line, splits what arrives into requests at each line
// feed, records every request under the mutex and writes back whatever the handler returns. The
// destructor stops the thread, so the object must outlive any test step that expects an answer.
class FakeStation {
public:
  using Handler = std::function<std::optional<std::string>(const std::string& request, int index)>;

  // The thread is started in the body, after end_ and handler_ are initialised, because Run uses
  // both straight away.
  FakeStation(std::unique_ptr<SerialLine> end, Handler handler) : end_(std::move(end)), handler_(std::move(handler))
  {
    thread_ = std::thread([this] { Run(); });
  }
  ~FakeStation()
  {
    // Run only returns when Read yields zero bytes, so the line is interrupted first; without
    // that, join would wait on a blocked read.
    end_->Interrupt();
    thread_.join();
  }
  // Returns a copy taken under the lock, because the station thread may be appending a request at
  // the same moment.
  std::vector<std::string> Requests() const
  {
    std::lock_guard lock(mutex_);
    return requests_;
  }

private:
  void Run()
  {
    std::string pending;
    uint8_t buf[256];
    for (;;) {
      const size_t n = end_->Read(buf, sizeof buf);
      if (n == 0) return;
      pending.append(reinterpret_cast<char*>(buf), n);
      size_t lf;
      // One read may hold several requests or only part of one. Each complete request is cut off
      // here, and any partial tail stays in pending until a later read completes it.
      while ((lf = pending.find('\n')) != std::string::npos) {
        const std::string request = pending.substr(0, lf + 1);
        pending.erase(0, lf + 1);
        int index;
        {
          std::lock_guard lock(mutex_);
          requests_.push_back(request);
          // The index is zero-based in order of arrival, so a handler can act on one attempt only,
          // for example delaying index 0.
          index = static_cast<int>(requests_.size()) - 1;
        }
        // The handler is called outside the lock, so a handler that sleeps does not block
        // Requests(); returning nullopt sends nothing, which leaves the caller to time out.
        if (auto reply = handler_(request, index))
          end_->Write(reinterpret_cast<const uint8_t*>(reply->data()), reply->size());
      }
    }
  }

  std::unique_ptr<SerialLine> end_;
  Handler handler_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace fv::link
