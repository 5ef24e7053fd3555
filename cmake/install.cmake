# The install for the desktop user: the executable, its desktop entry and the icons in the hicolor
# theme. The default prefix is the user's ~/.local, where the updater can replace the executable
# it runs from; `cmake --install <build> --prefix <folder>` installs elsewhere.
include(GNUInstallDirs)

# First of all, so that a prefix the desktop entry cannot name installs nothing.
install(CODE "
  include([[${PROJECT_SOURCE_DIR}/cmake/check_install_prefix.cmake]])
  vz_check_install_prefix(\"\${CMAKE_INSTALL_PREFIX}\")
")

install(TARGETS veraro-zuzova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# icons/ holds 32, 128 and 256 (the @2x file) pixel pictures and the scalable one.
set(_vz_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/icons/32x32.png DESTINATION ${_vz_icons}/32x32/apps
  RENAME ${VZ_APP_ID}.png)
install(FILES ${PROJECT_SOURCE_DIR}/icons/128x128.png DESTINATION ${_vz_icons}/128x128/apps
  RENAME ${VZ_APP_ID}.png)
install(FILES ${PROJECT_SOURCE_DIR}/icons/128x128@2x.png DESTINATION ${_vz_icons}/256x256/apps
  RENAME ${VZ_APP_ID}.png)
install(FILES ${PROJECT_SOURCE_DIR}/icons/icon.svg DESTINATION ${_vz_icons}/scalable/apps
  RENAME ${VZ_APP_ID}.svg)

# The entry's Exec names the installed executable by its full path, so it is written when the
# install runs and the prefix (which --prefix may change) is known.
install(CODE "
  set(VZ_APP_ID [[${VZ_APP_ID}]])
  set(VZ_WINDOW_CLASS [[${VZ_WINDOW_CLASS}]])
  set(VZ_EXECUTABLE_NAME [[$<TARGET_FILE_NAME:veraro-zuzova>]])
  set(VZ_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
  set(VZ_DATADIR [[${CMAKE_INSTALL_DATADIR}]])
  set(VZ_DESKTOP_TEMPLATE [[${PROJECT_SOURCE_DIR}/cmake/veraro-zuzova.desktop.in]])
  set(VZ_STAGING_DIR [[${PROJECT_BINARY_DIR}/install-staging]])
  include([[${PROJECT_SOURCE_DIR}/cmake/install_desktop_entry.cmake]])
")
