// Rows of the entries that write containers and elements by id, character
// content, CDATA sections, raw XML and namespaced elements.
#pragma once

#include "dkm/writer/character_data.h"
#include "dkm/writer/dkm_row_engine.h"
#include "dkm/writer/dkm_rows.h"

namespace orvl {

namespace dkm_rows {

// The hooks read the entry's arguments by position, starting at 1, and leave every check to the
// function they call. The type given to Arg must match the entry's parameter.
inline void ElementById(DKMRowContext& c) { BeginDKMElementById(c.writer, c.Arg<int32_t>(1)); }
inline void ElementByIdEnd(DKMRowContext& c) { EndDKMElementById(c.writer, c.Arg<int32_t>(1)); }
// Text and length travel together: a length below 1 makes the writer read up to the NUL.
inline void Characters(DKMRowContext& c) {
    WriteDKMCharacters(c.writer, c.Arg<const char*>(1), c.Arg<int32_t>(2));
}
inline void CData(DKMRowContext& c) {
    WriteDKMCData(c.writer, c.Arg<const char*>(1), c.Arg<int32_t>(2));
}
inline void RawText(DKMRowContext& c) {
    WriteDKMRawText(c.writer, c.Arg<const char*>(1), c.Arg<int32_t>(2));
}
inline void NamespacedElement(DKMRowContext& c) {
    BeginDKMNamespacedElement(c.writer, c.Arg<const char*>(1), c.Arg<OrvalisPrivAttrs*>(2),
                              c.Arg<const char*>(3), c.Arg<const char*>(4));
}
// The end takes no attributes, so prefix and namespace stand at 2 and 3 here, not at 3 and 4 as in
// the begin.
inline void NamespacedElementEnd(DKMRowContext& c) {
    EndDKMNamespacedElement(c.writer, c.Arg<const char*>(1), c.Arg<const char*>(2),
                            c.Arg<const char*>(3));
}

}  // namespace dkm_rows

// Each row ties an entry to its hook.
ORVL_DKM_ROWS(BeginElementById, Hook(dkm_rows::ElementById));
ORVL_DKM_ROWS(EndElementById, Hook(dkm_rows::ElementByIdEnd));
ORVL_DKM_ROWS(WriteCharacters, Hook(dkm_rows::Characters));
ORVL_DKM_ROWS(WriteCDATA, Hook(dkm_rows::CData));
ORVL_DKM_ROWS(WriteRawText, Hook(dkm_rows::RawText));
ORVL_DKM_ROWS(BeginNamespacedElement, Hook(dkm_rows::NamespacedElement));
ORVL_DKM_ROWS(EndNamespacedElement, Hook(dkm_rows::NamespacedElementEnd));

}  // namespace orvl
