// Writes the pixels of an image file as a C++ header, so that the program carries its
// window icon compiled in and reads no image file at start-up (reading one makes the
// toolkit load every image format plugin).
//   fpw_embed_icon_pixels INPUT.png OUTPUT.h
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fpw_embed_icon_pixels INPUT.png OUTPUT.h\n");
    return 2;
  }
  const QImage image =
      QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) {
    std::fprintf(stderr, "fpw_embed_icon_pixels: cannot read %s\n", argv[1]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 2;
  }
  std::fprintf(out,
               "// Generated from %s; do not edit.\n"
               "#pragma once\n\n"
               "#include <cstdint>\n\n"
               "namespace fpw {\n\n"
               "inline constexpr int kWindowIconWidth = %d;\n"
               "inline constexpr int kWindowIconHeight = %d;\n"
               "// Row by row from the top, each pixel 0xAARRGGBB (not premultiplied).\n"
               "alignas(4) inline constexpr std::uint32_t kWindowIconPixels[] = {\n",
               qPrintable(QFileInfo(QString::fromLocal8Bit(argv[1])).fileName()), image.width(),
               image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      std::fprintf(out, "%s0x%08Xu,", x % 8 == 0 ? "    " : " ", row[x]);
      if (x % 8 == 7 || x + 1 == image.width()) std::fputc('\n', out);
    }
  }
  std::fprintf(out, "};\n\n}  // namespace fpw\n");
  return std::fclose(out) == 0 ? 0 : 2;
}
