/*
 * Shows a panel when the platform reports no network, and separately probes the network with a
 * blocking HTTP request. Neither uses the other's result.
 */
#include "ad_mediation/check_internet_connection.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/application.h"
#include "platform/http/http_client.h"
#include "platform/storage/settings.h"

void CheckInternetConnection::Check() {
  if (Application::internetReachability() == NetworkReachability::NotReachable)
    if (GameObject* panel = networkNotAvailablePanel.get()) panel->SetActive(true);
}

void CheckInternetConnection::Update() {
  if (checkOnUpdate) Check();
}

void CheckInternetConnection::QuitGame() { Application::Quit(); }

void CheckInternetConnection::Retry() {
  if (Application::internetReachability() != NetworkReachability::NotReachable) SceneManager::LoadScene(0);
}

std::string CNetwork::ProbeUrl() { return AppSettings::Get("CONNECTIVITY_PROBE_URL", "http://www.example.com/"); }

bool CNetwork::HasInternet() {
  double timeout = 3.0;
  const std::string t = AppSettings::Get("CONNECTIVITY_PROBE_TIMEOUT", "3");
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The whole setting must be a number above 0 and at most 60: "2.5" gives 2.5 seconds, while "5s"
  // and "90" keep 3.
  if (end && *end == '\0' && std::isfinite(v) && v > 0 && v <= 60) timeout = v;
  try {
    HttpOptions o;
    o.timeoutSeconds = timeout;
    HttpClient client(o);
    const HttpResponse r = client.Get(ProbeUrl());
    // The status code is not looked at here, only whether the transfer itself failed.
    return !r.transportError;
  } catch (...) {
    return false;
  }
}
