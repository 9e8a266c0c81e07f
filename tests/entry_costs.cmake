# Read by CTest with the entries of the test programs (TEST_INCLUDE_FILES, after
# the entries each program lists): each entry of entry_costs.txt gets its
# estimate as its COST, so that CTest starts the longest entries first, also in
# a build folder where no run has yet measured them (a fresh clone, as CI's).
# A name that no program lists any longer is passed over.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/entry_costs.txt" kavelto_cost_lines REGEX "^[0-9]")
foreach(kavelto_cost_line IN LISTS kavelto_cost_lines)
  string(REGEX MATCH "^([0-9.]+) +(.+)$" kavelto_cost_match "${kavelto_cost_line}")
  set_tests_properties("${CMAKE_MATCH_2}" PROPERTIES COST "${CMAKE_MATCH_1}")
endforeach()
