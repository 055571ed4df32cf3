/*
 * Runs one GET on a worker thread through libcurl's multi interface, so that a waiting transfer
 * can be woken and stopped. Get starts Run, which drives the transfer, stores the response and
 * then sets done_. Abort sets a flag and wakes the worker, and the destructor does the same before
 * joining. The mutex guards the published multi handle and the completion that WaitFor sleeps on.
 */
#include "platform/http/http_request.h"

#include <curl/curl.h>

#include <chrono>

#include "platform/http/curl_transfer.h"

std::unique_ptr<HttpRequest> HttpRequest::Get(const std::string& url, const HttpOptions& options) {
  curl_transfer::GlobalInit();
  std::unique_ptr<HttpRequest> r(new HttpRequest());
  r->worker_ = std::thread(&HttpRequest::Run, r.get(), url, options);
  return r;
}

HttpRequest::~HttpRequest() {
  Abort();
  if (worker_.joinable()) worker_.join();
}

void HttpRequest::Abort() {
  abort_.store(true);
  std::lock_guard<std::mutex> lock(mutex_);
  // The lock keeps the handle alive during the call: Run clears multi_ under the same mutex before
  // its clean-up.
  if (void* m = multi_.load()) curl_multi_wakeup(static_cast<CURLM*>(m));
}

bool HttpRequest::WaitFor(double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return isDone(); });
  return isDone();
}

void HttpRequest::Run(std::string url, HttpOptions options) {
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  curl_transfer::Sink sink;
  curl_slist* headers = nullptr;
  HttpResponse r;
  if (!easy || !multi) {
    r.transportError = true;
    r.error = "the HTTP client could not start";
  } else {
    curl_transfer::Configure(easy, url, options, sink, &headers);
    curl_multi_add_handle(multi, easy);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      multi_.store(multi);
    }
    int code = CURLE_OK;
    bool finished = false;
    while (!finished) {
      // Also catches an abort made before multi_ was published, when there was no handle to wake.
      if (abort_.load()) {
        code = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      int running = 0;
      if (curl_multi_perform(multi, &running) != CURLM_OK) {
        code = CURLE_FAILED_INIT;
        break;
      }
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE) {
          code = msg->data.result;
          finished = true;
        }
      if (!finished && running == 0) finished = true;
      if (!finished) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      multi_.store(nullptr);
    }
    curl_transfer::Finish(easy, code, sink, r);
    if (code == CURLE_ABORTED_BY_CALLBACK) r.error = "the request was aborted";
    curl_multi_remove_handle(multi, easy);
  }
  if (headers) curl_slist_free_all(headers);
  if (easy) curl_easy_cleanup(easy);
  if (multi) curl_multi_cleanup(multi);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    response_ = std::move(r);
    // Set after the response and with release order, so a caller that sees isDone() can read the
    // response without the lock.
    done_.store(true, std::memory_order_release);
  }
  cv_.notify_all();
}
