/*
 * Adds speed times frame time to an offset on the chosen axes and hands it to the material each
 * update.
 */
#include "toolkit/material_offset_mover.h"

#include "platform/core/log.h"
#include "platform/core/time.h"

void MaterialOffsetMover::Start() {
  // Returning here leaves mat unset, and Update then does nothing.
  if (materialIndexOnRenderer != 0) {
    Debug::LogError(name() + " has no material " + std::to_string(materialIndexOnRenderer) + " to scroll");
    return;
  }
  mat = GetComponent<Renderer>();
}

void MaterialOffsetMover::Update() {
  Renderer* r = mat.get();
  if (!r || (!moveX && !MoveY)) return;
  if (moveX) offset.x += speedX * Time::deltaTime();
  if (MoveY) offset.y += speedY * Time::deltaTime();
  r->material.mainTextureOffset = offset;
}
