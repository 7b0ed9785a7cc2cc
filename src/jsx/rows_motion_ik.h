// JSX rows of the custom ease, the morph shapes and the inverse-kinematics
// elements: the DKM writer's rows. The ease-point count is the one every
// Point raises; the IK entries run the reduced frame of the suite list (they
// refuse after a failure, leave an earlier warning in the record and return
// only what they recorded themselves).
#pragma once

#include "dkm/writer/rows_ik.h"
#include "dkm/writer/rows_scripts_eases.h"
#include "jsx/jsx_rows.h"

namespace orvl {

ORVL_JSX_DKM_ROWS(BeginCustomEase);
ORVL_JSX_DKM_ROWS(EndCustomEase);

ORVL_JSX_DKM_ROWS(BeginMorphShape);
ORVL_JSX_DKM_ROWS(EndMorphShape);
ORVL_JSX_DKM_ROWS(BeginMorphSegment);
ORVL_JSX_DKM_ROWS(EndMorphSegment);
ORVL_JSX_DKM_ROWS(BeginMorphCurves);
ORVL_JSX_DKM_ROWS(EndMorphCurves);
ORVL_JSX_DKM_ROWS(WriteMorphHint);

ORVL_JSX_DKM_ROWS(BeginIKTree);
ORVL_JSX_DKM_ROWS(EndIKTree);
ORVL_JSX_DKM_ROWS(BeginIKNode);
ORVL_JSX_DKM_ROWS(EndIKNode);
ORVL_JSX_DKM_ROWS(BeginChildNode);
ORVL_JSX_DKM_ROWS(EndChildNode);
ORVL_JSX_DKM_ROWS(BeginIKContour);
ORVL_JSX_DKM_ROWS(EndIKContour);
ORVL_JSX_DKM_ROWS(BeginNextContour);
ORVL_JSX_DKM_ROWS(EndNextContour);
ORVL_JSX_DKM_ROWS(BeginIKContainedContour);
ORVL_JSX_DKM_ROWS(EndIKContainedContour);
ORVL_JSX_DKM_ROWS(WriteIKState);
ORVL_JSX_DKM_ROWS(WriteState);
ORVL_JSX_DKM_ROWS(WritePin);
ORVL_JSX_DKM_ROWS(WriteDataPoint);

}  // namespace orvl
