// Spinning and facing components for decoration: turn about one axis at a steady speed, or keep
// facing the main camera.
#pragma once

#include "platform/core/behaviour.h"

// Turns about the local forward axis.
class SimpleRotation : public Behaviour {
 public:
  float rotationSpeed = 20;  // degrees per second
  void Update() override;
};

// Turns about the local right axis.
class XRotation : public Behaviour {
 public:
  float rotationSpeed = 20;
  void Update() override;
};

// Turns about the local up axis.
class YRotation : public Behaviour {
 public:
  float rotationSpeed = 20;
  void Update() override;
};

// Turns about the forward axis, in local space when isSelf, else in world space.
class ZRotation : public Behaviour {
 public:
  float rotationSpeed = 20;
  bool isSelf = false;
  void Update() override;
};

// Keeps facing the main camera (upside down, as the world-space labels it carries expect).
class Billboard : public Behaviour {
 public:
  void Update() override;
};
