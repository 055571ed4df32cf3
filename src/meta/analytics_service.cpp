/*
 * Reads the service keys from the settings and appends reported events to a log file. Each report
 * opens and closes the file itself, so nothing is held between calls and earlier lines stay.
 */
#include "meta/analytics_service.h"

#include <fstream>

#include "platform/core/application.h"
#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"
#include "platform/storage/settings.h"

std::string AnalyticsService::DEV_KEY() { return AppSettings::Get("ANALYTICS_DEV_KEY"); }
std::string AnalyticsService::APP_ID() { return AppSettings::Get("ANALYTICS_APP_ID"); }

void AnalyticsService::Report(const std::string& sceneName) {
  if (AppSettings::Get("ANALYTICS_LOG") != "1") return;
  const std::string path = Files::Combine(Application::persistentDataPath(), "analytics.jsonl");
  std::ofstream out(path, std::ios::app);
  const Json line = {{"event", sceneName}, {"at", LocalTime::Now().ToIso8601()}};
  out << JsonText::Compact(line) << '\n';
  // A failed open shows up here too, since the stream stays failed through the write.
  if (!out) Debug::LogError("Analytics: could not append to " + path);
}
