// The instance readers (symbols, components, bitmaps, compiled clips,
// videos) and the shape object readers (groups, ovals, rectangles,
// gradient meshes, 3D objects).
#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_element.h"
#include "dkm/reader/dkm_read_groups.h"

namespace orvl {

namespace {

using namespace dkm_read_groups;

// Maps the attributes of stage instances and shapes to the numbered arguments of their begin
// events, using constant tables built at compile time. A table joins an element's own rows with
// shared runs (element, accessibility, 3D), renumbered to where the entry expects them. Each table
// is bound to an entry through DKMReadElement, and the ReadDOM functions at the end pass the
// reader and the attribute pairs to that binding. Nothing here holds state between elements; what
// must stay right is the match between argument numbers and the entry's parameters.
constexpr DKMNames kPlacement{DKMSymbolInstanceAttrName};
constexpr DKMNames kBitmapInstance{DKMBitmapInstanceAttrName};
constexpr DKMNames kClipInstance{DKMCompiledClipInstanceAttrName};
constexpr DKMNames kVideoInstance{DKMVideoInstanceAttrName};
constexpr DKMNames kOval{DKMOvalObjectAttrName};
constexpr DKMNames kRectangle{DKMRectangleObjectAttrName};
constexpr DKMNames kMesh{DKMGradientMeshAttrName};
constexpr DKMNames kThreeD{DKMThreeDObjectAttrName};

// A rotation of 400 is reported with code 21 and still passed on, because Bounds keeps the value
// unless told otherwise.
constexpr double kAngle = 360.0;

// The library item name: required; an empty one is reported and sent.
constexpr DKMReadRow LibraryItemName(const char* name) {
    // Required() without kDKMReadCountsWhenValid asks for presence alone, so an empty name draws
    // code 18 but still meets the requirement. A missing one draws code 6 and no event is sent.
    return ReadText(name, 1).Required().With(kDKMReadEmptyIsInvalid);
}

// The 3D run with the instances' bounds: rotations within a turn, the
// centre on the stage.
consteval std::array<DKMReadRow, 7> Bounded3DRows() {
    // Row 0 is copied as it stands, rows 1 to 3 get the rotation limit and rows 4 to 6 the stage
    // limit. These are positions in k3DRows, so reordering that run would put the limits on the
    // wrong attributes.
    std::array<DKMReadRow, 7> rows{};
    for (std::size_t i = 0; i < 7; ++i) rows[i] = k3DRows[i];
    for (std::size_t i = 1; i <= 3; ++i) rows[i] = rows[i].Bounds(-kAngle, kAngle);
    for (std::size_t i = 4; i <= 6; ++i) rows[i] = rows[i].Bounds(-kStageLimit, kStageLimit);
    return rows;
}
// PlaceRun takes a built-in array by reference and does not accept a std::array, so the rows are
// spelled out into one.
constexpr DKMReadRow kBounded3D[] = {
    Bounded3DRows()[0], Bounded3DRows()[1], Bounded3DRows()[2], Bounded3DRows()[3],
    Bounded3DRows()[4], Bounded3DRows()[5], Bounded3DRows()[6],
};

// Symbol and component instances share one table. Arguments of the older
// entries: 1-19 the placement, 20-27 accessibility, 28 selected,
// 29 isInBackground, 30 referenceID, 31 privateDataID, 32 uniqueID (the
// component's); the newer entries put exportAsBitmap, bits32 and isVisible
// at 20-22 and move the rest up by three. Values an entry does not take
// (past its arguments) are read and dropped.
template <uint8_t Access, uint8_t Newer>
struct PlacementArgs {
    // The element run is scattered in these entries, so its seven values get a list of places.
    // Access 20 gives 3, 2, 28, 29, 6, 30, 31; Access 23 gives 3, 2, 31, 32, 6, 33, 34.
    static constexpr uint8_t kElement[] = {3, 2, Access + 8, Access + 9, 6, Access + 10,
                                           Access + 11};
};
// A keyword's value is an index into its word table, so the symbolType default is looked up by
// word and survives a reordering of that table. The two animation texts have no default and are
// null when absent.
constexpr DKMReadRow kPlacementOwnRows[] = {
    LibraryItemName(kPlacement("libraryItemName")),
    ReadKeyword(kPlacement("symbolType"), 4, DKMSymbolTypeName)
        .Default(IndexOf(DKMSymbolTypeName, "movie clip")),
    ReadBlendMode(kPlacement("blendMode"), 5).Default(11),
    ReadKeyword(kPlacement("loop"), 14, DKMInstanceLoopName).Default(0),
    ReadUInt(kPlacement("firstFrame"), 15).Default(0),
    ReadBool(kPlacement("trackAsMenu"), 16).Default(false),
    ReadBool(kPlacement("isExtensible"), 17).Default(false),
    ReadText(kPlacement("animationSymbolMode"), 18),
    ReadText(kPlacement("animationFrameOffset"), 19),
};
template <uint8_t Access, uint8_t Newer>
constexpr auto PlacementRows() {
    // uniqueID follows the last element argument: 20 + 12 = 32 in the older layout, 23 + 12 = 35
    // in the newer.
    constexpr DKMReadRow kNewerRows[] = {
        ReadInt(kPlacement("uniqueID"), Access + 12).Default(0),
        ReadBool(kPlacement("exportAsBitmap"), Newer).Default(false),
        ReadBool(kPlacement("bits32"), Newer + 1).Default(true),
        ReadBool(kPlacement("isVisible"), Newer + 2).Default(true),
    };
    return JoinReadRows(kPlacementOwnRows,
                        PlaceRunAt(kElementGuidRows, PlacementArgs<Access, Newer>::kElement),
                        PlaceRun(kBounded3D, 7), PlaceRun(kAccessRows, Access), kNewerRows);
}
// Newer is 33 so that exportAsBitmap, bits32 and isVisible land on 33 to 35, just past the 32
// arguments of the older component entry. Their names stay in the table, so they are not reported
// as unknown attributes.
constexpr auto kOlderPlacementRows = PlacementRows<20, 33>();
constexpr auto kNewerPlacementRows = PlacementRows<23, 20>();

// Bitmap instance: libraryItemName 1, the element run 2-8.
constexpr DKMReadRow kBitmapInstanceOwnRows[] = {
    LibraryItemName(kBitmapInstance("libraryItemName"))};
constexpr auto kBitmapInstanceRows =
    JoinReadRows(kBitmapInstanceOwnRows, PlaceRun(kElementGuidRows, 2));

// Compiled clip instance: libraryItemName 1, name 2, locked 3,
// accessibility 4-11, selected 12 .. privateDataID 16, then its own.
constexpr uint8_t kClipElementArgs[] = {2, 3, 12, 13, 14, 15, 16};
constexpr DKMReadRow kClipInstanceOwnRows[] = {
    LibraryItemName(kClipInstance("libraryItemName")),
    ReadInt(kClipInstance("uniqueID"), 17).Default(0),
    ReadBlendMode(kClipInstance("blendMode"), 18).Default(11),
    ReadBool(kClipInstance("isVisible"), 19).Default(true),
};
// The element places leave a hole between 3 and 12; the accessibility run placed at 4 fills it
// with 4 to 11.
constexpr auto kClipInstanceRows =
    JoinReadRows(kClipInstanceOwnRows, PlaceRunAt(kElementGuidRows, kClipElementArgs),
                 PlaceRun(kAccessRows, 4));

// Video instances: libraryItemName 1, the element run 2-8, then hasMedia
// and the frame, which the deprecated form reads and does not send.
constexpr DKMReadRow kVideoInstanceOwnRows[] = {
    LibraryItemName(kVideoInstance("libraryItemName")),
    ReadBool(kVideoInstance("hasMedia"), 9).Default(true),
    ReadInt(kVideoInstance("frameLeft"), 10).Default(0).Bounds(-kStageLimit, kStageLimit),
    ReadInt(kVideoInstance("frameTop"), 11).Default(0).Bounds(-kStageLimit, kStageLimit),
    ReadInt(kVideoInstance("frameRight"), 12).Default(0).Bounds(-kStageLimit, kStageLimit),
    ReadInt(kVideoInstance("frameBottom"), 13).Default(0).Bounds(-kStageLimit, kStageLimit),
};
constexpr auto kVideoInstanceRows =
    JoinReadRows(PlaceRun(kElementGuidRows, 2), kVideoInstanceOwnRows);

// Ovals and rectangles: both sizes required (a malformed one counts); the
// report names objectHeight first.
constexpr uint8_t kOvalElementArgs[] = {5, 6, 11, 12, 13, 14, 15};
// An absent startAngle is 0.0 and an absent endAngle 360.0, so an oval without angle attributes
// runs from 0 to 360. A startAngle of 400 is reported with code 21 and sent unchanged.
constexpr DKMReadRow kOvalOwnRows[] = {
    ReadReal(kOval("objectWidth"), 1).Required(),
    ReadReal(kOval("objectHeight"), 2).Required(),
    ReadReal(kOval("x"), 3),
    ReadReal(kOval("y"), 4),
    ReadBool(kOval("closePath"), 7).Default(true),
    ReadReal(kOval("startAngle"), 8).Bounds(0.0, 360.0),
    ReadReal(kOval("endAngle"), 9).Default(360.0).Bounds(0.0, 360.0),
    ReadReal(kOval("innerRadius"), 10).Bounds(0.0, 99.0),
};
constexpr auto kOvalRows =
    JoinReadRows(kOvalOwnRows, PlaceRunAt(kElementGuidRows, kOvalElementArgs));

// The four radii take 8 to 11, one argument more than the oval's own values there, so the tail of
// the element run starts at 12 instead of 11.
constexpr uint8_t kRectangleElementArgs[] = {5, 6, 12, 13, 14, 15, 16};
constexpr DKMReadRow kRectangleOwnRows[] = {
    ReadReal(kRectangle("objectWidth"), 1).Required(),
    ReadReal(kRectangle("objectHeight"), 2).Required(),
    ReadReal(kRectangle("x"), 3),
    ReadReal(kRectangle("y"), 4),
    ReadBool(kRectangle("lockFlag"), 7).Default(false),
    ReadReal(kRectangle("topLeftRadius"), 8),
    ReadReal(kRectangle("topRightRadius"), 9),
    ReadReal(kRectangle("bottomLeftRadius"), 10),
    ReadReal(kRectangle("bottomRightRadius"), 11),
};
constexpr auto kRectangleRows =
    JoinReadRows(kRectangleOwnRows, PlaceRunAt(kElementGuidRows, kRectangleElementArgs));

// Gradient mesh: the element run (referenceID as text), top .. bottom.
constexpr DKMReadRow kMeshOwnRows[] = {
    ReadInt(kMesh("top"), 8).Default(0),
    ReadInt(kMesh("left"), 9).Default(0),
    ReadInt(kMesh("right"), 10).Default(0),
    ReadInt(kMesh("bottom"), 11).Default(0),
};
// kElementRows already fills 1 to 7, so it is joined without placing and the mesh's own rows start
// at 8.
constexpr auto kMeshRows = JoinReadRows(kElementRows, kMeshOwnRows);

// 3D object: the element run with the GUID check, top .. bottom, blend
// mode, the 3D run without bounds.
constexpr DKMReadRow kThreeDOwnRows[] = {
    ReadInt(kThreeD("top"), 8).Default(0),
    ReadInt(kThreeD("left"), 9).Default(0),
    ReadInt(kThreeD("right"), 10).Default(0),
    ReadInt(kThreeD("bottom"), 11).Default(0),
    ReadBlendMode(kThreeD("blendMode"), 12).Default(11),
};
// Placed at 13, the 3D run's arguments 1 to 7 become 13 to 19, right after blendMode.
constexpr auto kThreeDRows = JoinReadRows(kElementGuidRows, kThreeDOwnRows, PlaceRun(k3DRows, 13));

using SymbolInstance = DKMReadElement<dkm::entry::BeginDOMSymbolInstance, kOlderPlacementRows>;
using SymbolInstance2 = DKMReadElement<dkm::entry::BeginDOMSymbolInstance2, kNewerPlacementRows>;
using ComponentInstance =
    DKMReadElement<dkm::entry::BeginDOMComponentInstance, kOlderPlacementRows>;
using ComponentInstance2 =
    DKMReadElement<dkm::entry::BeginDOMComponentInstance2, kNewerPlacementRows>;
using BitmapInstance = DKMReadElement<dkm::entry::BeginDOMBitmapInstance, kBitmapInstanceRows>;
using ClipInstance = DKMReadElement<dkm::entry::BeginDOMCompiledClipInstance, kClipInstanceRows>;
using VideoInstance = DKMReadElement<dkm::entry::BeginDOMVideoInstance, kVideoInstanceRows>;
using VideoDeprecatedInstance =
    DKMReadElement<dkm::entry::BeginDOMVideoDeprecatedInstance, kVideoInstanceRows>;
using Group = DKMReadElement<dkm::entry::BeginDOMGroup, kElementRows>;
using Oval = DKMReadElement<dkm::entry::BeginDOMOvalObject, kOvalRows>;
using Rectangle = DKMReadElement<dkm::entry::BeginDOMRectangleObject, kRectangleRows>;
using Mesh = DKMReadElement<dkm::entry::BeginDOMGradientMesh, kMeshRows>;
using ThreeD = DKMReadElement<dkm::entry::BeginDOMThreeDObject, kThreeDRows>;

// The event call reads words 1 to n of the values. A table ending short would leave a word that no
// row sets, and one running past would lose its last values without a report, so the two counts
// must meet, here at 35.
static_assert(DKMReadArgCount(kNewerPlacementRows) == kDKMEntryArgCount<ComponentInstance2::kEntry>);
// The older table reaches 35 on purpose, so equality cannot be asked. The count is pinned instead:
// if this entry grew, the values at 33 to 35 would start to be sent as its arguments.
static_assert(kDKMEntryArgCount<ComponentInstance::kEntry> == 32);
static_assert(DKMReadArgCount(kClipInstanceRows) == kDKMEntryArgCount<ClipInstance::kEntry>);
// The deprecated entry shares this table but takes fewer arguments, so the full video entry is the
// one compared.
static_assert(DKMReadArgCount(kVideoInstanceRows) == kDKMEntryArgCount<VideoInstance::kEntry>);
static_assert(DKMReadArgCount(kOvalRows) == kDKMEntryArgCount<Oval::kEntry>);
static_assert(DKMReadArgCount(kRectangleRows) == kDKMEntryArgCount<Rectangle::kEntry>);
static_assert(DKMReadArgCount(kThreeDRows) == kDKMEntryArgCount<ThreeD::kEntry>);

}  // namespace

// The symbol instance's uniqueID is read and dropped (its entries stop
// before it).
::TRSError* ReadDOMSymbolInstance(OrvalisDKMReaderData& reader, const char** attributes,
                                  uint32_t id) {
    // Every id other than the component's is read as a symbol instance. Both kinds use the same
    // two tables and differ in the entries called, and so in whether uniqueID is sent.
    if (id == DKMElementId("DOMComponentInstance")) {
        return ReadDKMOlderOrNewer<ComponentInstance, ComponentInstance2>(reader, attributes);
    }
    return ReadDKMOlderOrNewer<SymbolInstance, SymbolInstance2>(reader, attributes);
}

::TRSError* ReadDOMBitmapInstance(OrvalisDKMReaderData& reader, const char** attributes,
                                  uint32_t) {
    return BitmapInstance::Read(reader, attributes);
}

::TRSError* ReadDOMCompiledClipInstance(OrvalisDKMReaderData& reader, const char** attributes,
                                        uint32_t) {
    return ClipInstance::Read(reader, attributes);
}

::TRSError* ReadDOMVideoInstance(OrvalisDKMReaderData& reader, const char** attributes,
                                 uint32_t id) {
    return id == DKMElementId("DOMVideoDeprecatedInstance")
               ? VideoDeprecatedInstance::Read(reader, attributes)
               : VideoInstance::Read(reader, attributes);
}

::TRSError* ReadDOMGroup(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // A group has no rows of its own; the shared element run is its whole table.
    return Group::Read(reader, attributes);
}

::TRSError* ReadDOMOvalObject(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return Oval::Read(reader, attributes);
}

::TRSError* ReadDOMRectangleObject(OrvalisDKMReaderData& reader, const char** attributes,
                                   uint32_t) {
    return Rectangle::Read(reader, attributes);
}

::TRSError* ReadDOMGradientMesh(OrvalisDKMReaderData& reader, const char** attributes,
                                uint32_t) {
    return Mesh::Read(reader, attributes);
}

::TRSError* ReadDOMThreeDObject(OrvalisDKMReaderData& reader, const char** attributes,
                                uint32_t) {
    return ThreeD::Read(reader, attributes);
}

}  // namespace orvl
