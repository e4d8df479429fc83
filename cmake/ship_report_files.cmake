# Ships the report templates beside the programs without ever overwriting a design.
#   cmake -DSOURCE=<resources/ReportFile> -DTARGET=<programs/ReportFile> -DSHIPPED=<programs/ShippedReportFile>
#         -P ship_report_files.cmake
# SHIPPED keeps the copy of every template as the build last shipped it. A template in TARGET that
# still equals that copy is as shipped and follows the tree; one that differs was designed by the
# office (报表设计, the print-template chooser) and stays. A template TARGET lacks is shipped. A
# TARGET file with no record of what was shipped (a folder from before the record) stays unless it
# equals the tree's. SHIPPED then holds the tree's templates: the layout to go back to.
foreach(var SOURCE TARGET SHIPPED)
  if(NOT ${var})
    message(FATAL_ERROR "ship_report_files: ${var} not given")
  endif()
endforeach()
file(GLOB_RECURSE templates LIST_DIRECTORIES false RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(name IN LISTS templates)
  set(src "${SOURCE}/${name}")
  set(dst "${TARGET}/${name}")
  set(last "${SHIPPED}/${name}")
  set(ship FALSE)
  if(NOT EXISTS "${dst}")
    set(ship TRUE)
  elseif(EXISTS "${last}")
    file(SHA256 "${dst}" have)
    file(SHA256 "${last}" shipped)
    if(have STREQUAL shipped)
      set(ship TRUE)
    endif()
  endif()
  get_filename_component(dstDir "${dst}" DIRECTORY)
  get_filename_component(lastDir "${last}" DIRECTORY)
  file(MAKE_DIRECTORY "${dstDir}" "${lastDir}")
  if(ship)
    file(COPY_FILE "${src}" "${dst}" ONLY_IF_DIFFERENT)
  endif()
  file(COPY_FILE "${src}" "${last}" ONLY_IF_DIFFERENT)
endforeach()
