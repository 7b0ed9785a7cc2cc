// Rows of the drawing elements: shapes, fills and strokes, widths and
// brushes, transforms, colours and filters, swatches.
#pragma once

#include "dkm/writer/rows_fills_strokes.h"
#include "dkm/writer/rows_shapes.h"
#include "dkm/writer/rows_swatches.h"
#include "dkm/writer/rows_transforms_filters.h"
#include "dkm/writer/rows_widths_brushes.h"
