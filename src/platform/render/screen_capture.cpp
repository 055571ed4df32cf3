/*
 * Passes a path to the writer held by the engine's capture service, failing when engine, service
 * or writer is absent.
 */
#include "platform/render/screen_capture.h"

bool ScreenCapture::WritePng(const std::string& path, std::string* error) {
  ScreenCapture* capture = Engine::Exists() ? Engine::Get().FindService<ScreenCapture>() : nullptr;
  if (!capture || !capture->writer_) {
    if (error) *error = "no frame is drawn without a window (run with --window)";
    return false;
  }
  return capture->writer_(path, error);
}
