#include "request_body.h"

#include "http_server.h"

namespace mediation {

int ReadCappedBody(const httplib::ContentReader& reader, size_t limit, std::string& body, httplib::Response& res) {
  // Chunked framing may add to the bytes on the wire: allow for it, the body itself is capped below.
  MediationHttpServer::AllowBody(limit + limit / 2 + 4096);
  bool tooLarge = false;
  const bool read = reader([&](const char* data, size_t length) {
    if (body.size() + length > limit) {
      tooLarge = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  if (read) return 0;
  res.set_header("Connection", "close");
  MediationHttpServer::CloseAfterReply();
  return tooLarge ? 413 : 400;
}

}  // namespace mediation
