/* A small host: loads liborvalis.so at run time, prints the version and the
 * suites it hands out, then does the library's main job through the
 * document-file suite (4) and the DKM and TLF writer suites (6, 10):
 *   - it writes a small but complete DKM document, DOMDocument.xml (a scene
 *     with a layer and a frame holding a shape with fills, strokes and an
 *     edge, an instance of a symbol and a text field), and the symbol it
 *     places, Star.xml, into files through its own output-stream table;
 *   - it writes a TLF document, TextFlow.xml, the same way, and reads it
 *     back through its own input-stream table into an event table that
 *     prints every event it receives.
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
    kCharacters = 4,
    kEdges = 9,
    kElements = 10,
    kFill = 13,
    kFills = 14,
    kFrames = 18,
    kLayers = 20,
    kMatrix = 21,
    kStrokes = 32,
    kSymbols = 37,
    kTextAttrs = 39,
    kTextRuns = 40,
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

static void FileReleaseIn(void* stream) { (void)stream; }
static uint32_t FileRead(void* stream, void* buffer, uint64_t size, uint64_t* read) {
    *read = fread(buffer, 1, (size_t)size, (FILE*)stream);
    return ferror((FILE*)stream) ? 1 : 0;
}

/* The reader calls only Read; the other functions stay absent. */
static const OrvalisInputStreamTable kFileInput = {2, FileReleaseIn, FileRead, NULL, NULL,
                                                   NULL, NULL, NULL, NULL, NULL};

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

/* A static text field with one run of text and its attributes. TLF markup
 * inside a DKM text object needs a writer whose TLF elements are DKM
 * elements: the writers on document entries of a container do that, while
 * a writer on a host stream writes TLF markup on its own (below). */
static void WriteTextField(const OrvalisDKMWriterSuite* s, OrvalisWriter* w) {
    const TaggedReal width = Real(200), height = Real(30), zero = Real(0), one = Real(1),
                     two = Real(2), size = Real(18), left = Real(10), top = Real(180);
    CHECK(s->BeginDOMStaticText(w, &width, &height, "caption", 0, &top, &left, 0, 3, &zero, &zero,
                                NULL, 0, 1, NULL, NULL, NULL, 0, 0, 0, 1, 0, 0, 0, 0, NULL, 0));
    CHECK(s->BeginElementById(w, kTextRuns));
    CHECK(s->BeginDOMTextRun(w));
    CHECK(s->BeginElementById(w, kCharacters));
    CHECK(s->WriteCharacters(w, "Shapes & symbols", -1));
    CHECK(s->EndElementById(w, kCharacters));
    CHECK(s->BeginElementById(w, kTextAttrs));
    CHECK(s->WriteDOMTextAttrs(w, 1, 1, 1, 1, 0, "Serif", NULL, 0x33, 0x33, 0x33, &one, &zero, 0,
                               &zero, &zero, &two, &zero, &zero, &size, -1, NULL, NULL, 0, 0));
    CHECK(s->EndElementById(w, kTextAttrs));
    CHECK(s->EndDOMTextRun(w));
    CHECK(s->EndElementById(w, kTextRuns));
    CHECK(s->EndDOMStaticText(w));
}

/* A timeline of one layer whose one frame holds the shape and, in the
 * document's own timeline, an instance of the symbol and a text field. */
