# The browser program: the desktop host's pieces that hold in a page (touches, the rewarded video
# overlay, the host's answers, start-up and tear-down) and the browser's own entry and frame loop.
set(BT_WEB_HOST_SHARED run setup options window_events touch_ids gl_window video_overlay desktop_host host_log record
  required_content)
set(host_sources)
foreach(f ${BT_WEB_HOST_SHARED})
  list(APPEND host_sources ${BT_ROOT}/host/${f}.cpp)
endforeach()
file(GLOB web_host_sources CONFIGURE_DEPENDS ${BT_ROOT}/host/web/*.cpp)
add_executable(bladetide ${host_sources} ${web_host_sources})
target_link_libraries(bladetide PRIVATE game)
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
