/* A small host: loads liborvalis.so at run time, prints the version and the
 * suites it hands out, then does the library's main job: it writes a small
 * but complete DKM document (DOMDocument.xml: a scene with a layer, a frame,
 * a shape with fills, strokes and an edge, and an instance of a symbol) and
 * the symbol it places (Star.xml) into files, through its own output-stream
 * table.
 *
 * Every call that returns an error record is checked: the first record
 * ends the program with its domain, code and message, so the example never
 * leaves a broken document behind as if it had succeeded.
 *
 * Usage: orvalis_example [library [output folder]] */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "orvalis/orvalis.h"

static const char* const kSuiteNames[] = {
    [ORVALIS_SUITE_CORE] = "core",
    [ORVALIS_SUITE_PRIV_ATTRS] = "private attributes",
    [ORVALIS_SUITE_FXG_WRITER] = "FXG writer",
    [ORVALIS_SUITE_DKM_FILE] = "document files",
    [ORVALIS_SUITE_DKM_WRITER] = "DKM writer",
    [ORVALIS_SUITE_EDGE_LIST] = "edge lists",
    [ORVALIS_SUITE_TLF_WRITER] = "TLF writer",
    [ORVALIS_SUITE_PRIV_CHECKSUM] = "private-attribute checksum",
    [ORVALIS_SUITE_XML_TREE] = "XML tree",
    [ORVALIS_SUITE_JSX_WRITER] = "JSX writer",
};

/* Ids of the DKM containers the document uses (BeginElementById). */
enum {
    kEdges = 9,
    kElements = 10,
    kFill = 13,
    kFills = 14,
    kFrames = 18,
    kLayers = 20,
    kMatrix = 21,
    kStrokes = 32,
    kSymbols = 37,
    kTimeline = 41,
    kTimelines = 42
};

/* ---- Failing loudly -------------------------------------------------------------- */

static void Require(const TRSError* e, const char* what) {
    if (e == NULL) return;
    fprintf(stderr, "%s failed: domain %llu, code %llu, severity %llu: %s\n", what,
            (unsigned long long)e->domain, (unsigned long long)e->code,
            (unsigned long long)e->severity, e->message != NULL ? e->message : "(no message)");
    exit(1);
}
#define CHECK(call) Require((call), #call)

/* ---- An output stream over a C file ---------------------------------------------- */

static void FileRelease(void* stream) { (void)stream; }
static uint32_t FileWrite(void* stream, const void* data, uint64_t size, uint64_t* written) {
    const size_t n = fwrite(data, 1, (size_t)size, (FILE*)stream);
    *written = n;
    return n == size ? 0 : 1;
}
static uint32_t FileFlush(void* stream) { return fflush((FILE*)stream) == 0 ? 0 : 1; }
static uint32_t FileTell(void* stream, uint64_t* position) {
    const long p = ftell((FILE*)stream);
    if (p < 0) return 1;
    *position = (uint64_t)p;
    return 0;
}
static uint32_t FileClose(void* stream) { return fflush((FILE*)stream) == 0 ? 0 : 1; }

static const OrvalisOutputStreamTable kFileOutput = {
    ORVALIS_OUTPUT_STREAM_FUNCTIONS, FileRelease, FileWrite, FileFlush, FileTell, FileTell,
    FileClose};

static TaggedReal Real(double value) {
    TaggedReal r;
    r.value = value;
    r.tag1 = 0;
    r.tag2 = 0;
    r.text = NULL;
    return r;
}

/* ---- The DKM document ------------------------------------------------------------ */

static void BeginDocument(const OrvalisDKMWriterSuite* s, OrvalisWriter* w) {
    const TaggedReal alpha = Real(1), width = Real(320), height = Real(240), rate = Real(24);
    const TaggedReal grid = Real(10), zero = Real(0), angle = Real(55), vx = Real(160),
                     vy = Real(120);
    CHECK(s->BeginDOMDocument(
        w, 0xFF, 0xFF, 0xFF, &alpha, &width, &height, &rate, 0, "", "2.0", "orvalis example",
        NULL, NULL, 0, 0, 0,
        /* grid */ &grid, &grid, 0x94, 0x94, 0x94, 1, 0,
        /* guides */ 0x58, 0xFF, 0xFF, 0, 1, 1, 1,
        /* grid, ruler, pixel and bitmap snapping, snap align */ 0, 0, 0, 1, 1, 0, &zero, 0,
        &zero, 0, &zero, 1,
        /* next identifiers, break points, timeline sizes */ 2, 1, 1, 0, -1, -1,
        /* post processor, 3D view */ 0, NULL, 1, &angle, &vx, &vy,
        /* preview, templates, shared library */ 0, NULL, NULL, NULL, 0,
        /* ruler units, preview and tab order modes */ 5, 3, 0,
        /* languages */ 0, -1, NULL, NULL, NULL, NULL, 1, 0,
        /* line spacing, next scene and item */ 0, 1, 1, NULL, NULL,
        /* view and play options */ 1, 0, 1, 1, 1, 1, 1, 1,
        /* accessibility */ NULL, NULL, NULL, 0, 0, 0, 1, 0));
}

