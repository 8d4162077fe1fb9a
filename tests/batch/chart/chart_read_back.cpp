// A written chart read back: librsvg parses and draws an SVG, cairo's reader takes a
// PNG, and a PDF is checked by its structure.

#include "tests/batch/chart/chart_read_back.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ord::testing {

namespace {

// The length check runs first: with a text shorter than end, the subtraction would wrap around.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A cursor over a string it does not own, so the string has to outlive it. ReadBytes keeps at no
// greater than the string's size.
struct ByteReader {
  const std::string* bytes;
  std::size_t at = 0;
};

// cairo wants exactly length bytes from each call. If fewer are left, nothing is copied and the
// read error becomes the surface's status, which is how a PNG cut short gets rejected.
cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<ByteReader*>(closure);
  if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes->data() + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

ChartReadBack ReadBackSvg(const std::string& bytes) {
  ChartReadBack r;
  // Has to be null when handed to librsvg. Both calls can share it, as a failed parse returns
  // before the drawing.
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()),
                                                 gsize(bytes.size()), &error);
  if (!handle) {
    r.error = error ? error->message : "librsvg does not read it";
    if (error) g_error_free(error);
    return r;
  }
  gdouble w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
    r.error = "the SVG has no size of its own";
  } else {
    // Drawing it once finds what parsing alone lets through.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    cairo_t* cr = cairo_create(surface);
    // The viewport keeps a fraction that the surface drops: at a width of 800.5 the surface has
    // 800 pixels and the drawing is still laid out at 800.5.
    const RsvgRectangle viewport{0, 0, w, h};
    if (rsvg_handle_render_document(handle, cr, &viewport, &error)) {
      r.valid = true;
      r.width = w;
      r.height = h;
    } else {
      r.error = error ? error->message : "librsvg does not draw it";
      if (error) g_error_free(error);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  g_object_unref(handle);
  return r;
}

ChartReadBack ReadBackPng(const std::string& bytes) {
  ChartReadBack r;
  ByteReader reader{&bytes};
  // Even on failure cairo returns a surface object, one that carries the error, so the status
  // decides and the destroy below is due on both paths.
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&ReadBytes, &reader);
  const cairo_status_t status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    r.error = cairo_status_to_string(status);
  } else {
    r.valid = true;
    r.width = cairo_image_surface_get_width(surface);
    r.height = cairo_image_surface_get_height(surface);
  }
  cairo_surface_destroy(surface);
  return r;
}

// The structure of a PDF as cairo writes it: the header, a classic cross-reference
// table that "startxref" points to, whose entries each point to their object, a trailer
// with a root, "%%EOF" at the end; the pages and the first page's media box.
ChartReadBack ReadBackPdf(const std::string& bytes) {
  // valid is set only after the last check, so every early return through fail leaves it false.
  ChartReadBack r;
  const auto fail = [&r](const std::string& why) {
    r.error = why;
    return r;
  };
  if (bytes.rfind("%PDF-", 0) != 0) return fail("no PDF header");
  std::string tail = bytes.substr(bytes.size() > 64 ? bytes.size() - 64 : 0);
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
  if (!EndsWith(tail, "%%EOF")) return fail("no %%EOF at the end");
  const std::size_t sx = bytes.rfind("startxref");
  if (sx == std::string::npos) return fail("no startxref");
  // atoll skips the line break after the keyword and yields 0 where no number follows, which the
  // next test turns down.
  const long long xrefAt = std::atoll(bytes.c_str() + sx + std::strlen("startxref"));
  // The range tests come before compare, which throws when its position is past the end.
  if (xrefAt <= 0 || std::size_t(xrefAt) >= bytes.size() ||
      bytes.compare(std::size_t(xrefAt), 4, "xref") != 0)
    return fail("startxref does not point to a cross-reference table");
  // "xref\n0 N\n" and N entries of 20 bytes: "oooooooooo ggggg n \n".
  std::size_t at = std::size_t(xrefAt) + 4;
  while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
  int first = 0, count = 0, used = 0;
  // %n stores how many characters were read and is not counted in the result, so 2 means both
  // numbers were found. Entry 0 heads the free list, so a table of fewer than two entries lists no
  // object.
  if (std::sscanf(bytes.c_str() + at, "%d %d%n", &first, &count, &used) != 2 || count < 2)
    return fail("the cross-reference table has no section");
  at += std::size_t(used);
  while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
  constexpr std::size_t kXrefEntry = 20;
  if (at + kXrefEntry * std::size_t(count) > bytes.size())
    return fail("the cross-reference table is cut off");
  for (int i = 0; i < count; ++i) {
    const char* entry = bytes.c_str() + at + kXrefEntry * std::size_t(i);
    // Ten offset digits, a space, five generation digits and a space fill positions 0 to 16, which
    // puts the type letter at 17.
    if (entry[17] != 'n') continue;  // a free entry
    const long long offset = std::atoll(entry);
    // The object's opening words with generation 0: with first 0 and i 3, "3 0 obj" has to stand
    // exactly at the offset.
    const std::string head = std::to_string(first + i) + " 0 obj";
    if (offset <= 0 || std::size_t(offset) >= bytes.size() ||
        bytes.compare(std::size_t(offset), head.size(), head) != 0)
      return fail("object " + std::to_string(first + i) + " is not where the table says");
  }
  // Searching from the table onwards passes over the same word in earlier object data.
  const std::size_t trailer = bytes.find("trailer", at);
  if (trailer == std::string::npos || bytes.find("/Root", trailer) == std::string::npos)
    return fail("no trailer with a root");
  for (std::size_t p = bytes.find("/Type /Page"); p != std::string::npos;
       p = bytes.find("/Type /Page", p + 1))
    if (bytes[p + std::strlen("/Type /Page")] != 's') ++r.pages;
  if (r.pages == 0) return fail("no page");
  const std::size_t box = bytes.find("/MediaBox");
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (box == std::string::npos ||
      std::sscanf(bytes.c_str() + box, "/MediaBox [ %lf %lf %lf %lf", &x0, &y0, &x1, &y1) != 4)
    return fail("no media box");
  // The box gives two corners, and the first need not be the origin: [10 20 110 70] is 100 by 50
  // points.
  r.width = x1 - x0;
  r.height = y1 - y0;
  r.valid = true;
  return r;
}

}  // namespace

ChartReadBack ReadBackChart(const std::string& bytes, ChartFormat format) {
  switch (format) {
    case ChartFormat::Svg:
      return ReadBackSvg(bytes);
    case ChartFormat::Png:
      return ReadBackPng(bytes);
    case ChartFormat::Pdf:
      return ReadBackPdf(bytes);
  }
  // Reached only by a value outside the three formats; the result is not valid and its error is
  // empty.
  return {};
}

}  // namespace ord::testing
