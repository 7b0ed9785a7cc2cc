/*
 * Turns a parsed edges or cubics string into calls on a function table. The two parse functions
 * put a receiver holding the handle and the table on the stack and pass it to the grammar's parse,
 * and its callbacks call the matching table entry with the handle first. The value returned is the
 * parse's own result, not that of an entry.
 */
#include "dkm/writer/edges_replay.h"

#include "dkm/edges_text.h"
#include "dkm/writer/dkm_suite_traits.h"

namespace orvl {
namespace {

class EdgesTableReceiver final : public DKMEdgesReceiver {
public:
    EdgesTableReceiver(OrvalisWriter* handle, const void* table) : handle_(handle), table_(table) {}
    // Returns true whatever the entry did, so a failing entry is not reported to the parse; the
    // other callbacks here do the same.
    bool MoveTo(int32_t x, int32_t y) override {
        CallDKMEvent<dkm::entry::EdgesMoveTo>(table_, handle_, x, y);
        return true;
    }
    bool LineTo(int32_t x, int32_t y, uint32_t kind, uint32_t style) override {
        CallDKMEvent<dkm::entry::EdgesLineTo>(table_, handle_, x, y, kind, style);
        return true;
    }
    bool CurveTo(int32_t cx, int32_t cy, int32_t x, int32_t y, uint32_t kind,
                 uint32_t style) override {
        CallDKMEvent<dkm::entry::EdgesCurveTo>(table_, handle_, cx, cy, x, y, kind, style);
        return true;
    }

private:
    OrvalisWriter* handle_;
    const void* table_;
};

class CubicsTableReceiver final : public DKMCubicsReceiver {
public:
    CubicsTableReceiver(OrvalisWriter* handle, const void* table)
        : handle_(handle), table_(table) {}
    bool MoveTo(int32_t x, int32_t y) override {
        CallDKMEvent<dkm::entry::CubicsMoveTo>(table_, handle_, x, y);
        return true;
    }
    bool BeginGroup(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                    const int32_t* anchorX, const int32_t* anchorY) override {
        // The anchor pointers go on as they came, so a null pair still tells the entry that the
        // group has no anchor.
        CallDKMEvent<dkm::entry::CubicsBeginGroup>(table_, handle_, x1, y1, x2, y2, x3, y3, anchorX,
                                                   anchorY);
        return true;
    }
    bool EndGroup(const int32_t* x, const int32_t* y) override {
        CallDKMEvent<dkm::entry::CubicsEndGroup>(table_, handle_, x, y);
        return true;
    }
    bool Point(int32_t x, int32_t y, uint32_t upper, uint32_t pointKind) override {
        CallDKMEvent<dkm::entry::CubicsPoint>(table_, handle_, x, y, upper, pointKind);
        return true;
    }

private:
    OrvalisWriter* handle_;
    const void* table_;
};

}  // namespace

int32_t ParseDKMEdgesString(const char* text, std::size_t length, OrvalisWriter* handle,
                            const void* table) {
    // The three-argument call picks the receiver overload, not this function, and with a null
    // receiver no command is replayed.
    if (table == nullptr) return ParseDKMEdgesString(text, length, nullptr);
    EdgesTableReceiver receiver(handle, table);
    return ParseDKMEdgesString(text, length, &receiver);
}

int32_t ParseDKMCubicsString(const char* text, std::size_t length, OrvalisWriter* handle,
                             const void* table) {
    if (table == nullptr) return ParseDKMCubicsString(text, length, nullptr);
    CubicsTableReceiver receiver(handle, table);
    return ParseDKMCubicsString(text, length, &receiver);
}

}  // namespace orvl
