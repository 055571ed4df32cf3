// The flow of one level of the battle: which level to play, the tutorial restart, the economy charts,
// the fight start, the end-of-fight detection and the level advance.
//
// Saved keys: "LEVELS_KEY" the index into levels of the level to play, "LEVEL_NO_KEY" the level number
// shown (1 for the first; it grows without limit), "LEVEL_TUTORIAL_KEY" the tutorial step (6 =
// finished).
#pragma once

#include <cstdint>
#include <vector>

#include "battle/level.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

class LevelView;

class LevelController : public Behaviour {
 public:
  static constexpr const char* LEVEL_KEY = "LEVELS_KEY";
  static constexpr const char* LEVEL_NO_KEY = "LEVEL_NO_KEY";
  static constexpr const char* LEVEL_TUTORIAL_KEY = "LEVEL_TUTORIAL_KEY";
  static constexpr int TUTORIAL_DONE = 6;
  // After the last level, play goes on from this index and cycles from it to the last.
  static constexpr int WRAP_LEVEL_INDEX = 5;

  std::vector<int32_t> baseDamageChart;
  std::vector<int32_t> unitBasePriceChart;
  std::vector<int32_t> unitPriceDeltaChart;
  int32_t currentLevel = 0;
  bool isSuccess = false;
  std::vector<Level> levels;
  int32_t debugLevel = -1;  // when not -1, the level index to play whatever is saved
  Ref<LevelView> currentLevelView;
  bool startFight = false;
  int32_t currentLevelCoinCounter = 0;
  // Tutorial steps taken in this process (raised by the main menu's tutorial).
  static inline int32_t tutorialCounter = 0;
  int32_t lastLevelIndexWas = 0;  // the level number of the level just finished
  Ref<AudioSource> fightSound;
  Ref<AudioSource> fightSound1;

  // First-run defaults and the restart of an unfinished tutorial.
  void Awake() override;
  // The starting grants, the price charts and the level's layout.
  void OnEnable() override;
  // The damage chart.
  void Start() override;
  // The end-of-fight check that deaths asked for in this frame.
  void LateUpdate() override;

  // The index to play: debugLevel when set, else the saved index. One outside levels plays the wrap
  // level when the list has it, else the first level; the saved key is left as it is.
  int32_t GetCurrentLevelIndex() const;
  int32_t GetCurrentLevelNo() const;
  void DoStartFight();
  // Decides the fight when one side is empty: checked once when the fight starts and after the deaths
  // of each frame. An empty opponent army is tested first, so the last units of both sides dying in
  // one frame win the fight.
  void CheckForGameOver();
  // A death asks for the check; it runs at the end of the frame, once all of the frame's hits landed.
  void RequestGameOverCheck() { checkPending_ = true; }
  void OnLevelFinish(bool success, float waitTime);
  void LevelFinished();
  void UnlockNewLevel();
  void SetCurrentLevel();
  bool IsLevelSuccess() const { return isSuccess; }

  // The fixed charts.
  static std::vector<int32_t> BaseDamageChart();
  static std::vector<int32_t> UnitBasePriceChart();
  static std::vector<int32_t> UnitPriceDeltaChart();
  // Entry min(levelNo, 20) of a chart; -1 when the chart has no such entry.
  static int32_t ChartEntry(const std::vector<int32_t>& chart, int32_t levelNo);

 private:
  Routine Finishing(bool success, float waitTime);
  void CreateLevel();
  bool restartTutorial_ = false;
  bool checkPending_ = false;
};
