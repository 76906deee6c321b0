// The two revisions of the host interface: which one a plug-in declares,
// the refusal of the other one, and the older revision's face of the
// processor and its object layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/plugin.hpp"
#include "host/processor.hpp"
#include "hostapi/pellimar.hpp"

namespace {

struct Declared {
  const char* path;
  hostapi::Revision revision;
};

TEST(InterfaceRevision, TheDeclaredRevisionIsServedByDefault) {
  const Declared cases[] = {{QUILLET_PLUGIN_PATH, hostapi::Revision::Current},
                            {QUILLET_OLDHOST_PLUGIN_PATH, hostapi::Revision::Older},
                            // No declaration: the current revision.
                            {FAKE_PLUGIN_PATH, hostapi::Revision::Current}};
  for (const Declared& c : cases) {
    SCOPED_TRACE(c.path);
    host::CommandProcessor processor;
    host::Plugin plugin(processor, c.path);
    EXPECT_EQ(plugin.revision(), c.revision);
    EXPECT_EQ(processor.Interface(), c.revision);
    ASSERT_EQ(plugin.Connect(), hostapi::kOk);
    EXPECT_EQ(plugin.client()->word[hostapi::kClientProcessor], processor.InterfaceAddress());
  }
}

TEST(InterfaceRevision, APluginToldTheOtherRevisionIsRefusedBeforeAnyMessage) {
  const Declared cases[] = {{QUILLET_PLUGIN_PATH, hostapi::Revision::Older},
                            {QUILLET_OLDHOST_PLUGIN_PATH, hostapi::Revision::Current}};
  for (const Declared& c : cases) {
    SCOPED_TRACE(c.path);
    host::CommandProcessor processor;
    const std::string built = c.revision == hostapi::Revision::Older ? "current" : "older";
    const std::string told = host::RevisionName(c.revision);
    try {
      host::Plugin plugin(processor, c.path, c.revision);
      ADD_FAILURE() << "not refused";
    } catch (const host::PluginLoadError& error) {
      EXPECT_EQ(error.reason(), "it is built for the " + built + " host interface and cannot be driven through the " +
                                    told + " one");
    }
    EXPECT_TRUE(processor.Commands().empty());
    EXPECT_TRUE(processor.ObjectTypes().empty());
  }
}

TEST(InterfaceRevision, BothPluginsRegisterTheSameCommandsWithTheSameSignatures) {
  // The older one gives the signature-array registration plain text and a
  // null pointer; the host takes the same name and no help text from both.
  host::CommandProcessor current;
  host::Plugin currentPlugin(current, QUILLET_PLUGIN_PATH);
  ASSERT_EQ(currentPlugin.Connect(), hostapi::kOk);
  host::CommandProcessor older;
  host::Plugin olderPlugin(older, QUILLET_OLDHOST_PLUGIN_PATH);
  ASSERT_EQ(olderPlugin.Connect(), hostapi::kOk);
  ASSERT_EQ(current.Commands().size(), older.Commands().size());
  for (std::size_t i = 0; i < current.Commands().size(); ++i) {
    const host::CommandInfo& a = current.Commands()[i];
    const host::CommandInfo& b = older.Commands()[i];
    SCOPED_TRACE(a.name);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.params, b.params);
    EXPECT_EQ(a.form, b.form);
    EXPECT_EQ(b.helpText, "");
  }
  EXPECT_EQ(current.Methods().size(), older.Methods().size());
}

TEST(InterfaceRevision, TextsAndDataObjectsAreLaidOutForTheRevisionServed) {
  host::CommandProcessor processor;
  // Made before the older plug-in is loaded: laid out again in place.
  host::ObjectRef early = processor.MakeString("made early");
  hostapi::OBJ_BASECLASS* earlyRecord = early.get();
  host::Plugin plugin(processor, QUILLET_OLDHOST_PLUGIN_PATH);
  ASSERT_EQ(plugin.Connect(), hostapi::kOk);
  EXPECT_EQ(early.get(), earlyRecord);
  host::ObjectRef late = processor.MakeVarName("LATE");
  for (const host::ObjectRef* text : {&early, &late}) {
    const auto* inlineText = static_cast<const hostapi::older::TextObject*>(text->get());
    EXPECT_EQ(host::TextOf(text->get()), std::string_view(inlineText->Text()));
  }
  EXPECT_STREQ(static_cast<const hostapi::older::TextObject*>(late.get())->Text(), "LATE");
  // The chromatogram's record points at the older table: the plug-in sets
  // the description through it.
  host::ObjectRef cg = processor.MakeChromatogram({});
  const std::vector<hostapi::OBJ_BASECLASS*> args{cg.get(), early.get()};
  EXPECT_EQ(processor.CallCommand("LCMSDescription", args), hostapi::kOk);
  EXPECT_EQ(processor.DataOf(cg.get())->description(), "made early");
}

