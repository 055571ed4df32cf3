/*
 * Puts a question between a shop button and its purchase. Asking wraps a purchase in a click
 * action, and each click calls Ask, which hands the purchase to the toaster's dialog as the
 * positive button's callback.
 */
#include "shell/purchase_confirmation.h"

#include "platform/core/log.h"
#include "shell/toaster.h"

void PurchaseConfirmation::Ask(const std::string& product, const std::string& price, std::function<void()> buy) {
  const std::string offer = product + " for " + price;
  Toaster* toaster = Toaster::Instance.get();
  if (!toaster) {
    Debug::LogWarning("No toaster to confirm the purchase of " + offer + "; nothing is bought");
    return;
  }
  Debug::Log("Purchase offered: " + offer);
  toaster->ShowDialog(
      TITLE, offer, BUY, true, CANCEL, true, true,
      [offer, buy = std::move(buy)] {
        Debug::Log("Purchase confirmed: " + offer);
        if (buy) buy();
      },
      [offer] { Debug::Log("Purchase cancelled: " + offer); });
}

// The strings are moved into the closure, so the action owns them and can outlive its caller.
std::function<void()> PurchaseConfirmation::Asking(std::string product, std::string price, std::function<void()> buy) {
  return [product = std::move(product), price = std::move(price), buy = std::move(buy)] { Ask(product, price, buy); };
}
