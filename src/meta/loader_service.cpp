#include "meta/loader_service.h"

void LoaderService::Awake() {
  if (!Instance) Instance = this;
}

void LoaderService::Show() {
  if (loader) loader->SetActive(true);
}

void LoaderService::Hide() {
  if (loader) loader->SetActive(false);
}
