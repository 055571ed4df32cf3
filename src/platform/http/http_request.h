// An HTTP GET that runs on a worker thread of its own, with a pollable completion. The caller starts
// it, polls isDone() (or waits a bounded time) and reads the response once done. Releasing the
// request aborts a transfer still running and joins the worker at once.
//
// In the browser the transfer is the page's fetch and completes between two frames, on the main
// thread: no thread may wait for it there, so WaitFor returns at once and a caller polls again in
// a later frame until done.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/http/http_response.h"

class HttpRequest {
 public:
  static std::unique_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // Blocks until the request is done or the time has passed (in the browser: not at all); returns isDone().
  bool WaitFor(double seconds);
  // Valid once isDone().
  const HttpResponse& response() const { return response_; }
  // Stops the transfer; the request then completes as a transport error.
  void Abort();

 private:
  HttpRequest() = default;
  void Run(std::string url, HttpOptions options);

  std::thread worker_;
  std::atomic<bool> done_{false};
  std::atomic<bool> abort_{false};
  std::atomic<void*> multi_{nullptr};
  std::mutex mutex_;
  std::condition_variable cv_;
  HttpResponse response_;
  void* fetch_ = nullptr;  // the browser's transfer in flight
};
