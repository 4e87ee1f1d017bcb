# The settings of the web build, which the top-level CMakeLists.txt makes
# of the Parts, qroomtool (for node) and the page (web/).
#   QRK_NATIVE_BUILD  the native build directory whose sprites.csp and
#                     built rooms.dat the page serves
set(QRK_WITH_SDL OFF)
set(QRK_NATIVE_BUILD "" CACHE PATH "The native build directory that made the data files")
if(NOT QRK_NATIVE_BUILD)
  message(FATAL_ERROR "The web build needs -DQRK_NATIVE_BUILD=<the native build directory>")
endif()
# Optimised, with the arithmetic of the source as written (no fast-math:
# every result as natively), for the 128-bit vector instructions every
# current browser and node run, and linked as one unit.
set(CMAKE_CXX_FLAGS_RELEASE "-O3 -msimd128 -flto -DNDEBUG")
add_link_options(-O3 -msimd128 -flto)
