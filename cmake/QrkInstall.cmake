# What make install and cmake --install put under the prefix: the programs
# in bin/, the window's module in libexec/qroomkit/, the game's data in
# share/qroomkit/ (sprites.csp, the built-in rooms.dat, rooms/ with the
# built-in rooms and their solutions, and web/, the web page, when the
# web build beside this one has been made: make web), the man pages and
# the bash completions. The programs find the module and the data from
# their own folder (platform/install_folders.h).
install(TARGETS qroomkit qroomtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET qrk_sdl_module)
  # A module that is loaded, not a program: not executable.
  install(TARGETS qrk_sdl_module LIBRARY DESTINATION ${QRK_INSTALL_MODULEDIR}
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
install(FILES ${QRK_PLAY_DIR}/sprites.csp ${CMAKE_BINARY_DIR}/rooms/rooms.dat
        DESTINATION ${QRK_INSTALL_DATADIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/rooms/ DESTINATION ${QRK_INSTALL_DATADIR}/rooms
        FILES_MATCHING PATTERN "[0-9][0-9]-*.txt" PATTERN "[0-9][0-9]-*.solution")

# The page serves the data beside it: links to the installed files.
set(QRK_WEB_PAGE ${CMAKE_BINARY_DIR}-web/play)
set(page_files index.html page.js page.css files.js edit.html edit.js edit.css solve_worker.js
               qroomweb.js qroomweb.wasm qroomsolve.js qroomsolve.wasm)
list(TRANSFORM page_files PREPEND ${QRK_WEB_PAGE}/)
install(FILES ${page_files} DESTINATION ${QRK_INSTALL_DATADIR}/web OPTIONAL)
install(CODE "
  set(web \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QRK_INSTALL_DATADIR}/web\")
  if(EXISTS \"\${web}/index.html\")
    foreach(data sprites.csp rooms.dat rooms)
      file(CREATE_LINK ../\${data} \${web}/\${data} SYMBOLIC)
    endforeach()
  else()
    message(STATUS \"No web page to install: make web builds it (${QRK_WEB_PAGE})\")
  endif()")

install(FILES ${QRK_MANUAL_DIR}/qroomtool.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QRK_MANUAL_DIR}/qroomkit.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${QRK_MANUAL_DIR}/qroomtool ${QRK_MANUAL_DIR}/qroomkit
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
