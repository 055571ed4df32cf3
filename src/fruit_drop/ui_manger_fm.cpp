#include "fruit_drop/ui_manger_fm.h"

void UIMangerFM::Awake() { instance = this; }
