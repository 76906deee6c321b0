#pragma once
// The records that cross between the host and a plug-in, pinned to the
// layout of the current interface revision on a 64-bit build: a field that
// moves, or a record that grows, fails the build instead of being read at
// the wrong place on the other side. Include it from one source file.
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

static_assert(sizeof(TextObject) == 24);
static_assert(offsetof(TextObject, string) == 8);

static_assert(sizeof(ArrayObject) == 16);
static_assert(offsetof(ArrayObject, elementKind) == 2);
static_assert(offsetof(ArrayObject, count) == 4);
static_assert(offsetof(ArrayObject, elements) == 8);

static_assert(sizeof(ArrayValues) == 16);
static_assert(offsetof(ArrayValues, values) == 0);
static_assert(offsetof(ArrayValues, count) == 8);

static_assert(sizeof(DataObjectRef) == 16);
static_assert(offsetof(DataObjectRef, data) == 8);

// The peak record is read byte-exact at its own unaligned offsets.
static_assert(sizeof(PeakRecord) == 128);
static_assert(kPeakPositionOffset == 4 && kPeakAreaOffset == 21 && kPeakAbundanceOffset == 37);
static_assert(kPeakAbundanceOffset + sizeof(double) <= sizeof(PeakRecord));

// The command processor's data members follow its table pointer.
static_assert(sizeof(CCommandProcessor) == 24);
static_assert(offsetof(CCommandProcessor, pendingErrorCount) == 8);
static_assert(offsetof(CCommandProcessor, ownerWindow) == 16);

// The draw request handed to a label's draw operator.
static_assert(sizeof(LabelDrawRequest) == 144);
static_assert(offsetof(LabelDrawRequest, kind) == 0);
static_assert(offsetof(LabelDrawRequest, printer) == 4);
static_assert(offsetof(LabelDrawRequest, unused1) == 8);
static_assert(offsetof(LabelDrawRequest, outputDC) == 16);
static_assert(offsetof(LabelDrawRequest, attributeDC) == 24);
static_assert(offsetof(LabelDrawRequest, textColor) == 32);
static_assert(offsetof(LabelDrawRequest, plot) == 36);
static_assert(offsetof(LabelDrawRequest, x0) == 52);
static_assert(offsetof(LabelDrawRequest, y0) == 56);
static_assert(offsetof(LabelDrawRequest, x1) == 60);
static_assert(offsetof(LabelDrawRequest, y1) == 64);
static_assert(offsetof(LabelDrawRequest, xmin) == 72);
static_assert(offsetof(LabelDrawRequest, ymin) == 80);
static_assert(offsetof(LabelDrawRequest, xmax) == 88);
static_assert(offsetof(LabelDrawRequest, ymax) == 96);
static_assert(offsetof(LabelDrawRequest, unused2) == 104);
static_assert(offsetof(LabelDrawRequest, timeScale) == 108);
static_assert(offsetof(LabelDrawRequest, unused3) == 112);
static_assert(offsetof(LabelDrawRequest, yShift) == 116);
static_assert(offsetof(LabelDrawRequest, xShift) == 120);
static_assert(offsetof(LabelDrawRequest, viewportWidth) == 124);
static_assert(offsetof(LabelDrawRequest, viewportHeight) == 128);
static_assert(offsetof(LabelDrawRequest, averageCharWidth) == 132);
static_assert(offsetof(LabelDrawRequest, yOffset) == 136);

#pragma GCC diagnostic pop

}  // namespace hostapi::layout
