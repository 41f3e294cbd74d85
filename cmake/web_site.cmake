# The page around the browser build, in build/web/game: the program (the `pasturine` target,
# pasturine.js and pasturine.wasm), the asset pack it reads, the app icons, the page
# (web/site/), its manifest and its service worker.
#
# The pack and the icons are made by native programs, and the web build compiles for the browser
# only, so it configures and builds the tools a second time for this machine in build/web/host: a
# Release build of the two tools and what they link, no tests and no benchmarks.
#
# Run as a script (cmake -P, the last step of the build) it writes the page's generated files:
# page.js with the download's sizes and sw.js with the files to keep and their version.

if(CMAKE_SCRIPT_MODE_FILE)
  # -DSITE=<web/site> -DOUT=<build/web/game> -DVERSION=<game version> -DFILES=<a,b,...>
  # FILES are the files the service worker keeps, relative to OUT, less the page's script and
  # the service worker, which are written here.
  set(sizes "")
  foreach(name pasturine.js pasturine.wasm pasturine.pack recast-navigation.wasm.js recast-navigation.wasm.wasm)
    if(EXISTS "${OUT}/${name}")
      file(SIZE "${OUT}/${name}" size)
      string(APPEND sizes "${sizes_sep}\"${name}\": ${size}")
      set(sizes_sep ", ")
    endif()
  endforeach()
  file(READ "${SITE}/page.js.in" text)
  string(REPLACE "@PASTURINE_SIZES@" "{${sizes}}" text "${text}")
  # Both outputs are written every time, so the build sees them newer than what they are made of.
  file(WRITE "${OUT}/page.js" "${text}")

  # The version names the cache: the game's version and a stamp of every file kept, so that any
  # new build is a new cache and the old one goes.
  string(REPLACE "," ";" FILES "${FILES}")
  list(APPEND FILES page.js)
  list(SORT FILES)
  set(stamp_input "")
  set(list_text "")
  foreach(name ${FILES})
    if(NOT EXISTS "${OUT}/${name}")
      message(FATAL_ERROR "the page's service worker would keep ${name}, which the build did not make")
    endif()
    file(SHA256 "${OUT}/${name}" hash)
    string(APPEND stamp_input "${name} ${hash}\n")
    string(APPEND list_text "  '${name}',\n")
  endforeach()
  string(SHA256 stamp "${stamp_input}")
  string(SUBSTRING "${stamp}" 0 12 stamp)
  file(READ "${SITE}/sw.js.in" text)
  string(REPLACE "@PASTURINE_CACHE_VERSION@" "${VERSION}+${stamp}" text "${text}")
  string(REPLACE "@PASTURINE_PRECACHE@" "${list_text}" text "${text}")
  file(WRITE "${OUT}/sw.js.part" "${text}")
  file(RENAME "${OUT}/sw.js.part" "${OUT}/sw.js")
  return()
endif()

set(PASTURINE_GAME_DIR ${CMAKE_BINARY_DIR}/game)
set(PASTURINE_HOST_DIR ${CMAKE_BINARY_DIR}/host)
file(MAKE_DIRECTORY ${PASTURINE_GAME_DIR})

# --- the tools, built for this machine -----------------------------------------------------------
# The host's own compilers, whatever the toolchain file set for the browser.
find_program(PASTURINE_HOST_CC NAMES cc gcc clang NO_CMAKE_FIND_ROOT_PATH)
find_program(PASTURINE_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH)
if(NOT PASTURINE_HOST_CC OR NOT PASTURINE_HOST_CXX)
  message(FATAL_ERROR "the browser build makes its asset pack with a C++ compiler for this machine, "
    "and there is none: scripts/install-deps installs it")
endif()
# How many jobs the tools' build runs. Left empty, it follows CMAKE_BUILD_PARALLEL_LEVEL as the
# outer build does (a -j given to the outer build does not reach it).
set(PASTURINE_HOST_JOBS "" CACHE STRING "Parallel jobs of the browser build's build of its tools")
set(host_jobs "")
if(PASTURINE_HOST_JOBS)
  set(host_jobs -j ${PASTURINE_HOST_JOBS})
endif()
set(PASTURINE_HOST_PACK_TOOL ${PASTURINE_HOST_DIR}/tools/make_asset_pack)
set(PASTURINE_HOST_ICON_TOOL ${PASTURINE_HOST_DIR}/tools/make_web_icons)

