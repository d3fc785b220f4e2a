# Where `cmake --install` puts the game, after Debian's games conventions:
# the binary in <prefix>/games, the content in <prefix>/share/games/jelly-jumper,
# and the desktop's files (entry, metainfo, icons, manual page) where the
# freedesktop specifications and GNUInstallDirs put them.
#
# The game finds its data directory from the binary's own place (app/GamePaths),
# by the relative path JJ_DATA_FROM_BINARY, so an installed copy works under
# any prefix and from a staging directory (DESTDIR) alike.
include(GNUInstallDirs)

set(JJ_INSTALL_GAMESDIR "games" CACHE STRING
  "Directory of the game binary, relative to the prefix")
set(JJ_INSTALL_GAMEDATADIR "${CMAKE_INSTALL_DATADIR}/games/jelly-jumper" CACHE STRING
  "Directory of the game's content, relative to the prefix")
set(JJ_INSTALL_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/jelly-jumper")

file(RELATIVE_PATH JJ_DATA_FROM_BINARY
  "${CMAKE_INSTALL_PREFIX}/${JJ_INSTALL_GAMESDIR}"
  "${CMAKE_INSTALL_PREFIX}/${JJ_INSTALL_GAMEDATADIR}")

# Directories made by the installation get the usual 0755 whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
