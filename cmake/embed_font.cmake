# Turns a gzipped PSF1 console font of 256 8x8 glyphs into a C++ table.
# Usage: cmake -DINPUT=font.psf.gz -DOUTPUT=table.cpp -P embed_font.cmake
execute_process(COMMAND gzip -dc "${INPUT}" OUTPUT_FILE "${OUTPUT}.psf" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${INPUT}")
endif()
file(READ "${OUTPUT}.psf" hex HEX)
file(REMOVE "${OUTPUT}.psf")
string(LENGTH "${hex}" length)
# PSF1: magic 36 04, a mode byte, the glyph height; then the glyphs, 1 byte a row.
if(length LESS 4104 OR NOT hex MATCHES "^3604..08")
  message(FATAL_ERROR "${INPUT} is no PSF1 font of 8x8 glyphs")
endif()
set(body "")
foreach(glyph RANGE 255)
  math(EXPR start "8 + ${glyph} * 16")
  string(SUBSTRING "${hex}" ${start} 16 bytes)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${bytes}")
  string(APPEND body "    ${bytes}// ${glyph}\n")
endforeach()
file(WRITE "${OUTPUT}.new"
  "// Generated from ${INPUT} (console-data, GPL-2.0) by cmake/embed_font.cmake.\n"
  "#include \"preview/font_8x8.h\"\n\n"
  "namespace glymora {\n\n"
  "const unsigned char kFont8x8[256 * 8] = {\n${body}};\n\n"
  "}  // namespace glymora\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