include(ExternalProject)
ExternalProject_Add(pasturine_host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${PASTURINE_HOST_DIR}
  PREFIX ${CMAKE_BINARY_DIR}/host-steps
  CMAKE_GENERATOR Ninja
  CMAKE_CACHE_ARGS
    -DCMAKE_C_COMPILER:FILEPATH=${PASTURINE_HOST_CC}
    -DCMAKE_CXX_COMPILER:FILEPATH=${PASTURINE_HOST_CXX}
    -DCMAKE_BUILD_TYPE:STRING=Release
    # -O2, as the desktop's release build is compiled and held to its warnings (GCC's -O3 finds
    # overlaps in the standard library's strings that are not there).
    "-DCMAKE_C_FLAGS_RELEASE:STRING=-O2 -DNDEBUG"
    "-DCMAKE_CXX_FLAGS_RELEASE:STRING=-O2 -DNDEBUG"
    -DPASTURINE_TESTS:BOOL=OFF
    -DPASTURINE_BENCH:BOOL=OFF
    -DPASTURINE_WERROR:BOOL=${PASTURINE_WERROR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target make_asset_pack make_web_icons ${host_jobs}
  BUILD_ALWAYS TRUE
  BUILD_BYPRODUCTS ${PASTURINE_HOST_PACK_TOOL} ${PASTURINE_HOST_ICON_TOOL}
  INSTALL_COMMAND ""
  USES_TERMINAL_CONFIGURE TRUE
  USES_TERMINAL_BUILD TRUE)

# --- what the tools make -----------------------------------------------------------------------
# The browser's pack keeps the art's start only: a phone makes the models during the load sooner
# than it would download them.
add_custom_command(OUTPUT ${PASTURINE_GAME_DIR}/pasturine.pack
  COMMAND ${PASTURINE_HOST_PACK_TOOL} ${PASTURINE_GAME_DIR}/pasturine.pack --start-art
  DEPENDS ${PASTURINE_HOST_PACK_TOOL}
  COMMENT "Making the browser build's asset pack")
set(PASTURINE_WEB_ICONS icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
list(TRANSFORM PASTURINE_WEB_ICONS PREPEND ${PASTURINE_GAME_DIR}/ OUTPUT_VARIABLE icon_files)
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${PASTURINE_HOST_ICON_TOOL} ${PASTURINE_GAME_DIR}
  DEPENDS ${PASTURINE_HOST_ICON_TOOL}
  COMMENT "Painting the page's icons")

# --- the page ------------------------------------------------------------------------------------
# Made at the end of the configuration, when the program's target (if it is there yet) has been
# defined: the service worker's list and its version stamp cover the program's files.
function(pasturine_web_site)
  set(site ${CMAKE_SOURCE_DIR}/web/site)
  set(copied index.html manifest.webmanifest)
  set(copied_outputs "")
  foreach(name ${copied})
    add_custom_command(OUTPUT ${PASTURINE_GAME_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${site}/${name} ${PASTURINE_GAME_DIR}/${name}
      DEPENDS ${site}/${name}
      COMMENT "Copying the page's ${name}")
    list(APPEND copied_outputs ${PASTURINE_GAME_DIR}/${name})
  endforeach()

  # The manifest's large icons are not kept: a start offline never asks for them, and the browser
  # fetches them itself when the game is installed.
  set(kept ${copied} pasturine.pack icon-192.png apple-touch-icon.png)
  set(program_depends "")
  if(TARGET pasturine)
    # The program, and the navigation module it loads before it starts (pasturine_web_navigation).
    list(APPEND kept pasturine.js pasturine.wasm recast-navigation.wasm.js recast-navigation.wasm.wasm)
    set(program_depends pasturine)
  else()
    message(STATUS "The page is made without the program: the web build has no pasturine target yet")
  endif()
  list(JOIN kept "," kept_arg)
  add_custom_command(OUTPUT ${PASTURINE_GAME_DIR}/page.js ${PASTURINE_GAME_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DOUT=${PASTURINE_GAME_DIR} -DVERSION=${PROJECT_VERSION}
      -DFILES=${kept_arg} -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
    DEPENDS ${site}/page.js.in ${site}/sw.js.in ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
      ${copied_outputs} ${PASTURINE_GAME_DIR}/pasturine.pack ${icon_files} ${program_depends}
    COMMENT "Writing the page's script and service worker")
  # The largest files' brotli forms at the strongest setting, which the page's server sends in
  # place of its own quicker ones (web/serve.mjs): a phone's download is most of its start.
  set(packed pasturine.pack)
  if(TARGET pasturine)
    list(APPEND packed pasturine.wasm pasturine.js recast-navigation.wasm.js recast-navigation.wasm.wasm)
  endif()
  list(TRANSFORM packed PREPEND ${PASTURINE_GAME_DIR}/ OUTPUT_VARIABLE packed_sources)
  list(TRANSFORM packed_sources APPEND .br OUTPUT_VARIABLE packed_outputs)
  if(NOT NODE_JS_EXECUTABLE)
    find_program(NODE_JS_EXECUTABLE NAMES node nodejs REQUIRED)
  endif()
  add_custom_command(OUTPUT ${packed_outputs}
    COMMAND ${NODE_JS_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/precompress.mjs ${packed_sources}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/precompress.mjs ${PASTURINE_GAME_DIR}/pasturine.pack ${program_depends}
    COMMENT "Compressing the game's largest files for the page's server")
  add_custom_target(web_site ALL DEPENDS ${PASTURINE_GAME_DIR}/page.js ${PASTURINE_GAME_DIR}/sw.js ${packed_outputs})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pasturine_web_site)
