// Writes whole files atomically on a thread of its own, so that a save never makes the frame wait for
// the disk (a build without threads, the browser's, writes at once instead). Submit hands over the newest text of a
// file: it is written at once when the writer is idle, else right after the write in progress; a newer text for the
// same file replaces one still waiting, so a file only ever moves forward to newer content, and files are written in
// the order they were first handed over. Flush waits until everything handed over is on disk.
//
// Each write is the atomic replace of Files::WriteAllTextAtomic (temporary file, sync, rename), so a
// crash at any moment leaves either the last completed write or the one before it, never half of one.
// A failed write is kept and told by the next Flush or Submit on the caller's thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/engine.h"

class FileWriter : public EngineService {
 public:
  // Called on the caller's thread for each write that failed since the last report.
  using FailureHandler = std::function<void(const std::string& path, const std::string& error)>;

  FileWriter();
  ~FileWriter() override;  // writes what is still waiting, then stops

  static FileWriter& Get();

  void Submit(const std::string& path, std::string text, FailureHandler onFailure = {});
  // Blocks until every submitted text is written; false when any of them failed.
  bool Flush();
  // Writes completed so far (for tests and the kill test's bookkeeping).
  uint64_t completed() const;

  // The app going to the background or quitting may be the last chance to write.
  void FocusChanged(bool hasFocus) override {
    if (!hasFocus) Flush();
  }
  void Quitting() override { Flush(); }

 private:
  struct Job {
    std::string path, text;
    FailureHandler onFailure;
  };
  struct Failure {
    std::string path, error;
    FailureHandler onFailure;
  };
  void Run();
  void WriteWaiting();  // every waiting text, on this thread
  // Writes the first waiting text with the lock let go meanwhile.
  void WriteFront(std::unique_lock<std::mutex>& lock);
  void ReportFailures();

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::vector<Failure> failures_;
  bool busy_ = false, stop_ = false;
  uint64_t completed_ = 0;
  std::thread thread_;
};
