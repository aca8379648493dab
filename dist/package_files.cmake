# Run by CPack once the package's files are staged: what only the Debian package holds. Debian
# keeps manual pages and the changelog compressed, and lintian reads its overrides from the
# package (a plain install has no use for them).
file(GLOB_RECURSE docs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/man/*.1"
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/doc/*/changelog")
foreach(doc IN LISTS docs)
  execute_process(COMMAND gzip -9n "${doc}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
configure_file("${CPACK_TREETOOLS_LINTIAN_OVERRIDES}"
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/lintian/overrides/${CPACK_PACKAGE_NAME}" COPYONLY)
