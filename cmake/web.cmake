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
  # SDL2_mixer: the sound device
  platform/audio/mixer_audio.cpp
  # SQLite: the preference store
  platform/prefs_sqlite.cpp
  # Bullet: the collision world (the shapes' makers are plain data, in a file of their own)
  platform/physics/collision_world.cpp
  # Recast/Detour: the navigation mesh, its bake and the crowd, and the bake's key (which names
  # Detour's data versions); the bake's input and the paths are plain data, kept apart
  platform/nav/nav_world.cpp platform/nav/nav_bake_key.cpp
  # zlib: PNG pictures
  platform/render/png.cpp)
list(TRANSFORM PASTURINE_DESKTOP_ONLY_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)

# The browser's own backends behind the engine's interfaces.

# The page around the program: the asset pack and the icons made by a build of the tools for this
# machine, the page, its manifest and its service worker, all in build/web/game.
include(${CMAKE_CURRENT_LIST_DIR}/web_site.cmake)
