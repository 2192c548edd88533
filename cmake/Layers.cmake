# The libraries of the engine and the game, each made of its folders and depending on the ones below it
# (src/README.md): the one list the desktop build and the browser build (cmake/Web.cmake) both make them
# from. lanefire_layers(FUNCTION) calls FUNCTION(NAME DIRS... [DEPS...] [WEB_EXCLUDE...]) for each, in
# order; WEB_EXCLUDE names the desktop files a folder's web/ subfolder replaces in the browser. What each
# build links from outside (SDL, SQLite, the header libraries) it adds itself.
macro(lanefire_layers module)
  cmake_language(CALL ${module} engine_core DIRS engine/frame engine/scene engine/time engine/routine
                 engine/input engine/assets engine/log engine/util)
  cmake_language(CALL ${module} engine_store DIRS engine/store DEPS engine_core WEB_EXCLUDE engine/store/Store.cpp)
  cmake_language(CALL ${module} engine_physics DIRS engine/physics DEPS engine_core)
  cmake_language(CALL ${module} engine_tween DIRS engine/tween DEPS engine_core)
  cmake_language(CALL ${module} engine_anim DIRS engine/anim DEPS engine_core)
  cmake_language(CALL ${module} engine_view DIRS engine/view DEPS engine_core engine_tween)
  cmake_language(CALL ${module} engine_fx DIRS engine/fx DEPS engine_core engine_view)
  cmake_language(CALL ${module} engine_ui DIRS engine/ui DEPS engine_core engine_view engine_tween)
  cmake_language(CALL ${module} engine_audio DIRS engine/audio DEPS engine_core)
  # Everything of the engine in one name, for the layers above it.
  add_library(engine INTERFACE)
  target_link_libraries(engine INTERFACE engine_core engine_store engine_physics engine_tween engine_anim
                        engine_view engine_fx engine_ui engine_audio)

  # The renderer and the platform loops (SDL2 and OpenGL live only here).
  cmake_language(CALL ${module} render DIRS render DEPS engine)
  cmake_language(CALL ${module} platform DIRS platform DEPS engine render
                 WEB_EXCLUDE platform/WindowLoop.cpp platform/OffscreenFrame.cpp)

  # The game: one library per folder, each depending only on the ones below it (scripts/check-includes
  # holds the includes to that order). app/ wires the calls that go upward.
  cmake_language(CALL ${module} core DIRS core DEPS engine)
  cmake_language(CALL ${module} refdata DIRS refdata DEPS core)
  cmake_language(CALL ${module} logic DIRS logic DEPS refdata)
  cmake_language(CALL ${module} units DIRS units DEPS logic)
  cmake_language(CALL ${module} camera DIRS camera DEPS logic)
  cmake_language(CALL ${module} battle DIRS battle DEPS units camera)
  cmake_language(CALL ${module} city DIRS city DEPS units camera)
  # Every folder of the game in one name, for the program and the tests.
  add_library(game INTERFACE)
  target_link_libraries(game INTERFACE core refdata logic units camera battle city)
  # The windows: the top game layer, above every other game folder.
  cmake_language(CALL ${module} ui DIRS ui DEPS game)
endmacro()
