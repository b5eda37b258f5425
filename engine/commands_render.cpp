// World rendering commands: forward to TGlobal.
#include "vantor.h"

#include "core/global.h"

int RenderWorld() { return TGlobal::RenderWorld(); }
