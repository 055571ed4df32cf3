#include <emscripten/emscripten.h>

#include "platform/core/host.h"

// A tab of its own, without a hold on this page.
EM_JS(void, mg_open_url, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

// The file's bytes leave the page's memory as a download named after the file.
EM_JS(void, mg_offer_file, (const char* path), {
  var p = UTF8ToString(path);
  try {
    var bytes = FS.readFile(p);
    var type = p.toLowerCase().endsWith(".png") ? "image/png" : "application/octet-stream";
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], {
      type:
        type
    }));
    link.download = p.split("/").pop();
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(
        function() { URL.revokeObjectURL(link.href); }, 10000);
  } catch (e) {
    console.warn("merge-game: cannot offer " + p + " as a download: " + e);
  }
});

void Host::OpenUrl(const std::string& url) { mg_open_url(url.c_str()); }
void Host::OfferFile(const std::string& path) { mg_offer_file(path.c_str()); }
