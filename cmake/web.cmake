# The browser build's libraries (included by CMakeLists.txt when compiling to WebAssembly).
#
# The header-only libraries come from the machine's own include folder, and only those: each is
# linked into a folder of its own, so that nothing else there (the machine's C library, or the
# desktop's SDL2 and OpenGL headers) can stand in for the WebAssembly compiler's own headers.
set(PASTURINE_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${PASTURINE_HOST_HEADERS})
foreach(dir nlohmann glm stb)
  if(NOT IS_DIRECTORY /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/install-deps --web installs it")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${PASTURINE_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${PASTURINE_HOST_HEADERS})
set(STB_INCLUDE_DIR ${PASTURINE_HOST_HEADERS}/stb)

# The code catches what it throws (unreadable files and JSON, a store that fails): emscripten
# compiles throws but drops every catch unless told otherwise.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(PLATFORM_LIBRARIES nlohmann_json::nlohmann_json)
set(RENDER_LIBRARIES "")

# The sources the browser build leaves out, by what they need. Each leaves an engine interface
# without its implementation in the browser build until a backend of the browser's own takes its
# place.
set(PASTURINE_DESKTOP_ONLY_SOURCES
  # SDL2: the window, its GL context, input events and the clipboard (the browser's window is
  # platform/web/window_web.cpp), and the window's frame loop
  platform/window.cpp app/window_loop.cpp
  # the desktop's program: its store is SQLite's, its sound SDL_mixer's, its loop blocks (the
  # browser's program is app/web/web_main.cpp)
  app/program.cpp
  # SDL2_mixer: the sound device
  platform/audio/mixer_audio.cpp
  # SQLite: the preference store
  platform/prefs_sqlite.cpp
  # Bullet: the collision world (the shapes' makers are plain data, in a file of their own)
  platform/physics/collision_world.cpp
  # Recast/Detour: the desktop's navigation backend, and the bake's key (which names Detour's
  # data versions); NavWorld itself (platform/nav/nav_world_shared.cpp), the bake's input and the
  # paths are plain C++, kept apart
  platform/nav/nav_world.cpp platform/nav/nav_bake_key.cpp
  # zlib: PNG pictures
  platform/render/png.cpp)
list(TRANSFORM PASTURINE_DESKTOP_ONLY_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)

# The browser's own backends behind the engine's interfaces.

# Collision: in place of the Bullet world (left out above), the portable world of plain C++,
# platform/physics/collision_world_portable.cpp, with its distance routines
# (platform/physics/convex_distance.cpp). Both come in with the rest of platform/physics, which
# the engine's sources take in whole; the desktop build leaves the portable world out
# (PASTURINE_PORTABLE_COLLISION_SOURCE in CMakeLists.txt), since it links Bullet's.

# --- navigation: Recast/Detour as a WebAssembly module of its own ----------------------------
# The shared NavWorld runs on the browser's backend, platform/web/nav_world_web.cpp, which
# drives the module through web/js/nav_glue.js.
# The bake's key names Detour's data versions as plain numbers (platform/nav/nav_detour_data.h),
# so the browser build makes it as the desktop does and finds the meshes the asset pack keeps.
list(REMOVE_ITEM PASTURINE_DESKTOP_ONLY_SOURCES ${CMAKE_SOURCE_DIR}/platform/nav/nav_bake_key.cpp)
# The module comes from the npm package @recast-navigation/wasm (web/package.json).
set(PASTURINE_RECAST_DIST ${CMAKE_SOURCE_DIR}/web/node_modules/@recast-navigation/wasm/dist)
set(PASTURINE_NAV_GLUE ${CMAKE_SOURCE_DIR}/web/js/nav_glue.js)
if(NOT EXISTS ${PASTURINE_RECAST_DIST}/recast-navigation.wasm.wasm)
  message(FATAL_ERROR "${PASTURINE_RECAST_DIST} is missing: run (cd web && npm ci --no-audit --no-fund)")
endif()
# pasturine_web_navigation(TARGET): a program that uses NavWorld gets the glue (its main then
# starts once the module is loaded) and the module's script and .wasm next to its own output.
function(pasturine_web_navigation target)
  target_link_options(${target} PRIVATE "SHELL:--pre-js ${PASTURINE_NAV_GLUE}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PASTURINE_NAV_GLUE})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PASTURINE_RECAST_DIST}/recast-navigation.wasm.js
      ${PASTURINE_RECAST_DIST}/recast-navigation.wasm.wasm $<TARGET_FILE_DIR:${target}>
    COMMENT "Copying the navigation module next to ${target}")
endfunction()

# The sound device: engine::WebAudio (platform/audio/web_audio.cpp, which the desktop build leaves
# out) on the page's Web Audio, in JavaScript of its own; it needs no library, so there is nothing
# to link. It is compiled in with the rest of platform/audio, and checked by the audio page
# (tests/web, web/audio-test.mjs).

# The page around the program: the asset pack and the icons made by a build of the tools for this
# machine, the page, its manifest and its service worker, all in build/web/game.
include(${CMAKE_CURRENT_LIST_DIR}/web_site.cmake)
