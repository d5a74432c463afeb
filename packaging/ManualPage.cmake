# Run by `cmake --install` (and by cpack) for each manual page: writes the page from its template
# with the version of the build and the folder the udev rule goes to below the prefix of this very
# install (the prefix given to `cmake --install`, the Debian package's /usr), and compresses it
# as Debian wants it (gzip -9, no name or time stamp in the header). The caller sets template,
# page (the file to write; page.gz is made beside it), PROJECT_VERSION and rules_dir (the rule's
# folder as UDEV_RULES_DIR gives it: below the prefix unless absolute).
if(IS_ABSOLUTE "${rules_dir}")
    set(UDEV_RULES_FOLDER "${rules_dir}")
else()
    set(UDEV_RULES_FOLDER "${CMAKE_INSTALL_PREFIX}/${rules_dir}")
endif()
# In a manual page a backslash starts an escape and a hyphen may become another character.
string(REPLACE "\\" "\\e" UDEV_RULES_FOLDER "${UDEV_RULES_FOLDER}")
string(REPLACE "-" "\\-" UDEV_RULES_FOLDER "${UDEV_RULES_FOLDER}")
configure_file("${template}" "${page}" @ONLY)
execute_process(COMMAND gzip -9nc "${page}" OUTPUT_FILE "${page}.gz" COMMAND_ERROR_IS_FATAL ANY)
