// Where an FXG element may start: as the document's root, under its parent
// (in one case depending on its grandparent), and as the first or only child
// of a kind. The FXG reader and the FXG writer run the same check on the same
// context part; only the codes they get back differ (domain 1 for the
// reader, domain 2 for the writer).
#pragma once

#include <cstdint>

#include "frame/context/context.h"

namespace orvl {

// 0 when element `id` may start now, else the refusal's code. Reads the
// context's element stack, private-element state, root-begun flag; sets the
// parent's property flag of an allowed property element and its single-child
// flag of an allowed single child, and counts every single-child test in the
// element counter. Inside Private everything is allowed and nothing changes.
uint32_t CheckFXGContentModel(uint32_t id, OrvalisUserData& context, bool reader);

}  // namespace orvl
