// HttpRequest over the browser's fetch (Emscripten's fetch API). Its callbacks run on the page's
// thread between two frames. A transfer cannot be cut short from here without the browser writing
// into freed memory later, so a released or aborted request leaves its transfer to finish on its
// own; the transfer's record frees itself then.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <vector>

#include "platform/http/http_request.h"

namespace {
// Lives from the start of a transfer to its last callback; the request may go before it.
struct Flight {
  HttpRequest* owner = nullptr;
  std::string bearer;
  size_t limit = 0;
  double timeoutMs = 0;
  double startedMs = 0;
  void (*deliver)(HttpRequest*, HttpResponse) = nullptr;
};

HttpResponse ResponseOf(const emscripten_fetch_t* f, const Flight& flight) {
  HttpResponse r;
  r.status = f->status;
  if (f->status == 0) {
    r.transportError = true;
    // The browser tells no more than this: a refused connection, a failed name look-up, a reply
    // the page's origin may not read (no CORS permission) and a time-out all arrive as status 0.
    r.timedOut = flight.timeoutMs > 0 && emscripten_get_now() - flight.startedMs >= flight.timeoutMs * 0.99;
    r.error = r.timedOut ? "the request timed out" : "the request failed (no reply the page may read)";
    return r;
  }
  if (f->numBytes > flight.limit) {
    r.transportError = true;
    r.error = "the reply is longer than " + std::to_string(flight.limit) + " bytes";
    return r;
  }
  if (f->status < 200 || f->status >= 300) r.error = "HTTP " + std::to_string(f->status);
  r.body.assign(f->data, static_cast<size_t>(f->numBytes));
  return r;
}

void Done(emscripten_fetch_t* f) {
  auto* flight = static_cast<Flight*>(f->userData);
  if (flight->owner) flight->deliver(flight->owner, ResponseOf(f, *flight));
  emscripten_fetch_close(f);
  delete flight;
}
}  // namespace

std::unique_ptr<HttpRequest> HttpRequest::Get(const std::string& url, const HttpOptions& options) {
  std::unique_ptr<HttpRequest> r(new HttpRequest());
  auto* flight = new Flight();
  flight->owner = r.get();
  flight->limit = options.maxBodyBytes;
  flight->bearer = options.bearerToken.empty() ? "" : "Bearer " + options.bearerToken;
  flight->deliver = [](HttpRequest* req, HttpResponse resp) {
    req->response_ = std::move(resp);
    req->fetch_ = nullptr;
    req->done_.store(true, std::memory_order_release);
  };
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  flight->timeoutMs = options.timeoutSeconds > 0 ? options.timeoutSeconds * 1000.0 : 0;
  flight->startedMs = emscripten_get_now();
  attr.timeoutMSecs = static_cast<unsigned long>(flight->timeoutMs + 0.5);
  const char* headers[] = {"Authorization", flight->bearer.c_str(), nullptr};
  if (!flight->bearer.empty()) attr.requestHeaders = headers;
  attr.userData = flight;
  attr.onsuccess = Done;
  attr.onerror = Done;
  r->fetch_ = flight;
  if (!emscripten_fetch(&attr, url.c_str())) {
    delete flight;
    r->fetch_ = nullptr;
    r->response_.transportError = true;
    r->response_.error = "the HTTP client could not start";
    r->done_.store(true);
  }
  return r;
}

HttpRequest::~HttpRequest() { Abort(); }

void HttpRequest::Abort() {
  if (isDone()) return;
  static_cast<Flight*>(fetch_)->owner = nullptr;  // the transfer goes on unheard and frees itself
  fetch_ = nullptr;
  response_ = {};
  response_.transportError = true;
  response_.error = "the request was aborted";
  done_.store(true, std::memory_order_release);
}

bool HttpRequest::WaitFor(double) { return isDone(); }
