// Reading a request body for a route that takes one: as it arrives (chunked or not), allowed on the
// connection for the bytes it may take, and cut off one byte past the route's limit.
#pragma once

#include <httplib.h>

#include <string>

namespace mediation {

// Reads the body of the request being served into `body`; 0 when it came whole, else the status to
// refuse it with (413 past `limit`, 400 when it broke off), the connection then closing after the reply.
int ReadCappedBody(const httplib::ContentReader& reader, size_t limit, std::string& body, httplib::Response& res);

}  // namespace mediation
