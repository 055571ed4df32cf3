// The interface layer in one include: widget rectangles, canvases, widgets and the event system.
#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text_input.h"
#include "platform/ui/widgets.h"
