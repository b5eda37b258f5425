# Run as cmake -DINPUT=font.ttf -DOUTPUT=file.cpp -P embed_font.cmake: writes a
# source file that holds the font file's bytes for DefaultFontFile().
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}" "// Generated at build time from ${name}.
#include \"platform/default_font.h\"

namespace {
const unsigned char kFontFile[] = {
${bytes}};
} // namespace

std::span<const unsigned char> DefaultFontFile() { return kFontFile; }
")
