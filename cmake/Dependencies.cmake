# Allegro 4, DUMB with its Allegro layer, FreeType and libpng, as Debian
# installs them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# Pictures saved as PNG (Allegro 4 writes none).
find_package(PNG REQUIRED)

find_program(ALLEGRO_CONFIG allegro-config REQUIRED)
execute_process(COMMAND ${ALLEGRO_CONFIG} --libs OUTPUT_VARIABLE _alleg_libs
                OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(_alleg_libs UNIX_COMMAND "${_alleg_libs}")
add_library(allegro4 INTERFACE)
target_link_libraries(allegro4 INTERFACE ${_alleg_libs} m pthread)

find_library(ALDMB_LIB aldmb REQUIRED)
find_library(DUMB_LIB dumb REQUIRED)
add_library(dumb INTERFACE)
target_link_libraries(dumb INTERFACE ${ALDMB_LIB} ${DUMB_LIB} allegro4)

find_program(ALLEGRO_DAT dat REQUIRED)

# ENet, the UDP transport of network play (target PkgConfig::ENET).
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
