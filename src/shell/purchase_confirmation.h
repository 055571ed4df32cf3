// Asks before a purchase that costs money. There is no payment service here, so the toaster's dialog
// stands in for the platform's purchase sheet: it names what is bought and its price; Buy runs the
// purchase, Cancel (or the back key) nothing. Without a toaster nothing is bought.
#pragma once

#include <functional>
#include <string>

class PurchaseConfirmation {
 public:
  static constexpr const char* TITLE = "Confirm purchase";
  static constexpr const char* BUY = "Buy";
  static constexpr const char* CANCEL = "Cancel";

  static void Ask(const std::string& product, const std::string& price, std::function<void()> buy);
  // A click action that asks first (for a shop's buttons).
  static std::function<void()> Asking(std::string product, std::string price, std::function<void()> buy);
};
