# The web build, configured by emcmake from the top-level CMakeLists.txt:
# the Parts and qroomtool as on Linux, then the page (web/) and a qroomtool
# for node that the tests compare with the native one.
#   QRK_NATIVE_BUILD  the native build directory whose sprites.csp and
#                     built rooms.dat the page serves
set(QRK_WITH_SDL OFF)
set(QRK_NATIVE_BUILD "" CACHE PATH "The native build directory that made the data files")
if(NOT QRK_NATIVE_BUILD)
  message(FATAL_ERROR "The web build needs -DQRK_NATIVE_BUILD=<the native build directory>")
endif()
# As natively: optimised, with the arithmetic of the source as written.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(QRK_PLAY_DIR ${CMAKE_BINARY_DIR}/play)
file(MAKE_DIRECTORY ${QRK_PLAY_DIR})

add_subdirectory(platform)
add_subdirectory(math3d)
add_subdirectory(room)
add_subdirectory(pack)
add_subdirectory(display)
add_subdirectory(mouse)
add_subdirectory(sim)
add_subdirectory(render)
add_subdirectory(playtest)
add_subdirectory(app)
add_subdirectory(tools/qroomtool)
add_subdirectory(web)
