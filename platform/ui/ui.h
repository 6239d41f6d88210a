#pragma once
// Everything game code and scene builders use of the user interface.
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_service.h"
#include "platform/ui/widgets.h"
