// The bodies of the core suite's FXG entries (declared for the core suite
// in frame/fxg_core_entry_bodies.h).
#pragma once

#include "frame/fxg_core_entry_bodies.h"
