/*
 * Both calls ignore their argument and return without any effect.
 */
#include "platform/core/host.h"

void Host::OpenUrl(const std::string&) {}
void Host::OfferFile(const std::string&) {}
