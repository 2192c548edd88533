# The browser build (make web): the same sources, built by emscripten for WebGL 2. Its loop, input and
# save backend live in src/platform/web and src/engine/store/web; SQLite and SDL are not used.

# Header-only libraries from the distribution, seen through links of their own folders only (the
# distribution's include folder holds the host's C library, which must stay out of sight).
set(web_include ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${web_include})
foreach(lib glm nlohmann stb CLI fmt spdlog)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "the browser build needs /usr/include/${lib} (scripts/install-deps)")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${web_include}/${lib} SYMBOLIC)
endforeach()

# -O2, not the release build's -O3: as fast a frame (0.3 ms median on the web test) in a wasm 37 kB
# gzip smaller. -Os is 170 kB smaller again but triples the frame's work (1.1 ms median).
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# The game lets some exceptions propagate and catches others. The toolchain's libc++ has coroutines only as
# the TS header, which clang 14 calls deprecated (engine/routine/Coroutine.h picks it).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_compile_definitions(FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
include_directories(SYSTEM ${web_include})
add_link_options(-fexceptions)

# web_module(NAME DIRS... [DEPS libs...] [WEB_EXCLUDE files...]): one static library from the .cpp files
# of the given folders, their web/ subfolders included, without the desktop files WEB_EXCLUDE names.
function(web_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS;WEB_EXCLUDE" ${ARGN})
  set(srcs "")
  foreach(dir ${M_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(file ${M_WEB_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/src/${file})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

include(${CMAKE_SOURCE_DIR}/cmake/Layers.cmake)
lanefire_layers(web_module)
# OpenAL is the toolchain's own, over Web Audio (-lopenal below).
target_sources(engine_audio PRIVATE ${CMAKE_SOURCE_DIR}/src/engine/audio/StbVorbis.c)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/engine/audio/StbVorbis.c PROPERTIES COMPILE_OPTIONS -w)
web_module(app DIRS app DEPS platform game ui WEB_EXCLUDE app/main.cpp)

# The page: lanefire.js, lanefire.wasm and lanefire.data (the assets and the fonts, preloaded) beside
# index.html. The game reads its saves from /data, kept in IndexedDB.
add_executable(lanefire ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
set_target_properties(lanefire PROPERTIES SUFFIX ".js")
target_link_libraries(lanefire PRIVATE app)
target_compile_definitions(lanefire PRIVATE LANEFIRE_ASSETS_DIR="/assets")
set(web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
# The fonts cut down to the characters the game can show (tools/subset_fonts.py), preloaded at the paths
# the desktop reads the full ones from.
set(web_font_dir ${CMAKE_BINARY_DIR}/fonts)
set(web_font_cuts "")
foreach(font ${web_fonts})
  get_filename_component(font_name ${font} NAME)
  list(APPEND web_font_cuts ${web_font_dir}/${font_name})
endforeach()
file(GLOB_RECURSE web_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.txt ${CMAKE_SOURCE_DIR}/assets/*.json
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${web_font_cuts}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/subset_fonts.py ${CMAKE_SOURCE_DIR} ${web_font_dir} ${web_fonts}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/subset_fonts.py ${web_fonts} ${web_texts})
add_custom_target(web_font_subsets DEPENDS ${web_font_cuts})
# SHELL: keeps the repeated flag, which CMake would otherwise fold into one.
set(web_preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
foreach(font ${web_fonts})
  get_filename_component(font_name ${font} NAME)
  list(APPEND web_preload "SHELL:--preload-file ${web_font_dir}/${font_name}@${font}")
endforeach()
target_link_options(lanefire PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0 -sEXPORTED_FUNCTIONS=_main,_lanefire_state,_lanefire_frame_times
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString -lidbfs.js -lopenal
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js ${web_preload})
set_property(TARGET lanefire APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET lanefire APPEND PROPERTY LINK_DEPENDS ${web_assets})
add_dependencies(lanefire web_font_subsets)
set_property(TARGET lanefire APPEND PROPERTY LINK_DEPENDS ${web_font_cuts})
# The page's own files beside it, and the service worker that keeps them all for offline visits.
set(web_page_files index.html manifest.webmanifest icon-192.png icon-512.png)
set(web_page_copies "")
foreach(name ${web_page_files})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${name} ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${name})
  list(APPEND web_page_copies ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR}/web/sw.js
    -P ${CMAKE_SOURCE_DIR}/cmake/WebCache.cmake
  DEPENDS lanefire ${web_page_copies} ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/cmake/WebCache.cmake)
add_custom_target(web_page ALL DEPENDS ${web_page_copies} ${CMAKE_BINARY_DIR}/sw.js)