TEST(InterfaceRevision, TheOlderFacesPendingCountIsTheProcessors) {
  host::CommandProcessor processor;
  host::Plugin plugin(processor, QUILLET_OLDHOST_PLUGIN_PATH);
  ASSERT_EQ(plugin.Connect(), hostapi::kOk);
  // GETPEAKVAL without arguments raises one message, counted once.
  EXPECT_EQ(processor.CallCommand("GETPEAKVAL", {}), 11001);
  EXPECT_EQ(processor.PendingCount(), 1);
  ASSERT_NE(processor.LastRaised(), nullptr);
  EXPECT_EQ(processor.LastRaised()->number, 11001);
}

TEST(BoundedCopy, CopiesAtMostTheLimitAndTerminates) {
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(lstrncpyz(buffer, "abcdefghij", 6), buffer);
  EXPECT_STREQ(buffer, "abcdef");
  EXPECT_EQ(buffer[7], '#');  // nothing past limit + 1 bytes
  EXPECT_STREQ(lstrncpyz(buffer, "ab", 6), "ab");
  EXPECT_STREQ(lstrncpyz(buffer, "", 6), "");
  EXPECT_STREQ(lstrncpyz(buffer, nullptr, 6), "");
  EXPECT_STREQ(lstrncpyz(buffer, "xyz", 0), "");
  std::memcpy(buffer, "keep", 5);
  EXPECT_STREQ(lstrncpyz(buffer, "xyz", -1), "keep");
}

// The draw request in the older revision's layout: every field the same,
// the visible limits kept in their low 32 bits.
TEST(InterfaceRevision, TheDrawRequestConvertsBetweenTheRevisionsLayouts) {
  hostapi::current::LabelDrawRequest current{};
  current.kind = hostapi::kLabelDrawKind;
  current.printer = 1;
  current.outputDC = reinterpret_cast<HDC>(std::uintptr_t{0x1000});
  current.attributeDC = reinterpret_cast<HDC>(std::uintptr_t{0x2000});
  current.textColor = RGB(1, 2, 3);
  current.plot = RECT{4, 5, 6, 7};
  current.x0 = 8;
  current.y0 = 9;
  current.x1 = 10;
  current.y1 = 11;
  current.xmin = 0x1'2345'6789;
  current.ymin = -12;
  current.xmax = 0x7FFF'FFFF'0000'0013;
  current.ymax = 14;
  current.timeScale = 15;
  current.yShift = -16;
  current.xShift = 17;
  current.viewportWidth = 18;
  current.viewportHeight = 19;
  current.averageCharWidth = 20;
  current.yOffset = 21;
  const hostapi::older::LabelDrawRequest older(current);
  EXPECT_EQ(older.xmin, 0x2345'6789);
  EXPECT_EQ(older.ymin, -12);
  EXPECT_EQ(older.xmax, 0x13);
  EXPECT_EQ(older.ymax, 14);
  // Back again: the limits as the older layout held them, the rest unchanged.
  const hostapi::current::LabelDrawRequest back(older);
  EXPECT_EQ(back.xmin, 0x2345'6789);
  EXPECT_EQ(back.xmax, 0x13);
  EXPECT_EQ(back.ymin, -12);
  const auto same = [&](const auto& a) {
    EXPECT_EQ(a.kind, current.kind);
    EXPECT_EQ(a.printer, current.printer);
    EXPECT_EQ(a.outputDC, current.outputDC);
    EXPECT_EQ(a.attributeDC, current.attributeDC);
    EXPECT_EQ(a.textColor, current.textColor);
    EXPECT_EQ(std::memcmp(&a.plot, &current.plot, sizeof(RECT)), 0);
    EXPECT_EQ(a.x0, current.x0);
    EXPECT_EQ(a.y0, current.y0);
    EXPECT_EQ(a.x1, current.x1);
    EXPECT_EQ(a.y1, current.y1);
    EXPECT_EQ(a.timeScale, current.timeScale);
    EXPECT_EQ(a.yShift, current.yShift);
    EXPECT_EQ(a.xShift, current.xShift);
    EXPECT_EQ(a.viewportWidth, current.viewportWidth);
    EXPECT_EQ(a.viewportHeight, current.viewportHeight);
    EXPECT_EQ(a.averageCharWidth, current.averageCharWidth);
    EXPECT_EQ(a.yOffset, current.yOffset);
  };
  same(older);
  same(back);
}

}  // namespace
