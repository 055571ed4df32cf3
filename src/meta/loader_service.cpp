/*
 * Switches the assigned indicator object on and off; with none assigned, both calls do nothing.
 */
#include "meta/loader_service.h"

void LoaderService::Awake() { Instance.Register(this); }

void LoaderService::Show() {
  if (loader) loader->SetActive(true);
}

void LoaderService::Hide() {
  if (loader) loader->SetActive(false);
}
