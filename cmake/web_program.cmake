# The browser program: the desktop host's pieces that hold in a page (touches, the rewarded video
# overlay, the host's answers, start-up and tear-down) and the browser's own entry and frame loop.
# The desktop host comes as a library, so only what the page uses is linked; its entry point and
# its library pinning (a page has one module) stay out.
set(host_sources)
foreach(folder core services tools desktop headless)
  file(GLOB folder_sources CONFIGURE_DEPENDS ${BT_ROOT}/host/${folder}/*.cpp)
  list(APPEND host_sources ${folder_sources})
endforeach()
list(REMOVE_ITEM host_sources ${BT_ROOT}/host/core/leak_report.cpp)
add_library(desktop_host STATIC ${host_sources})
target_link_libraries(desktop_host PUBLIC game)
file(GLOB web_host_sources CONFIGURE_DEPENDS ${BT_ROOT}/host/web/*.cpp)
add_executable(bladetide ${web_host_sources})
target_link_libraries(bladetide PRIVATE desktop_host)
set_target_properties(bladetide PROPERTIES SUFFIX ".html")

# The content as one preloaded package, mounted at /assets: the native build's, made smaller for
# the download file by file (browser/content_file.sh). Only these files are packaged, named one by
# one, so whatever else lies in the folder (a file the native build no longer makes) stays out.
# The program is linked again when a file of it changes.
file(GLOB_RECURSE bt_native_content CONFIGURE_DEPENDS ${BT_WEB_ASSETS}/*)
file(GLOB_RECURSE bt_native_texts CONFIGURE_DEPENDS ${BT_WEB_ASSETS}/*.xml)
set(bt_web_content_dir ${CMAKE_BINARY_DIR}/content)
set(bt_web_content)
set(bt_web_preload)
foreach(f ${bt_native_content})
  file(RELATIVE_PATH rel ${BT_WEB_ASSETS} ${f})
  string(REGEX REPLACE "\\.wav$" ".ogg" rel ${rel})
  # The font keeps the letters the texts use, so it is cut again when a text changes.
  set(inputs ${f})
  if(f MATCHES "\\.ttf$")
    list(APPEND inputs ${bt_native_texts})
  endif()
  add_custom_command(OUTPUT ${bt_web_content_dir}/${rel}
    COMMAND ${BT_ROOT}/browser/content_file.sh ${f} ${bt_web_content_dir}/${rel}
    DEPENDS ${inputs} ${BT_ROOT}/browser/content_file.sh VERBATIM)
  list(APPEND bt_web_content ${bt_web_content_dir}/${rel})
  list(APPEND bt_web_preload "SHELL:--preload-file ${bt_web_content_dir}/${rel}@/assets/${rel}")
endforeach()
# The installed game's icons, made from the game's mark.
set(bt_web_icons ${CMAKE_BINARY_DIR}/icons/icon-192.png ${CMAKE_BINARY_DIR}/icons/icon-512.png)
add_custom_command(OUTPUT ${bt_web_icons}
  COMMAND ${BT_ROOT}/browser/icons.sh ${BT_ROOT}/art/images/logo.svg ${CMAKE_BINARY_DIR}/icons
  DEPENDS ${BT_ROOT}/art/images/logo.svg ${BT_ROOT}/browser/icons.sh VERBATIM)
add_custom_target(bt_web_content DEPENDS ${bt_web_content} ${bt_web_icons})
add_dependencies(bladetide bt_web_content)
set(web ${BT_ROOT}/browser)
set_property(TARGET bladetide PROPERTY LINK_DEPENDS
  "${bt_web_content};${bt_web_icons};${web}/shell.html;${web}/pre.js;${web}/link_flags.rsp;${web}/sw.js;${web}/offline.js;${web}/manifest.webmanifest")
# Flags with "$" in them come from a response file: CMake would double the sign on a command line.
target_link_options(bladetide PRIVATE
  ${bt_web_preload}
  "SHELL:--shell-file ${web}/shell.html"
  "SHELL:--pre-js ${web}/pre.js"
  "@${web}/link_flags.rsp")

# The page's start-up picture: the game's sky, which the preload screen and the title draw next,
# shown while the package loads; the manifest; then the page and its service worker for the
# version just linked.
add_custom_command(TARGET bladetide POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:bladetide>/start
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${bt_web_content_dir}/hd/hud/sky.png
          $<TARGET_FILE_DIR:bladetide>/start/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/manifest.webmanifest $<TARGET_FILE_DIR:bladetide>/
  COMMAND node ${web}/offline.js $<TARGET_FILE_DIR:bladetide>
  VERBATIM)
