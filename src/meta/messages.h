// The fixed texts of the pop-ups.
#pragma once

// Each text is a constexpr pointer to a literal, so it needs no Messages object and no start-up
// work, and it stays valid for the whole run. Comparing two of them with == compares addresses,
// not characters; a std::string parameter such as those of PopUp::Open is built from the
// characters.
struct Messages {
  static constexpr const char* accept = "ACCEPT";
  static constexpr const char* are_you_sure_you_want_to_exit = "ARE YOU SURE YOU WANT TO EXIT??";
  static constexpr const char* game_hash_tag = "#TarvosiGame";
  static constexpr const char* need_write_permission = "TO SHARE SCREENSHOT WE NEED READ AND WRITE PERMISSION!";
  static constexpr const char* no = "NO";
  static constexpr const char* ok = "OK";
  static constexpr const char* resume_game = "RESUME GAME??";
  static constexpr const char* resume = "RESUME";
  static constexpr const char* share = "SHARE";
  static constexpr const char* share_anyway = "SHARE ANYWAY";
  // The hash tag is spelled out here as well as in game_hash_tag, so changing it means changing
  // both.
  static constexpr const char* share_message = "Hey!! Download this awesome game now!! #TarvosiGame";
  static constexpr const char* successfully_purchased = "SUCCESSFULLY PURCHASED!!";
  static constexpr const char* successfully_restored = "SUCCESSFULLY RESTORED!!";
  static constexpr const char* there_was_a_problem_during_purchase = "THERE WAS A PROBLEM DURING PURCHASE!";
  static constexpr const char* there_was_a_problem_during_restore = "THERE WAS A PROBLEM DURING RESTORE!";
  static constexpr const char* there_was_a_problem_connecting_to_network = "THERE WAS A PROBLEM CONNECTING TO NETWORK!";
  static constexpr const char* yes = "YES";
  // The notice of a missing rewarded video (unit cards, the spinner, the game-over page).
  static constexpr const char* ad_not_available = "Ad isn't available right now.";
  static constexpr const char* ad_not_available_button = "Ok";
};