static void BeginLayer(const OrvalisDKMWriterSuite* s, OrvalisWriter* w, const char* name) {
    const TaggedReal multiplier = Real(1), literal = Real(-1);
    CHECK(s->BeginDOMLayer(w, name, 0x4F, 0x80, 0xFF, -1, 1, 0, 0, 1, 0, 0, 1, &multiplier,
                           &literal, 1, NULL, 0, 0, 0, 50));
}

static void BeginFrame(const OrvalisDKMWriterSuite* s, OrvalisWriter* w, uint32_t duration) {
    const TaggedReal zero = Real(0);
    CHECK(s->BeginDOMFrame(w, 0, duration, NULL, 0, 0, 0, NULL, 0, 1, 1, &zero, 0, 0, 0, 0, 0,
                           0, 0, 1, 0, 1536, &zero, 0, NULL, 0, 0, 1, 0, 1073741823, -1, 0,
                           NULL));
}

/* A shape with a solid fill and a solid stroke, outlined by one edge. */
static void WriteShape(const OrvalisDKMWriterSuite* s, OrvalisWriter* w) {
    const TaggedReal one = Real(1), two = Real(2), three = Real(3);
    CHECK(s->BeginDOMShape(w, NULL, 0, 0, 0, 0, NULL, 0, 0, 0));
    CHECK(s->BeginElementById(w, kFills));
    CHECK(s->BeginFillStyle(w, 1));
    CHECK(s->WriteSolidColor(w, 0xFF, 0x99, 0x00, &one, 0));
    CHECK(s->EndFillStyle(w));
    CHECK(s->EndElementById(w, kFills));
    CHECK(s->BeginElementById(w, kStrokes));
    CHECK(s->BeginStrokeStyle(w, 1));
    CHECK(s->BeginSolidStroke(w, &two, 1, 0, 0, 0, &three, 0, 0));
    CHECK(s->BeginElementById(w, kFill));
    CHECK(s->WriteSolidColor(w, 0x00, 0x00, 0x00, &one, 0));
    CHECK(s->EndElementById(w, kFill));
    CHECK(s->EndSolidStroke(w));
    CHECK(s->EndStrokeStyle(w));
    CHECK(s->EndElementById(w, kStrokes));
    CHECK(s->BeginElementById(w, kEdges));
    /* Fill style 1 on the right of the outline, stroke style 1 along it;
     * coordinates are 24.8 fixed-point numbers. */
    CHECK(s->BeginEdge(w, 0, 1, 1, NULL, NULL));
    CHECK(s->EdgesMoveTo(w, 0, 0));
    CHECK(s->EdgesLineTo(w, 2000 << 8, 0, 0, 0));
    CHECK(s->EdgesLineTo(w, 2000 << 8, 2000 << 8, 0, 0));
    CHECK(s->EdgesCurveTo(w, 1000 << 8, 3000 << 8, 0, 2000 << 8, 0, 0));
    CHECK(s->EdgesLineTo(w, 0, 0, 0, 0));
    CHECK(s->EndEdge(w));
    CHECK(s->EndElementById(w, kEdges));
    CHECK(s->EndDOMShape(w));
}

static void WriteSymbolInstance(const OrvalisDKMWriterSuite* s, OrvalisWriter* w) {
    const TaggedReal zero = Real(0), one = Real(1), x = Real(150), y = Real(40);
    CHECK(s->BeginDOMSymbolInstance(w, "Star", 0, "star", 2, 11, 0, NULL, &zero, &zero, &zero,
                                    &zero, &zero, &zero, 0, 0, 0, 0, NULL, NULL,
                                    /* accessibility */ NULL, NULL, NULL, 0, 0, 0, 1, 0,
                                    /* selected, background, reference */ 0, 0, NULL, 0));
    CHECK(s->BeginElementById(w, kMatrix));
    CHECK(s->WriteMatrix(w, &one, &zero, &zero, &one, &x, &y));
    CHECK(s->EndElementById(w, kMatrix));
    CHECK(s->EndDOMSymbolInstance(w));
}

/* A timeline of one layer whose one frame holds the shape and, in the
 * document's own timeline, an instance of the symbol. */
static void WriteTimeline(const OrvalisDKMWriterSuite* s, OrvalisWriter* w, const char* name,
                          int withInstance) {
    CHECK(s->BeginDOMTimeline(w, name, 0, NULL));
    CHECK(s->BeginElementById(w, kLayers));
    BeginLayer(s, w, "Layer 1");
    CHECK(s->BeginElementById(w, kFrames));
    BeginFrame(s, w, 24);
    CHECK(s->BeginElementById(w, kElements));
    WriteShape(s, w);
    if (withInstance) WriteSymbolInstance(s, w);
    CHECK(s->EndElementById(w, kElements));
    CHECK(s->EndDOMFrame(w));
    CHECK(s->EndElementById(w, kFrames));
    CHECK(s->EndDOMLayer(w));
    CHECK(s->EndElementById(w, kLayers));
    CHECK(s->EndDOMTimeline(w));
}

