# Writes the C++ source that holds the report pictures' PNG bytes.
#   cmake -DLOGO=<png> -DICON=<png> -DOUT=<cpp> -P embed_report_images.cmake
function(vz_png_array path name out_var)
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(${out_var} "const unsigned char ${name}[] = {${bytes}};\n" PARENT_SCOPE)
endfunction()

vz_png_array("${LOGO}" kLogoPng logo)
vz_png_array("${ICON}" kIconPng icon)
file(WRITE "${OUT}.tmp" "// Generated from the brand pictures; do not edit.
#include \"reports/report_image.h\"

namespace vz::reports {
namespace {
${logo}${icon}}  // namespace

std::string_view report_logo_png() {
  return {reinterpret_cast<const char*>(kLogoPng), sizeof kLogoPng};
}
std::string_view report_icon_png() {
  return {reinterpret_cast<const char*>(kIconPng), sizeof kIconPng};
}

}  // namespace vz::reports
")
file(RENAME "${OUT}.tmp" "${OUT}")
