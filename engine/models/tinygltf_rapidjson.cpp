// tinygltf, built here from Debian's header on its RapidJSON back end: its default
// JSON library builds a document several times slower, which took most of a glTF
// load. RapidJSON parses without recursion (deep nesting costs heap, not stack),
// into a memory pool that allows one document at a time: loads run on the
// program's one thread.
#define RAPIDJSON_PARSE_DEFAULT_FLAGS kParseIterativeFlag
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/rapidjson.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#define TINYGLTF_USE_RAPIDJSON
#define TINYGLTF_NO_INCLUDE_RAPIDJSON
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
