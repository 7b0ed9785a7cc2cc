// Every element entry's rows. An entry without rows here records code 11
// (and the suite list marks it pending).
#pragma once

#include "dkm/writer/rows_class_items.h"
#include "dkm/writer/rows_timeline.h"
#include "dkm/writer/text_elements.h"
