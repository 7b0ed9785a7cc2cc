/* A small host: loads liborvalis.so at run time, initialises it, prints the
 * version and the suites it hands out, and shuts it down again. */
#include <dlfcn.h>
#include <stdio.h>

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

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : ORVALIS_SHARED_LIBRARY_PATH;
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

    terminate();
    dlclose(lib);
    return 0;
}