static void WriteTimeline(const OrvalisDKMWriterSuite* s, OrvalisWriter* w, const char* name,
                          int inDocument) {
    CHECK(s->BeginDOMTimeline(w, name, 0, NULL));
    CHECK(s->BeginElementById(w, kLayers));
    BeginLayer(s, w, "Layer 1");
    CHECK(s->BeginElementById(w, kFrames));
    BeginFrame(s, w, 24);
    CHECK(s->BeginElementById(w, kElements));
    WriteShape(s, w);
    if (inDocument) {
        WriteSymbolInstance(s, w);
        WriteTextField(s, w);
    }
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

/* ---- TLF markup: format arguments at their defaults ---------------------------- */

static const TaggedReal kR0 = {0.0, 0, 0, NULL}, kR1 = {1.0, 0, 0, NULL},
                        kR14 = {14.0, 0, 0, NULL}, kR20 = {20.0, 0, 0, NULL},
                        kR120 = {120.0, 0, 0, NULL};

/* Display attributes of a TextFlow: no rotation, scale 1, visible. */
#define TLF_GROUP_DEFAULTS &kR0, &kR1, &kR1, &kR0, &kR0, 0, &kR1, NULL, 0, 1, 0, 0
/* Container attributes: no padding, column gap 20, columns "auto". */
#define TLF_CONTAINER_DEFAULTS \
    0, 0, &kR0, 0, &kR0, 0, &kR0, 0, &kR0, 0, 0, &kR20, 1, 0, 1, &kR0, 1, &kR0, 0
/* Paragraph attributes: start-aligned, no indents, no tab stops. */
#define TLF_PARAGRAPH_DEFAULTS 0, 0, &kR0, &kR0, &kR0, &kR0, &kR0, 0, 0, 0, 0, 0, NULL
/* Character attributes with a font family (null: "Arial"), a size, a weight
 * (0 normal, 1 bold) and a colour; line height 120%, the rest at defaults. */
#define TLF_CHARACTERS(family, size, weight, red, green, blue)                                   \
    NULL, family, size, 0, weight, 2, &kR120, 1, 0, 0, red, green, blue, &kR1, 2, 0, &kR1, 1, 0, \
        0, 0, 0, &kR0, 0, 0, 0, 0, 0, 1, NULL, 0, &kR0, 0, &kR0, 0, 0
#define TLF_CHARACTER_DEFAULTS TLF_CHARACTERS(NULL, &kR14, 0, 0, 0, 0)

/* One text flow: a paragraph with a plain and a bold span and a line break,
 * a second paragraph with a link. */
static void WriteTextFlow(const OrvalisTLFWriterSuite* t, OrvalisWriter* w) {
    CHECK(t->BeginTextFlow(w, TLF_GROUP_DEFAULTS, TLF_CONTAINER_DEFAULTS, TLF_PARAGRAPH_DEFAULTS,
                           TLF_CHARACTER_DEFAULTS, NULL));
    CHECK(t->Beginp(w, TLF_PARAGRAPH_DEFAULTS, TLF_CHARACTER_DEFAULTS, NULL, 0));
    CHECK(t->Beginspan(w, TLF_CHARACTER_DEFAULTS, NULL, 0));
    CHECK(t->WriteCharacters(w, "Written by a host, "));
    CHECK(t->Endspan(w, 0));
    CHECK(t->Beginspan(w, TLF_CHARACTERS("Georgia", &kR20, 1, 0xCC, 0x33, 0x00), NULL, 0));
    CHECK(t->WriteCharacters(w, "read back <by> the same host."));
    CHECK(t->Endspan(w, 0));
    CHECK(t->Writebr(w, NULL));
    CHECK(t->Endp(w, 0));
    CHECK(t->Beginp(w, TLF_PARAGRAPH_DEFAULTS, TLF_CHARACTER_DEFAULTS, NULL, 0));
    CHECK(t->Begina(w, TLF_CHARACTER_DEFAULTS, "http://example.org/", "_blank", NULL));
    CHECK(t->WriteCharacters(w, "A link"));
    CHECK(t->Enda(w));
    CHECK(t->Endp(w, 0));
    CHECK(t->EndTextFlow(w));
}

/* ---- TLF markup read back: an event table that prints what it receives ---------- */

/* The handle the reader passes to every event: the indentation depth. */
typedef struct Printer {
    int depth;
} Printer;

static Printer* PrinterOf(OrvalisWriter* handle) { return (Printer*)(void*)handle; }

static void Line(OrvalisWriter* handle, int change, const char* what, const char* detail) {
    Printer* p = PrinterOf(handle);
    if (change < 0) --p->depth;
    printf("  %*s%s%s\n", 2 * p->depth, "", what, detail != NULL ? detail : "");
    if (change > 0) ++p->depth;
}

static TRSError* OnError(OrvalisWriter* h, uint32_t severity, const TRSError* report) {
    (void)h;
    fprintf(stderr, "reader report, severity %u: %s\n", (unsigned)severity,
            report != NULL && report->message != NULL ? report->message : "");
    return NULL;
}
static TRSError* OnBeginTextFlow(OrvalisWriter* h, ORVALIS_TLF_GROUP_PARAMS,
                                 ORVALIS_TLF_CONTAINER_PARAMS, ORVALIS_TLF_PARAGRAPH_PARAMS,
                                 ORVALIS_TLF_CHARACTER_PARAMS, OrvalisPrivAttrs* priv) {
    Line(h, 1, "TextFlow", NULL);
    return NULL;
}
static TRSError* OnEndTextFlow(OrvalisWriter* h) {
    Line(h, -1, "end TextFlow", NULL);
    return NULL;
}
static TRSError* OnBeginp(OrvalisWriter* h, ORVALIS_TLF_PARAGRAPH_PARAMS,
                          ORVALIS_TLF_CHARACTER_PARAMS, OrvalisPrivAttrs* priv,
                          uint32_t implicit) {
    Line(h, 1, "p", implicit == 1 ? " (implicit)" : NULL);
    return NULL;
}
static TRSError* OnEndp(OrvalisWriter* h, uint32_t implicit) {
    Line(h, -1, "end p", NULL);
    return NULL;
}
static TRSError* OnBeginspan(OrvalisWriter* h, ORVALIS_TLF_CHARACTER_PARAMS,
                             OrvalisPrivAttrs* priv, uint32_t implicit) {
    char detail[256];
    snprintf(detail, sizeof detail, " (%s, %g, %s, #%02X%02X%02X)%s",
             fontFamily != NULL ? fontFamily : "", fontSize != NULL ? fontSize->value : 0.0,
             fontWeight == 1 ? "bold" : "normal", (unsigned)(colorRed & 0xFF),
             (unsigned)(colorGreen & 0xFF), (unsigned)(colorBlue & 0xFF),
             implicit == 1 ? " (implicit)" : "");
    Line(h, 1, "span", detail);
    return NULL;
}
static TRSError* OnEndspan(OrvalisWriter* h, uint32_t implicit) {
    Line(h, -1, "end span", NULL);
    return NULL;
}
static TRSError* OnBegina(OrvalisWriter* h, ORVALIS_TLF_CHARACTER_PARAMS, const char* href,
                          const char* target, OrvalisPrivAttrs* priv) {
    Line(h, 1, "a ", href);
    return NULL;
}
static TRSError* OnEnda(OrvalisWriter* h) {
    Line(h, -1, "end a", NULL);
    return NULL;
}
static TRSError* OnWritebr(OrvalisWriter* h, OrvalisPrivAttrs* priv) {
    Line(h, 0, "br", NULL);
    return NULL;
}
static TRSError* OnWriteCharacters(OrvalisWriter* h, const char* text) {
    char detail[512];
    snprintf(detail, sizeof detail, "\"%s\"", text != NULL ? text : "");
    Line(h, 0, "text ", detail);
    return NULL;
}

/* Entries left null are not called. The count word is the layout's own. */
static OrvalisTLFWriterSuite PrintingTable(void) {
    OrvalisTLFWriterSuite t;
    memset(&t, 0, sizeof t);
    t.count = ORVALIS_TLF_WRITER_SUITE_WORDS;
    t.OnError = OnError;
    t.BeginTextFlow = OnBeginTextFlow;
    t.EndTextFlow = OnEndTextFlow;
    t.Beginp = OnBeginp;
    t.Endp = OnEndp;
    t.Beginspan = OnBeginspan;
    t.Endspan = OnEndspan;
    t.Begina = OnBegina;
    t.Enda = OnEnda;
    t.Writebr = OnWritebr;
    t.WriteCharacters = OnWriteCharacters;
    return t;
}

static void ReadTextFlow(const OrvalisDKMFileSuite* files, OrvalisDKMFile* doc,
                         const char* path) {
    FILE* in = fopen(path, "rb");
    if (in == NULL) {
        fprintf(stderr, "cannot read %s\n", path);
        exit(1);
    }
    const OrvalisTLFWriterSuite events = PrintingTable();
    Printer printer = {0};
    printf("read %s:\n", path);
    CHECK(files->ParseTLFFromStream(doc, &events, &printer, in, &kFileInput));
    fclose(in);
}

/* ---- The library's main job ------------------------------------------------------ */

/* A file written through a writer on the host's own output stream. */
typedef struct Output {
    char path[4096];
    FILE* file;
    OrvalisWriter* writer;
} Output;

static void OpenOutput(const OrvalisDKMFileSuite* files, OrvalisDKMFile* doc, const char* folder,
                       const char* name, Output* out) {
    snprintf(out->path, sizeof out->path, "%s/%s", folder, name);
    out->file = fopen(out->path, "wb");
    if (out->file == NULL) {
        fprintf(stderr, "cannot write %s\n", out->path);
        exit(1);
    }
    out->writer = NULL;
    CHECK(files->CreateStreamDocumentWriter(doc, &out->writer, out->file, &kFileOutput, 0));
}

/* Releasing the writer hands the stream the text still buffered. */
static void CloseOutput(const OrvalisDKMFileSuite* files, OrvalisDKMFile* doc, Output* out) {
    CHECK(files->CloseDocumentWriter(doc, out->writer));
    if (fclose(out->file) != 0) {
        fprintf(stderr, "cannot finish %s\n", out->path);
        exit(1);
    }
    printf("wrote %s\n", out->path);
}

static const void* RequireSuite(Orvalis_GetAPI_fn get_api, uint32_t id) {
    const void* suite = NULL;
    if (get_api(id, &suite) != ORVALIS_OK) {
        fprintf(stderr, "suite %u is required\n", (unsigned)id);
        exit(1);
    }
    return suite;
}

static void Run(Orvalis_GetAPI_fn get_api, const char* folder) {
    const OrvalisDKMFileSuite* files = RequireSuite(get_api, ORVALIS_SUITE_DKM_FILE);
    const OrvalisDKMWriterSuite* dkm = RequireSuite(get_api, ORVALIS_SUITE_DKM_WRITER);
    const OrvalisTLFWriterSuite* tlf = RequireSuite(get_api, ORVALIS_SUITE_TLF_WRITER);

    /* A document without a container serves writers and readers on host
     * streams. */
    OrvalisDKMFile* doc = NULL;
    CHECK(files->CreateDKMFile(&doc));
    Output out;

    OpenOutput(files, doc, folder, "DOMDocument.xml", &out);
    WriteDocument(dkm, out.writer);
    CloseOutput(files, doc, &out);

    OpenOutput(files, doc, folder, "Star.xml", &out);
    WriteSymbol(dkm, out.writer);
    CloseOutput(files, doc, &out);

    OpenOutput(files, doc, folder, "TextFlow.xml", &out);
    WriteTextFlow(tlf, out.writer);
    CloseOutput(files, doc, &out);
    ReadTextFlow(files, doc, out.path);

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
