/*
 * One worker thread drains a queue of pending texts. Submit adds or updates a job and wakes the
 * worker, which hands jobs to WriteFront until none are left; Flush waits for that state and
 * collects the failures. One mutex guards the queue, flags and failure list, and it is released
 * during disk access and while handlers run.
 */
#include "platform/storage/file_writer.h"

#include <algorithm>

#include "platform/storage/files.h"

#ifdef MG_NO_THREADS
// A build without threads (the browser's) writes each text at once, on the caller's thread; the
// order and the failure reports stay the same.
FileWriter::FileWriter() = default;
#else
// thread_ is declared last in the class, so the mutex, conditions and flags that Run uses are
// built before the thread starts.
FileWriter::FileWriter() : thread_([this] { Run(); }) {}
#endif

FileWriter::~FileWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  ReportFailures();
}

FileWriter& FileWriter::Get() { return Engine::Get().Service<FileWriter>(); }

void FileWriter::Submit(const std::string& path, std::string text, FailureHandler onFailure) {
  ReportFailures();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The job being written has already left the queue, so a text for the same path submitted
    // meanwhile becomes a new job and is written afterwards.
    auto waiting = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.path == path; });
    if (waiting != queue_.end()) {
      waiting->text = std::move(text);  // the newest record wins; the older one is never written
      waiting->onFailure = std::move(onFailure);
    } else {
      queue_.push_back({path, std::move(text), std::move(onFailure)});
    }
  }
#ifdef MG_NO_THREADS
  WriteWaiting();
#else
  wake_.notify_one();
#endif
}

bool FileWriter::Flush() {
  bool ok;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: WriteFront pops its job before writing, so busy_ covers the
    // one in progress.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    ok = failures_.empty();
  }
  ReportFailures();
  return ok;
}

uint64_t FileWriter::completed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return completed_;
}

void FileWriter::ReportFailures() {
  std::vector<Failure> told;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken out under the lock and called without it, so a handler may itself call Submit; mutex_
    // is not recursive and would deadlock.
    told.swap(failures_);
  }
  for (Failure& f : told)
    if (f.onFailure) f.onFailure(f.path, f.error);
}

void FileWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, with nothing left to write
    WriteFront(lock);
  }
}

void FileWriter::WriteWaiting() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!queue_.empty()) WriteFront(lock);
}

void FileWriter::WriteFront(std::unique_lock<std::mutex>& lock) {
  Job job = std::move(queue_.front());
  queue_.pop_front();
  busy_ = true;
  lock.unlock();
  std::string error;
  // An exception leaving the thread function would end the program, so it is turned into a stored
  // failure.
  try {
    Files::WriteAllTextAtomic(job.path, job.text);
  } catch (const std::exception& e) {
    error = e.what();
  }
  lock.lock();
  busy_ = false;
  if (error.empty())
    ++completed_;
  else
    failures_.push_back({job.path, error, std::move(job.onFailure)});
  if (queue_.empty()) idle_.notify_all();
}
