/*
 * Handles the export properties kept in the DKM writer context and passes the others on to the
 * overload for OrvalisWriterUserData. Both functions look the key up first; a null value or result
 * pointer leaves k null, so that call goes to the base overload too.
 */
#include "dkm/writer/dkm_export_properties.h"

#include "dkm/writer/dkm_version.h"
#include "frame/context/writer_errors.h"

namespace orvl {

void ApplyExportProperty(OrvalisDKMWriterData& w, ExportPropertyWriter keys, const char* key,
                         const void* value) {
    const ExportPropertyKey* k =
        value != nullptr ? FindExportPropertyKey(key, keys, false) : nullptr;
    if (k != nullptr && k->property == ExportProperty::DKMVersion2_1) {
        if (w.contentCheck == 0 && ExportValueAt<uint8_t>(value) != 0)
            SetDocumentVersion(w, kDKMVersion2_1);
    } else if (k != nullptr && k->property == ExportProperty::SetDKMVersion) {
        const auto number = ExportValueAt<int32_t>(value);
        const bool ok = number >= 20 && number <= 99;
        CheckWriterCondition(ok, w, kCodeInvalidValue);
        // Tested again because the condition check may return after recording the failure.
        if (ok) SetDocumentVersion(w, DocumentVersionFromNumber(number));
    } else if (k != nullptr && k->property == ExportProperty::JSXVerbosePathData) {
        w.jsxVerbosePathData = ExportValueAt<uint32_t>(value) != 0;
    } else if (k != nullptr && k->property == ExportProperty::JSXSuppressNamespaceDecls) {
        w.jsxSuppressNamespaceDecls = ExportValueAt<uint32_t>(value) != 0;
    } else {
        // The cast selects the base overload; without it this function would call itself without
        // end.
        ApplyExportProperty(static_cast<OrvalisWriterUserData&>(w), keys, key, value);
    }
}

void ReadExportProperty(OrvalisDKMWriterData& w, ExportPropertyWriter keys, const char* key,
                        void* const* result) {
    const ExportPropertyKey* k = result != nullptr && *result != nullptr
                                     ? FindExportPropertyKey(key, keys, true)
                                     : nullptr;
    if (k != nullptr && k->property == ExportProperty::JSXVerbosePathData) {
        // Reads as 0 while jsxInGuideLayer is set, although the stored flag keeps its value and
        // shows again afterwards.
        ExportStoreAt<uint32_t>(*result, w.jsxVerbosePathData != 0 && w.jsxInGuideLayer == 0 ? 1 : 0);
    } else if (k != nullptr && k->property == ExportProperty::JSXSuppressNamespaceDecls) {
        ExportStoreAt<uint32_t>(*result, w.jsxSuppressNamespaceDecls != 0 ? 1 : 0);
    } else {
        ReadExportProperty(static_cast<OrvalisWriterUserData&>(w), keys, key, result);
    }
}

}  // namespace orvl
