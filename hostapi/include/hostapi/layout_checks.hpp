#pragma once
// The records that cross between the host and a plug-in, pinned to their
// layout on a 64-bit build, for each interface revision (named explicitly,
// so the checks are the same whichever revision a build selects): a field
// that moves, or a record that grows, fails the build instead of being read
// at the wrong place on the other side. Include it from one source file.
#include <cstddef>
#include <cstdint>

#include "hostapi/label_draw.hpp"
#include "hostapi/objects.hpp"
#include "hostapi/processor.hpp"
#include "hostapi/server.hpp"

namespace hostapi::layout {

static_assert(sizeof(void*) == 8, "the pinned layout is that of a 64-bit build");

// The object records derive from the two header bytes, so they are not
// standard-layout and offsetof on them is only conditionally supported. GCC
// and Clang lay them out as the platform ABI does, which is what is pinned.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

static_assert(sizeof(RECT) == 16);

// The server entry's block and the client record: whole pointer-sized
// words, each with its fixed place.
static_assert(sizeof(Word) == 8);
static_assert(sizeof(ServerBlock) == 6 * sizeof(Word));
static_assert(kBlockHostValueA == 1 && kBlockHostValueB == 2 && kBlockServerEntry == 3 && kBlockClientRecord == 4 &&
              kBlockProcessor == 5);
static_assert(sizeof(CCpClient) == 4 * sizeof(Word));
static_assert(kClientHostValueB == 0 && kClientHostValueA == 1 && kClientInstanceData == 2 && kClientProcessor == 3);

// Host objects.
static_assert(sizeof(OBJ_BASECLASS) == 2);
static_assert(offsetof(OBJ_BASECLASS, header) == 0);
static_assert(offsetof(OBJ_BASECLASS, typeId) == 1);

static_assert(sizeof(HostString) == 16);
static_assert(offsetof(HostString, text) == 0);
static_assert(offsetof(HostString, length) == 8);

static_assert(sizeof(NumberObject) == 16);
static_assert(offsetof(NumberObject, value) == 8);

static_assert(sizeof(current::TextObject) == 24);
static_assert(offsetof(current::TextObject, string) == 8);
// The older revision's text stands inline after the header bytes.
static_assert(sizeof(older::TextObject) == 4);
static_assert(offsetof(older::TextObject, text) == older::kInlineTextOffset && older::kInlineTextOffset == 2);

static_assert(sizeof(ArrayObject) == 16);
static_assert(offsetof(ArrayObject, elementKind) == 2);
static_assert(offsetof(ArrayObject, count) == 4);
static_assert(offsetof(ArrayObject, elements) == 8);

static_assert(sizeof(ArrayValues) == 16);
static_assert(offsetof(ArrayValues, values) == 0);
static_assert(offsetof(ArrayValues, count) == 8);

static_assert(sizeof(current::DataObjectRef) == 16);
static_assert(offsetof(current::DataObjectRef, data) == 8);
static_assert(sizeof(older::DataObjectRef) == 16);
static_assert(offsetof(older::DataObjectRef, data) == 8);

// The peak record is read byte-exact at its own unaligned offsets.
static_assert(sizeof(PeakRecord) == 128);
static_assert(kPeakPositionOffset == 4 && kPeakAreaOffset == 21 && kPeakAbundanceOffset == 37);
static_assert(kPeakAbundanceOffset + sizeof(double) <= sizeof(PeakRecord));

// The command processor's data members follow its table pointer.
static_assert(sizeof(current::CCommandProcessor) == 24);
static_assert(offsetof(current::CCommandProcessor, pendingErrorCount) == 8);
static_assert(offsetof(current::CCommandProcessor, ownerWindow) == 16);
static_assert(sizeof(older::CCommandProcessor) == 24);
static_assert(offsetof(older::CCommandProcessor, pendingErrorCount) == 8);
static_assert(offsetof(older::CCommandProcessor, ownerWindow) == 16);

// The draw request handed to a label's draw operator.
static_assert(sizeof(current::LabelDrawRequest) == 144);
static_assert(offsetof(current::LabelDrawRequest, kind) == 0);
static_assert(offsetof(current::LabelDrawRequest, printer) == 4);
static_assert(offsetof(current::LabelDrawRequest, unused1) == 8);
static_assert(offsetof(current::LabelDrawRequest, outputDC) == 16);
static_assert(offsetof(current::LabelDrawRequest, attributeDC) == 24);
static_assert(offsetof(current::LabelDrawRequest, textColor) == 32);
static_assert(offsetof(current::LabelDrawRequest, plot) == 36);
static_assert(offsetof(current::LabelDrawRequest, x0) == 52);
static_assert(offsetof(current::LabelDrawRequest, y0) == 56);
static_assert(offsetof(current::LabelDrawRequest, x1) == 60);
static_assert(offsetof(current::LabelDrawRequest, y1) == 64);
static_assert(offsetof(current::LabelDrawRequest, xmin) == 72);
static_assert(offsetof(current::LabelDrawRequest, ymin) == 80);
static_assert(offsetof(current::LabelDrawRequest, xmax) == 88);
static_assert(offsetof(current::LabelDrawRequest, ymax) == 96);
static_assert(offsetof(current::LabelDrawRequest, unused2) == 104);
static_assert(offsetof(current::LabelDrawRequest, timeScale) == 108);
static_assert(offsetof(current::LabelDrawRequest, unused3) == 112);
static_assert(offsetof(current::LabelDrawRequest, yShift) == 116);
static_assert(offsetof(current::LabelDrawRequest, xShift) == 120);
static_assert(offsetof(current::LabelDrawRequest, viewportWidth) == 124);
static_assert(offsetof(current::LabelDrawRequest, viewportHeight) == 128);
static_assert(offsetof(current::LabelDrawRequest, averageCharWidth) == 132);
static_assert(offsetof(current::LabelDrawRequest, yOffset) == 136);

// The older revision's request: the visible limits in 32 bits.
static_assert(sizeof(older::LabelDrawRequest) == 120);
static_assert(offsetof(older::LabelDrawRequest, kind) == 0);
static_assert(offsetof(older::LabelDrawRequest, printer) == 4);
static_assert(offsetof(older::LabelDrawRequest, unused1) == 8);
static_assert(offsetof(older::LabelDrawRequest, outputDC) == 16);
static_assert(offsetof(older::LabelDrawRequest, attributeDC) == 24);
static_assert(offsetof(older::LabelDrawRequest, textColor) == 32);
static_assert(offsetof(older::LabelDrawRequest, plot) == 36);
static_assert(offsetof(older::LabelDrawRequest, x0) == 52);
static_assert(offsetof(older::LabelDrawRequest, y0) == 56);
static_assert(offsetof(older::LabelDrawRequest, x1) == 60);
static_assert(offsetof(older::LabelDrawRequest, y1) == 64);
static_assert(offsetof(older::LabelDrawRequest, xmin) == 68);
static_assert(offsetof(older::LabelDrawRequest, ymin) == 72);
static_assert(offsetof(older::LabelDrawRequest, xmax) == 76);
static_assert(offsetof(older::LabelDrawRequest, ymax) == 80);
static_assert(offsetof(older::LabelDrawRequest, unused2) == 84);
static_assert(offsetof(older::LabelDrawRequest, timeScale) == 88);
static_assert(offsetof(older::LabelDrawRequest, unused3) == 92);
static_assert(offsetof(older::LabelDrawRequest, yShift) == 96);
static_assert(offsetof(older::LabelDrawRequest, xShift) == 100);
static_assert(offsetof(older::LabelDrawRequest, viewportWidth) == 104);
static_assert(offsetof(older::LabelDrawRequest, viewportHeight) == 108);
static_assert(offsetof(older::LabelDrawRequest, averageCharWidth) == 112);
static_assert(offsetof(older::LabelDrawRequest, yOffset) == 116);

#pragma GCC diagnostic pop

}  // namespace hostapi::layout
