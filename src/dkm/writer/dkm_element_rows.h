// Every element entry's rows. An entry without rows here records code 11
// (and the suite list marks it pending).
#pragma once

#include "dkm/writer/character_data_rows.h"
#include "dkm/writer/edges_rows.h"
#include "dkm/writer/path_data_rows.h"
#include "dkm/writer/rows_class_items.h"
#include "dkm/writer/rows_document.h"
#include "dkm/writer/rows_drawing.h"
#include "dkm/writer/rows_ik.h"
#include "dkm/writer/rows_instances.h"
#include "dkm/writer/rows_items.h"
#include "dkm/writer/rows_publishing.h"
#include "dkm/writer/rows_scripts_eases.h"
#include "dkm/writer/rows_timeline.h"
#include "dkm/writer/text_elements.h"
