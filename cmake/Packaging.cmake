# The Debian packages, made by CPack from the build tree: `cpack -G DEB`
# (scripts/package.sh also checks them with lintian): jelly-jumper, the game
# (the install component "game"), and jelly-jumper-server, the game server
# (the component "server"), each with its own name, description and
# dependencies.
#
# Its version is the project's; its dependencies on shared libraries are
# found by dpkg-shlibdeps from the binary (the build machine's Debian decides
# the versions), and the skins' fonts come from fonts-dejavu-core, which the
# content links to. The package installs under /usr: /usr/games/jelly-jumper,
# /usr/share/games/jelly-jumper.
set(CPACK_PACKAGE_NAME "jelly-jumper")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Jelly-Jumper team")
set(CPACK_PACKAGE_CONTACT "${JJ_PACKAGE_MAINTAINER}")
# Each package's description starts with its own synopsis line; no common
# summary is set, since CPack would put it before both.
set(CPACK_DEBIAN_GAME_DESCRIPTION
"arcade volleyball for two jelly blobs
Two jelly blobs bounce a ball over a net. Each side may touch the ball
three times before it has to cross the net, only the serving side scores,
and the first side to fifteen points with a lead of two wins.

Play against a friend at the same keyboard, or against a computer player.
Players keep their own keys, blob colours and statistics; the menus are
skinnable, and module music plays in the menu and during the match.")
set(CPACK_PACKAGE_FILE_NAME "jelly-jumper_${PROJECT_VERSION}")
# The installation code computes relative links from the final prefix, so
# CPack installs with that prefix (whatever the build tree's own
# CMAKE_INSTALL_PREFIX) into a staging DESTDIR.
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_INSTALL_PREFIX "/usr")
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME "jelly-jumper")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME "jelly-jumper-server")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_SERVER_DESCRIPTION
"game server for Jelly-Jumper online play
Keeps a lobby of open Jelly-Jumper games: public games listed to the
players of the same version, private games joined by a room code, and
quick matches that pair the first two players waiting. It introduces two
players to each other so that their games connect directly through their
home routers, and relays the matches that no direct path reaches.
.
Runs as a system service under a user of its own; the settings are in
/etc/jelly-jumper-server.conf.")
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/server/conffiles)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${JJ_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${JJ_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")

include(CPack)
