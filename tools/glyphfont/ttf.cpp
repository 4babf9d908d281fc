// TrueType outline font: each glyph's dots as rectangles, a dot 128 units square, so that at 16
// pixels an em (12 points at 96 dots an inch) and its multiples every edge lies on a pixel's
// and the font draws as the VGA does; other sizes scale it. No glyph is hinted: none needs it
// where the edges fall on pixels already. The same glyphs come as bitmap strikes at 16 and 32
// pixels an em besides: xterm and urxvt size their cells by the glyphs' ink, which the outlines
// of a 9-dot cell reach only in the line-graphics glyphs, and by a strike's whole cell where
// there is one.
#include <algorithm>
#include <iterator>

#include "tools/glyphfont/formats.h"
#include "tools/glyphfont/sfnt.h"

namespace glyphfont {

namespace {

using sfnt::Writer;

// Dots [left, right) of rows [top, bottom), row 0 the cell's top.
struct Rectangle {
  int left, right, top, bottom;
};

// The set dots as rectangles that do not overlap: the runs of each row, a run that continues one
// of the same columns in the row above joining its rectangle.
std::vector<Rectangle> RectanglesOf(const ConsoleFont& font, int glyph, int width) {
  std::vector<Rectangle> rectangles;
  for (int row = 0; row < kCellRows; ++row) {
    for (int column = 0; column < width;) {
      if (!sfnt::Dot(font, glyph, row, column, width)) {
        ++column;
        continue;
      }
      const int left = column;
      while (column < width && sfnt::Dot(font, glyph, row, column, width)) {
        ++column;
      }
      auto above = std::find_if(rectangles.begin(), rectangles.end(), [&](const Rectangle& r) {
        return r.bottom == row && r.left == left && r.right == column;
      });
      if (above != rectangles.end()) {
        above->bottom = row + 1;
      } else {
        rectangles.push_back({left, column, row, row + 1});
      }
    }
  }
  return rectangles;
}

int X(int column) { return column * sfnt::kUnitsPerPixel; }
int Y(int row_edge) { return (sfnt::kAscentRows - row_edge) * sfnt::kUnitsPerPixel; }

struct Point {
  int x, y;
};

// A coordinate as the change from the last point: none, a byte with its sign in the flag, or a
// 16-bit number.
void AddDelta(int delta, uint8_t short_flag, uint8_t same_flag, uint8_t& flag, Writer& out) {
  if (delta == 0) {
    flag |= same_flag;
  } else if (delta >= -255 && delta <= 255) {
    flag |= short_flag | (delta > 0 ? same_flag : 0);
    out.U8(static_cast<uint32_t>(delta > 0 ? delta : -delta));
  } else {
    out.I16(delta);
  }
}

struct Outline {
  std::string bytes;
  sfnt::Box box;
  int points = 0;
  int contours = 0;
};

// A simple glyph, each rectangle a contour clockwise from its lower left corner, as TrueType
// fills outer contours.
Outline OutlineOf(const std::vector<Rectangle>& rectangles) {
  Outline outline;
  if (rectangles.empty()) return outline;
  std::vector<Point> points;
  Writer ends;
  for (const Rectangle& r : rectangles) {
    points.insert(points.end(), {{X(r.left), Y(r.bottom)},
                                 {X(r.left), Y(r.top)},
                                 {X(r.right), Y(r.top)},
                                 {X(r.right), Y(r.bottom)}});
    ends.U16(static_cast<uint32_t>(points.size() - 1));
  }
  sfnt::Box& box = outline.box;
  box = {points[0].x, points[0].y, points[0].x, points[0].y, false};
  for (const Point& point : points) {
    box.x_min = std::min(box.x_min, point.x);
    box.y_min = std::min(box.y_min, point.y);
    box.x_max = std::max(box.x_max, point.x);
    box.y_max = std::max(box.y_max, point.y);
  }
  constexpr uint8_t kOnCurve = 0x01, kXShort = 0x02, kYShort = 0x04, kXSame = 0x10, kYSame = 0x20;
  Writer flags, xs, ys;
  Point last{0, 0};
  for (const Point& point : points) {
    uint8_t flag = kOnCurve;
    AddDelta(point.x - last.x, kXShort, kXSame, flag, xs);
    AddDelta(point.y - last.y, kYShort, kYSame, flag, ys);
    flags.U8(flag);
    last = point;
  }
  Writer out;
  out.I16(static_cast<int>(rectangles.size()));
  out.I16(box.x_min);
  out.I16(box.y_min);
  out.I16(box.x_max);
  out.I16(box.y_max);
  out.bytes += ends.bytes;
  out.U16(0);  // no instructions
  out.bytes += flags.bytes + xs.bytes + ys.bytes;
  if (out.size() % 2 != 0) out.U8(0);
  outline.bytes = out.bytes;
  outline.points = static_cast<int>(points.size());
  outline.contours = static_cast<int>(rectangles.size());
  return outline;
}

// The control program turns on dropout control at every size, so that below 16 pixels an em a
// stroke of one dot keeps a pixel. A font without any program would be auto-hinted by FreeType,
// which moves edges off the pixels: PUSHW 01FFh, SCANCTRL, PUSHB 4, SCANTYPE.
constexpr uint8_t kControlProgram[] = {0xB8, 0x01, 0xFF, 0x85, 0xB0, 0x04, 0x8D};

// Version 1.0: the largest glyph; no glyph instructions or components; the control program's
// one stack element.
sfnt::Table Maxp(int count, int max_points, int max_contours) {
  Writer out;
  out.U32(0x00010000);
  out.U16(static_cast<uint32_t>(count));
  out.U16(static_cast<uint32_t>(max_points));
  out.U16(static_cast<uint32_t>(max_contours));
  out.U16(0);  // maxCompositePoints
  out.U16(0);  // maxCompositeContours
  out.U16(1);  // maxZones: no twilight zone
  out.U16(0);  // maxTwilightPoints
  out.U16(0);  // maxStorage
  out.U16(0);  // maxFunctionDefs
  out.U16(0);  // maxInstructionDefs
  out.U16(1);  // maxStackElements
  out.U16(0);  // maxSizeOfInstructions
  out.U16(0);  // maxComponentElements
  out.U16(0);  // maxComponentDepth
  return {"maxp", out.bytes};
}

}  // namespace

std::string TtfBytes(const ConsoleFont& font, const ExportForm& form, int64_t modified) {
  const int width = form.width;
  sfnt::Face face{.font = &font, .form = form, .modified = modified, .long_offsets = true};
  Writer glyf, loca;
  int max_points = 0, max_contours = 0;
  const int count = sfnt::GlyphCount(font);
  for (int glyph = 0; glyph < count; ++glyph) {
    const Outline outline = OutlineOf(RectanglesOf(font, glyph, width));
    loca.U32(static_cast<uint32_t>(glyf.size()));
    glyf.bytes += outline.bytes;
    face.boxes.push_back(outline.box);
    max_points = std::max(max_points, outline.points);
    max_contours = std::max(max_contours, outline.contours);
  }
  loca.U32(static_cast<uint32_t>(glyf.size()));
  const std::string control_program(std::begin(kControlProgram), std::end(kControlProgram));
  std::vector<sfnt::Table> tables = sfnt::Strikes(font, width, {1, 2});
  tables.insert(tables.end(), {{"glyf", glyf.bytes},
                               {"loca", loca.bytes},
                               Maxp(count, max_points, max_contours),
                               {"prep", control_program}});
  return sfnt::FontBytes(face, std::move(tables));
}

}  // namespace glyphfont
