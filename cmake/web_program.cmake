# The browser program: the desktop host's pieces that hold in a page (touches, the rewarded video
# overlay, the host's answers, start-up and tear-down) and the browser's own entry and frame loop.
# The desktop host comes as a library, so only what the page uses is linked; its entry point and
# its library pinning (a page has one module) stay out.
file(GLOB host_sources CONFIGURE_DEPENDS ${BT_ROOT}/host/*.cpp)
list(REMOVE_ITEM host_sources ${BT_ROOT}/host/main.cpp ${BT_ROOT}/host/leak_report.cpp)
add_library(desktop_host STATIC ${host_sources})
target_link_libraries(desktop_host PUBLIC game)
file(GLOB web_host_sources CONFIGURE_DEPENDS ${BT_ROOT}/host/web/*.cpp)
add_executable(bladetide ${web_host_sources})
target_link_libraries(bladetide PRIVATE desktop_host)
set_target_properties(bladetide PROPERTIES SUFFIX ".html")

# The content as one preloaded package, mounted at /assets; the program is linked again when a
# file of it changes.
file(GLOB_RECURSE bt_web_content CONFIGURE_DEPENDS ${BT_WEB_ASSETS}/*)
set(web ${BT_ROOT}/browser)
set_property(TARGET bladetide PROPERTY LINK_DEPENDS
  "${bt_web_content};${web}/shell.html;${web}/pre.js;${web}/link_flags.rsp")
# Flags with "$" in them come from a response file: CMake would double the sign on a command line.
target_link_options(bladetide PRIVATE
  "SHELL:--preload-file ${BT_WEB_ASSETS}@/assets"
  "SHELL:--shell-file ${web}/shell.html"
  "SHELL:--pre-js ${web}/pre.js"
  "@${web}/link_flags.rsp")

# The page's start-up picture: the preload screen's own sky, shown while the package loads.
add_custom_command(TARGET bladetide POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:bladetide>/start
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BT_WEB_ASSETS}/hd/images/preload_sky.png
          $<TARGET_FILE_DIR:bladetide>/start/)
