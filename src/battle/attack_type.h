// The weapon kinds of the battle's units; each weapon writes its kind into its unit.
#pragma once

enum class AttackType {
  clubber = 0,
  sword = 1,
  swordShield = 2,
  bow = 3,
  bomber = 4,
  bresker = 5,
  spearman = 6,
  balloon = 7,
  stone = 8,
  poison = 9
};
