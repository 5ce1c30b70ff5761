# The libraries of the browser build under the names the engine and the game link against, each
# a static archive by its full path: emscripten would turn "-lSDL2_mixer" and friends into its
# downloadable ports, which an offline build cannot have.
function(bt_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files ${BT_WEB_PREFIX}/lib/${lib})
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${BT_WEB_PREFIX}/include;${BT_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

bt_web_library(ZLIB::ZLIB libz.a)
bt_web_library(PNG::PNG libpng16.a libz.a)
bt_web_library(PkgConfig::SDL2 libSDL2.a)
bt_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a libfreetype.a libSDL2.a)
bt_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a libSDL2.a)
bt_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a libpng16.a libz.a libSDL2.a)
bt_web_library(pugixml::pugixml libpugixml.a)
bt_web_library(box2d::box2d libbox2d.a)
# WebGL comes with emscripten's GL library, linked by default.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
