// The records of the battle store's catalogue, filled in the scene's editor data.
#pragma once

#include <string>

enum class CurrencyType { REAL = 0, VIRTUAL = 1 };

struct VirtualCurrency {
  std::string id;  // the preference key holding the balance
};

struct ConsumableProduct {
  std::string id;
  int balance = 0;
  std::string virtualCurrencyID;
};

// Owned once bought. Only products of the VIRTUAL currency type can be bought; they are paid in the
// currency stored under virtualCurrencyID and owned under id.
struct NonConsumableProduct {
  std::string id;
  CurrencyType currencyType = CurrencyType::VIRTUAL;
  int price = 0;
  std::string virtualCurrencyID;
};

struct SubscriptionProduct {
  std::string subscriptionID;
  std::string productNameAppleSubscription;
  std::string productNameGoogleSubscription;
};
