# Writes the source that gives the asset pack's key: the game's version and a stamp of every file
# that goes into making the pack, so a pack made from other sources is never taken for this
# build's. Run at build time with -DSOURCES_LIST=<file of paths> -DROOT=<source folder>
# -DVERSION=<version> -DOUT=<source to write>; the source is only rewritten when the key changes.
file(STRINGS "${SOURCES_LIST}" sources)
set(digest_input "")
foreach(source ${sources})
  file(SHA256 "${source}" source_hash)
  file(RELATIVE_PATH name "${ROOT}" "${source}")
  string(APPEND digest_input "${name} ${source_hash}\n")
endforeach()
string(SHA256 stamp "${digest_input}")
string(SUBSTRING "${stamp}" 0 16 stamp)
set(text "// Made by the build from cmake/asset_pack_key.cmake; do not edit.\n#include \"content/game_pack.h\"\n\nnamespace content {\n\nstd::string asset_pack_key() { return \"${VERSION}+${stamp}\"; }\n\n}  // namespace content\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
