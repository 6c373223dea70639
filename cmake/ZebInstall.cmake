include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Installed, the shared library brings its runtimes along; the static one
# needs them at the consumer's link, which the package states for the language
# the consumer has (zebConfig.cmake), so a project in C alone links too.
target_link_libraries(zeb_static INTERFACE $<INSTALL_INTERFACE:zeb::static_runtime>)

install(TARGETS zeb zeb_static EXPORT zebTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/dfti/dfti.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT zebTargets NAMESPACE zeb:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zeb)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zebConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zebConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zeb)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zebConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zebConfig.cmake ${PROJECT_BINARY_DIR}/zebConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zeb)

configure_file(${PROJECT_SOURCE_DIR}/cmake/zeb.pc.in ${PROJECT_BINARY_DIR}/zeb.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zeb.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
