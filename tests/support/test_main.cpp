#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Another program on this machine may serve at the game's default back-end address. Unless a test
  // names a back end of its own, the ad service in these tests and in the executables they start
  // fetches from a port nobody listens on.
  ::setenv("MERGE_GAME_LINK_BASE", "http://127.0.0.1:1/", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