/* The document: its library lists the symbol's file; one scene. */
static void WriteDocument(const OrvalisDKMWriterSuite* s, OrvalisWriter* w) {
    BeginDocument(s, w);
    CHECK(s->BeginElementById(w, kSymbols));
    CHECK(s->WriteInclude(w, "Star.xml"));
    CHECK(s->EndElementById(w, kSymbols));
    CHECK(s->BeginElementById(w, kTimelines));
    WriteTimeline(s, w, "Scene 1", 1);
    CHECK(s->EndElementById(w, kTimelines));
    CHECK(s->EndDOMDocument(w));
}

/* The library item the instance places: a graphic symbol. */
static void WriteSymbol(const OrvalisDKMWriterSuite* s, OrvalisWriter* w) {
    const TaggedReal zero = Real(0);
    CHECK(s->BeginDOMSymbolItem(w, "Star", 0, 0, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                0, 0, 0, /* graphic */ 1, &zero, &zero, &zero, &zero, 0, 0, 0, 0,
                                0, 0, 0));
    CHECK(s->BeginElementById(w, kTimeline));
    WriteTimeline(s, w, "Star", 0);
    CHECK(s->EndElementById(w, kTimeline));
    CHECK(s->EndDOMSymbolItem(w));
}

/* ---- The library's main job ------------------------------------------------------ */

/* Writes one DKM file: a writer on the host's own output stream, the
 * elements, and the release that hands the stream the text still buffered. */
static void WriteFile(const OrvalisDKMFileSuite* files, OrvalisDKMFile* doc,
                      const OrvalisDKMWriterSuite* dkm, const char* folder, const char* name,
                      void (*write)(const OrvalisDKMWriterSuite*, OrvalisWriter*)) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", folder, name);
    FILE* out = fopen(path, "wb");
    if (out == NULL) {
        fprintf(stderr, "cannot write %s\n", path);
        exit(1);
    }
    OrvalisWriter* writer = NULL;
    CHECK(files->CreateStreamDocumentWriter(doc, &writer, out, &kFileOutput, 0));
    write(dkm, writer);
    CHECK(files->CloseDocumentWriter(doc, writer));
    if (fclose(out) != 0) {
        fprintf(stderr, "cannot finish %s\n", path);
        exit(1);
    }
    printf("wrote %s\n", path);
}

static void Run(Orvalis_GetAPI_fn get_api, const char* folder) {
    const OrvalisDKMFileSuite* files = NULL;
    const OrvalisDKMWriterSuite* dkm = NULL;
    if (get_api(ORVALIS_SUITE_DKM_FILE, (const void**)&files) != ORVALIS_OK ||
        get_api(ORVALIS_SUITE_DKM_WRITER, (const void**)&dkm) != ORVALIS_OK) {
        fprintf(stderr, "the document-file and DKM writer suites are required\n");
        exit(1);
    }
    /* A document without a container serves writers on host streams. */
    OrvalisDKMFile* doc = NULL;
    CHECK(files->CreateDKMFile(&doc));
    WriteFile(files, doc, dkm, folder, "DOMDocument.xml", WriteDocument);
    WriteFile(files, doc, dkm, folder, "Star.xml", WriteSymbol);
    CHECK(files->ReleaseDKMFileObject(doc));
}

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : ORVALIS_SHARED_LIBRARY_PATH;
    const char* folder = argc > 2 ? argv[2] : ORVALIS_EXAMPLE_OUTPUT_FOLDER;
    void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (lib == NULL) {
        fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        return 1;
    }
    Orvalis_Initialize_fn initialize = (Orvalis_Initialize_fn)dlsym(lib, "Orvalis_Initialize");
    Orvalis_Terminate_fn terminate = (Orvalis_Terminate_fn)dlsym(lib, "Orvalis_Terminate");
    Orvalis_GetVersion_fn get_version = (Orvalis_GetVersion_fn)dlsym(lib, "Orvalis_GetVersion");
    Orvalis_GetAPI_fn get_api = (Orvalis_GetAPI_fn)dlsym(lib, "Orvalis_GetAPI");
    if (!initialize || !terminate || !get_version || !get_api) {
        fprintf(stderr, "missing entry points\n");
        return 1;
    }
    if (initialize(NULL) != ORVALIS_OK) return 1;

    uint32_t version = 0;
    const char* text = NULL;
    get_version(&version, &text, NULL, NULL);
    printf("Orvalis %s (0x%08X)\n", text, (unsigned)version);

    for (uint32_t id = 1; id < sizeof kSuiteNames / sizeof kSuiteNames[0]; ++id) {
        if (kSuiteNames[id] == NULL) continue;
        const void* suite = NULL;
        const uint32_t status = get_api(id, &suite);
        if (status == ORVALIS_OK)
            printf("suite %2u %-28s %llu words\n", (unsigned)id, kSuiteNames[id],
                   (unsigned long long)*(const uint64_t*)suite);
        else
            printf("suite %2u %-28s not available\n", (unsigned)id, kSuiteNames[id]);
    }

    Run(get_api, folder);

    terminate();
    dlclose(lib);
    return 0;
}
